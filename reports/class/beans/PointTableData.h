#pragma once

#include <QString>

#include <map>
#include <vector>

namespace reports {

// The grade list's data (成績一覧表): what its bean fills and its report definition draws.

// A pupil listed on the grade list.
struct _stPointTablePupil {
    int pupilId = 0;           // 児童管理番号
    int attendanceNumber = 0;  // 出席番号
    QString name;              // 氏名, at most 40 characters
    bool transferred = false;  // 転出フラグ
};

// A viewpoint of a subject, in 観点種類 ランク order.
struct _stPointTableViewpoint {
    QString name;  // 観点名, at most 10 characters
    int code = 0;  // 観点コード
};

// A subject with its viewpoints, in 教科種類 ランク order.
struct _stPointTableSubject {
    std::vector<_stPointTableViewpoint> viewpoints;
    QString name;              // 教科名, at most 10 characters
    int code = 0;              // 教科コード
    bool usedInGrade = false;  // the subject's 使用区分<grade>年 flag for the class's grade
};

// How the grades are drawn.
inline constexpr int kMarkStyleCircleDot = 0;  // ○・×
inline constexpr int kMarkStyleDouble = 1;     // ◎○△
inline constexpr int kMarkStyleLetters = 2;    // ABC
// How the viewpoints are headed.
inline constexpr int kViewpointNamesShort = 0;
inline constexpr int kViewpointNamesFull = 1;

struct _stPointTableData {
    QString heading;  // "%d年%s組　%s　担任：%s"
    std::vector<_stPointTablePupil> pupils;
    std::vector<_stPointTableSubject> subjects;
    int nameDisplay = kViewpointNamesShort;
    int markStyle = kMarkStyleCircleDot;
};

// The three steps of a grade: first (○/◎/A), second (・/○/B), third (×/△/C); no grade.
inline constexpr int kGradeFirst = 0;
inline constexpr int kGradeSecond = 1;
inline constexpr int kGradeThird = 2;
inline constexpr int kNoGrade = -1;
inline constexpr int kGradeSteps = 3;

// 児童管理番号 → (観点コード → grade).
using PointTableGrades = std::map<int, std::map<int, int>>;

}  // namespace reports
