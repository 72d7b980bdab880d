#pragma once

#include "reports/class/achievement/CClsRepAchievementBean.h"

#include <QString>

#include <vector>

namespace reports {

// The column code of a subject's grade (評定) in the score list.
inline constexpr int kGradeColumnCode = 999;
// Subjects and columns a teacher adds to the list are numbered from here.
inline constexpr int kFirstAddedSubjectCode = 101;
inline constexpr int kFirstAddedViewpointCode = 1001;
// Columns from this code on are the teacher's own and never show a value.
inline constexpr int kOwnColumnCodes = 1000;
// How many subject columns the list keeps.
inline constexpr int kScoreListSubjectColumns = 10;

// One of the ten subject columns of the list, in 教科種類 order.
struct ScoreListSubjectColumn {
    bool loaded = false;
    bool shown = false;
    QString name;  // 教科名, at most four characters
};

// One column of a subject in the list's order.
struct SupportLinkViewpoint {
    QString name;  // 観点名: the attitude viewpoint, a learning viewpoint or "評定"
    int code = 0;  // 観点コード; kGradeColumnCode for "評定"
    bool shown = true;
    bool operator==(const SupportLinkViewpoint&) const = default;
};

// One subject of the list's order, with its columns.
struct SupportLinkSubject {
    std::vector<SupportLinkViewpoint> viewpoints;
    QString name;  // 教科名
    int code = 0;  // 教科コード
    bool shown = true;
    bool operator==(const SupportLinkSubject&) const = default;
};

// What the list lays out: the subject order (kept across builds), the first character of each period's name in
// period order (the terms, then the year), the layout choice and the guidance record's level count.
struct ScoreListLayout {
    std::vector<SupportLinkSubject> subjects;
    std::vector<QString> periodInitials;
    bool viewpointsOnTop = true;
    int gradeLevels = 0;
};

struct ScoreListCell {
    QString text;
    int code = 0;
    bool shown = true;
    // The level (0 = A) of the mark the text shows, -1 when it shows none: a class may show two levels alike, or
    // one as nothing, so the text cannot be read back.
    int level = -1;
};

struct ScoreListPeriodBlock {
    std::vector<ScoreListCell> cells;  // one per column of the subject, in the layout's order
    QString grade;                     // "%d", empty without a grade
};

struct ScoreListSubjectBlock {
    std::vector<ScoreListPeriodBlock> periods;  // in period order
    QString currentGrade;                       // the grade of the current period
};

// One pupil of the list.
struct ClsRepChildRow {
    PupilIdentity pupil;
    std::vector<ScoreListSubjectBlock> subjects;  // one per layout subject
    // Per grade, highest first: how many of the pupil's subjects have it in the current period; all empty when
    // the pupil has no grade there.
    std::vector<QString> gradeTally;
};

struct ScoreListRows {
    std::vector<ClsRepChildRow> rows;
    QString orderCaption;  // "表示順：" and the order
};

struct ScoreListFlags {
    bool showGradeTally = false;
    bool mergeLanguage = false;  // 「漢字」 and 「言葉」 shown as one 「言語」
};

}  // namespace reports
