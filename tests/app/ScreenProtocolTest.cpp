/*
 * Checks how the shell opens, asks and closes the one sub screen it holds, and how it tracks the
 * main menu and the hint text. OpenSubScreen and QuerySubScreenClose send messages to a
 * RecordingScreen, which writes each step to a shared log, so a test can compare the order of
 * events. Part of the work is only queued: the after-show notice and the deletion of a replaced
 * screen appear in the log after settle(). Closing takes two steps, in that the caller first asks
 * the screen and then opens the next one or closes.
 */
#include "app/CMainBase.h"
#include "app/CShellState.h"
#include "app/ScreenProtocol.h"
#include "controls/ControlHints.h"
#include "controls/grid/GridMessages.h"
#include "platform/ui/Dialog.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompter.h"

#include <QCoreApplication>
#include <QStringList>

#include <gtest/gtest.h>

using namespace app;
using namespace classcontext;

namespace {

constexpr int kTestScreen = 9901;

// A screen that writes down what the shell does to it.
class RecordingScreen : public platform::ui::Dialog {
public:
    // closeAnswer is what the screen replies to WM_SCREEN_MAYCLOSE; a test passes 0 to make it
    // refuse.
    RecordingScreen(QStringList& log, QString name, long closeAnswer = kScreenMayClose)
        : Dialog(kTestScreen, platform::ui::WindowKind::Screen),
          m_log(log),
          m_name(std::move(name)),
          m_closeAnswer(closeAnswer) {
        // QObject emits destroyed from its own destructor, when the members of this class are
        // already gone. The lambda therefore holds its own copy of the name and a reference to the
        // test's log instead of using this.
        QObject::connect(this, &QObject::destroyed, [&log, n = m_name] { log << n + u" destroyed"_qs; });
    }

protected:
    long onMessage(int message, const std::any& payload) override {
        switch (message) {
            case WM_SCREEN_MAYCLOSE:
                m_log << m_name + u" asked"_qs;
                return m_closeAnswer;
            case WM_SCREEN_INIT:
                // The visibility is logged at the moment the message arrives, which lets the log
                // prove that initialisation comes before show().
                m_log << m_name + (isVisible() ? u" init shown"_qs : u" init hidden"_qs);
                return 0;
            case WM_SCREEN_SHOWN:
                m_log << m_name + (isVisible() ? u" after show"_qs : u" after show hidden"_qs);
                return 0;
            case WM_SCREEN_CELLSTATE:
                // The payload holds a pointer to the caller's query, so the reply is written
                // straight into that object; the return value carries nothing.
                if (auto* const* query = platform::ui::payloadAs<CellStateQuery*>(payload)) {
                    (*query)->column = u"得点1"_qs;
                    (*query)->row = 3;
                }
                return 0;
            default:
                return 0;
        }
    }

private:
    QStringList& m_log;
    QString m_name;
    long m_closeAnswer;
};

// Lets a test create and destroy a main menu without a login behind it, to see shell.mainMenu()
// follow its lifetime.
class TestMenu : public CMainBase {
public:
    void Logout() override { ++logouts; }
    void SetupAfterLogin(bool) override {}
    int logouts = 0;
};

class ScreenProtocolTest : public testing::Test {
protected:
    void SetUp() override {
        // The screen's expected geometry derives from this size: the width stays 950 and the
        // height is 621 - 28 = 593. The page must be shown, because a child widget is not visible
        // while its parent is hidden.
        page.resize(950, 621);
        page.show();
    }
    // Delivers what the shell has queued. processEvents() alone does not run deferred deletions
    // when called outside an event loop, so these are sent explicitly afterwards.
    void settle() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Gives -1 for an entry that is absent, so the comparisons with 0 and 1 also fail when the
    // entry was never logged.
    int indexOf(const QString& entry) const { return static_cast<int>(log.indexOf(entry)); }

    // Screens write to the log until they go with their page.
    QStringList log;
    // The callers' variables the shell sets: they outlive the shell, which clears the one of the open screen as it
    // goes.
    RecordingScreen* first = nullptr;
    RecordingScreen* second = nullptr;
    RecordingScreen* screen = nullptr;
    // The free functions take no shell argument, yet their effects show in this object, so it has
    // to exist before they are called.
    CShellState shell{nullptr};
    // Declared last and so destroyed first: screens still open on the page go while the shell, the
    // callers' variables and the log are alive.
    QWidget page;
};

}  // namespace

TEST_F(ScreenProtocolTest, ANewScreenIsInitialisedBeforeShowAndBeforeTheOldOneGoes) {
    QWidget* opened = OpenSubScreen(first, kTestScreen, &page, std::make_unique<RecordingScreen>(log, u"A"_qs));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(first, opened) << "the caller's variable holds the screen";
    EXPECT_EQ(shell.subScreen(), opened);
    EXPECT_EQ(shell.subScreenId(), kTestScreen);
    EXPECT_EQ(shell.subScreenParent(), &page);
    EXPECT_EQ(first->geometry(), QRect(0, 32, 950, 593)) << "below the page's band, 28 pixels less high";
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(log, QStringList{u"A init hidden"_qs}) << "the after-show notice is queued, not sent";
    settle();
    EXPECT_EQ(log, (QStringList{u"A init hidden"_qs, u"A after show"_qs}));

    // Clearing the log makes the positions below count from the close query: "A asked" is 0 and "B
    // init hidden" is 1. The deletion of A must come later, but its order against B's after-show
    // notice is left open.
    log.clear();
    ASSERT_EQ(QuerySubScreenClose(), kScreenMayClose);
    OpenSubScreen(second, kTestScreen, &page, std::make_unique<RecordingScreen>(log, u"B"_qs));
    EXPECT_EQ(first, nullptr) << "the old screen's variable is cleared";
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(shell.subScreen(), second);
    EXPECT_FALSE(log.contains(u"A destroyed"_qs)) << "a screen replacing itself finishes its handler first";
    settle();
    EXPECT_EQ(indexOf(u"A asked"_qs), 0);
    EXPECT_EQ(indexOf(u"B init hidden"_qs), 1);
    EXPECT_GT(indexOf(u"A destroyed"_qs), 1);
    EXPECT_TRUE(log.contains(u"B after show"_qs));
}

TEST_F(ScreenProtocolTest, AScreenThatRefusesStaysAndClosingWithoutAScreenReturnsTheParent) {
    OpenSubScreen(screen, kTestScreen, &page, std::make_unique<RecordingScreen>(log, u"A"_qs, 0));
    settle();
    EXPECT_EQ(QuerySubScreenClose(), 0) << "unsaved data: the caller keeps the screen";
    EXPECT_EQ(shell.subScreen(), screen);

    log.clear();
    // Id 0 with no variable and no screen is the closing call. It succeeds although this screen
    // answers 0 to the close query, since OpenSubScreen does not ask again.
    EXPECT_EQ(OpenSubScreen({}, 0, &page, nullptr), &page) << "closing gives back the parent";
    EXPECT_EQ(screen, nullptr);
    EXPECT_EQ(shell.subScreen(), nullptr);
    EXPECT_EQ(shell.subScreenId(), -1);
    EXPECT_EQ(shell.subScreenParent(), nullptr);
    EXPECT_EQ(QuerySubScreenClose(), kScreenMayClose) << "nothing open: nothing to ask";
    settle();
    EXPECT_EQ(log, QStringList{u"A destroyed"_qs}) << "closing asks nothing: the caller asked before";
}

TEST_F(ScreenProtocolTest, RefusesAMissingParentOrAHolderWithoutAScreen) {
    tests::ScriptedPrompter prompts;
    prompts.answerMessage().answerMessage();
    // Each call lacks one thing, first the parent and then the screen. Both return nullptr and
    // show their own message, and neither the shell nor the caller's variable changes.
    EXPECT_EQ(OpenSubScreen(screen, kTestScreen, nullptr, std::make_unique<RecordingScreen>(log, u"A"_qs)), nullptr);
    EXPECT_EQ(OpenSubScreen(screen, kTestScreen, &page, nullptr), nullptr);
    EXPECT_EQ(prompts.messageTexts(),
              (QStringList{QString::fromUtf16(kNoParentMessage), QString::fromUtf16(kNoScreenMessage)}));
    EXPECT_EQ(shell.subScreen(), nullptr);
    EXPECT_EQ(screen, nullptr);
}

TEST_F(ScreenProtocolTest, TheLogoutAsksForTheCellOnItsOwnMessage) {
    OpenSubScreen(screen, kTestScreen, &page, std::make_unique<RecordingScreen>(log, u"A"_qs));
    CellStateQuery query;
    // send() delivers at once, unlike the queued after-show notice, so the local query can be read
    // on the next line.
    screen->send(WM_SCREEN_CELLSTATE, &query);
    EXPECT_EQ(query.column, u"得点1"_qs);
    EXPECT_EQ(query.row, 3);
    EXPECT_NE(WM_SCREEN_CELLSTATE, controls::WM_EXGRID_CELLSELECTED) << "a grid's notice is never taken for it";
}

TEST_F(ScreenProtocolTest, TheMainMenuRegistersAndHintsComeFromTheTable) {
    {
        // The inner block ends the menu's life while the shell lives on, which must then hold no
        // pointer to it.
        TestMenu menu;
        EXPECT_EQ(shell.mainMenu(), &menu);
    }
    EXPECT_EQ(shell.mainMenu(), nullptr);

    // GetControlHint both returns the hint and stores it as the shell's hint text; an unknown id
    // therefore wipes the text left by the call before.
    EXPECT_EQ(GetControlHint(1001), u"得点入力画面を開きます。"_qs);
    EXPECT_EQ(shell.hintText(), u"得点入力画面を開きます。"_qs);
    EXPECT_EQ(GetControlHint(1107), u"シール印刷の設定画面を開きます。"_qs);
    EXPECT_EQ(controls::hintFor(1093), u"他のPCで作業画面を開きます。"_qs) << "the buttons' hints come from here";
    EXPECT_EQ(GetControlHint(424242), QString());
    EXPECT_EQ(shell.hintText(), QString()) << "an id without a row empties the hint";
    // The direction buttons of the score screens say where the selection goes after an entry.
    const struct {
        int id;
        const char16_t* hint;
    } directions[] = {
        {10008, u"データ入力後に選択位置を、表・裏ごとに下方向に移動します。"},
        {10009, u"データ入力後に選択位置を、表の場合は下方向に、裏の場合は上方向に移動します。"},
        {8046, u"データ入力後に選択位置を、観点ごとに下方向に移動します。"},
    };
    for (const auto& d : directions) {
        EXPECT_EQ(controls::hintFor(d.id), QString::fromUtf16(d.hint)) << d.id;
    }
}
