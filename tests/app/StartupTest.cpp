#include "app/CMainFrame.h"
#include "app/CSplashWindow.h"
#include "app/common/CConfig.h"
#include "app/common/RunMode.h"
#include "app/program/COrvaneApp.h"
#include "platform/fs/InstanceLock.h"
#include "platform/fs/ProgramFolder.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/xml/XmlError.h"
#include "store/StoreState.h"
#include "store/TempFolders.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempFolder.h"

#include <QtTest/qtestspontaneevent.h>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

using namespace app;
using platform::ui::MessageIcon;

namespace {

class StartupTest : public testing::Test {
protected:
    void SetUp() override {
        platform::fs::overrideProgramFolder(m_program.path());
        runMode() = RunMode{};
    }
    void TearDown() override {
        platform::fs::overrideProgramFolder({});
        runMode() = RunMode{};
        GetConfig().Load();
    }

    tests::TempFolder m_program;
};

TEST_F(StartupTest, StartsWithSplashAndFrame) {
    COrvaneApp theApp;
    ASSERT_TRUE(theApp.InitInstance());
    ASSERT_NE(theApp.mainFrame(), nullptr);
    EXPECT_EQ(theApp.mainFrame()->windowTitle(), u"Talliard2019"_qs);
    EXPECT_EQ(theApp.mainFrame()->centralWidget()->size(), QSize(950, 685));
    EXPECT_FALSE(theApp.splash()->isVisible());
    EXPECT_EQ(theApp.splash()->progress(), 50);
    EXPECT_FALSE(runMode().takeOut);
}

TEST_F(StartupTest, SecondStartIsRefused) {
    platform::fs::InstanceLock running(u"Talliard2019"_qs);
    ASSERT_TRUE(running.tryAcquire());
    tests::ScriptedPrompter prompts;
    prompts.answerMessage();
    COrvaneApp theApp;
    EXPECT_FALSE(theApp.InitInstance());
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, u"Talliard2019を同時に\n２つ以上起動することはできません。"_qs);
    EXPECT_EQ(prompts.messages()[0].caption, u"Talliard2019"_qs);
    EXPECT_EQ(prompts.messages()[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(theApp.splash(), nullptr);  // nothing else was started
}

TEST_F(StartupTest, StartAfterACrashedRunSucceeds) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::fs::InstanceLock lock(u"Talliard2019"_qs);
        const char ok = lock.tryAcquire() ? '1' : '0';
        (void)!::write(ready[1], &ok, 1);
        ::pause();
        ::_exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1');
    ::kill(child, SIGKILL);  // the running copy crashes
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);

    COrvaneApp theApp;
    EXPECT_TRUE(theApp.InitInstance());
}

TEST_F(StartupTest, TakeOutIniSetsBothFlagsAndTheTitle) {
    m_program.write("TakeOut.ini", ";Talliard　持出し設定ファイル\r\n");
    m_program.write("config.ini", "[FILE_PATH]\nDATA_FILE_PATH=/srv/elsewhere\n");
    COrvaneApp theApp;
    ASSERT_TRUE(theApp.InitInstance());
    EXPECT_TRUE(runMode().takeOut);
    EXPECT_TRUE(runMode().removableMedia);
    EXPECT_EQ(theApp.mainFrame()->windowTitle(), u"Talliard2019 - [ 持ち出しモード ]"_qs);
    EXPECT_EQ(GetConfig().dataPaths().dataFolder, m_program.path() + u"/Data_Talliard2019/"_qs);
}

TEST_F(StartupTest, VariantFromTheSettings) {
    const struct {
        const char* id;
        Variant variant;
    } cases[] = {{"TLD9SHR", Variant::SharedSystemFolder},
                 {"TLD9GRL", Variant::GradeList},
                 {"TLD9STD", Variant::Standard},
                 {"other", Variant::Standard}};
    for (const auto& c : cases) {
        const QString shared = m_program.file("shared/Brisel.ini");
        QDir().mkpath(m_program.file("shared"));
        QDir().mkpath(m_program.file("system"));
        platform::ini::writeProfileString(shared, u"FILE_PATH"_qs, u"QUENBY"_qs, m_program.file("system"));
        m_program.write("config.ini",
                        "[EXVERSION]\nID=" + QByteArray(c.id) + "\n[INIFILE]\nALL=" + shared.toUtf8() + "\n");
        GetConfig().Load();
        COrvaneApp theApp;
        ASSERT_TRUE(theApp.InitInstance()) << c.id;
        EXPECT_EQ(runMode().variant, c.variant) << c.id;
    }
}

TEST_F(StartupTest, KeyFilterSwallowsAltF1AndCloseWhileAClassIsOpen) {
    COrvaneApp theApp;
    ASSERT_TRUE(theApp.InitInstance());
    CMainFrame* frame = theApp.mainFrame();
    const auto swallowed = [&](int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        return theApp.PreTranslateMessage(frame, &press);
    };
    EXPECT_TRUE(swallowed(Qt::Key_F1));
    EXPECT_TRUE(swallowed(Qt::Key_Alt));
    EXPECT_FALSE(swallowed(Qt::Key_A));
    EXPECT_FALSE(swallowed(Qt::Key_Return));

    QCloseEvent titleBarClose;
    QSpontaneKeyEvent::setSpontaneous(&titleBarClose);
    EXPECT_FALSE(theApp.PreTranslateMessage(frame, &titleBarClose));
    frame->SetClassOpen(true);
    EXPECT_TRUE(theApp.PreTranslateMessage(frame, &titleBarClose));
    EXPECT_FALSE(titleBarClose.isAccepted());
    QCloseEvent programClose;  // the program closing its own frame still works
    EXPECT_FALSE(theApp.PreTranslateMessage(frame, &programClose));
}

TEST_F(StartupTest, FatalErrorsAreReported) {
    COrvaneApp theApp;
    tests::ScriptedPrompter prompts;
    prompts.answerMessage().answerMessage();
    theApp.HandleFatalError(std::make_exception_ptr(platform::xml::XmlError(u"文書が壊れています"_qs)));
    theApp.HandleFatalError(std::make_exception_ptr(std::runtime_error("boom")));
    ASSERT_EQ(prompts.messages().size(), 2u);
    EXPECT_TRUE(prompts.messages()[0].text.endsWith(u"\n\n[原因]\n文書が壊れています"_qs));
    EXPECT_EQ(prompts.messages()[0].caption, u"データベースエラー"_qs);
    EXPECT_EQ(prompts.messages()[0].icon, MessageIcon::Stop);
    EXPECT_EQ(prompts.messages()[1].text,
              u"アプリケーションに回復不可能なエラーが発生しました。アプリケーションを終了します。"_qs);
    EXPECT_EQ(prompts.messages()[1].caption, u"アプリケーションエラー"_qs);
}

TEST_F(StartupTest, TheFatalPathEndsTheStore) {
    GetConfig().Load();
    ASSERT_TRUE(store::EnsureTempFolder());
    const QString temp = store::TempFolder();
    store::storeState().started = true;
    COrvaneApp theApp;
    tests::ScriptedPrompter prompts;
    prompts.answerMessage();
    theApp.HandleFatalError(std::make_exception_ptr(std::runtime_error("boom")));
    EXPECT_FALSE(QDir(temp).exists());
    EXPECT_TRUE(store::TempFolder().isEmpty());
    store::resetStoreState();
}

class SharedFolderTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        runMode().variant = Variant::SharedSystemFolder;
    }
    void configure(const QString& sharedIni) {
        m_program.write("config.ini", "[INIFILE]\nALL=" + sharedIni.toUtf8() + "\n");
    }
};

TEST_F(SharedFolderTest, ExistingSystemFolderGetsItsDataFolder) {
    const QString shared = m_program.file("Brisel.ini");
    platform::ini::writeProfileString(shared, u"FILE_PATH"_qs, u"QUENBY"_qs, m_program.file("sys"));
    configure(shared);
    EXPECT_TRUE(SetupDataFolder());
    EXPECT_TRUE(QDir(m_program.file("sys/Data_Talliard2019")).exists());
}

TEST_F(SharedFolderTest, NoSystemFolderAsksAndWritesTheChoiceBack) {
    const QString shared = m_program.file("net/ini/Brisel.ini");
    configure(shared);
    tests::ScriptedPrompter prompts;
    prompts.answerFolder(m_program.file("chosen"));
    EXPECT_TRUE(SetupDataFolder());
    EXPECT_TRUE(QDir(m_program.file("chosen/Data_Talliard2019")).exists());
    EXPECT_EQ(platform::ini::readProfileString(shared, u"FILE_PATH"_qs, u"QUENBY"_qs), m_program.file("chosen"));
}

TEST_F(SharedFolderTest, CancelOrAnUnwritableIniEndsStartUp) {
    configure({});  // [INIFILE] ALL empty: nothing can be written, the dialog comes at every start
    tests::ScriptedPrompter prompts;
    prompts.answerFolder(std::nullopt);
    EXPECT_FALSE(SetupDataFolder());
    EXPECT_TRUE(prompts.messages().empty());

    prompts.answerFolder(m_program.file("chosen")).answerMessage();
    EXPECT_FALSE(SetupDataFolder());
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_TRUE(prompts.messages()[0].text.contains(u"Brisel.iniファイルに書き込むことはできません。"_qs));
}

TEST_F(SharedFolderTest, SkippedWhenTakenOut) {
    runMode().takeOut = true;
    configure({});
    EXPECT_TRUE(SetupDataFolder());
}

}  // namespace
