#pragma once

#include "accounts/CLoginBase.h"
#include "app/CMainFrame.h"
#include "tests/accounts/AccountsFixture.h"
#include "tests/support/ScriptedDialogs.h"

#include <QStringList>

#include <memory>

namespace tests {

// The accounts' fixture with the program's main frame and its login screen, for the screen's entrances.
class LoginFrameTest : public AccountsTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The login screen in the frame's login view; the dialogs it opens by itself are answered from the script.
    accounts::CLoginBase& openScreen(ScriptedDialogs& dialogs);
    // The row becomes the current one, as a click on it does.
    static void choose(accounts::CLoginBase& screen, int row);
    static QStringList rows(accounts::CLoginBase& screen);
    static void press(accounts::CLoginBase& screen, int button);

    std::unique_ptr<app::CMainFrame> m_frame;
};

}  // namespace tests
