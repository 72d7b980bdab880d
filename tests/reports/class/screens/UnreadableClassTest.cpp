// A class whose archive is damaged after the login, met by each screen of the class-report page as it opens: the
// user is told once, the screen is put in place, and the session ends once the page's handler has returned.

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CMainView.h"
#include "app/CShellState.h"
#include "app/MainMenuIds.h"
#include "app/OtherMenuPages.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "platform/ui/ControlClasses.h"
#include "program/ProgramScreens.h"
#include "store/CExceptionAppDb.h"
#include "store/StoreState.h"
#include "tests/reports/class/achievement/LoaderClass.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedPrompter.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace tests {
namespace {

// Runs one test for each of four screens of the class-report page, with the archive overwritten
// after the class has been opened. A case holds the value by which the page remembers the screen
// and the id under which the screen is registered. The test wraps the screen's registered
// afterOpen hook to note the state right after opening, then opens the page and waits for the
// class to close. The noted values show that the logout came after the screen was in place, not
// during its opening.
struct PageScreenCase {
    const char* name;
    int pageValue;  // the page's button and the screen's id there
    int dialogId;
};

class UnreadableClassTest : public ClassFixtureTest, public testing::WithParamInterface<PageScreenCase> {
protected:
    void SetUp() override {
        ClassFixtureTest::SetUp();
        // The base fixture's menu and shell go first, because the program frame brings its own.
        menu.reset();
        shell.reset();
        if (!platform::ui::isControlClassRegistered(u"EXREPORT"_qs)) {
            platform::ui::registerControlClass(u"EXREPORT"_qs, platform::ui::createPlaceholderWindow);
        }
        classArchive = writeFixtureClass(LoaderClass());
        program::RegisterProgramScreens();
        frame = MakeProgramFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(OpenClassInFrame(*frame, classArchive));
        SetupMenuAfterLogin(*frame);
        frame->resize(app::kClientWidth, app::kClientHeight + 24);
        frame->show();
        SettleEvents();
    }
    void TearDown() override {
        frame.reset();
        ForgetProgramFrameServices();
        ClassFixtureTest::TearDown();
    }

    ScriptedPrompter prompts;
    std::unique_ptr<app::CMainFrame> frame;
};

TEST_P(UnreadableClassTest, TellsOnceAndLogsOutOnceTheScreenIsInPlace) {
    const PageScreenCase& c = GetParam();
    const app::ScreenEntry* registered = app::FindScreen(c.dialogId);
    ASSERT_NE(registered, nullptr) << c.name;
    // What the page finds right after the screen opened.
    bool classOpenWhenShown = false;
    bool screenInPlace = false;
    // A copy, so that registering it under the same id below changes only the hook and keeps the
    // rest of the screen's entry.
    app::ScreenEntry entry = *registered;
    // The screen's own hook is captured by value and called last, since the entry it came from is
    // replaced. It may be empty, hence the check.
    entry.afterOpen = [&, own = registered->afterOpen](platform::ui::Dialog& screen) {
        classOpenWhenShown = frame->IsClassOpen();
        screenInPlace = frame->ShellState().subScreen() == &screen;
        if (own) {
            own(screen);
        }
    };
    app::RegisterScreen(c.dialogId, std::move(entry));

    QFile archive(classArchive);
    // Truncating keeps the file in place but makes it unreadable as an archive, so opening it
    // fails on its content and not on a missing path.
    ASSERT_TRUE(archive.open(QIODevice::WriteOnly | QIODevice::Truncate));
    archive.write("not an archive");
    archive.close();
    // Without the reset the screen could be served from what was read at login and never meet the
    // damage.
    store::resetStoreState();
    // The page opens the screen it remembers, so the case's screen is chosen here and one press of
    // the page's button is enough.
    frame->ShellState().mainMenu()->SetRememberedSubScreen(classcontext::MainMenuPage::ClassReport, c.pageValue);
    // The screen's message, then the logout's own: it cannot write the class's state either.
    prompts.answerMessage().answerMessage();
    ASSERT_TRUE(PressButton(*frame->ShellState().mainMenu(), app::kClassReportButton));
    // The class is still open when the press returns or shortly after, so events are run until it
    // closes, for five seconds at most.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frame->IsClassOpen(); }, 5000)) << c.name;
    SettleEvents();

    EXPECT_TRUE(classOpenWhenShown) << c.name << ": the logout ran while the screen was opening";
    EXPECT_TRUE(screenInPlace) << c.name;
    // Counts this one text only, so the logout's own message may appear beside it.
    EXPECT_EQ(prompts.messageTexts().count(QString::fromUtf16(store::kDatabaseOpenFailedLogoutMessage)), 1)
        << c.name << ": " << prompts.messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(frame->ShellState().subScreen(), nullptr) << c.name;
}

INSTANTIATE_TEST_SUITE_P(ClassReportPage, UnreadableClassTest,
                         testing::Values(PageScreenCase{"distribution", app::kDistributionReport, 6007},
                                         PageScreenCase{"viewpoint totals", app::kClassPointReport, 200},
                                         PageScreenCase{"unit totals", app::kClassUnitReport, 201},
                                         PageScreenCase{"grade list", app::kGradeListReport, 8076}),
                         [](const testing::TestParamInfo<PageScreenCase>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // spaces are removed: "viewpoint totals" becomes "viewpointtotals".
                             QString name = QString::fromLatin1(info.param.name);
                             name.remove(u' ');
                             return name.toStdString();
                         });

}  // namespace
}  // namespace tests
