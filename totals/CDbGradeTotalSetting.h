#pragma once

namespace totals {

// The grade-total settings service: which classes of the grade take part in the grade totals. The main frame
// owns one for the whole run; the grade-total screens work through it.
class CDbGradeTotalSetting {
public:
    CDbGradeTotalSetting() = default;
    CDbGradeTotalSetting(const CDbGradeTotalSetting&) = delete;
    CDbGradeTotalSetting& operator=(const CDbGradeTotalSetting&) = delete;
};

}  // namespace totals
