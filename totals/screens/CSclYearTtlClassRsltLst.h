#pragma once

#include "totals/screens/GradeTotalListScreen.h"

namespace totals::screens {

// The class result list (dialog 136): per taking-part class and term the rates and marks of the chosen subjects'
// viewpoints and averages, with the grade's yearly averages.
class CSclYearTtlClassRsltLst : public GradeTotalListScreen {
public:
    explicit CSclYearTtlClassRsltLst(CDbGradeTotalSetting& setting, QWidget* parent = nullptr);
    // The options from the screen handed to the definition, its page built and shown.
    void ApplySubjects();

protected:
    void InitScreen() override;
    void OnTallyCommand(int id, int code) override;
    void RebuildList() override;
};

}  // namespace totals::screens
