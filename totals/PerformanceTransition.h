#pragma once

#include "totals/CDbYearComparison.h"
#include "totals/YearComparisonFiles.h"
#include "totals/YearComparisonRecords.h"

#include <QString>

#include <array>
#include <map>
#include <vector>

namespace totals {

// One pupil's texts per subject over the school years: per subject (in the order of yearcomparison::kSubjects) one
// entry per school year from the first, each the viewpoint marks then the 評定.
struct PupilHistory {
    bool built = false;
    int lastYearId = -1;
    QString name;
    QString code;
    QString className;
    QString number;
    std::array<std::vector<SubjectYear>, yearcomparison::kSubjectCount> subjects;
};

// A pupil of this year's grades 2 to 6 on the performance transition.
struct TransitionPupil {
    int grade = 0;
    int pupilId = -1;
    int number = 0;
    QString className;
    QString name;
    // This year's results, once the class's are loaded; null without them.
    const YearResults* results = nullptr;
    bool resultsLoaded = false;
    PupilHistory history;
};

// A class of the index: its archive and its pupils by 出席番号 (each of a number two pupils share, in file order).
struct TransitionClass {
    QString className;
    QString archive;
    std::multimap<int, TransitionPupil> pupils;
    // Its archive could not be read: it has no pupils, and the screen tells.
    bool unreadable = false;
};
// Grade -> class name -> class.
using TransitionIndex = std::map<int, std::map<QString, TransitionClass>>;

// The classes of the list with their pupils who are not transferred out and have an input order, read from their
// archives' rosters; a class that cannot be read has no pupils and is marked so.
TransitionIndex BuildTransitionIndex(const std::vector<YearComparisonClass>& classes);

// The pupil's school years: those before this one from the last-year pupil its saved match names (empty years when
// it has none), then this year's results (empty texts without them), each text one character.
PupilHistory BuildPupilHistory(const TransitionPupil& pupil, const std::vector<SavedMatch>& matches,
                               const LastYearGrades& lastYear);

// The attendance number an edit's typed number stands for: the number itself when a pupil has it, else the next
// lower one a pupil has, else the first; -1 without pupils.
int NearestAttendanceNumber(const std::vector<int>& numbers, int typed);

}  // namespace totals
