#pragma once

#include "tests/support/FullClass.h"
#include "tests/support/TeacherMoral.h"

#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <optional>
#include <vector>

namespace tests {

// A pupil of a full class as the questionnaire's rows name him.
struct MoralPupil {
    int id = 0;
    int number = 0;
    QString name;
    bool transferred = false;
};

// A row of ポートフォリオ所見 as written: the 60 answers as stored texts.
struct MoralAnswerRow {
    MoralPupil pupil;
    bool locked = false;
    std::array<QString, 60> answers;
};

// The questionnaire's rows of a class drawn from its seed, on a stream of their own, holding every shape answers take:
// - a pupil transferred out with a whole row of answers (read by nobody);
// - a pupil without a row, one whose every stored answer is out of the domain (0, 4, an empty element, a word),
//   and, where that leaves an odd count, one whose row holds only -1: none of them answered;
// - of the others, questions left unanswered and answers out of the domain here and there, 問19_2 and 問19_3
//   never answered, one of them locked;
// - a lesson every pupil who answered answered alike;
// - a lesson whose action rate (and, where the count of pupils allows, its understanding rate too) is a whole
//   percent and a half exactly, so that rounding half up is seen.
// `pupils` in 得点入力順. nullopt, with `error`, when the grade's lessons give no such shape.
std::optional<std::vector<MoralAnswerRow>> DrawMoralAnswers(quint64 seed, const std::vector<MoralPupil>& pupils,
                                                            const std::map<int, MoralLesson>& lessons, QString& error);

// The shapes of the drawn answers, by name.
QStringList MoralAnswerShapes();

}  // namespace tests
