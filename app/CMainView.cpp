/*
 * Keeps two child widgets in one view and swaps them: the menu, or the report preview in its
 * place. The constructor makes the menu first and stops there if that fails, so later code tests
 * the pointers before using them. ShowPrintPreview hides one widget before it shows and fits the
 * other, while the show and hide handlers make the menu follow the view.
 */
#include "app/CMainView.h"

#include "app/CMainBase.h"
#include "app/CShellState.h"
#include "app/PrintPreviewPanel.h"
#include "platform/ui/Prompts.h"

namespace app {

CMainView::CMainView(COrvaneDoc& document, QWidget* parent) : HostView(document, parent) {
    auto* menu = new CMainBase(canvas());
    if (!menu->create()) {
        delete menu;
        return;
    }
    menu->releaseFixedSize();
    SetMainMenu(menu);
    // An empty factory leaves m_panel null, and ShowPrintPreview then answers 0.
    if (const PrintPreviewFactory& factory = InstalledPrintPreviewFactory()) {
        SetPreviewPanel(factory(canvas()));
    }
}

CMainView::~CMainView() {
    delete m_preview;
    delete m_mainMenu;
}

void CMainView::SetMainMenu(QWidget* menu) {
    delete m_mainMenu;
    m_mainMenu = menu;
    Host(menu);
    if (menu) {
        menu->show();
        FitChild(menu);
    }
}

void CMainView::SetPreviewPanel(PrintPreviewPanel* panel) {
    // SetPreview clears m_panel, so the panel must be stored after this call, not before.
    SetPreview(panel ? panel->PanelWidget() : nullptr);
    m_panel = panel;
}

void CMainView::SetPreview(QWidget* preview) {
    delete m_preview;
    m_panel = nullptr;
    m_preview = preview;
    Host(preview);
    if (preview) {
        preview->hide();
    }
}

int CMainView::ShowPrintPreview(bool show, reports::CReportBook* book, reports::ReportOwner* notify, int option) {
    if (!m_mainMenu || !m_preview || !m_panel) {
        return 0;
    }
    if (show) {
        if (!book || !m_panel->HasReportControl()) {
            return 0;
        }
        CShellState* shell = GetShellState();
        if (!shell || !shell->QueryDefaultPrinter(m_panel->ReportIsLandscape())) {
            return platform::ui::messageBox(this, QString::fromUtf16(kNoPrinterMessage),
                                            QString::fromUtf16(kNoPrinterCaption), platform::ui::MessageIcon::Stop);
        }
        m_panel->SetOption(option);
        // Any answer but 1 leaves the menu on screen and goes back to the caller unchanged.
        const int shown = m_panel->SetReport(book, notify);
        if (shown == 1) {
            m_mainMenu->hide();
            m_preview->show();
            FitChild(m_preview);
            ScrollToOrigin();
        }
        return shown;
    }
    m_preview->hide();
    m_mainMenu->show();
    FitChild(m_mainMenu);
    ScrollToOrigin();
    if (m_panel->HasReportControl()) {
        m_panel->ClearReport();
    }
    return 1;
}

void CMainView::showEvent(QShowEvent* event) {
    HostView::showEvent(event);
    // isHidden reads the preview's own flag, not whether its parents are on screen, so an open
    // preview keeps the menu hidden here.
    if (m_mainMenu && !(m_preview && !m_preview->isHidden())) {
        m_mainMenu->show();
        FitChild(m_mainMenu);
    }
}

void CMainView::hideEvent(QHideEvent* event) {
    HostView::hideEvent(event);
    if (m_mainMenu) {
        m_mainMenu->hide();
    }
}

}  // namespace app
