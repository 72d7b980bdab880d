#include "app/CMainView.h"

#include "app/CMainBase.h"

namespace app {

CMainView::CMainView(COrvaneDoc& document, QWidget* parent) : HostView(document, parent) {
    auto* menu = new CMainBase(canvas());
    if (!menu->create()) {
        delete menu;
        return;
    }
    menu->releaseFixedSize();
    SetMainMenu(menu);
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

void CMainView::SetPreview(QWidget* preview) {
    delete m_preview;
    m_preview = preview;
    Host(preview);
    if (preview) {
        preview->hide();
    }
}

void CMainView::showEvent(QShowEvent* event) {
    HostView::showEvent(event);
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
