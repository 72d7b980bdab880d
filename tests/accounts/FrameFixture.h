#pragma once

#include "accounts/CLoginBase.h"
#include "accounts/NewClassWizardIds.h"
#include "app/CLoginView.h"
#include "app/CMainFrame.h"
#include "classdata/DocumentAccess.h"
#include "platform/ui/ControlClasses.h"
#include "program/FrameServicesMaker.h"
#include "tests/accounts/AccountsFixture.h"
#include "tests/support/ScriptedDialogs.h"

#include <QCoreApplication>

#include <memory>

namespace tests {

// The accounts' program folder with a main frame of the program's services in place of a main menu.
class FrameTest : public AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        closeMainMenu();
        m_shell.reset();
        m_frame = std::make_unique<app::CMainFrame>();
        classdata::InstallOpenClassContext(&m_frame->ClassContext());
        m_frame->InstallServices(program::MakeFrameServices());
        ASSERT_TRUE(m_frame->Create());
    }
    void TearDown() override {
        classdata::InstallOpenClassContext(nullptr);
        m_frame.reset();
        AccountsTest::TearDown();
    }

    // The login screen in the frame's login view; the new-class wizard it opens by itself is cancelled.
    accounts::CLoginBase& openLoginScreen(std::unique_ptr<accounts::VersionCheck> check = nullptr) {
        for (const QString& name : {u"EXGRID"_qs, u"EXREPORT"_qs}) {
            if (!platform::ui::isControlClassRegistered(name)) {
                platform::ui::registerControlClass(name, platform::ui::createPlaceholderWindow);
            }
        }
        ScriptedDialogs dialogs;
        dialogs.answer(accounts::wizard::kFrameTemplate, platform::ui::IDCANCEL);
        auto* screen = new accounts::CLoginBase(m_frame->loginView()->canvas(), std::move(check));
        EXPECT_TRUE(screen->create());
        m_frame->loginView()->SetLoginScreen(screen);
        QCoreApplication::processEvents();
        return *screen;
    }

    std::unique_ptr<app::CMainFrame> m_frame;
};

}  // namespace tests
