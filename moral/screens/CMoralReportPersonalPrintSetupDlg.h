#pragma once

#include "controls/grid/CExGrid.h"
#include "platform/ui/Dialog.h"

#include <vector>

namespace reports {
class CExReport;
}  // namespace reports

namespace moral::screens {

// The per-pupil sheet's print dialog "印刷設定" (dialog 382): the pupil shown, every active pupil, or the pupils
// chosen in the list (印刷 stays disabled while that choice has no pupil chosen), and the printer set-up with its
// copies. On 印刷 it ends with IDOK and the pupils' ids in order.
class CMoralReportPersonalPrintSetupDlg : public platform::ui::Dialog {
public:
    CMoralReportPersonalPrintSetupDlg(reports::CExReport& report, int shownPupilId, QWidget* parent = nullptr);

    const std::vector<int>& chosenPupils() const { return m_chosen; }
    int copies() const { return m_copies; }
    int target() const { return m_target; }
    controls::CExGrid& grid() { return m_grid; }

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    long onMessage(int message, const std::any& payload) override;
    void onOK() override {}
    void paintEvent(QPaintEvent* event) override;

private:
    void setTarget(int target);
    void enableGrid(bool on);
    void updatePrintButton();
    std::vector<int> selectedPupils() const;
    void OnPrint();

    reports::CExReport& m_report;
    int m_shownPupilId;
    controls::CExGrid m_grid;
    std::vector<int> m_chosen;
    std::vector<int> m_rowPupils;
    int m_copies = 1;
    int m_target = 0;
};

}  // namespace moral::screens
