#pragma once

#include "classcontext/ClassRecords.h"

#include <functional>
#include <vector>

namespace scores {

// One pupil's scores in one unit, as a data service holds them: the score of a column (観点コード and ランク), no score
// when the pupil has no cell there; and a score written to a column, its cell made where there is none.
using ScoreOfColumn = std::function<int(int viewpointCode, int rank)>;
using SetScoreOfColumn = std::function<void(int viewpointCode, int rank, int score)>;

// Makes whole each 言語 of a 国語 unit (by its criteria rows) in one pupil's loaded scores, so that the view shown
// neither hides nor drops a stored value (CompleteLanguageScores). Only the columns whose score changes are written.
void CompleteLanguageRows(const std::vector<const classcontext::_stUnitPointEval*>& unitCriteria,
                          const ScoreOfColumn& scoreOf, const SetScoreOfColumn& setScore);

}  // namespace scores
