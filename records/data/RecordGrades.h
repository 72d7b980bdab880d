#pragma once

#include "records/data/CDbIndividualRecord.h"

#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace classcontext {
struct _stUnitPointEval;
}  // namespace classcontext

namespace evaluation {
class CGuideRepEvaluationMgr;
struct _stEvalPointTotal;
}  // namespace evaluation

// The grades and totals the individual records' sheets show, apart from the sheets so they can be checked by hand.
namespace records {

// A pupil's results: 観点コード → the results of that viewpoint (one entry of PupilPointResultMap).
using PupilViewpointResults = std::map<int, std::vector<_stIndPointResult>>;

// ---- the guidance record sheet
// Adds a year mark's points on the total's level count; "-" and other texts count nothing.
void AddGuideYearMark(evaluation::_stEvalPointTotal& total, const QString& mark);
// The year's grade of a subject from its counted year marks on `gradeLevels` grade levels, by the one rule of
// evaluation::PeriodGrade: none (shown "-") without a counted mark; with `manualWins` a grade set by hand for the year
// when there is one; else the grade of the mean points scaled from the class's levels to the grade levels.
std::optional<int> GuideSheetGrade(evaluation::CGuideRepEvaluationMgr& grades, int pupilId, int subjectCode,
                                   const evaluation::_stEvalPointTotal& total, int gradeLevels, bool manualWins);
// "%d", or "-" for no grade.
QString GuideGradeText(std::optional<int> grade);

// ---- the transcript
// Whether a result enters the transcript: its subject ticked and its viewpoint placed on the page.
using TranscriptFilter = std::function<bool(const _stIndPointResult&)>;
// The points of the year marks per subject (A = the class's levels, B one less …), every subject of a shown result
// listed even without points. 国語's 言語 (105) counts, never 漢字 and 言葉 beside it, whichever the page shows
// (evaluation::GradeCountedViewpoints). Summed over the whole walk, so a subject whose viewpoint codes are not
// together gets all its points.
std::map<int, std::vector<int>> TranscriptYearPoints(const PupilViewpointResults& results,
                                                     const TranscriptFilter& shown, int levels);
// The year's grade of the year marks' points (on the class's levels) on the selected grade levels, by the one rule
// of evaluation::PeriodGrade: none without a counted mark, else the stored year grade, else the one the points earn.
std::optional<int> TranscriptGrade(evaluation::CGuideRepEvaluationMgr& grades, int pupilId, int subjectCode,
                                   const std::vector<int>& points, int classLevels);
// "１" to "５", anything else "-".
QString TranscriptGradeText(std::optional<int> grade);

// ---- the yearly results
struct YearSubjectTotal {
    int fullMarks = 0;
    int score = 0;
    bool counted = false;  // a non-attitude result with a rate: only then is the total shown
};
struct YearTotalWalk {
    std::function<bool(int subjectCode)> selected;
    std::function<bool(int viewpointCode)> onPage;
    std::function<bool(const _stIndPointResult&)> attitude;
};
// The term results of each selected subject's non-attitude viewpoints summed: 漢字 and 言葉 always count, 言語 never,
// whatever the merge; entered scores into the score, the full marks of every such result into the full marks.
std::map<int, YearSubjectTotal> YearSubjectTotals(const PupilViewpointResults& results, const YearTotalWalk& walk);
// S × 100 / F, truncated; 0 when either is 0.
int YearTotalRate(const YearSubjectTotal& total);
// The mark of the rate against the subject's first year threshold row on the class's levels; "-" without a row.
QString YearTotalMark(int rate, const std::vector<_stIndYearThreshold>* thresholds, int levels);
// The attitude viewpoint by its criteria row's 観点名 (態度 in 英語, 関意態 elsewhere), by the viewpoint's own name
// when the criteria list has no row of it.
bool IsAttitudeViewpoint(const std::vector<classcontext::_stUnitPointEval>& criteria, int subjectCode,
                         int viewpointCode, const QString& viewpointName);

}  // namespace records
