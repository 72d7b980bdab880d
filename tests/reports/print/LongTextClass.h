#pragma once

#include "tests/support/FullClass.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tests {

// A text field a teacher types, filled to the longest its editor takes: every text written into it (one a pupil,
// a unit, a term, …).
struct TeacherField {
    QString name;     // as the teacher knows the field
    int longest = 0;  // the most its editor takes, UTF-16 units
    QStringList texts;
};

// The print table's class of five pupils, its 組 and 担任氏名 as long as class creation takes them; given a length,
// each only that long (the beginning of the longest).
SchoolSize LongTextClassSize(int length = 0);
// Those two fields of the class the size makes.
std::vector<TeacherField> CreationFields(const SchoolSize& size);

// Writes every other text field a teacher types into the class at the archive, each text as long as its editor
// takes, through the services its editor saves with (the class opened into a context of its own, as a login opens
// it): the roster's 氏名 and ふりがな, the units' 単元名, the evaluation items' names, the study record's 評価の観点,
// the pupils' unit sentences (1例, 2例), 総評 and viewpoint opinions of every term and of the year (学習の様子), the
// opinion list's 児童所見, the moral 評価文例, the titles of the mini report card and the study record, and the names
// of a subject and a column added to the score list's order. Given a length, each text is only the beginning of that
// length of the one it stands for. Nullopt when a step failed, with its reason in `error`.
std::optional<std::vector<TeacherField>> WriteLongTexts(FullClassFolder& folder, const QString& archive, QString& error,
                                                        int length = 0);

}  // namespace tests
