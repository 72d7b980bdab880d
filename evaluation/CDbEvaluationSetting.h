#pragma once

namespace evaluation {

// The evaluation-setting service of the open class. The main frame owns one for the whole run.
class CDbEvaluationSetting {
public:
    CDbEvaluationSetting() = default;
    CDbEvaluationSetting(const CDbEvaluationSetting&) = delete;
    CDbEvaluationSetting& operator=(const CDbEvaluationSetting&) = delete;
};

}  // namespace evaluation
