#pragma once

#include "tests/support/MoralAnswerRows.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace tests {

// A row of 道徳総評価 as written: the marks A, B, C, the material number and the mark D as stored texts, both
// sentences and their locks.
struct MoralPortfolioRow {
    MoralPupil pupil;
    int termCode = 0;
    std::array<QString, 5> values;  // 積極性-自発性, 多面的-多面性, 自分との関わり, 心に残った授業, 道徳的価値
    QString sentence1;
    QString sentence2;
    bool lock1 = false;
    bool lock2 = false;
};

// The portfolio of a class drawn from its seed, on the moral stream's own branch, holding every shape a teacher's
// portfolio takes:
// - a pupil transferred out with rows in every term (read by nobody);
// - a pupil without a row in any term, one without a row in one term, and the class's last term without any row;
// - marks 0 to 4 and out of their domain (5, -1, an empty element, a word), material numbers 0, of the masters'
//   range, past every publisher's count and below 0, a mark D without a material and a material without D;
// - sentences with line feeds, empty ones, locked ones, one of 512 characters exactly and one longer.
// `pupils` in 得点入力順; `termCodes` the class's. `shortSentence` is the class's 80/90 option as drawn.
struct MoralPortfolioDraw {
    std::vector<MoralPortfolioRow> rows;
    bool shortSentence = true;
};
std::optional<MoralPortfolioDraw> DrawMoralPortfolio(quint64 seed, const std::vector<MoralPupil>& pupils,
                                                     const std::vector<int>& termCodes, QString& error);

// The shapes of the drawn portfolio, by name.
QStringList MoralPortfolioShapes();

}  // namespace tests
