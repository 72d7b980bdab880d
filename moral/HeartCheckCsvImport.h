#pragma once

#include "moral/HeartCheckAnswers.h"

#include <QString>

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
    int applied = 0;
};

// The class the file must belong to.
struct HeartCheckCsvClass {
    int grade = 0;
    QString className;
};

// Reads the file (UTF-8 with or without a byte-order mark, else CP932; the first line is a heading) and gives every
// line of the class's grade and class to the active pupil of its attendance number, unless another such line names
// the same number or the pupil is locked. A line's record replaces the pupil's record whole. Blank lines are
// skipped; fields are CSV fields, quotes and all.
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

// An answer field: the number it starts with ("3点", "2.0", " 1"), read as every CSV the program reads is read, when it
// is 1, 2 or 3; anything else is no answer.
int ParseCsvAnswer(const QString& field);
// The class field names the class when both read the same in full-width characters; a field of more than 5
// characters never does.
bool IsLoginClass(const QString& field, const QString& className);

}  // namespace moral
