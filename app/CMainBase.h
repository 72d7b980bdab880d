#pragma once

#include "classcontext/ClassScreenSettings.h"
#include "platform/ui/Dialog.h"

#include <array>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace controls {
class CExImageButton;
}

namespace app {

class CEvaluation;
class CMenuPage;
class CMoral;
class CScore;
class CSetting;

// The main menu's dialog.
inline constexpr int kMainMenuDialog = 103;

// The main menu shown while a class is open: a band of twelve picture buttons (eleven pages and the logout) and,
// below it, the page chosen. It makes the pages once, switches between them, enables its buttons for the open
// class, the login mode and the external-work state, restores the page and screen left at the last logout, and
// logs out: the class's state and screen settings written and saved, and the automatic backup made. The logout is
// also the common escape of every screen and service that cannot go on. For each page it remembers the value of
// the screen the page showed last, which the class's screen settings read and write (rows 0-10). It registers
// itself with the shell state while it lives; saves disable it while they run.
class CMainBase : public platform::ui::Dialog {
public:
    explicit CMainBase(QWidget* parent = nullptr);
    ~CMainBase() override;

    // Asks the open screen, stores the class's state, saves it, backs the class up and returns to the login view;
    // nothing happens when the screen refuses to be left.
    virtual void Logout();
    // Prepares the menu for the class just opened (the login's first entry, or a settings change of the class).
    virtual void SetupAfterLogin(bool firstEntry);

    // Shows the page of the id when its enter step lets it; nothing while another switch runs or when the page is
    // shown already.
    void SwitchScreen(int pageId);
    // Set at every page switch outside administrator mode: the next score or evaluation screen opens its page's
    // software keyboard again for itself, and clears it.
    bool keyboardRestore() const { return m_keyboardRestore; }
    void SetKeyboardRestore(bool on) { m_keyboardRestore = on; }
    // Unless skipped, opens the page and screen stored in the class's application state.
    void RestoreLastScreen(bool skip = false);
    // Enables and disables the page buttons for the external-work state, the login mode and what is built.
    void UpdateMenuButtons();
    // Marks the button of the shown page as active, all others inactive.
    void HighlightButton(int buttonId);

    // The screen a page opened last, kept in the frame's class context (0 without a frame).
    int RememberedSubScreen(classcontext::MainMenuPage page) const;
    void SetRememberedSubScreen(classcontext::MainMenuPage page, int screenId);

    // The shown page's id (0 while none) and the value of the screen a page opened last.
    int currentPage() const { return m_currentPage; }
    int currentSubScreen() const { return m_currentSubScreen; }
    void SetCurrentSubScreen(int value) { m_currentSubScreen = value; }
    // A page told that it showed another screen.
    void OnScreenChanged();

    // The pages, null for one that is not made (a page whose subsystem is not built, or before creation).
    CMenuPage* page(classcontext::MainMenuPage which) const { return m_pages[index(which)]; }
    CMenuPage* pageOfId(int pageId) const;
    CScore* scorePage() const;
    CEvaluation* evaluationPage() const;
    CMoral* moralPage() const;
    CSetting* settingPage() const;
    controls::CExImageButton* menuButton(int buttonId) const;

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    void onOK() override {}
    void onCancel() override {}
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    static size_t index(classcontext::MainMenuPage page) { return static_cast<size_t>(page); }
    static classcontext::CClassContext* openContext();
    void makePages();
    // Makes the page of the row unless it is made already; a subsystem's own page only once it is registered.
    void makePage(classcontext::MainMenuPage slot);
    void bindButtons();
    void fitPage(CMenuPage* page);
    // The logout's question for the current cell of the shown entry screen, into the application state.
    void storeCurrentCell(classcontext::CClassContext& context);

    std::array<CMenuPage*, classcontext::kMainMenuPages> m_pages{};
    std::array<controls::CExImageButton*, classcontext::kMainMenuPages + 1> m_buttons{};
    int m_currentPage = 0;
    int m_currentSubScreen = 0;
    bool m_switchIdle = true;
    bool m_keyboardRestore = false;
    bool m_logoutRunning = false;
};

}  // namespace app
