#pragma once

#include <functional>

class QWidget;

namespace reports {
struct CReportBook;
class ReportOwner;
}  // namespace reports

namespace app {

// The print preview as the main view shows it in place of the main menu. The preview belongs to the report engine,
// above the shell: the program installs the factory that makes it, and the main view reaches it only through this.
class PrintPreviewPanel {
public:
    virtual ~PrintPreviewPanel() = default;

    // The preview's window, owned by the view that hosts it.
    virtual QWidget* PanelWidget() = 0;
    virtual bool HasReportControl() const = 0;
    // The orientation its report control prints in: the default printer is checked for it.
    virtual bool ReportIsLandscape() const = 0;
    // The print-zoom option of the next report (0-3 a mode, 4 the free zoom, 1000 + n a fixed n percent).
    virtual void SetOption(int option) = 0;
    // Binds the book (its own margins) and shows its first sheet; 1 when it is shown.
    virtual int SetReport(reports::CReportBook* book, reports::ReportOwner* notify) = 0;
    // Unbinds the book and tells the owner that the preview closed.
    virtual void ClearReport() = 0;
};

// Makes the preview for the main view, a child of the given window.
using PrintPreviewFactory = std::function<PrintPreviewPanel*(QWidget* parent)>;
void InstallPrintPreviewFactory(PrintPreviewFactory factory);
const PrintPreviewFactory& InstalledPrintPreviewFactory();

}  // namespace app
