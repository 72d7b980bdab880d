#pragma once

#include "platform/ui/Dialog.h"

namespace reports {
class CExReport;
}  // namespace reports

namespace moral::screens {

// The print targets: the graph page, the list page, or both (graph first).
inline constexpr int kPrintBothPages = 2;

// The class analysis's print dialog "印刷設定" (dialog 383): グラフ, 一覧表 or both (印刷 only while one is ticked),
// and the printer set-up with its copies.
class CMoralReportClassPrintSettingDlg : public platform::ui::Dialog {
public:
    explicit CMoralReportClassPrintSettingDlg(reports::CExReport& report, QWidget* parent = nullptr);

    int target() const { return m_target; }
    int copies() const { return m_copies; }

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    void onOK() override {}

private:
    bool ticked(int id) const;

    reports::CExReport& m_report;
    int m_target = 1;
    int m_copies = 1;
};

}  // namespace moral::screens
