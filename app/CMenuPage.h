#pragma once

#include "classcontext/ClassHolders.h"
#include "classcontext/ClassScreenSettings.h"
#include "platform/ui/Dialog.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace controls {
class CExButton;
}

namespace app {

class CMainBase;

// A page of the main menu: a band of buttons along its top and, below the band, the one screen chosen with them.
// The menu makes each page once, switches to it through its enter step, and keeps for each page the value of the
// screen it showed last (the class's screen settings store it).
class CMenuPage : public platform::ui::Dialog {
public:
    CMenuPage(int dialogId, classcontext::MainMenuPage slot, CMainBase& menu);

    classcontext::MainMenuPage slot() const { return m_slot; }
    // Opens the page's remembered screen; true when a screen is shown. On false the menu keeps the previous page.
    virtual bool OnEnterPage() = 0;
    // Whether the page can show any screen; the menu keeps its button disabled otherwise.
    virtual bool HasScreens() const;
    // The class was closed (its screen with it) or another is opened: what the page chose for the class goes. The page
    // is asked through the class holders (ClassHolders.h), with every other holder of the class.
    virtual void OnLogout();

    int RememberedSubScreen() const;
    void SetRememberedSubScreen(int value);
    // The last entry or button showed a screen.
    bool isOpen() const { return m_open; }
    // The screen the page shows; null when another page's screen replaced it.
    platform::ui::Dialog* screen() const { return m_screen; }

    // A button of the page and the screen it shows: the value the page remembers for it (its command, or the
    // screen's dialog id) and the screen's dialog id.
    struct PageScreen {
        int command = 0;
        int value = 0;
        int dialogId = 0;
    };
    // The screens the page's buttons show, in the band's order.
    const std::vector<PageScreen>& screens() const { return m_table; }

protected:
    CMainBase& menu() const { return m_menu; }
    static classcontext::CClassContext& context();

    // Puts the page's screen below its band with the page's width, `heightLess` less high than the page.
    void FitScreen(int heightLess);
    // Shows the screen of the dialog id under the value (a button's command, or what the page remembers for it):
    // nothing when it is shown already; otherwise the open screen is asked to close, the new one made and shown,
    // and the value becomes the menu's current sub-screen and the page's remembered one. The open flag says
    // whether it was shown.
    bool OpenScreen(int value, int dialogId);
    // The screen of the table under the value; false (open flag cleared) for a value not in the table.
    bool OpenValue(int value);
    const PageScreen* ScreenOfValue(int value) const;
    const PageScreen* ScreenOfCommand(int command) const;
    // The remembered value when it names a screen of the table whose button is on now, else `fallback`: what the
    // class offered at the last visit (subjects, tests, the school's restrictions) may have changed since.
    int UsableRememberedValue(int fallback) const;
    // Draws the button of the value pressed and the page's other buttons released.
    void PressButton(int value);
    // Binds the table's buttons and the others given to the template's controls.
    void BindButtons(std::initializer_list<int> others = {});
    void BindButton(int id);
    // The buttons whose screen or dialog is not built yet stay disabled.
    void DisableUnbuiltButtons(std::initializer_list<std::pair<int, int>> otherDialogs = {});
    // A modal dialog of the page (tally range, evaluation marks); then the shown screen of the page refreshes
    // itself. False when the dialog is not built.
    bool RunModalAndRefresh(int dialogId);

    void onCommand(int id, int code) override;

    std::vector<PageScreen> m_table;
    // The page's buttons, bound to its template's controls (children of the page).
    std::vector<controls::CExButton*> m_buttons;
    bool m_open = false;
    platform::ui::Dialog* m_screen = nullptr;
    // The page paints its band; the seal page leaves its background as it is.
    bool m_paintsBand = true;
    // The settings and seal pages fit a visible screen; the others an enabled one.
    bool m_fitsVisibleScreen = false;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Enter and Esc never close a page.
    void onOK() override {}
    void onCancel() override {}

private:
    classcontext::MainMenuPage m_slot;
    CMainBase& m_menu;
    classcontext::ClassHolder m_classHolder;
};

}  // namespace app
