#pragma once

#include "reports/engine/CPrintPreviewDlg.h"

namespace reports {

// The print preview as a window of its own (dialog 390), for the screen that opens it beside itself. While it
// prints, the main window and the popup are disabled; when printing ends, or the popup closes, both are enabled
// again, and closing enables the screen that opened it.
class CPrintPreviewPopupDlg : public CPrintPreviewDlg {
public:
    explicit CPrintPreviewPopupDlg(QWidget* owner);

    void OnClose() override;
    void OnPrintAndWait();
    void PrintingEnded() override;

protected:
    void onCommand(int id, int code) override;
    void onCancel() override { OnClose(); }
};

}  // namespace reports
