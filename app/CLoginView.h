#pragma once

#include "app/HostView.h"

namespace app {

// The first view of the frame, shown while no class is open; it hosts the login screen.
class CLoginView : public HostView {
public:
    CLoginView(COrvaneDoc& document, QWidget* parent);

    // The login screen, owned by the view from now on.
    void SetLoginScreen(QWidget* screen);
    QWidget* loginScreen() const { return m_loginScreen; }

private:
    QWidget* m_loginScreen = nullptr;
};

}  // namespace app
