#pragma once

#include "reports/class/beans/ScoreListData.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// The texts of a school-support template: a cell text between two "$" names a value of the class, a pupil or one
// of his marks, and the cell shows that value instead.
namespace support {

// What the placeholders of a template read of the open class.
struct PlaceholderClass {
    int grade = 0;
    QString className;
    QString teacherName;
    int termCount = 3;    // 2 or 3
    int currentTerm = 0;  // 0-based; the class score list's year when it equals termCount
    int evaluationLevels = 3;
    QDate today;
};

// The three lists of term names a template uses ("$学期$", "$学期2$", "$タイトル$").
struct TermNameLists {
    QStringList framed;  // "１学期" … or "前期", "後期"
    QStringList digits;  // "1", "2" …
    QStringList title;   // "1学期" … or "前期", "後期"
};
TermNameLists TermNamesFor(int termCount);

// The values behind the placeholders: the class, the score list's subjects and pupils.
struct PlaceholderSource {
    PlaceholderClass cls;
    const reports::ScoreListLayout* layout = nullptr;
    const reports::ScoreListRows* rows = nullptr;
    QString displayOrder;  // "出席番号順" or "総合到達度順"
};

// The text a template cell shows for the pupil of the index: the text itself when it is no placeholder (shorter
// than three characters, or not both beginning and ending with "$"), the value it names, or nothing (the cell
// stays empty) for a placeholder that names nothing known or a value that is not there.
std::optional<QString> ResolvePlaceholder(const PlaceholderSource& source, const QString& text, int pupilIndex);

// The text names one of a pupil's marks (a subject's 評定 or a viewpoint's mark), of a term or of the current one:
// what the teacher entered, as against the class's and the pupils' names.
bool NamesAPupilMark(const PlaceholderSource& source, const QString& text);
// The subject (教科コード) of the mark the text names; none when it names no mark.
std::optional<int> SubjectOfPupilMark(const PlaceholderSource& source, const QString& text);

// The school year the template's title names.
inline constexpr int kSchoolYear = 2019;

}  // namespace support
