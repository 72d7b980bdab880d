/*
 * Checks how stored paths that start with a dot are resolved, against the program folder or the
 * data folder, and how the login mode gets into window titles. The code under test reads the
 * shared config and run mode, so the fixture loads a known config.ini before each test and reloads
 * the shared config afterwards.
 */
#include "app/WindowTitles.h"
#include "common/CConfig.h"
#include "common/RelativePaths.h"
#include "common/RunMode.h"
#include "platform/fs/ProgramFolder.h"
#include "platform/ui/AppMessageBox.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempFolder.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace app;
using namespace common;

namespace {

class FrameHelpersTest : public testing::Test {
protected:
    // Load comes last because it reads the file written above it and looks at the run mode, which
    // must not be take-out or DATA_FILE_PATH would be ignored.
    void SetUp() override {
        platform::fs::overrideProgramFolder(m_program.path());
        m_program.write("config.ini", "[FILE_PATH]\nDATA_FILE_PATH=/srv/school\n");
        runMode() = RunMode{};
        GetConfig().Load();
    }
    // The shared config outlives the test. The modes are cleared by hand, and the final Load, made
    // after the override is lifted, drops the /srv/school folder.
    void TearDown() override {
        GetConfig().setAdminMode(false);
        GetConfig().setSpecialTeacherMode(false);
        platform::fs::overrideProgramFolder({});
        GetConfig().Load();
    }
    // Ends with a slash, so the expected paths can be joined directly.
    QString program() const { return m_program.path() + u'/'; }

    tests::TempFolder m_program;
};

}  // namespace

TEST_F(FrameHelpersTest, ProgramRelativePaths) {
    // The dot stands for the program folder, and one or two separators after it are dropped. With
    // three, as in the third row, they all stay. Paths without the dot only get forward slashes,
    // and empty text stays empty.
    const struct {
        QString stored;
        QString expected;
    } cases[] = {
        {u".\\Data\\x.zip"_qs, program() + u"Data/x.zip"_qs},
        {u".\\\\Data"_qs, program() + u"Data"_qs},
        {u".\\\\\\Data"_qs, program() + u"///Data"_qs},
        {u".Data"_qs, program() + u"Data"_qs},
        {u"\\\\server\\share"_qs, u"//server/share"_qs},
        {u"/srv/other"_qs, u"/srv/other"_qs},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResolveExeRelativePath(c.stored), c.expected) << c.stored.toStdString();
    }
}

// The dot is the data folder, one separator after it skipped; a path climbing out of the data folder is refused.
TEST_F(FrameHelpersTest, DataRelativePaths) {
    const QString data = u"/srv/school/Data_Talliard2019/"_qs;
    // An empty optional means refused. In ".\Outside\..\..\etc" the first ".." leads back to the
    // data folder and the second leaves it. A path without a leading dot is not held to this and
    // keeps its "..".
    const struct {
        QString stored;
        std::optional<QString> expected;
    } cases[] = {
        {u"."_qs, data},
        {u".\\AutoBackUp\\"_qs, data + u"AutoBackUp/"_qs},
        {u"./AutoBackUp/"_qs, data + u"AutoBackUp/"_qs},
        {u".AutoBackUp"_qs, data + u"AutoBackUp"_qs},
        {u".\\Outside\\a.zip"_qs, data + u"Outside/a.zip"_qs},
        {u".\\.AutoBackUp\\"_qs, data + u".AutoBackUp/"_qs},
        {u"..\\AutoBackUp"_qs, std::nullopt},
        {u"../AutoBackUp"_qs, std::nullopt},
        {u".\\Outside\\..\\..\\etc"_qs, std::nullopt},
        {u"..."_qs, std::nullopt},
        {u"\\\\server\\backup\\"_qs, u"//server/backup/"_qs},
        {u"/srv/other/../backup"_qs, u"/srv/other/../backup"_qs},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResolveDataRelativePath(c.stored), c.expected) << c.stored.toStdString();
    }
}

TEST_F(FrameHelpersTest, TitlesCarryTheLoginMode) {
    QWidget window;
    QWidget frame;
    // SetFrameTitleWithMode takes no window and writes to the registered main one, so the frame
    // has to be set first.
    platform::ui::setMainWindow(&frame);
    const struct {
        bool admin;
        bool special;
        const char16_t* window;
        const char16_t* frame;
    } cases[] = {
        {false, false, u"Talliard2019", u"4年1組"},
        {true, false, u"Talliard2019 - [ 管理者モード ]", u"4年1組 [ 管理者モード ]"},
        {false, true, u"Talliard2019 - [ 専科モード ]", u"4年1組 [ 専科モード ]"},
        {true, true, u"Talliard2019 - [ 管理者モード ]", u"4年1組 [ 管理者モード ]"},
    };
    for (const auto& c : cases) {
        GetConfig().setAdminMode(c.admin);
        GetConfig().setSpecialTeacherMode(c.special);
        SetTitleWithMode(&window);
        SetFrameTitleWithMode(u"4年1組"_qs);
        EXPECT_EQ(window.windowTitle(), QString::fromUtf16(c.window));
        EXPECT_EQ(frame.windowTitle(), QString::fromUtf16(c.frame));
    }
    // Both login modes are switched off first, so the text can come only from the take-out flag.
    runMode().takeOut = true;
    GetConfig().setAdminMode(false);
    GetConfig().setSpecialTeacherMode(false);
    SetTitleWithMode(&window);
    EXPECT_EQ(window.windowTitle(), u"Talliard2019 - [ 持ち出しモード ]"_qs);
    runMode() = RunMode{};
    // The frame is a local object, so the registered pointer has to be cleared before it is
    // destroyed.
    platform::ui::setMainWindow(nullptr);
}
