#pragma once

#include "app/CMainBase.h"
#include "app/CShellState.h"

#include <QPointer>

namespace app {

// The main menu stays disabled while long work runs (a settings file written or read, a restore), whatever way
// it ends (a logout on the way takes the menu with it).
class MainMenuDisabled {
public:
    MainMenuDisabled() {
        if (const CShellState* shell = GetShellState()) {
            m_menu = shell->mainMenu();
        }
        if (m_menu) {
            m_menu->setEnabled(false);
        }
    }
    ~MainMenuDisabled() {
        if (m_menu) {
            m_menu->setEnabled(true);
        }
    }
    MainMenuDisabled(const MainMenuDisabled&) = delete;
    MainMenuDisabled& operator=(const MainMenuDisabled&) = delete;

private:
    QPointer<CMainBase> m_menu;
};

}  // namespace app
