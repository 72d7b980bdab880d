#pragma once

#include "app/HostView.h"

namespace reports {
struct CReportBook;
class ReportOwner;
}  // namespace reports

namespace app {

class PrintPreviewPanel;

inline constexpr char16_t kNoPrinterMessage[] =
    u"プリンターがインストールされていないため，\n印刷プレビューを表示できません。";
inline constexpr char16_t kNoPrinterCaption[] = u"プリンターが見つかりません";

// The view of an open class, made at the first class opening and kept: it hosts the main menu (made with the view)
// and, in its place while a report is previewed, the print preview.
class CMainView : public HostView {
public:
    CMainView(COrvaneDoc& document, QWidget* parent);
    ~CMainView() override;

    // Both owned by the view from now on; the menu is shown, the preview hidden.
    void SetMainMenu(QWidget* menu);
    void SetPreview(QWidget* preview);
    // The preview the program's factory made, owned by the view as its preview window.
    void SetPreviewPanel(PrintPreviewPanel* panel);
    QWidget* mainMenu() const { return m_mainMenu; }
    QWidget* preview() const { return m_preview; }
    PrintPreviewPanel* previewPanel() const { return m_panel; }

    // Shows the print preview of the book in place of the main menu (show), or the menu again (not show, which
    // also unbinds the book). Without a default printer the preview is refused with a message, whose answer is
    // returned; otherwise the preview's answer to the book (1 shown), or 1 after hiding it; 0 when there is
    // nothing to show or hide.
    int ShowPrintPreview(bool show, reports::CReportBook* book, reports::ReportOwner* notify, int option);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* m_mainMenu = nullptr;
    QWidget* m_preview = nullptr;
    PrintPreviewPanel* m_panel = nullptr;
};

}  // namespace app
