#include "app/CLoginView.h"

#include "common/CConfig.h"

namespace app {

CLoginView::CLoginView(COrvaneDoc& document, QWidget* parent) : HostView(document, parent) {
    // The login view is made once, right after the frame: the settings are read afresh at start-up.
    common::GetConfig().Load();
}

void CLoginView::SetLoginScreen(QWidget* screen) {
    delete m_loginScreen;
    m_loginScreen = screen;
    Host(screen);
    if (screen) {
        screen->show();
    }
}

}  // namespace app
