#pragma once

#include "totals/screens/GradeTotalListScreen.h"

namespace totals::screens {

// The pupil result list (dialog 131): every pupil of the taking-part classes with the rank in the grade, in
// attendance-number or achievement order, by all chosen subjects or one of them.
class CSclYearTtlCldRsltLst : public GradeTotalListScreen {
public:
    explicit CSclYearTtlCldRsltLst(CDbGradeTotalSetting& setting, QWidget* parent = nullptr);
    // The ranking from the choices on the screen, laid out and shown.
    void BuildRanking();

protected:
    void InitScreen() override;
    void OnTallyCommand(int id, int code) override;
    void RebuildList() override;

private:
    void ReadOptions();
};

}  // namespace totals::screens
