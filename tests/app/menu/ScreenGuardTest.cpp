// The shell's guard around the screens' handlers: a class that can no longer be read is told once, and the logout
// waits until the handler that met it has returned.

#include "app/CMainFrame.h"
#include "app/ScreenGuard.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "store/CExceptionAppDb.h"
#include "store/MyXmlRWApp.h"
#include "tests/app/menu/MenuFixture.h"
#include "tests/support/ScriptedPrompter.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace tests {

namespace {

const QString kOpenFailed = u"データベースファイルが開けないためログアウトします。"_qs;
const QString kXmlMissing = u"XMLが存在しなかったためログアウトします。"_qs;

// A screen whose handlers run what the test gives them, as a screen calls the class's services.
class ServiceScreen : public platform::ui::Dialog {
public:
    ServiceScreen() : Dialog(kPlainScreenTemplate, platform::ui::WindowKind::Screen) {}
    std::function<void()> onInit;
    std::function<void()> onButton;

protected:
    bool onInitDialog() override {
        if (onInit) {
            onInit();
        }
        return true;
    }
    void onCommand(int, int) override {
        if (onButton) {
            onButton();
        }
    }
};

class ScreenGuardTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        registerEntryScreens();
        m_archive = makeClass();
        login(m_archive);
        ASSERT_TRUE(m_frame->IsClassOpen());
    }

    QString m_archive;
    ScriptedPrompter prompts;
};

}  // namespace

TEST_F(ScreenGuardTest, AHandlerThatMeetsAnUnreadableClassTellsOnceAndLogsOutAfterItReturned) {
    struct Case {
        const char* name;
        std::vector<store::CExceptionAppDb> failures;  // thrown one after another, each in a step of its own
        QStringList told;
    };
    const Case cases[] = {
        {"the standard message", {store::CExceptionAppDb{}}, {kOpenFailed}},
        {"the service's own message, once for two failures",
         {store::CExceptionAppDb{.message = store::kXmlMissingLogoutMessage}, store::CExceptionAppDb{}},
         {kXmlMissing}},
        {"a service that has told already", {store::CExceptionAppDb{.logoutTold = true}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!m_frame->IsClassOpen()) {
            login(m_archive);
        }
        ServiceScreen screen;
        ASSERT_TRUE(screen.create());
        bool openDuringHandler = false;
        bool stepsAbandoned = true;
        screen.onButton = [&] {
            for (const store::CExceptionAppDb& failure : c.failures) {
                stepsAbandoned = !app::RunGuarded([&] { throw failure; }) && stepsAbandoned;
            }
            openDuringHandler = m_frame->IsClassOpen() && app::SessionEnding();
        };
        const qsizetype before = prompts.messageTexts().size();
        // The message, then the logout's own notices, if any.
        for (int i = 0; i < 3; ++i) {
            prompts.answerMessage();
        }
        screen.notifyCommand(101, platform::ui::BN_CLICKED);
        EXPECT_TRUE(stepsAbandoned);
        EXPECT_TRUE(openDuringHandler) << "the logout waits for the handler";
        EXPECT_TRUE(m_frame->IsClassOpen()) << "and for the event that called it";
        settle();
        EXPECT_FALSE(m_frame->IsClassOpen());
        EXPECT_FALSE(app::SessionEnding());
        const QStringList told = prompts.messageTexts().mid(before);
        EXPECT_EQ(told.count(kOpenFailed) + told.count(kXmlMissing), c.told.size()) << told.join(u'\n').toStdString();
        for (const QString& text : c.told) {
            EXPECT_TRUE(told.contains(text)) << text.toStdString();
        }
    }
}

TEST_F(ScreenGuardTest, AnExceptionOutOfAHandlerEndsTheSessionAndAModalDialogThatMeetsIt) {
    // Thrown straight out of a handler, as the services throw: the guard around every handler catches it.
    ServiceScreen modal;
    modal.onInit = [] { throw store::CExceptionAppDb{}; };
    bool openAfterDialog = false;
    ServiceScreen opener;
    ASSERT_TRUE(opener.create());
    int result = -1;
    opener.onButton = [&] {
        result = modal.doModal();
        openAfterDialog = m_frame->IsClassOpen();
    };
    prompts.answerMessage().answerMessage().answerMessage();
    opener.notifyCommand(101, platform::ui::BN_CLICKED);
    EXPECT_EQ(result, platform::ui::IDCANCEL) << "the dialog ends before it is shown";
    EXPECT_TRUE(openAfterDialog) << "the handler that opened it finds the session ending, not ended";
    settle();
    EXPECT_FALSE(m_frame->IsClassOpen());
    EXPECT_EQ(prompts.messageTexts().count(kOpenFailed), 1);
}

// The class's archive gone (deleted, on a share not mounted) with its document no longer held: the logout's write of
// the class's state fails too. That failure is part of the end already told, not a second event; a logout of the
// teacher's own meets it alone and says so, once.
TEST_F(ScreenGuardTest, AClassGoneIsToldOnceHoweverTheSessionEnds) {
    struct Case {
        const char* name;
        bool handlerMeetsIt;  // else the teacher logs out
        QStringList told;
        QString className;
    };
    const Case cases[] = {
        {"a handler meets it", true, {kOpenFailed}, u"5"_qs},
        {"the teacher logs out", false, {u"データベースが存在しなかったため終了します。"_qs}, u"6"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClassOptions options;
        options.className = c.className;
        const QString archive = makeClass(options);
        login(archive);
        ASSERT_TRUE(m_frame->IsClassOpen());
        ASSERT_TRUE(QFile::remove(archive));
        store::MyXmlRWApp::ReleaseXML(archive, u"class.xml"_qs);
        const qsizetype before = prompts.messageTexts().size();
        // One answer for each message: a message more fails the test.
        for (qsizetype i = 0; i < c.told.size(); ++i) {
            prompts.answerMessage();
        }
        ServiceScreen screen;
        ASSERT_TRUE(screen.create());
        screen.onButton = [&] {
            if (c.handlerMeetsIt) {
                app::RunGuarded([] { throw store::CExceptionAppDb{}; });
            } else {
                menu().Logout();
            }
        };
        screen.notifyCommand(101, platform::ui::BN_CLICKED);
        settle();
        EXPECT_FALSE(m_frame->IsClassOpen());
        EXPECT_EQ(prompts.messageTexts().mid(before), c.told);
    }
}

}  // namespace tests
