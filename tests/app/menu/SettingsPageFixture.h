#pragma once

#include "accounts/ClassSettingAccess.h"
#include "app/MainMenuIds.h"
#include "classcontext/CClassContext.h"
#include "common/CConfig.h"
#include "common/RunMode.h"
#include "program/ProgramScreens.h"
#include "tests/app/menu/MenuFixture.h"

#include <gtest/gtest.h>

namespace tests {

// A new class logged in with the program's own settings pages registered.
class SettingsPageTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        registerAllScreens();
        program::RegisterProgramScreens();
    }
    void TearDown() override {
        common::runMode() = common::RunMode{};
        common::GetConfig().setAdminMode(false);
        MenuTest::TearDown();
    }

    // Logs in to the class (a new one unless made already) and opens the settings page (which shows the class settings
    // first), then the screen of the page's button when one is given.
    template <typename Page>
    Page& openPage(int pageButton = 0) {
        if (m_archive.isEmpty()) {
            m_archive = makeClass();
        }
        login(m_archive);
        // The class's subjects are at home: the settings can be opened.
        context().takeOutStates().clear();
        menu().SetupAfterLogin(false);
        click(menu(), app::kSettingButton);
        if (pageButton != 0) {
            click(*menu().page(classcontext::MainMenuPage::Setting), pageButton);
        }
        auto* page = dynamic_cast<Page*>(shownScreen());
        EXPECT_NE(page, nullptr);
        return *page;
    }
    classcontext::_stClassSetting storedSetting() const {
        classcontext::_stClassSetting setting;
        EXPECT_EQ(accounts::ReadClassSetting(m_archive, setting), accounts::RowRead::Read);
        return setting;
    }

    QString m_archive;
};

}  // namespace tests
