#pragma once

#include "app/ClassScreenSettings.h"
#include "platform/ui/Dialog.h"

#include <array>

namespace app {

// The main menu's dialog.
inline constexpr int kMainMenuDialog = 103;

// The main menu shown while a class is open, as the shell knows it: it ends the work on the open class (Logout,
// the common escape of every screen and service that cannot go on), and it remembers, for each of its eleven
// pages, the sub-screen the page showed last, which the class's screen settings read and write (rows 0-10).
// It registers itself with the shell state while it lives; saves disable it while they run.
class CMainBase : public platform::ui::Dialog {
public:
    explicit CMainBase(QWidget* parent = nullptr);
    ~CMainBase() override;

    // Asks the open screen, stores the class's state, saves it and returns to the login view; nothing happens when
    // the screen refuses to be left.
    virtual void Logout() = 0;
    // Prepares the menu for the class just opened (the login's first entry, or a settings change of the class).
    virtual void SetupAfterLogin(bool firstEntry) = 0;

    int RememberedSubScreen(MainMenuPage page) const { return m_pageScreens[index(page)]; }
    void SetRememberedSubScreen(MainMenuPage page, int screenId) { m_pageScreens[index(page)] = screenId; }

private:
    static size_t index(MainMenuPage page) { return static_cast<size_t>(page); }

    std::array<int, kMainMenuPages> m_pageScreens{};
};

}  // namespace app
