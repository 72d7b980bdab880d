#pragma once

#include "app/CMainFrame.h"
#include "app/program/FrameServicesMaker.h"
#include "tests/accounts/AccountsFixture.h"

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
        m_frame->InstallServices(app::MakeFrameServices());
        ASSERT_TRUE(m_frame->Create());
    }
    void TearDown() override {
        m_frame.reset();
        AccountsTest::TearDown();
    }

    std::unique_ptr<app::CMainFrame> m_frame;
};

}  // namespace tests
