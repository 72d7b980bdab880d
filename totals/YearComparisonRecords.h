#pragma once

#include "totals/YearComparisonNames.h"

#include <QString>

#include <array>
#include <map>
#include <vector>

namespace totals {

// One pupil on one side of the year comparison: a pupil of this year's rosters (last-year id -1), one of last
// year's imported pupils (pupil id -1), or both once matched. Also one side of a row of the matching screen.
struct MatchRecord {
    int lastYearId = -1;    // 経年生徒ID
    int pupilId = -1;       // 児童管理番号
    QString name;           // 氏名
    QString code;           // 生徒管理番号
    QString className;      // 組 of this side
    QString thisYearClass;  // 組 of the this-year pupil, written to matching.xml
    QString number;         // 出席番号 as text
    QString lock;           // "11", "01", "00" or empty
    bool operator==(const MatchRecord&) const = default;
    // Neither side's class, number, name nor code.
    bool isEmpty() const { return className.isEmpty() && number.isEmpty() && name.isEmpty() && code.isEmpty(); }
};

// One row of matching.xml.
struct SavedMatch {
    int lastYearId = -1;
    int grade = 0;  // this year's grade
    QString className;
    int pupilId = -1;
    bool locked = false;
};

// The texts of one subject in one school year: the viewpoint marks in the subject's order, then the 評定.
using SubjectYear = std::vector<QString>;
// The ten subjects of one school year, in the order of yearcomparison::kSubjects.
using YearRecord = std::array<SubjectYear, yearcomparison::kSubjectCount>;

// One of last year's pupils as interannual.xml holds it, with the school years 1 to its grade.
struct LastYearPupil {
    int id = -1;
    int grade = 0;  // 前年度学年
    QString name;
    QString className;
    QString number;
    QString code;
    std::vector<YearRecord> years;  // index 0 = school year 1
};
// Last year's pupils of one grade by 経年生徒ID.
using LastYearGrade = std::map<int, LastYearPupil>;

// One item of a subject's table: a viewpoint, or the 評定 (code yearcomparison::kRatingItemCode). Every stored year
// keeps a mark for each of the fixed viewpoints; those the class's 観点種類 no longer lists have no name.
struct YearItem {
    int code = 0;
    QString name;
    bool listed = false;  // a viewpoint of the class's 観点種類 that some grade uses
};
// A subject of the comparison with the items a class of any grade shows for it.
struct YearSubjectTable {
    int code = 0;
    QString name;
    std::vector<YearItem> items;  // the viewpoints, then 評定
};

// One pupil's results of this year: the pupil and the items of every subject in the school year of its grade.
struct YearResults {
    QString className;
    int grade = 0;
    int number = 0;
    int pupilId = -1;
    QString name;
    QString code;
    YearRecord year;  // per subject, the item values in its table's order (marks "A" to "E" or empty, then 評定)
};

}  // namespace totals
