#include "reports/class/beans/ScoreListCells.h"

#include "evaluation/EvaluationDisplayMarks.h"

#include <algorithm>

namespace reports {

QString AttitudeTermText(const _stSubjectTermResult* result, bool marks,
                         const evaluation::CGuideRepEvaluationMgr* manager) {
    if (!result || result->attitudeLevel == -1) {
        return {};
    }
    if (marks) {
        return evaluation::DisplayMarkOfLevel(manager, result->attitudeLevel);
    }
    // A level without counted units leaves nothing to divide, and marks without numbers have no mean.
    return result->attitudeCount > 0 && result->attitudeNumericSum >= 0
               ? QString::number(result->attitudeNumericSum / result->attitudeCount)
               : QString();
}

QString ViewpointTermText(const _stViewpointTermResult* result, bool marks,
                          const evaluation::CGuideRepEvaluationMgr* manager) {
    if (!result || result->score < 0) {
        return {};
    }
    return marks ? evaluation::DisplayMarkOfLevel(manager, result->level)
                 : QString::number(static_cast<int>(result->rate));
}

std::vector<QString> GradeTallyTexts(const std::vector<int>& counts) {
    std::vector<QString> texts(counts.size());
    if (std::any_of(counts.begin(), counts.end(), [](int n) { return n > 0; })) {
        std::transform(counts.begin(), counts.end(), texts.begin(), [](int n) { return QString::number(n); });
    }
    return texts;
}

}  // namespace reports
