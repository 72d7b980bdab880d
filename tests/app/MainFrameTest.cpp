/*
 * Checks the main frame as a whole: its layout, title, font and brush slots, progress display,
 * view switching and achievement caches, and the pure functions that place the window and judge
 * the display and the spreadsheet engine. The fixture creates a real frame over a temporary
 * program folder whose config.ini sets two character lists. Progress is followed through the
 * status bar's text and bar value, with the timer handler called by hand. The FrameChecks tests
 * need no frame and run through tables of cases.
 */
#include "app/CLoginView.h"
#include "app/CMainFrame.h"
#include "app/CMainView.h"
#include "app/FrameProgress.h"
#include "common/CConfig.h"
#include "common/RunMode.h"
#include "controls/CExStatusBar.h"
#include "platform/fs/ProgramFolder.h"
#include "platform/paint/BrushSlots.h"
#include "platform/paint/VerticalText.h"
#include "program/FrameServicesMaker.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "settings/CDbViewPointData.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestOutput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace app;
using namespace common;
using namespace program;

namespace {

class MainFrameTest : public testing::Test {
protected:
    void SetUp() override {
        platform::fs::overrideProgramFolder(m_program.path());
        // Both lists are read back in ClientAreaAboveTheStatusBar: ROTATE through the vertical
        // text lists, HEAD through the frame's lineBreakHead().
        m_program.write("config.ini", "[VERTICAL_FONT]\nROTATE=ー\n[K_FONT]\nHEAD=、。\n");
        runMode() = RunMode{};
        frame = std::make_unique<CMainFrame>();
        frame->InstallServices(MakeFrameServices());
        ASSERT_TRUE(frame->Create());
    }
    void TearDown() override {
        frame.reset();
        platform::fs::overrideProgramFolder({});
        runMode() = RunMode{};
        // Reloads only after the folder override is lifted, so that the test's config.ini does not
        // stay loaded for later tests.
        GetConfig().Load();
    }

    QString pane() const { return frame->GetStatusBar()->GetPaneText(0); }
    int bar() const { return frame->GetStatusBar()->progress()->value(); }
    // Calls the handler directly, so a test steps through the ticks one by one without waiting for
    // the real timer, which needs a running event loop to fire.
    void tick() { frame->OnTimer(kProgressTimer); }

    tests::TempFolder m_program;
    std::unique_ptr<CMainFrame> frame;
};

}  // namespace

TEST_F(MainFrameTest, ClientAreaAboveTheStatusBar) {
    EXPECT_EQ(frame->windowTitle(), u"Talliard2019"_qs);
    EXPECT_EQ(frame->centralWidget()->geometry(), QRect(0, 0, 950, 685));
    const controls::CExStatusBar* status = frame->GetStatusBar();
    EXPECT_EQ(status->geometry().top(), 685);
    // The status bar's height is asked for and not written as a number; only the 685 above it is
    // fixed.
    EXPECT_EQ(frame->height(), 685 + status->height());
    ASSERT_EQ(status->paneCount(), 2);
    EXPECT_EQ(status->GetPaneWidth(1), kProgressPaneWidth);
    EXPECT_EQ(status->progressPane(), 1);
    EXPECT_TRUE(status->progress()->isVisible());
    EXPECT_EQ(frame->loginView()->GetDocument().IsModified(), false);
    EXPECT_EQ(platform::paint::verticalTextLists().rotate, u"ー"_qs) << "the frame's copy steers vertical text";
    EXPECT_EQ(frame->lineBreakHead(), u"、。"_qs);
    // The workbook engine answers as version 16: workbooks, .xlsx included, can be made.
    EXPECT_TRUE(frame->IsSpreadsheetAvailable());
    EXPECT_TRUE(frame->IsSpreadsheetXlsx());
    EXPECT_EQ(frame->ViewPointData().gradeLetters(), u"ABCDE"_qs);

    frame->ShowProgress(40, u"読み込み中..."_qs);
    // Qt delivers layout and resize events through the event loop, so they are let through before
    // the scroll bars are looked at and the picture is taken.
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame->loginView()->verticalScrollBar()->isVisible()) << "the screens fit the client area";
    frame->grab().save(tests::testOutputFolder(u"MainFrameTest"_qs) + u"/frame.png"_qs);
}

TEST_F(MainFrameTest, TakenOutTitle) {
    // The title depends on the run mode, so the frame made by SetUp is dropped and a new one is
    // made after the flag is set. TearDown resets the flag.
    frame.reset();
    runMode().takeOut = true;
    frame = std::make_unique<CMainFrame>();
    ASSERT_TRUE(frame->Create());
    EXPECT_EQ(frame->windowTitle(), u"Talliard2019 - [ 持ち出しモード ]"_qs);
}

TEST_F(MainFrameTest, FontAndBrushSlots) {
    const platform::paint::Font* bold = frame->GetFont(kBoldDialogFont);
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(bold->fontRequest().face, u"ＭＳ Ｐゴシック"_qs);
    EXPECT_EQ(bold->logicalHeight(), 15);
    EXPECT_EQ(bold->qfont().weight(), QFont::Black);
    ASSERT_NE(frame->GetFont(6), nullptr);
    EXPECT_TRUE(frame->GetFont(6)->isSideways());
    EXPECT_TRUE(frame->GetFont(10)->qfont().underline());
    EXPECT_EQ(frame->GetFont(26)->fontRequest().face, u"MS UI Gothic"_qs);
    EXPECT_NE(frame->GetFont(29), nullptr);
    // A slot without a font gives null, so callers must be ready for it. The empty brush slots 2
    // and 19 below behave the same way.
    EXPECT_EQ(frame->GetFont(30), nullptr);
    EXPECT_EQ(frame->GetFont(64), nullptr);

    ASSERT_NE(frame->GetBrush(platform::paint::kDialogBackgroundBrush), nullptr);
    EXPECT_EQ(frame->GetBrush(platform::paint::kDialogBackgroundBrush)->color(), QColor(0xF0, 0xF0, 0xE0));
    EXPECT_EQ(frame->GetBrush(3)->color(), QColor(255, 255, 224));
    EXPECT_EQ(frame->GetBrush(platform::paint::kMainBackgroundBrush)->color(), QColor(0xFF, 0xEB, 0xEB));
    EXPECT_EQ(frame->GetBrush(2), nullptr);
    EXPECT_EQ(frame->GetBrush(19), nullptr);

    QWidget dialog;
    auto* button = new QPushButton(&dialog);
    auto* check = new QCheckBox(&dialog);
    auto* combo = new QComboBox(&dialog);
    auto* label = new QLabel(&dialog);
    // Taken before the call, because the label must come out with the font it had: push buttons
    // and check boxes get the bold font, combo boxes the regular one, labels nothing.
    const QFont before = label->font();
    frame->ApplySettingsFonts(&dialog);
    EXPECT_EQ(button->font(), bold->qfont());
    EXPECT_EQ(check->font(), bold->qfont());
    EXPECT_EQ(combo->font(), frame->GetFont(kRegularDialogFont)->qfont());
    EXPECT_EQ(label->font(), before);
}

TEST_F(MainFrameTest, ProgressNeverGoesBack) {
    frame->ShowProgress(30);
    EXPECT_EQ(pane(), u"保存中です..."_qs);
    // A mark of 20 after 30 is dropped whole, both its value and its text.
    frame->ShowProgress(20, u"読み込み中..."_qs);
    EXPECT_EQ(bar(), 30);
    EXPECT_EQ(pane(), u"保存中です..."_qs) << "the text changes only with a higher mark";
    EXPECT_TRUE(frame->IsBusy());
    EXPECT_EQ(frame->cursor().shape(), Qt::WaitCursor);
    // Zero is not dropped as a lower mark: it ends the busy state.
    frame->ShowProgress(0, QString());
    EXPECT_FALSE(frame->IsBusy());
}

TEST_F(MainFrameTest, ProgressOfAHundredWithAnEmptyTextClearsThePane) {
    frame->ShowProgress(60, u"読み込み中..."_qs);
    // A hundred ends the busy state at once but leaves the bar full. The timer it starts clears
    // the display in two ticks.
    frame->ShowProgress(100, QString());
    EXPECT_FALSE(frame->IsBusy());
    ASSERT_TRUE(frame->isProgressTimerActive());
    EXPECT_EQ(frame->progressTimerInterval(), kProgressFinishTickMs);
    EXPECT_EQ(bar(), 100);

    tick();  // the finishing text, empty here
    EXPECT_EQ(pane(), QString());
    EXPECT_EQ(bar(), 100);
    EXPECT_TRUE(frame->isProgressTimerActive());

    tick();  // then everything clears
    EXPECT_EQ(bar(), 0);
    EXPECT_FALSE(frame->isProgressTimerActive());
    // The mark has to return to 0 with the bar. If it stayed at 100, the next run's lower marks
    // would count as going back and be ignored.
    EXPECT_EQ(frame->progressMark(), 0);
    EXPECT_EQ(pane(), QString());
}

TEST_F(MainFrameTest, SaveAnimationClimbsByTensThenShowsTheFinishingText) {
    frame->RunSaveAnimation();
    EXPECT_EQ(frame->progressTimerInterval(), kSaveAnimationTickMs);
    QList<int> positions;
    // Ten ticks raise the bar from 10 to 100 with the running text unchanged. The eleventh shows
    // the finishing text and the twelfth clears the pane and stops the timer.
    for (int i = 0; i < 10; ++i) {
        tick();
        positions << bar();
        EXPECT_EQ(pane(), u"保存中です..."_qs);
    }
    EXPECT_EQ(positions, QList<int>({10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    tick();
    EXPECT_EQ(pane(), u"保存が終了しました。"_qs);
    tick();
    EXPECT_EQ(pane(), QString());
    EXPECT_EQ(bar(), 0);
    EXPECT_FALSE(frame->isProgressTimerActive());

    frame->RunSaveAnimation(u"取消中です..."_qs);
    // Eleven ticks are the ten steps of the climb and the one that would show a finishing text.
    for (int i = 0; i < 11; ++i) {
        tick();
    }
    EXPECT_EQ(pane(), u"取消中です..."_qs) << "without a finishing text the running text stays";
}

TEST_F(MainFrameTest, SwitchingViews) {
    EXPECT_TRUE(frame->centralWidget()->isAncestorOf(frame->loginView()));
    CMainView* mainView = frame->mainView();
    ASSERT_NE(mainView, nullptr) << "made with the frame: the first class read fills its menu";
    EXPECT_FALSE(mainView->isVisible());
    EXPECT_NE(mainView->mainMenu(), nullptr);
    EXPECT_TRUE(frame->NeedsGradeTotalRefresh());
    // Cleared here so that the check after the switch proves that opening the main view sets it
    // again.
    frame->SetGradeTotalRefresh(false);

    EXPECT_EQ(frame->SwitchView(kMainView), kMainView);
    EXPECT_TRUE(mainView->isVisible());
    EXPECT_FALSE(frame->loginView()->isVisible());
    EXPECT_TRUE(frame->IsClassOpen());
    EXPECT_TRUE(frame->IsInClass());
    EXPECT_TRUE(frame->NeedsGradeTotalRefresh());

    // Going back to the login view closes the class: both class flags fall with the switch,
    // without a separate call.
    EXPECT_EQ(frame->SwitchView(kLoginView), kLoginView);
    EXPECT_TRUE(frame->loginView()->isVisible());
    EXPECT_FALSE(frame->IsClassOpen());
    EXPECT_FALSE(frame->IsInClass());
    frame->SwitchView(kMainView);
    EXPECT_EQ(frame->mainView(), mainView) << "kept";
}

TEST_F(MainFrameTest, ScreensKeepTheirSizeAndScrollInASmallFrame) {
    auto* screen = new QWidget;
    frame->loginView()->SetLoginScreen(screen);
    // The screen had no size of its own; it is given the full client area of 950 x 685, which then
    // acts as its smallest size.
    EXPECT_EQ(screen->size(), QSize(950, 685));

    // Smaller than the screen both ways, so both scroll bars have to appear while the screen keeps
    // its size.
    frame->resize(600, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->size(), QSize(950, 685));
    EXPECT_TRUE(frame->loginView()->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(frame->loginView()->verticalScrollBar()->isVisible());

    frame->resize(1100, 800);
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->size(), frame->loginView()->viewport()->size()) << "a larger frame gives the screen more room";

    frame->SwitchView(kMainView);
    auto* menu = new QWidget;
    auto* preview = new QWidget;
    // The main view is the current one, so the menu shows as soon as it is set, while the preview
    // stays hidden.
    frame->mainView()->SetMainMenu(menu);
    frame->mainView()->SetPreview(preview);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(preview->isVisible());
    frame->SwitchView(kLoginView);
    // isHidden() looks at the widget's own state, whereas isVisible() would be false merely
    // because the parent view is hidden. The menu itself must have been hidden, and shown again on
    // return.
    EXPECT_TRUE(menu->isHidden()) << "the menu is hidden with its view";
    frame->SwitchView(kMainView);
    EXPECT_TRUE(menu->isVisible());
}

TEST_F(MainFrameTest, AServicesProgressShowsInTheStatusBar) {
    // Takes no frame, yet what is reported through it reaches this frame's status bar. Being a
    // local variable, it has to be uninstalled before the test ends.
    FrameProgress display;
    platform::notices::installProgress(&display);
    platform::notices::reportProgress({30, u"帳票を作成しています..."});
    EXPECT_EQ(bar(), 30);
    EXPECT_EQ(pane(), u"帳票を作成しています..."_qs);
    EXPECT_TRUE(frame->IsBusy());
    platform::notices::reportProgress(platform::notices::kProgressComplete);
    EXPECT_FALSE(frame->IsBusy());
    platform::notices::installProgress(nullptr);
}

TEST_F(MainFrameTest, AchievementCachesMadeOnFirstUseAndDeletedAtLogout) {
    EXPECT_FALSE(frame->HasAchievementCache(true));
    // The flag selects one of two separate caches. Asking for either creates it, and the one
    // deletion removes both.
    EXPECT_TRUE(frame->GetAchievementCache(true).absentCountsAsZero());
    EXPECT_FALSE(frame->GetAchievementCache(false).absentCountsAsZero());
    EXPECT_TRUE(frame->HasAchievementCache(false));
    frame->DeleteAchievementCaches();
    EXPECT_FALSE(frame->HasAchievementCache(true));
    EXPECT_FALSE(frame->HasAchievementCache(false));
    // Needs no cache object: the question is answered by a static function from the screen number
    // alone.
    EXPECT_TRUE(reports::CDbClassAchievement::IsOwnScreen(1514));
    EXPECT_FALSE(reports::CDbClassAchievement::IsOwnScreen(106));
}

TEST(FrameChecks, Placement) {
    const struct {
        const char* name;
        QRect workArea;
        int screenHeight;
        QSize outer;
        QPoint expected;
    } cases[] = {
        {"centred in a full-HD work area", QRect(0, 0, 1920, 1040), 1080, QSize(966, 735), QPoint(477, 152)},
        {"a 768-pixel screen puts it 4 lower", QRect(0, 0, 1366, 728), 768, QSize(966, 735), QPoint(200, 4)},
        {"never above or left of the origin", QRect(0, 0, 800, 560), 600, QSize(966, 735), QPoint(0, 0)},
    };
    // In the first case x is (1920 - 966) / 2 = 477 and y is (1040 - 735) / 2, cut to 152. In the
    // second, y would be negative, (728 - 735) / 2; the expected 4 is the extra 4 added to 0, not
    // to that negative value. The third is negative both ways and stays at the origin.
    for (const auto& c : cases) {
        EXPECT_EQ(FramePosition(c.workArea, c.screenHeight, c.outer), c.expected) << c.name;
    }
}

TEST(FrameChecks, DisplayWarnings) {
    const QString scaling = QString::fromUtf16(kDisplayScalingMessage);
    const QString small = QString::fromUtf16(kSmallScreenMessage);
    const struct {
        const char* name;
        double dpiX;
        double dpiY;
        QSize screen;
        QStringList expected;
    } cases[] = {
        {"96 dpi, full HD", 96, 96, QSize(1920, 1080), {}},
        {"1024 x 768 is enough", 96, 96, QSize(1024, 768), {}},
        {"scaled display", 120, 120, QSize(1920, 1080), {scaling}},
        {"dpi differing by axis", 96, 120, QSize(1920, 1080), {scaling}},
        {"too small both ways", 96, 96, QSize(800, 600), {small}},
        {"too low", 96, 96, QSize(1280, 720), {small}},
        {"both", 144, 144, QSize(800, 600), {scaling, small}},
    };
    // Either axis away from 96 dpi brings the scaling message, and one side too short is enough
    // for the size message: 1280 x 720 is wide enough but lower than 768. When both apply, scaling
    // comes first.
    for (const auto& c : cases) {
        EXPECT_EQ(DisplayWarnings(c.dpiX, c.dpiY, c.screen), c.expected) << c.name;
    }
}

TEST(FrameChecks, SpreadsheetFlags) {
    const struct {
        std::optional<int> version;
        SpreadsheetFlags expected;
    } cases[] = {
        {std::nullopt, {false, false}},
        {8, {true, false}},
        {9, {true, true}},
        {16, {true, true}},
    };
    // No version gives neither flag, version 8 the first alone, and 9 is the lowest that gives
    // both. The -1 only labels the missing version in a failure message.
    for (const auto& c : cases) {
        EXPECT_EQ(SpreadsheetFlagsFor(c.version), c.expected) << c.version.value_or(-1);
    }
}
