/*
 * Keeps the one shell object the program shares and swaps the screen shown inside a main-menu
 * page. The constructor publishes the object and hooks it into the screen guard and the hint
 * lookup; the destructor closes the screen before it undoes this. OpenSubScreen finishes the new
 * screen before closeSubScreen retires the old one, and does not ask whether the old one may go:
 * callers get that answer from QuerySubScreenClose first. The free functions at the end forward to
 * the live shell and have their own answer when there is none.
 */
#include "app/CShellState.h"

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/ScreenGuard.h"
#include "app/ScreenProtocol.h"
#include "controls/ControlHints.h"
#include "platform/ui/AppMessageBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"
#include "store/SaveXmlChecked.h"

#include <QPointer>

namespace app {

namespace {

CShellState* g_shellState = nullptr;

// OpenSubScreen's progress steps.
constexpr int kProgressStarted = 10;
// The steps from here to kProgressRecorded are reported only when a screen is opened; a call that
// merely closes goes from 10 to 100 and then to 0.
constexpr int kProgressCreating = 45;
constexpr int kProgressCreated = 60;
constexpr int kProgressPlaced = 65;
constexpr int kProgressInitialised = 80;
constexpr int kProgressShown = 85;
constexpr int kProgressRecorded = 90;
constexpr int kProgressDone = 100;

}  // namespace

CShellState::CShellState(CMainFrame* frame) : m_frame(frame) {
    g_shellState = this;
    InstallScreenGuard([this] {
        CMainBase* menu = mainMenu();
        if (menu && (!m_frame || m_frame->IsClassOpen())) {
            menu->Logout();
        }
    });
    // Lookups made by the controls go through the member, so each also updates what hintText()
    // returns.
    controls::setHintLookup([this](int id) { return GetControlHint(id); });
    QueryDefaultPrinter(false);
}

CShellState::~CShellState() {
    // Must come first: code that runs as the screen is destroyed can still reach this object
    // through GetShellState.
    closeSubScreen(true);
    controls::setHintLookup({});
    if (m_mainMenu) {
        store::SetSaveBusyHandler({});
    }
    if (g_shellState == this) {
        InstallScreenGuard({});
        g_shellState = nullptr;
    }
}

void CShellState::SetMainMenu(CMainBase* menu) {
    m_mainMenu = menu;
    // The main menu waits while a save runs.
    store::SetSaveBusyHandler([menu = QPointer<CMainBase>(menu)](bool saving) {
        // The QPointer turns null once the menu is destroyed, so a save that ends later does
        // nothing here.
        if (menu) {
            menu->setEnabled(!saving);
        }
    });
}

void CShellState::closeSubScreen(bool now) {
    if (m_subScreen) {
        m_subScreen->hide();
        // A screen may replace itself from one of its own handlers: it goes once that handler has returned.
        if (now) {
            delete m_subScreen.data();
        } else {
            m_subScreen->deleteLater();
        }
    }
    // Cleared by hand because after deleteLater the old screen still exists for a while and the
    // QPointer would go on naming it.
    m_subScreen = nullptr;
    // This writes through a reference and m_holder itself is kept, so the caller's variable must
    // outlive the shell's use of that holder.
    m_holder.Set(nullptr);
}

QWidget* CShellState::OpenSubScreen(ScreenHolder holder, int dialogId, QWidget* parent,
                                    std::unique_ptr<platform::ui::Dialog> screen) {
    if (!parent) {
        platform::ui::appMessageBox(QString::fromUtf16(kNoParentMessage));
        return nullptr;
    }
    // No screen and an empty holder together ask only to close; a holder without a screen is
    // refused.
    if (!screen && holder) {
        platform::ui::appMessageBox(QString::fromUtf16(kNoScreenMessage));
        return nullptr;
    }

    // A screen that cannot read the class as it opens ends the session once it is in place, never before.
    const GuardedScope opening;
    const platform::ui::WaitCursor wait;
    const QString loading = QString::fromUtf16(kLoadingText);
    const auto progress = [&](int percent, const QString& text) {
        if (m_frame) {
            m_frame->ShowProgress(percent, text);
        }
    };
    const QRect client = parent->rect();
    progress(kProgressStarted, loading);

    // The new screen is made and initialised while the old one still stands.
    if (screen) {
        progress(kProgressCreating, loading);
        screen->setParent(parent);
        // On failure the old screen and its holder stay untouched, and the unique_ptr destroys the
        // new one.
        if (!screen->create()) {
            progress(kProgressDone, loading);
            progress(0, QString());
            return nullptr;
        }
        // Passing Qt::Widget replaces the window flags, which makes the dialog a plain child
        // inside the page. setParent also hides it, hence the show() below.
        screen->setParent(parent, Qt::Widget);
        progress(kProgressCreated, loading);
        // A screen takes the page's size, whatever size its template gives it.
        screen->releaseFixedSize();
        // In a page of 950 by 685 the screen starts at y 32 and is 950 wide and 685 - 28 = 657
        // high.
        screen->setGeometry(0, kSubScreenTop, client.width(), client.height() - kSubScreenHeightLess);
        progress(kProgressPlaced, loading);
        screen->send(WM_SCREEN_INIT);
        progress(kProgressInitialised, loading);
        screen->show();
        progress(kProgressShown, loading);
    }

    // The old holder is nulled before the new one is set. If both name the same variable, the
    // reverse order would leave it null while the screen is open.
    closeSubScreen(false);
    m_subScreenId = -1;
    m_subScreenParent = nullptr;
    platform::ui::Dialog* opened = nullptr;
    if (screen) {
        // The Qt parent owns the screen from here on; the shell keeps only a QPointer.
        opened = screen.release();
        m_subScreenParent = parent;
        m_subScreen = opened;
        m_subScreenId = dialogId;
        m_holder = std::move(holder);
        m_holder.Set(opened);
        opened->post(WM_SCREEN_SHOWN);
        progress(kProgressRecorded, loading);
    } else {
        m_holder = {};
    }

    progress(kProgressDone, loading);
    progress(0, QString());
    return opened ? static_cast<QWidget*>(opened) : parent;
}

long CShellState::QuerySubScreenClose() {
    if (!m_subScreen) {
        return kScreenMayClose;
    }
    // The screen's question and save see what was typed and is still open; a refused value keeps the screen.
    if (!m_subScreen->endOpenEdits()) {
        return 0;
    }
    return m_subScreen->send(WM_SCREEN_MAYCLOSE);
}

bool CShellState::QueryDefaultPrinter(bool landscape, const platform::print::PrinterSetup* given) {
    const auto page = platform::print::queryDefaultPrinterPage(landscape, given);
    if (!page) {
        return false;
    }
    // A set-up passed in by the caller changes the page metrics only; the stored set-up stays as
    // it was.
    if (!given) {
        m_printerSetup = page->setup;
    }
    m_printerPage = page->metrics;
    return true;
}

void CShellState::SetPrinter(const platform::print::DefaultPrinterPage& page) {
    m_printerSetup = page.setup;
    m_printerPage = page.metrics;
}

const QString& CShellState::GetControlHint(int controlId) {
    m_hintText = LookUpControlHint(controlId);
    return m_hintText;
}

CShellState* GetShellState() {
    return g_shellState;
}

QWidget* OpenSubScreen(ScreenHolder holder, int dialogId, QWidget* parent,
                       std::unique_ptr<platform::ui::Dialog> screen) {
    CShellState* state = GetShellState();
    // Without a shell the screen passed in is destroyed with the argument.
    return state ? state->OpenSubScreen(std::move(holder), dialogId, parent, std::move(screen)) : nullptr;
}

long QuerySubScreenClose() {
    CShellState* state = GetShellState();
    return state ? state->QuerySubScreenClose() : kScreenMayClose;
}

QString GetControlHint(int controlId) {
    CShellState* state = GetShellState();
    return state ? state->GetControlHint(controlId) : LookUpControlHint(controlId);
}

}  // namespace app
