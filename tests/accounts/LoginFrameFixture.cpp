/*
 * Puts the program's main frame around the accounts' test data and drives a login screen inside
 * it. SetUp builds the frame, and openScreen asks that frame for its login view, so a screen can
 * be opened only between SetUp and TearDown. choose, rows and press act on the screen handed to
 * them and keep no state of their own.
 */
#include "tests/accounts/LoginFrameFixture.h"

#include "accounts/LoginScreenIds.h"
#include "app/CLoginView.h"
#include "classdata/DocumentAccess.h"
#include "controls/grid/GridCell.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/Notifications.h"
#include "program/FrameServicesMaker.h"

#include <QCoreApplication>

namespace tests {

void LoginFrameTest::SetUp() {
    AccountsTest::SetUp();
    for (const QString& name : {u"EXGRID"_qs, u"EXREPORT"_qs}) {
        if (!platform::ui::isControlClassRegistered(name)) {
            platform::ui::registerControlClass(name, platform::ui::createPlaceholderWindow);
        }
    }
    closeMainMenu();
    m_shell.reset();
    m_frame = std::make_unique<app::CMainFrame>();
    classdata::InstallOpenClassContext(&m_frame->ClassContext());
    m_frame->InstallServices(program::MakeFrameServices());
    ASSERT_TRUE(m_frame->Create());
}

void LoginFrameTest::TearDown() {
    // SetUp installed a pointer to the frame's own context; it is cleared before the frame goes,
    // or it would dangle.
    classdata::InstallOpenClassContext(nullptr);
    m_frame.reset();
    AccountsTest::TearDown();
}

accounts::CLoginBase& LoginFrameTest::openScreen(ScriptedDialogs&) {
    app::CLoginView* view = m_frame->loginView();
    auto* screen = new accounts::CLoginBase(view->canvas());
    EXPECT_TRUE(screen->create());
    view->SetLoginScreen(screen);
    QCoreApplication::processEvents();
    return *screen;
}

void LoginFrameTest::choose(accounts::CLoginBase& screen, int row) {
    screen.classGrid().SetCellSelection(QString::fromUtf16(accounts::login::kClassColumn), row, 1, true);
}

QStringList LoginFrameTest::rows(accounts::CLoginBase& screen) {
    QStringList out;
    for (int row = 0; row < screen.classGrid().GetRowCount(); ++row) {
        // A cell without text gives "?", so the result keeps one entry per grid row.
        out << screen.classGrid().GetCellText(QString::fromUtf16(accounts::login::kClassColumn), row).value_or(u"?"_qs);
    }
    return out;
}

void LoginFrameTest::press(accounts::CLoginBase& screen, int button) {
    screen.notifyCommand(button, platform::ui::BN_CLICKED);
}

}  // namespace tests
