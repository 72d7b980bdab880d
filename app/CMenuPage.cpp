/*
 * Maps between a button, the value remembered for it and a dialog id through m_table, and replaces
 * the screen shown below the band. A click enters at onCommand and a stored value at OpenValue;
 * both lead to OpenScreen, which updates the menu, the buttons and the remembered value only once
 * the new screen is open. m_table must be filled before BindButtons and DisableUnbuiltButtons,
 * which walk it. The current sub-screen is kept by the menu, so it can name a screen that is not
 * in this page's table.
 */
#include "app/CMenuPage.h"

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CShellState.h"
#include "app/MainMenuIds.h"
#include "app/ScreenGuard.h"
#include "app/ScreenProtocol.h"
#include "app/ScreenRegistry.h"
#include "controls/CExButton.h"
#include "platform/paint/PaintContext.h"

#include <QPaintEvent>

namespace app {

// The holder's callback captures this and calls the virtual OnLogout, so a derived page's override
// runs too.
CMenuPage::CMenuPage(int dialogId, classcontext::MainMenuPage slot, CMainBase& menu)
    : Dialog(dialogId, platform::ui::WindowKind::Screen, &menu),
      m_slot(slot),
      m_menu(menu),
      m_classHolder(u"main menu page %1"_qs.arg(dialogId), [this] { OnLogout(); }) {}

// Only forgets the screen; nothing is deleted here.
void CMenuPage::OnLogout() {
    m_open = false;
    m_screen = nullptr;
}

classcontext::CClassContext& CMenuPage::context() {
    return GetMainFrame()->ClassContext();
}

int CMenuPage::RememberedSubScreen() const {
    return m_menu.RememberedSubScreen(m_slot);
}

void CMenuPage::SetRememberedSubScreen(int value) {
    m_menu.SetRememberedSubScreen(m_slot, value);
}

bool CMenuPage::HasScreens() const {
    return std::any_of(m_table.begin(), m_table.end(),
                       [](const PageScreen& s) { return IsScreenAvailable(s.dialogId); });
}

// The first match wins if a value occurs twice. The pointer leads into m_table and is valid only
// while the table stays unchanged.
const CMenuPage::PageScreen* CMenuPage::ScreenOfValue(int value) const {
    const auto it = std::find_if(m_table.begin(), m_table.end(), [&](const PageScreen& s) { return s.value == value; });
    return it == m_table.end() ? nullptr : &*it;
}

int CMenuPage::UsableRememberedValue(int fallback) const {
    const int remembered = RememberedSubScreen();
    const PageScreen* screen = ScreenOfValue(remembered);
    if (!screen) {
        return fallback;
    }
    const QWidget* button = item(screen->command);
    // isEnabledTo(this) looks at the button and its parents below the page, so a page that is
    // itself disabled does not force the fallback. A value whose control is not found counts as
    // usable.
    return button && !button->isEnabledTo(this) ? fallback : remembered;
}

const CMenuPage::PageScreen* CMenuPage::ScreenOfCommand(int command) const {
    const auto it =
        std::find_if(m_table.begin(), m_table.end(), [&](const PageScreen& s) { return s.command == command; });
    return it == m_table.end() ? nullptr : &*it;
}

void CMenuPage::FitScreen(int heightLess) {
    if (m_screen) {
        // With heightLess equal to the band's height, the screen's lower edge meets the page's; a
        // larger value leaves a strip free below it.
        m_screen->setGeometry(0, kPageBandHeight, width(), height() - heightLess);
    }
}

bool CMenuPage::OpenValue(int value) {
    const PageScreen* screen = ScreenOfValue(value);
    if (!screen) {
        m_open = false;
        return false;
    }
    return OpenScreen(value, screen->dialogId);
}

bool CMenuPage::OpenScreen(int value, int dialogId) {
    m_open = false;
    // Choosing the current value again also returns false and leaves m_open cleared, although no
    // screen was closed.
    if (m_menu.currentSubScreen() == value) {
        return false;
    }
    const ScreenEntry* entry = FindScreen(dialogId);
    // The entry is looked up first, so an unknown dialog id never makes the open screen ask
    // whether it may close.
    if (!entry || QuerySubScreenClose() != kScreenMayClose) {
        return false;
    }
    std::unique_ptr<platform::ui::Dialog> screen = entry->make(*this);
    if (!screen || !OpenSubScreen(m_screen, dialogId, this, std::move(screen))) {
        return false;
    }
    m_menu.SetCurrentSubScreen(value);
    m_menu.OnScreenChanged();
    PressButton(value);
    SetRememberedSubScreen(value);
    m_open = true;
    // Runs last, when the menu, the buttons and the remembered value already name the new screen.
    if (entry->afterOpen && m_screen) {
        entry->afterOpen(*m_screen);
    }
    return true;
}

void CMenuPage::PressButton(int value) {
    const PageScreen* screen = ScreenOfValue(value);
    // A value outside the table is taken as a control id itself. All buttons are released before
    // one is pressed, so two never appear pressed together.
    const int pressed = screen ? screen->command : value;
    for (controls::CExButton* button : m_buttons) {
        button->SetCheck(false);
        button->repaint();
    }
    for (controls::CExButton* button : m_buttons) {
        if (platform::ui::controlIdOf(button) == pressed) {
            button->SetCheck(true);
            button->repaint();
        }
    }
}

void CMenuPage::BindButton(int id) {
    auto* button = new controls::CExButton(this);
    // Only bound buttons enter m_buttons, so PressButton can use each one without a test.
    if (button->SubclassDlgItem(id, this)) {
        m_buttons.push_back(button);
    } else {
        delete button;
    }
}

void CMenuPage::BindButtons(std::initializer_list<int> others) {
    for (const PageScreen& s : m_table) {
        BindButton(s.command);
    }
    for (const int id : others) {
        BindButton(id);
    }
}

// Only switches buttons off, never on again. UsableRememberedValue then falls back for a
// remembered screen whose button was disabled here.
void CMenuPage::DisableUnbuiltButtons(std::initializer_list<std::pair<int, int>> otherDialogs) {
    for (const PageScreen& s : m_table) {
        if (!IsScreenAvailable(s.dialogId)) {
            enableItem(s.command, false);
        }
    }
    for (const auto& [button, dialogId] : otherDialogs) {
        if (!IsScreenAvailable(dialogId)) {
            enableItem(button, false);
        }
    }
}

bool CMenuPage::RunModalAndRefresh(int dialogId) {
    std::unique_ptr<platform::ui::Dialog> dialog = MakeScreen(dialogId, *this);
    if (!dialog) {
        return false;
    }
    // The flags are passed again because setParent with a parent alone resets them, and the dialog
    // would become a plain child of the page.
    dialog->setParent(this, dialog->windowFlags());
    dialog->doModal();
    dialog.reset();
    // The dialog could not read the class: the session ends, and there is nothing to show again.
    if (SessionEnding()) {
        return true;
    }
    // Gives null when the current sub-screen is not in this page's table; nothing is refreshed
    // then, and the result is still true.
    const PageScreen* shown = ScreenOfValue(m_menu.currentSubScreen());
    const ScreenEntry* entry = shown ? FindScreen(shown->dialogId) : nullptr;
    if (entry && entry->refresh && m_screen) {
        entry->refresh(*m_screen, dialogId);
    }
    return true;
}

void CMenuPage::onCommand(int id, int code) {
    if (const PageScreen* screen = ScreenOfCommand(id)) {
        OpenScreen(screen->value, screen->dialogId);
        return;
    }
    Dialog::onCommand(id, code);
}

void CMenuPage::paintEvent(QPaintEvent* event) {
    if (!m_paintsBand) {
        return;
    }
    platform::paint::PaintContext pc(*this, event);
    pc.FillSolidRect(QRect(0, 0, width(), kPageBandHeight), kBandColour);
}

void CMenuPage::resizeEvent(QResizeEvent* event) {
    Dialog::resizeEvent(event);
    // A screen that fails the test keeps its old geometry.
    if (m_screen && (m_fitsVisibleScreen ? m_screen->isVisible() : m_screen->isEnabledTo(this))) {
        FitScreen(kPageBandHeight);
    }
}

}  // namespace app
