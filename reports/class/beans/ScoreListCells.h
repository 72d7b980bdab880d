#pragma once

#include "reports/class/achievement/AchievementCalculator.h"

#include <QString>

#include <vector>

namespace evaluation {
class CGuideRepEvaluationMgr;
}

namespace reports {

// The score list's text of a term's attitude evaluation: the display mark of its level, or the mean of its
// numeric evaluations cut to a whole number; empty without an evaluation.
QString AttitudeTermText(const _stSubjectTermResult* result, bool marks,
                         const evaluation::CGuideRepEvaluationMgr* manager);
// The text of a viewpoint's result: the display mark of its level, or its rate cut to a whole number; empty
// without a score.
QString ViewpointTermText(const _stViewpointTermResult* result, bool marks,
                          const evaluation::CGuideRepEvaluationMgr* manager);
// The tally texts of the pupils' grade counts (highest grade first); all empty when the pupil has no grade.
std::vector<QString> GradeTallyTexts(const std::vector<int>& counts);

}  // namespace reports
