#pragma once

#include "common/RefusedLines.h"
#include "moral/HeartCheckAnswers.h"

#include <QString>

#include <optional>
#include <vector>

// The questionnaire's CSV import, apart from its screen: it reads a file and puts the answers of the lines it
// accepts into an answer map. It shows nothing: the screen asks before and reports what it returns.
namespace moral {

// What an import did: whether the file could be read, and the attendance numbers of the rejected lines by reason,
// in file order.
struct HeartCheckCsvOutcome {
    bool read = false;
    std::vector<int> wrongGrade;
    std::vector<int> wrongClass;
    std::vector<int> notFound;
    // Each number that more than one accepted line names, once.
    std::vector<int> duplicates;
    // The lines not taken because a value cannot be read as what it means (a number, an answer), in file order: the
    // pupil's stored answers stay as they are.
    std::vector<common::RefusedLine> refused;
    int applied = 0;
};

// The class the file must belong to.
struct HeartCheckCsvClass {
    int grade = 0;
    QString className;
};

// Reads the file (UTF-8 with or without a byte-order mark, else CP932; the first line is a heading) and gives every
// line of the class's grade and class to the active pupil of its attendance number, unless another such line names
// the same number or the pupil is locked. A line's record replaces the pupil's record whole, unless one of its
// answers cannot be read: then the line is refused and the pupil keeps what he has. Grade, number and answers typed
// in full-width digits are read as the digits they are; a line whose number cannot be read is refused by its line.
// Blank lines are skipped; fields are CSV fields, quotes and all.
HeartCheckCsvOutcome ImportHeartCheckCsv(const QString& path, const HeartCheckCsvClass& target,
                                         const std::vector<classcontext::_stPupilInfo>& roster,
                                         HeartCheckAnswerMap& answers);

// The numbers of a rejected-line message: the first kListedRejectedNumbers in file order, separated by ", " and
// kRejectedNumbersPerLine a line, then how many more there are; so that a file of any length gives a box that
// fits the screen.
inline constexpr int kListedRejectedNumbers = 20;
inline constexpr int kRejectedNumbersPerLine = 10;
inline constexpr char16_t kMoreRejectedNumbers[] = u"ほか%1件";
QString RejectedNumbersText(const std::vector<int>& numbers);

// An answer field: the number it starts with ("3点", "2.0", " 1", a full-width "２") when it is 1, 2 or 3; an empty
// field is no answer (kNoAnswer); nullopt for anything else ("0", "4", "a"), which no answer is taken from.
std::optional<int> ParseCsvAnswer(const QString& field);
// The reasons of a refused line.
inline constexpr char16_t kUnreadableNumber[] = u"出席番号が読めません。";
inline constexpr char16_t kUnreadableAnswer[] = u"問%1-%2の回答「%3」が1，2，3ではありません。";
// The message of the refused lines, before the lines and after them.
inline constexpr char16_t kRefusedLinesHeading[] = u"次の行は読み込めませんでした。";
inline constexpr char16_t kRefusedLinesClosing[] = u"これらの行の児童の回答は変更していません。";
// The class field names the class when both read the same in full-width characters; a field of more than 5
// characters never does.
bool IsLoginClass(const QString& field, const QString& className);

}  // namespace moral
