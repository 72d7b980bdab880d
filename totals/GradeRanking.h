#pragma once

#include "totals/GradeTotalListOptions.h"

#include <vector>

namespace reports {
class CDbClassAchievement;
struct _stPupilRankRow;
}  // namespace reports

namespace totals {

// Ranks rows sorted by value (highest first): equal rate texts share a rank, the next text takes its position
// (1, 2, 2, 4); pupils without a value all share the rank of the first of them.
std::vector<GradeRankEntry> RankGradeRows(const std::vector<reports::_stPupilRankRow>& rows);

// The subjects the pupil list ranks by: the criterion subject alone in achievement order with a subject criterion
// (none when that subject is not chosen), all chosen subjects otherwise.
std::vector<int> RankedSubjects(const GradeTotalListOptions& options);

// The pupil list's ranking: the chosen codes rebuilt, the cache's grade pupil list filled and ranked, and in
// attendance-number order the list refilled by class and 出席番号 with the entries sorted alike, each row keeping
// its achievement rank. The cache's pupil list and options.rankEntries stay paired by position.
void BuildGradeRanking(reports::CDbClassAchievement& cache, GradeTotalListOptions& options);

}  // namespace totals
