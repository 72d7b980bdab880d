/*
 * Turns viewpoint marks and scores into year grades, totals and the text printed for them. Grades
 * start from marks converted to points, which are summed and counted before the evaluation code
 * derives a grade. Year totals instead add up raw scores and full marks per subject, then become a
 * percentage and finally a mark by thresholds. Where no grade or threshold exists, the text
 * functions fall back to the common no-mark sign.
 */
#include "records/data/RecordGrades.h"

#include "classcontext/ClassRecords.h"
#include "classcontext/ClassTestList.h"
#include "classdata/CTermViewpointResults.h"
#include "evaluation/CGuideRepEvaluationMgr.h"
#include "evaluation/GuidePeriodGrades.h"
#include "records/data/RowFields.h"
#include "records/data/TermViewpointComputation.h"
#include "store/ClassValues.h"

namespace records {

namespace {

constexpr int kEnglishSubjectCode = 50;
constexpr int kYearPeriod = 0;

}  // namespace

void AddGuideYearMark(evaluation::_stEvalPointTotal& total, const QString& mark) {
    // A mark worth no points changes neither sum nor count: marks worth 3, 0 and 2 leave a sum of
    // 5 over a count of 2.
    const int points = total.MarkPoints(mark);
    if (points > 0) {
        total.yearSum += points;
        ++total.yearCount;
    }
}

std::optional<int> GuideSheetGrade(evaluation::CGuideRepEvaluationMgr& grades, int pupilId, int subjectCode,
                                   const evaluation::_stEvalPointTotal& total, int gradeLevels, bool manualWins) {
    return evaluation::PeriodGrade(grades, total, pupilId, subjectCode, evaluation::kGuideYear, gradeLevels,
                                   manualWins);
}

QString GuideGradeText(std::optional<int> grade) {
    // An absent grade and a grade of 0 or less print alike, as the no-mark sign.
    return grade && *grade > 0 ? QString::number(*grade) : QString::fromUtf16(classdata::kNoMark);
}

std::map<int, std::vector<int>> TranscriptYearPoints(const PupilViewpointResults& results,
                                                     const TranscriptFilter& shown, int levels) {
    evaluation::_stEvalPointTotal scale;
    scale.levels = levels;
    std::map<int, std::vector<int>> out;
    for (const auto& [viewpoint, rows] : results) {
        for (const _stIndPointResult& r : rows) {
            if (!shown(r)) {
                continue;
            }
            // Creating the entry before the checks below gives every shown subject a place in the
            // map, with an empty list when none of its marks count.
            std::vector<int>& points = out[r.subjectCode];
            // Only year rows count, and only if the viewpoint, offered alone to the grade rule,
            // comes back unchanged.
            if (r.period != kYearPeriod ||
                evaluation::GradeCountedViewpoints(r.subjectCode, {viewpoint}) != std::vector<int>{viewpoint}) {
                continue;
            }
            const int p = scale.MarkPoints(r.mark);
            if (p > 0) {
                points.push_back(p);
            }
        }
    }
    return out;
}

std::optional<int> TranscriptGrade(evaluation::CGuideRepEvaluationMgr& grades, int pupilId, int subjectCode,
                                   const std::vector<int>& points, int classLevels) {
    evaluation::_stEvalPointTotal total;
    total.levels = classLevels;
    for (const int p : points) {
        total.yearSum += p;
        ++total.yearCount;
    }
    // Two scales meet here: the total carries the class's levels, while the grade is asked for in
    // the levels selected in the grade manager.
    return evaluation::PeriodGrade(grades, total, pupilId, subjectCode, evaluation::kGuideYear,
                                   grades.GetSelectedLevels());
}

QString TranscriptGradeText(std::optional<int> grade) {
    static const QString kDigits = u"１２３４５"_qs;
    // Grades 1 to 5 index the full-width digits from 0, so 3 reads position 2; the range check
    // keeps other values from indexing outside the string.
    return grade && *grade >= 1 && *grade <= kDigits.size() ? QString(kDigits[*grade - 1])
                                                            : QString::fromUtf16(classdata::kNoMark);
}

std::map<int, YearSubjectTotal> YearSubjectTotals(const PupilViewpointResults& results, const YearTotalWalk& walk) {
    std::map<int, YearSubjectTotal> out;
    for (const auto& [viewpoint, rows] : results) {
        for (const _stIndPointResult& r : rows) {
            if (!walk.selected(r.subjectCode)) {
                continue;
            }
            YearSubjectTotal& total = out[r.subjectCode];
            const bool nonAttitude = !walk.attitude(r);
            // Tested before the year row is skipped, so an opinion on a year row alone is enough
            // to mark the subject as counted.
            if (nonAttitude && r.hasOpinion) {
                total.counted = true;
            }
            // Year rows stay out of the sums, which are built from the other periods.
            if (r.period == kYearPeriod) {
                continue;
            }
            if (!walk.onPage(viewpoint)) {
                // 漢字 and 言葉 merged away still count.
                if (viewpoint == kKanjiViewpoint || viewpoint == kWordsViewpoint) {
                    // A blank score of -1 adds 0 here while its full marks still count, so a blank
                    // lowers the rate.
                    total.score += r.score != -1 ? r.score : 0;
                    total.fullMarks += r.fullMarks;
                }
            } else if (viewpoint != kLanguageViewpoint) {
                if (!r.hasOpinion) {
                    total.fullMarks += r.fullMarks;
                } else if (r.score != -1 && nonAttitude) {
                    total.score += r.score;
                    total.fullMarks += r.fullMarks;
                }
            }
        }
    }
    return out;
}

int YearTotalRate(const YearSubjectTotal& total) {
    // Truncates to a whole percentage: 130 of 150 gives 86. The zero test on full marks guards the
    // division.
    return total.fullMarks != 0 && total.score != 0 ? total.score * 100 / total.fullMarks : 0;
}

QString YearTotalMark(int rate, const std::vector<_stIndYearThreshold>* thresholds, int levels) {
    if (!thresholds || thresholds->empty()) {
        return QString::fromUtf16(classdata::kNoMark);
    }
    // Only the first threshold row is used; any further rows are ignored.
    const _stIndYearThreshold& t = thresholds->front();
    return TermEndMark(rate, t.thresholdA, t.thresholdB, t.thresholdC, t.thresholdD, levels);
}

bool IsAttitudeViewpoint(const std::vector<classcontext::_stUnitPointEval>& criteria, int subjectCode,
                         int viewpointCode, const QString& viewpointName) {
    const classcontext::_stUnitPointEval* row = classcontext::FindCriteriaRowByViewpoint(criteria, viewpointCode);
    // The name in the criteria row takes precedence; the caller's name serves only when the
    // viewpoint has no row. English is compared with its own attitude name.
    const QString& name = row ? row->viewpointName : viewpointName;
    return subjectCode == kEnglishSubjectCode ? name == store::classxml::kEnglishAttitudeViewpointName
                                              : name == store::classxml::kAttitudeViewpointName;
}

}  // namespace records
