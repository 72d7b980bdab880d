/*
 * Asks which pages of the class analysis to print and how many copies. The tick boxes drive the
 * print button, and pressing it turns their state into m_target and closes with IDOK; the caller
 * then reads target() and copies(). Printer set-up works on the caller's report directly, and only
 * the copy count is carried back here.
 */
#include "moral/screens/CMoralReportClassPrintSettingDlg.h"

#include "app/ControlFonts.h"
#include "moral/MoralAnalysis.h"
#include "moral/screens/MoralScreenIds.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "reports/engine/CExReport.h"

#include <QAbstractButton>

namespace moral::screens {

using namespace analysisprint;

CMoralReportClassPrintSettingDlg::CMoralReportClassPrintSettingDlg(reports::CExReport& report, QWidget* parent)
    : Dialog(analysisprint::kTemplate, platform::ui::WindowKind::Dialog, parent), m_report(report) {}

bool CMoralReportClassPrintSettingDlg::onInitDialog() {
    app::ApplyControlFonts(*this, {{kPrinterSetup, 1},
                                   {analysisprint::kPrint, 1},
                                   {analysisprint::kClose, 1},
                                   {kTargetGroup, 1},
                                   {kGraph, 0},
                                   {kList, 0}});
    if (auto* graph = itemAs<QAbstractButton>(kGraph)) {
        graph->setChecked(true);
    }
    return true;
}

// A control that is missing or is no button counts as not ticked.
bool CMoralReportClassPrintSettingDlg::ticked(int id) const {
    const auto* box = itemAs<QAbstractButton>(id);
    return box && box->isChecked();
}

void CMoralReportClassPrintSettingDlg::onCommand(int id, int code) {
    if (code != platform::ui::BN_CLICKED) {
        return;
    }
    switch (id) {
        case kGraph:
        case kList:
            // Print stays available only while a box is ticked, so the choice of target below does
            // not have to handle an empty selection.
            enableItem(analysisprint::kPrint, ticked(kGraph) || ticked(kList));
            return;
        case kPrinterSetup:
            // The last accepted count is put into the report first, so set-up starts from it. A
            // result of 0 leaves m_copies as it was; otherwise the count is read back and raised
            // to at least 1, so 0 becomes 1.
            m_report.SetCopies(m_copies);
            if (m_report.PrinterSetup(this) != 0) {
                m_copies = std::max(1, m_report.copies());
            }
            return;
        case analysisprint::kPrint:
            // Both ticked gives kPrintBothPages, the list alone gives kMoralListPage, and what
            // remains is the graph alone.
            m_target = ticked(kGraph) && ticked(kList) ? kPrintBothPages
                       : ticked(kList)                 ? kMoralListPage
                                                       : kMoralGraphPage;
            endDialog(platform::ui::IDOK);
            return;
        case analysisprint::kClose:
            endDialog(platform::ui::IDCANCEL);
            return;
        default:
            return;
    }
}

}  // namespace moral::screens
