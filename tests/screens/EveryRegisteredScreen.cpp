/*
 * Opens one class in a program frame and walks its screens in three passes: through the menu's
 * pages and their buttons, then alone over a bare owner, then alone over the login screen. A
 * shared set of reached template ids links the passes, so that each later pass makes only what was
 * still missing when it began. The visitor's `note` is called unchecked and must be set, while
 * `shown` may stay empty. The modal runner and the caches are global to the process, so they are
 * put back before returning.
 */
#include "tests/screens/EveryRegisteredScreen.h"

#include "accounts/CLoginBase.h"
#include "app/CLoginView.h"
#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CMenuPage.h"
#include "app/CShellState.h"
#include "app/PrintPreviewPanel.h"
#include "app/ScreenRegistry.h"
#include "classcontext/ClassScreenSettings.h"
#include "common/RunMode.h"
#include "subjectdata/UnitDataCache.h"
#include "tests/support/OpenScreenInFrame.h"
#include "tests/support/ProgramFrame.h"

#include <algorithm>
#include <set>

namespace tests {

bool VisitEveryRegisteredScreen(const QString& archive, const ScreenVisitor& visitor, std::vector<int>& registered,
                                QString& error) {
    subjectdata::ClearUnitDataCaches();
    std::unique_ptr<app::CMainFrame> frame = OpenClassAfterLogin(archive, 0, error);
    if (!frame) {
        return false;
    }
    std::set<int> reached;
    // A window reaches the dialogs it holds inside itself too (a page its screen, a screen its inner pages).
    const auto note = [&](const platform::ui::Dialog& window, const QString& how) {
        reached.insert(window.templateId());
        for (const QWidget* w : window.findChildren<QWidget*>()) {
            if (const platform::ui::Dialog* on = DialogHolding(w)) {
                reached.insert(on->templateId());
            }
        }
        visitor.note(window, how);
    };
    // The dialog is read and answered with Cancel at once, without a loop of its own, so a dialog
    // opened on the way can't stall the visit.
    platform::ui::Dialog::setModalRunner([&](platform::ui::Dialog& dialog) {
        note(dialog, u"opened over a screen"_qs);
        return platform::ui::IDCANCEL;
    });
    app::CMainBase* menu = frame->ShellState().mainMenu();
    for (int slot = 0; menu && slot <= static_cast<int>(classcontext::MainMenuPage::Seal); ++slot) {
        const app::CMenuPage* page = menu->page(static_cast<classcontext::MainMenuPage>(slot));
        if (!page) {
            continue;
        }
        const int pageId = page->templateId();
        // 0 asks for the screen the page opens by itself. A page with commands 1010 and 1011 gives
        // 0, 1010, 1011.
        std::vector<int> buttons{0};
        for (const app::CMenuPage::PageScreen& entry : page->screens()) {
            buttons.push_back(entry.command);
        }
        for (const int button : buttons) {
            menu->SetCurrentSubScreen(0);
            platform::ui::Dialog* screen = OpenMenuScreen(*frame, pageId, button);
            // Noted before the null check below, so a page counts as reached even when its button
            // shows no screen.
            if (const app::CMenuPage* shown = menu->page(static_cast<classcontext::MainMenuPage>(slot))) {
                note(*shown, u"menu page %1"_qs.arg(pageId));
            }
            if (!screen) {
                continue;
            }
            note(*screen, u"menu page %1, button %2"_qs.arg(pageId).arg(button));
            if (visitor.shown) {
                visitor.shown(*screen);
            }
        }
    }
    registered = app::RegisteredScreenIds();
    const auto makeAlone = [&](int id, platform::ui::Dialog& owner) {
        std::unique_ptr<platform::ui::Dialog> screen;
        if (!OpenScreenInFrame(*frame, id, owner, screen)) {
            return;
        }
        note(*screen, u"made alone"_qs);
        // The screen goes before its owner does, and its pending events run before the next one is
        // made.
        screen.reset();
        SettleEvents();
    };
    // Worked out anew at each call, but a loop over it keeps the list it started with.
    const auto unreached = [&] {
        std::vector<int> ids;
        std::copy_if(registered.begin(), registered.end(), std::back_inserter(ids),
                     [&](int id) { return !reached.contains(id); });
        return ids;
    };
    for (const int id : unreached()) {
        platform::ui::Dialog owner{id, platform::ui::WindowKind::Screen};
        makeAlone(id, owner);
    }
    if (!unreached().empty()) {
        auto* login = new accounts::CLoginBase(frame->loginView()->canvas());
        if (!login->create()) {
            error = u"the login screen was not created"_qs;
            delete login;
        } else {
            frame->loginView()->SetLoginScreen(login);
            frame->SwitchView(app::kLoginView);
            SettleEvents();
            if (visitor.noteLoginScreen) {
                note(*login, u"login screen"_qs);
            }
            for (const int id : unreached()) {
                makeAlone(id, *login);
            }
        }
    }
    // The runner holds references to locals of this function, so it must not outlive the call.
    platform::ui::Dialog::setModalRunner({});
    frame.reset();
    common::runMode().variant = common::Variant::Standard;
    ForgetProgramFrameServices();
    app::InstallPrintPreviewFactory({});
    subjectdata::ClearUnitDataCaches();
    // `error` is not cleared here: text left in it by the caller would turn a good visit into
    // false.
    return error.isEmpty();
}

// The search starts at the parent, so a dialog passed in yields the one around it, or null when it
// stands alone.
const platform::ui::Dialog* DialogHolding(const QWidget* widget) {
    for (const QWidget* p = widget->parentWidget(); p; p = p->parentWidget()) {
        if (const auto* dialog = dynamic_cast<const platform::ui::Dialog*>(p)) {
            return dialog;
        }
    }
    return nullptr;
}

}  // namespace tests
