/*
 * Ranks the pupils of a grade by their average over the chosen subjects or over one criterion
 * subject. BuildGradeRanking refreshes the chosen codes, has the cache sort its list by average,
 * and takes the ranks from that order.
 */
#include "totals/GradeRanking.h"

#include "reports/class/achievement/CDbClassAchievement.h"

#include <algorithm>

namespace totals {

// The rows must arrive in ranking order, since only neighbours are compared. Ratios tie when their
// formatted texts match, and the next rank skips the tied places: texts 85, 85, 80 give ranks 1,
// 1, 3.
std::vector<GradeRankEntry> RankGradeRows(const std::vector<reports::_stPupilRankRow>& rows) {
    std::vector<GradeRankEntry> entries;
    entries.reserve(rows.size());
    QString previousText;
    for (size_t i = 0; i < rows.size(); ++i) {
        const QString text = FormatRateText(rows[i].ratio);
        const int rank = i > 0 && text == previousText ? entries.back().rank : static_cast<int>(i) + 1;
        entries.push_back({rows[i].identity.attendanceNumber, rows[i].classPosition, rank});
        previousText = text;
    }
    return entries;
}

std::vector<int> RankedSubjects(const GradeTotalListOptions& options) {
    if (options.order == 1 && options.criterion > 0) {
        const size_t at = static_cast<size_t>(options.criterion - 1);
        if (at < options.criterionCodes.size() && options.isChosen(options.criterionCodes[at])) {
            return {options.criterionCodes[at]};
        }
        // A criterion that is out of range or not chosen yields no subject.
        return {};
    }
    return options.chosenCodes;
}

void BuildGradeRanking(reports::CDbClassAchievement& cache, GradeTotalListOptions& options) {
    options.RebuildChosenCodes();
    cache.FillGradePupilListByAverage(RankedSubjects(options));
    options.rankEntries = RankGradeRows(cache.pupilList());
    // The ranks are already fixed here; order 0 only rearranges the entries by class and
    // attendance number.
    if (options.order == 0) {
        cache.FillGradePupilList();
        std::stable_sort(options.rankEntries.begin(), options.rankEntries.end(),
                         [](const GradeRankEntry& a, const GradeRankEntry& b) {
                             if (a.classPosition != b.classPosition) {
                                 return a.classPosition < b.classPosition;
                             }
                             return a.attendanceNumber < b.attendanceNumber;
                         });
    }
}

}  // namespace totals
