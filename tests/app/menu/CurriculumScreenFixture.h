#pragma once

#include "app/MainMenuIds.h"
#include "app/OtherMenuPages.h"
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "common/ConfigPaths.h"
#include "program/ProgramScreens.h"
#include "store/XmlTableCursor.h"
#include "tests/app/menu/MenuFixture.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace tests {

// A class logged in with the program's screens registered, its viewpoint kinds copied from the masters as class
// creation copies them, and nothing taken out, so that the settings menu is open.
class CurriculumScreenTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        registerAllScreens();
        program::RegisterProgramScreens();
        m_archive = makeClass();
        store::XmlTableCursor c;
        ASSERT_TRUE(classdata::OpenDocument(c, m_archive, u"class.xml"_qs));
        store::XmlTableCursor master;
        ASSERT_TRUE(classdata::OpenDocument(master, common::GetBaseArchivePath(), u"BaseXML.xml"_qs));
        ASSERT_TRUE(c.CopyTable(master, u"観点種類"_qs, {}));
        ASSERT_TRUE(c.Delete(u"持出し状態"_qs, {}));
        ASSERT_TRUE(c.Save());
        c.Close();
        login(m_archive);
    }

    // The settings page's screen of the button, shown for the subject.
    template <typename Screen>
    Screen& openScreen(int subject, int button) {
        context().SelectSubject(subject);
        click(menu(), app::kSettingButton);
        settle();
        click(*menu().page(classcontext::MainMenuPage::Setting), button);
        settle();
        auto* screen = dynamic_cast<Screen*>(shownScreen());
        EXPECT_NE(screen, nullptr);
        screen->window()->show();
        QApplication::setActiveWindow(screen->window());
        settle();
        return *screen;
    }

    QString m_archive;
};

}  // namespace tests
