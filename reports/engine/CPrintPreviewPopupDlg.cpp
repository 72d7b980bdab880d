#include "reports/engine/CPrintPreviewPopupDlg.h"

#include "platform/ui/AppMessageBox.h"
#include "platform/ui/Notifications.h"
#include "reports/engine/PrintPreviewIds.h"

namespace reports {

using namespace preview;

CPrintPreviewPopupDlg::CPrintPreviewPopupDlg(QWidget* owner) : CPrintPreviewDlg(owner, kPreviewPopupDialog) {}

void CPrintPreviewPopupDlg::onCommand(int id, int code) {
    if (id == kPrintButton && code == platform::ui::BN_CLICKED) {
        OnPrintAndWait();
        return;
    }
    CPrintPreviewDlg::onCommand(id, code);
}

void CPrintPreviewPopupDlg::OnPrintAndWait() {
    if (QWidget* main = platform::ui::mainWindow()) {
        main->setEnabled(false);
    }
    setEnabled(false);
    OnPrint();
    // A print run that never reached the printer ends nothing: the windows come back here.
    if (!isEnabled()) {
        PrintingEnded();
    }
}

void CPrintPreviewPopupDlg::PrintingEnded() {
    setEnabled(true);
    if (QWidget* main = platform::ui::mainWindow()) {
        main->setEnabled(true);
    }
}

void CPrintPreviewPopupDlg::OnClose() {
    if (auto* screen = dynamic_cast<QWidget*>(notify())) {
        screen->setEnabled(true);
    }
    if (QWidget* main = platform::ui::mainWindow()) {
        main->setEnabled(true);
    }
    endDialog(1);
}

}  // namespace reports
