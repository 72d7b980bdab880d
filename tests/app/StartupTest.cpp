/*
 * Drives the program's start-up against a temporary program folder and checks what the user is
 * told, what is left on disk and which process-wide state is set. The base fixture points the
 * program folder, the shipped archives and the config at test data and resets them afterwards, so
 * one test does not colour the next. Dialogs and message boxes are answered from scripts, which
 * are queued before the call that opens them. The derived fixture sets the variant with a shared
 * system folder and calls SetupDataFolder or the folder dialog directly, without an application
 * object.
 */
#include "accounts/CSetSystemDlg.h"
#include "accounts/DataFolderIds.h"
#include "accounts/NewClassWizardIds.h"
#include "accounts/SystemFolderIds.h"
#include "app/CMainFrame.h"
#include "app/CSplashWindow.h"
#include "app/PathChecks.h"
#include "app/ProgramPaths.h"
#include "common/CConfig.h"
#include "common/RunMode.h"
#include "platform/fs/FolderAccess.h"
#include "platform/fs/InstanceLock.h"
#include "platform/fs/ProgramFolder.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/ui/Notifications.h"
#include "platform/xml/XmlError.h"
#include "program/COrvaneApp.h"
#include "program/ShippedArchives.h"
#include "store/StoreState.h"
#include "store/TempFolders.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempFolder.h"

#include <QtTest/qtestspontaneevent.h>
#include <QAbstractButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

using namespace app;
using namespace accounts::systemfolder;
using namespace common;
using namespace program;
using platform::ui::MessageIcon;

namespace {

// Upper limit in milliseconds for the updater's record to appear. The wait ends as soon as the
// record is complete, so only a failing run takes the full 20 seconds.
constexpr int kUpdaterMs = 20000;

class StartupTest : public testing::Test {
protected:
    // The folder overrides come first: writeSettings puts config.ini into the test's folder, and
    // Load at the end has to find it there.
    void SetUp() override {
        platform::fs::overrideProgramFolder(m_program.path());
        overrideShippedArchiveFolder(QStringLiteral(TALLIARD_SHIPPED_ARCHIVES));
        writeSettings({});
        runMode() = RunMode{};
        GetConfig().Load();
    }
    // The program's settings as shipped, after the test's own lines, which come first and so win.
    void writeSettings(const QByteArray& own) {
        // Starts from the shipped text on each call, so a test that calls this again after SetUp
        // gets its own lines plus the shipped ones, not those of the earlier call.
        QFile shipped(QStringLiteral(TALLIARD_CONFIG_INI));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        // No start of a test asks the update server.
        m_program.write("config.ini", "[UPDATE]\nVERSION_URL=\n" + own + "\n" + shipped.readAll());
    }
    // A start in a usable data folder without classes opens the new-class wizard; the tests cancel it.
    void expectWizard() { m_dialogs.answer(accounts::wizard::kFrameTemplate, platform::ui::IDCANCEL); }
    // A start whose data folder cannot be used: the login offers to choose another, which the tests decline.
    void expectNoDataFolder(tests::ScriptedPrompter& prompts) { prompts.answerMessage(platform::ui::IDNO); }
    // Looks for the whole text anywhere in the list, so it does not tell how many messages came or
    // in which order. Tests that care about this check messages() as well.
    static bool toldNoDataFolder(const tests::ScriptedPrompter& prompts) {
        return prompts.messageTexts().contains(
            u"データフォルダが見つかりません。\nデータフォルダの保存先フォルダを変更しますか？"_qs);
    }
    // The overrides, the run mode and the config outlive the fixture object, so they are reset
    // here while the temporary folder still exists. The config is loaded last, when the program
    // folder is no longer the test's.
    void TearDown() override {
        platform::fs::overrideProgramFolder({});
        platform::fs::overrideFolderAccess({});
        overrideShippedArchiveFolder({});
        runMode() = RunMode{};
        GetConfig().Load();
    }

    // Plays the folder the program is installed in: config.ini, TakeOut.ini, the updater and, by
    // default, Data_Talliard2019 are looked for here.
    tests::TempFolder m_program;
    // A member, so the scripted answers are still there when an application object local to a test
    // body is destroyed.
    tests::ScriptedDialogs m_dialogs;
};

TEST_F(StartupTest, StartsWithSplashAndFrame) {
    expectWizard();
    COrvaneApp theApp;
    ASSERT_TRUE(theApp.InitInstance());
    ASSERT_NE(theApp.mainFrame(), nullptr);
    EXPECT_EQ(theApp.mainFrame()->windowTitle(), u"Talliard2019"_qs);
    EXPECT_EQ(theApp.mainFrame()->centralWidget()->size(), QSize(950, 685));
    // The splash is hidden after the start but still owned by the application, so the progress it
    // stopped at can be read.
    EXPECT_FALSE(theApp.splash()->isVisible());
    EXPECT_EQ(theApp.splash()->progress(), 50);
    EXPECT_FALSE(runMode().takeOut);
}

// Without a usable config.ini no archive can be opened: the start says so plainly and ends, and makes up nothing.
TEST_F(StartupTest, AMissingOrDamagedConfigIniEndsTheStartWithoutMakingOne) {
    QFile shippedIni(QStringLiteral(TALLIARD_CONFIG_INI));
    ASSERT_TRUE(shippedIni.open(QIODevice::ReadOnly));
    const QByteArray shipped = shippedIni.readAll();
    const qsizetype archive = shipped.indexOf("[ARCHIVE]");
    // Searched from the section start, so that a PASSWORD= line in an earlier section is not taken
    // for the one meant.
    const qsizetype password = shipped.indexOf("PASSWORD=", archive);
    ASSERT_GT(archive, 0);
    ASSERT_GT(password, archive);
    // Replaces from the key up to the line break, which stays: "PASSWORD=abc\n" becomes
    // "PASSWORD=\n". The lines after it are unchanged, so only the empty value is wrong.
    const QByteArray withoutPassword =
        QByteArray(shipped).replace(password, shipped.indexOf('\n', password) - password, "PASSWORD=");
    // No content means no file at all, while an empty QByteArray means a file of zero bytes; the
    // two get different messages. The garbage contains zero bytes, so its length of 19 is passed
    // along, or the array would end after 8. The cuts count from the start of the key: 4
    // characters leave "PASS", 9 leave "PASSWORD=" without a value.
    const struct {
        const char* name;
        std::optional<QByteArray> content;
        const char16_t* message;
    } cases[] = {
        {"missing", std::nullopt, kConfigFileMissingMessage},
        {"empty", QByteArray(), kConfigFileDamagedMessage},
        {"garbage", QByteArray("\x89PNG\r\n\x1A\n\x00\x00\x00\rIHDR\xFF\xFE\x00", 19), kConfigFileDamagedMessage},
        {"cut before [ARCHIVE]", shipped.left(archive), kConfigFileDamagedMessage},
        {"cut inside the key", shipped.left(password + 4), kConfigFileDamagedMessage},
        {"cut after PASSWORD=", shipped.left(password + 9), kConfigFileDamagedMessage},
        {"an empty password", withoutPassword, kConfigFileDamagedMessage},
    };
    const QString ini = m_program.file("config.ini");
    for (const auto& c : cases) {
        // SetUp or the previous case has left a config.ini, which the "missing" case would
        // otherwise find.
        QFile::remove(ini);
        if (c.content) {
            m_program.write("config.ini", *c.content);
        }
        // Prompter and application live for one pass of the loop, so the message count below is
        // that of this case alone.
        tests::ScriptedPrompter prompts;
        prompts.answerMessage();
        COrvaneApp theApp;
        EXPECT_FALSE(theApp.InitInstance()) << c.name;
        ASSERT_EQ(prompts.messages().size(), 1u) << c.name;
        const platform::ui::MessageBoxRequest& told = prompts.messages()[0];
        // The message constants have a placeholder for the full path of config.ini.
        EXPECT_EQ(told.text, QString::fromUtf16(c.message).arg(ini)) << c.name;
        EXPECT_EQ(told.caption, u"Talliard2019"_qs) << c.name;
        EXPECT_EQ(told.icon, MessageIcon::Stop) << c.name;
        EXPECT_EQ(theApp.splash(), nullptr) << c.name << ": nothing else was started";
        EXPECT_FALSE(QDir(m_program.file("Data_Talliard2019")).exists()) << c.name;
        EXPECT_EQ(QFileInfo::exists(ini), c.content.has_value()) << c.name << ": no config.ini is made";
        // Compared byte for byte, so a start that repaired or completed the damaged file would
        // fail here.
        if (c.content) {
            EXPECT_EQ(m_program.read("config.ini"), *c.content) << c.name << ": left as it was";
        }
    }
}

TEST_F(StartupTest, SecondStartIsRefused) {
    // Has to use the same name as the program's own lock. The lock also shuts out a second holder
    // in the same process, so no second process is needed here.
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

// The journal of an update cut short lies beside the program: the installation is half replaced. The start hands it
// to the updater beside it, which puts it back and starts the program again, and reads nothing of it meanwhile.
TEST_F(StartupTest, AnUpdateCutShortIsHandedToTheUpdaterBeforeAnythingIsRead) {
    tests::TempFolder outside;
    // Kept outside the program folder, so that the record does not mix with the files the start
    // and the updater deal with.
    const QString told = outside.file(u"told.txt"_qs);
    // Set before the start because the updater inherits the environment of the process that
    // launches it.
    qputenv("FAKE_UPDATER_RECORD", QFile::encodeName(told));
    m_program.write("RenovoJournal.json", R"({"phase": "replacing"})");
    // A start that looked at its settings before the journal would now complain of the missing
    // file, which the empty message list below rules out.
    QFile::remove(m_program.file("config.ini"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(FAKE_UPDATER), m_program.file("renovo")));
    {
        tests::ScriptedPrompter prompts;
        COrvaneApp theApp;
        EXPECT_FALSE(theApp.InitInstance());
        EXPECT_TRUE(prompts.messages().empty()) << "not even the missing config.ini is told";
        EXPECT_EQ(theApp.splash(), nullptr);
        // The application object is still alive here, so the lock cannot owe its being free to the
        // destructor. This one is given up at the end of the block, before the second start
        // further down.
        platform::fs::InstanceLock restarted(u"Talliard2019"_qs);
        EXPECT_TRUE(restarted.tryAcquire()) << "the program the updater starts finds the lock free";
    }
    // The record holds one argument per line. It is compared as a whole list, so a half-written
    // record, or one with a line too many, does not count as a match.
    const QStringList expected{QDir::cleanPath(m_program.path()), u"--recover"_qs, u"Talliard2019"_qs, u"/talliard"_qs};
    // The updater runs as a process of its own and writes its record some time after InitInstance
    // has returned, so the file is read again until it matches or the time is up.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return QString::fromUtf8(outside.read(u"told.txt"_qs)).split(u'\n') == expected; }, kUpdaterMs))
        << outside.read(u"told.txt"_qs).toStdString();
    EXPECT_FALSE(QDir(m_program.file("Data_Talliard2019")).exists());

    // Without an updater to put it back, the program says so and does not start.
    QFile::remove(m_program.file("renovo"));
    // The journal still lies in the program folder, so this start also takes the recovery path,
    // now with nothing to hand over to.
    tests::ScriptedPrompter prompts;
    prompts.answerMessage();
    COrvaneApp theApp;
    EXPECT_FALSE(theApp.InitInstance());
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, QString::fromUtf16(kRecoveryStartFailedMessage));
    EXPECT_EQ(prompts.messages()[0].icon, MessageIcon::Stop);
    EXPECT_EQ(theApp.splash(), nullptr);
    // The environment belongs to the whole process, so the variable is taken out again for the
    // tests that follow.
    qunsetenv("FAKE_UPDATER_RECORD");
}

TEST_F(StartupTest, StartAfterACrashedRunSucceedsAndRemovesItsDecryptedDocuments) {
    // The crashed copy ran on a data folder of its own.
    ASSERT_TRUE(QDir().mkpath(m_program.file(u"Data_Talliard2019"_qs)));
    // Tells the parent when the child holds both the lock and its temp folder. Without it the kill
    // could come before there was anything to leave behind.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // A real second process is needed: SIGKILL ends it without running destructors, so its lock
    // and its temp folder stay as a crash leaves them.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child must not return into the test runner, or the remaining tests would run twice.
        // It waits in pause for the kill, and _exit ends it without the parent's exit handlers
        // should a signal wake it.
        platform::fs::InstanceLock lock(u"Talliard2019"_qs);
        // The fork copied the parent's store state; the child clears it so that it starts as a
        // fresh program would.
        store::resetStoreState();
        // The lock is tried first, and the temp folder is made only if that succeeded. A single
        // '1' therefore stands for both.
        const char ok = lock.tryAcquire() && store::EnsureTempFolder() ? '1' : '0';
        (void)!::write(ready[1], &ok, 1);
        ::pause();
        ::_exit(0);
    }
    char ok = 0;
    // Blocks until the child has reported.
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1');
    ::kill(child, SIGKILL);  // the running copy crashes
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    const QDir dataFolder(m_program.file(u"Data_Talliard2019"_qs));
    // The name is noted before the new start, which may make a Temp_ folder of its own. The last
    // check is therefore for this one folder and not for Temp_* in general.
    const QStringList crashed = dataFolder.entryList({u"Temp_*"_qs}, QDir::Dirs);
    ASSERT_EQ(crashed.size(), 1);

    expectWizard();
    COrvaneApp theApp;
    EXPECT_TRUE(theApp.InitInstance());
    EXPECT_FALSE(dataFolder.exists(crashed.front()));
}

TEST_F(StartupTest, TakeOutIniSetsBothFlagsAndTheTitle) {
    // The file holds nothing but a comment line, so its presence alone has to switch the mode.
    m_program.write("TakeOut.ini", ";Talliard　持出し設定ファイル\r\n");
    // Names a data folder elsewhere, which a taken-out copy does not follow: the data folder
    // expected below is the one beside the program.
    writeSettings("[FILE_PATH]\nDATA_FILE_PATH=/srv/elsewhere\n");
    tests::ScriptedPrompter prompts;
    expectNoDataFolder(prompts);
    COrvaneApp theApp;
    ASSERT_TRUE(theApp.InitInstance());
    EXPECT_TRUE(runMode().takeOut);
    EXPECT_TRUE(runMode().removableMedia);
    EXPECT_EQ(theApp.mainFrame()->windowTitle(), u"Talliard2019 - [ 持ち出しモード ]"_qs);
    EXPECT_EQ(GetConfig().dataPaths().dataFolder, m_program.path() + u"/Data_Talliard2019/"_qs);
    // A taken-out copy holds what the take-out put there, nothing more.
    EXPECT_FALSE(QDir(m_program.file("Data_Talliard2019")).exists());
    EXPECT_TRUE(toldNoDataFolder(prompts));
}

// An unknown ID such as "other" counts as the standard variant instead of stopping the start.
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
        // Only the shared variant needs this entry, but it is written in each pass to keep the
        // loop uniform. It names a folder that exists, so no system folder has to be asked for.
        platform::ini::writeProfileString(shared, u"FILE_PATH"_qs, u"QUENBY"_qs, m_program.file("system"));
        writeSettings("[EXVERSION]\nID=" + QByteArray(c.id) + "\n[INIFILE]\nALL=" + shared.toUtf8() + "\n");
        GetConfig().Load();
        // One answer per pass: no start here adds a class, so the wizard comes each time.
        expectWizard();
        COrvaneApp theApp;
        ASSERT_TRUE(theApp.InitInstance()) << c.id;
        EXPECT_EQ(runMode().variant, c.variant) << c.id;
    }
}

TEST_F(StartupTest, KeyFilterSwallowsAltF1AndCloseWhileAClassIsOpen) {
    expectWizard();
    COrvaneApp theApp;
    ASSERT_TRUE(theApp.InitInstance());
    CMainFrame* frame = theApp.mainFrame();
    // Hands the filter a key press directly, without posting it. A true result means the event is
    // used up and does not reach the frame.
    const auto swallowed = [&](int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        return theApp.PreTranslateMessage(frame, &press);
    };
    EXPECT_TRUE(swallowed(Qt::Key_F1));
    EXPECT_TRUE(swallowed(Qt::Key_Alt));
    EXPECT_FALSE(swallowed(Qt::Key_A));
    EXPECT_FALSE(swallowed(Qt::Key_Return));

    QCloseEvent titleBarClose;
    // Qt marks events from the window system as spontaneous, and this is how the filter tells the
    // user's close from the program's own. QEvent has no public setter for the mark, hence the
    // QtTest helper.
    QSpontaneKeyEvent::setSpontaneous(&titleBarClose);
    EXPECT_FALSE(theApp.PreTranslateMessage(frame, &titleBarClose));
    frame->SetClassOpen(true);
    EXPECT_TRUE(theApp.PreTranslateMessage(frame, &titleBarClose));
    // A close event starts out accepted, so the filter must have called ignore on it as well as
    // returning true.
    EXPECT_FALSE(titleBarClose.isAccepted());
    QCloseEvent programClose;  // the program closing its own frame still works
    EXPECT_FALSE(theApp.PreTranslateMessage(frame, &programClose));
}

TEST_F(StartupTest, FatalErrorsAreReported) {
    // InitInstance is not called, so the handler has to manage without a frame.
    COrvaneApp theApp;
    tests::ScriptedPrompter prompts;
    prompts.answerMessage().answerMessage();
    // The two exceptions take different branches. An XmlError is shown as a database error with
    // its own text after the cause heading; the runtime_error gets a general text in which "boom"
    // does not appear.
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
    // Kept in a local because TempFolder() returns an empty string once the store has ended, and
    // the folder itself still has to be checked.
    const QString temp = store::TempFolder();
    // Set by hand, as no start has run, so that the handler finds a running store to end.
    store::storeState().started = true;
    COrvaneApp theApp;
    tests::ScriptedPrompter prompts;
    prompts.answerMessage();
    theApp.HandleFatalError(std::make_exception_ptr(std::runtime_error("boom")));
    EXPECT_FALSE(QDir(temp).exists());
    EXPECT_TRUE(store::TempFolder().isEmpty());
    // The store state is process-wide; clearing it keeps this test's settings from the next one.
    store::resetStoreState();
}

// ---- the archives a new data folder starts with

// Below the data folder: the four archives of its own and the output-format template of its Format folder.
const QStringList kShippedArchives = {u"ConfigXML.zip"_qs, u"BaseXML.zip"_qs, u"ClassXMLTemp.zip"_qs,
                                      u"interannual.zip"_qs, u"Format/format_Temp.zip"_qs};

// Returns an empty array when the file cannot be opened. A caller that compares against it should
// first check that it is not empty, or it may compare nothing with nothing.
QByteArray shipped(const QString& name) {
    QFile file(QStringLiteral(TALLIARD_SHIPPED_ARCHIVES "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(StartupTest, AStartInAnEmptyProgramFolderGetsTheShippedArchives) {
    expectWizard();
    COrvaneApp theApp;
    ASSERT_TRUE(theApp.InitInstance());
    // Gives work the start has queued for the event loop its turn before the results are looked
    // at.
    QCoreApplication::processEvents();
    // Compares the whole list, so a second dialog of whatever kind would fail the test too.
    EXPECT_EQ(m_dialogs.shown(), std::vector<int>{accounts::wizard::kFrameTemplate})
        << "a data folder without classes starts with the new-class wizard";
    for (const QString& name : kShippedArchives) {
        // The shipped folder is flat while the data folder is not: Format/format_Temp.zip there
        // comes from format_Temp.zip here.
        const QString packed = QFileInfo(name).fileName();
        ASSERT_FALSE(shipped(packed).isEmpty()) << name.toStdString();
        EXPECT_EQ(m_program.read(u"Data_Talliard2019/"_qs + name), shipped(packed)) << name.toStdString();
    }
    EXPECT_TRUE(QFileInfo(m_program.file("Data_Talliard2019/Outside")).isDir()) << "where imported classes go";
}

TEST_F(StartupTest, AnArchiveAlreadyInTheDataFolderIsKept) {
    // Plain text under an archive's name. The copy step must leave it alone, and the login then
    // cannot use the data folder, which is why the question about the folder is expected.
    m_program.write("Data_Talliard2019/ConfigXML.zip", "the teacher's accounts");
    tests::ScriptedPrompter prompts;
    expectNoDataFolder(prompts);
    COrvaneApp theApp;
    ASSERT_TRUE(theApp.InitInstance());
    QCoreApplication::processEvents();
    EXPECT_TRUE(toldNoDataFolder(prompts)) << "what is there is not the program's";
    EXPECT_EQ(m_program.read("Data_Talliard2019/ConfigXML.zip"), "the teacher's accounts");
    // The check is made per file: the archives that were missing are filled in beside the one that
    // was kept.
    EXPECT_EQ(m_program.read("Data_Talliard2019/BaseXML.zip"), shipped(u"BaseXML.zip"_qs));
    EXPECT_EQ(m_program.read("Data_Talliard2019/ClassXMLTemp.zip"), shipped(u"ClassXMLTemp.zip"_qs));
}

TEST_F(StartupTest, AFailedCopyIsReportedAndLeavesNothingBehind) {
    // With no source folder, each copy that is attempted fails.
    overrideShippedArchiveFolder(m_program.file("missing"));
    // Already present, so no copy is tried and the report must not name it.
    m_program.write("Data_Talliard2019/BaseXML.zip", "kept");
    tests::ScriptedPrompter prompts;
    prompts.answerMessage();
    expectNoDataFolder(prompts);
    COrvaneApp theApp;
    ASSERT_TRUE(theApp.InitInstance());
    QCoreApplication::processEvents();
    // The login's data-folder check takes over.
    ASSERT_EQ(prompts.messages().size(), 2u);
    EXPECT_TRUE(toldNoDataFolder(prompts));
    // The report on the failed copies comes first, before the login's question, and lists the full
    // path of each archive that could not be made.
    const QString text = prompts.messages()[0].text;
    EXPECT_TRUE(text.startsWith(u"データフォルダに初期データを作成できませんでした。"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(m_program.file("Data_Talliard2019/ConfigXML.zip")));
    EXPECT_TRUE(text.contains(m_program.file("Data_Talliard2019/ClassXMLTemp.zip")));
    EXPECT_TRUE(text.contains(m_program.file("Data_Talliard2019/Format/format_Temp.zip")));
    EXPECT_FALSE(text.contains(u"BaseXML.zip"_qs));
    EXPECT_EQ(prompts.messages()[0].caption, u"Talliard2019"_qs);
    // Hidden files are listed too, so that a partly written copy under a dot name would be
    // noticed.
    EXPECT_EQ(QDir(m_program.file("Data_Talliard2019")).entryList(QDir::Files | QDir::Hidden),
              QStringList{u"BaseXML.zip"_qs});
}

// Nothing is copied into a data folder that cannot be written; the login names it once, with its path.
TEST_F(StartupTest, ADataFolderThatCannotBeWrittenIsNamedNotCalledMissing) {
    const QString folder = m_program.file("Data_Talliard2019");
    QDir().mkpath(folder);
    // As another user's folder is found: permission bits do not stop the superuser the tests may run as.
    platform::fs::overrideFolderAccess([folder](const QString& path) {
        // cleanPath drops a trailing slash, so both spellings of the folder match. Other paths get
        // the real probe. The folder name is captured by value because the function stays
        // installed until TearDown, after the locals of this test are gone.
        return QDir::cleanPath(path) == folder ? platform::fs::FolderAccess::Unwritable
                                               : platform::fs::probeFolderAccess(path);
    });
    tests::ScriptedPrompter prompts;
    expectNoDataFolder(prompts);
    COrvaneApp theApp;
    ASSERT_TRUE(theApp.InitInstance());
    QCoreApplication::processEvents();
    // The whole list is compared: one message, with the path filled in, and no report about failed
    // copies before it.
    EXPECT_EQ(prompts.messageTexts(),
              QStringList{QString::fromUtf16(accounts::datafolder::kDataFolderUnwritableQuestion).arg(folder)});
    EXPECT_TRUE(QDir(folder).isEmpty());
}

TEST_F(StartupTest, AnUnreachableBaseFolderIsNotMadeUp) {
    // A data folder on a server or stick that is not there now: an empty one in its place would hide the real one.
    writeSettings("[FILE_PATH]\nDATA_FILE_PATH=" + m_program.file("server/share").toUtf8() + "\n");
    GetConfig().Load();
    tests::ScriptedPrompter prompts;
    expectNoDataFolder(prompts);
    COrvaneApp theApp;
    ASSERT_TRUE(theApp.InitInstance());
    QCoreApplication::processEvents();
    // Checks the topmost folder that is absent, so that a path made only halfway, without share,
    // is noticed as well.
    EXPECT_FALSE(QDir(m_program.file("server")).exists());
    EXPECT_TRUE(toldNoDataFolder(prompts));
}

class SharedFolderTest : public StartupTest {
protected:
    void SetUp() override {
        // Has to run before the variant is set, because the base SetUp resets the run mode.
        StartupTest::SetUp();
        runMode().variant = Variant::SharedSystemFolder;
    }
    // Leaves config.ini with this one setting. The tests do not load the config again afterwards;
    // SetupDataFolder is expected to go by the new line.
    void configure(const QString& sharedIni) {
        m_program.write("config.ini", "[INIFILE]\nALL=" + sharedIni.toUtf8() + "\n");
    }
};

TEST_F(SharedFolderTest, ExistingSystemFolderGetsItsDataFolder) {
    const QString shared = m_program.file("Brisel.ini");
    // Only the entry is written, not the folder: the path down to sys/Data_Talliard2019 is left
    // for SetupDataFolder to make.
    platform::ini::writeProfileString(shared, u"FILE_PATH"_qs, u"QUENBY"_qs, m_program.file("sys"));
    configure(shared);
    EXPECT_TRUE(SetupDataFolder());
    EXPECT_TRUE(QDir(m_program.file("sys/Data_Talliard2019")).exists());
}

TEST_F(SharedFolderTest, ARelativeSharedIniIsFoundBesideTheProgram) {
    const QString shared = m_program.file("net/Brisel.ini");
    ASSERT_TRUE(QDir().mkpath(m_program.file("net")));
    ASSERT_TRUE(platform::ini::writeProfileString(shared, u"FILE_PATH"_qs, u"QUENBY"_qs, m_program.file("sys")));
    configure(u"net\\Brisel.ini"_qs);
    tests::ScriptedPrompter prompts;
    EXPECT_TRUE(SetupDataFolder());
    EXPECT_TRUE(QDir(m_program.file("sys/Data_Talliard2019")).exists());
    EXPECT_TRUE(prompts.messages().empty());
}

TEST_F(SharedFolderTest, NoSystemFolderAsksAndWritesTheChoiceBack) {
    const QString shared = m_program.file("net/ini/Brisel.ini");
    configure(shared);
    // Runs in the user's place while SetupDataFolder waits for the dialog; the value returned is
    // what the dialog ends with.
    m_dialogs.answer(kSystemFolderDialog, [&](platform::ui::Dialog& dialog) {
        EXPECT_EQ(dialog.itemText(kFolderEdit), GetConfig().baseFolder()) << "the base folder is proposed";
        EXPECT_TRUE(dialog.itemText(kNotice).startsWith(u"【ご注意】"_qs));
        dialog.setItemText(kFolderEdit, m_program.file("chosen/"));
        dialog.notifyCommand(kDoneButton, platform::ui::BN_CLICKED);
        return dialog.result();
    });
    EXPECT_TRUE(SetupDataFolder());
    EXPECT_TRUE(QDir(m_program.file("chosen/Data_Talliard2019")).exists());
    // The folder was entered as "chosen/" and is stored without the final slash.
    EXPECT_EQ(platform::ini::readProfileString(shared, u"FILE_PATH"_qs, u"QUENBY"_qs), m_program.file("chosen"));
}

TEST_F(SharedFolderTest, CancelOrAnUnwritableIniEndsStartUp) {
    configure({});  // [INIFILE] ALL empty: nothing can be written, the dialog comes at every start
    tests::ScriptedPrompter prompts;
    m_dialogs.answer(kSystemFolderDialog, platform::ui::IDCANCEL);
    EXPECT_FALSE(SetupDataFolder());
    EXPECT_TRUE(prompts.messages().empty());

    // The cancelled call stored nothing, so the dialog comes again. This time a folder is chosen,
    // but with no shared file to keep it in the start still ends, now with a message.
    m_dialogs.answer(kSystemFolderDialog, [&](platform::ui::Dialog& dialog) {
        dialog.setItemText(kFolderEdit, m_program.file("chosen"));
        dialog.notifyCommand(kDoneButton, platform::ui::BN_CLICKED);
        return dialog.result();
    });
    prompts.answerMessage();
    EXPECT_FALSE(SetupDataFolder());
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_TRUE(prompts.messages()[0].text.contains(u"Brisel.iniファイルに書き込むことはできません。"_qs));
}

TEST_F(SharedFolderTest, ARelativeSystemFolderIsAskedForAgainNotMadeWhereTheProgramStarted) {
    const QString shared = m_program.file("Brisel.ini");
    // The process id keeps the name apart from those of other test runs that share the working
    // directory.
    const QString relative = u"relative-system-folder-"_qs + QString::number(QCoreApplication::applicationPid());
    ASSERT_TRUE(platform::ini::writeProfileString(shared, u"FILE_PATH"_qs, u"QUENBY"_qs, relative));
    configure(shared);
    tests::ScriptedPrompter prompts;
    prompts.answerMessage();
    m_dialogs.answer(kSystemFolderDialog, platform::ui::IDCANCEL);
    // Both results are taken before the clean-up, and the clean-up comes before the checks, so a
    // failing run leaves no folder in the working directory.
    const bool started = SetupDataFolder();
    const bool made = QDir(relative).exists();
    QDir(relative).removeRecursively();
    EXPECT_FALSE(started);
    EXPECT_FALSE(made);
    EXPECT_EQ(prompts.messages().size(), 1u) << "told the system folder cannot be reached";
}

// The first start asks for the system folder; a relative one typed there is refused, so that nothing is made below
// the folder the program was started from and Brisel.ini never names it.
TEST_F(SharedFolderTest, ARelativeFolderTypedInTheDialogIsRefusedAtTheFirstStart) {
    const QString shared = m_program.file("Brisel.ini");
    configure(shared);
    const QString relative = u"typed-system-folder-"_qs + QString::number(QCoreApplication::applicationPid());
    tests::ScriptedPrompter prompts;
    // Even a yes to the message does not let the relative folder through.
    prompts.answerMessage(platform::ui::IDYES);
    m_dialogs.answer(kSystemFolderDialog, [&](platform::ui::Dialog& dialog) {
        // The field is prefilled, so it is cleared first. Real key and mouse events are used here
        // so that the text and the click pass through the widgets as they do for a user.
        dialog.itemAs<QLineEdit>(kFolderEdit)->clear();
        QTest::keyClicks(dialog.itemAs<QLineEdit>(kFolderEdit), relative);
        QTest::mouseClick(dialog.itemAs<QAbstractButton>(kDoneButton), Qt::LeftButton);
        // Refused, the dialog stays open with the text; the teacher cancels.
        EXPECT_EQ(dialog.result(), 0);
        EXPECT_EQ(dialog.itemText(kFolderEdit), relative);
        // A result of 0 means the dialog is still open, so this normally cancels. Had the folder
        // been taken, IDOK would be passed on and the checks after the call would fail.
        return dialog.result() == platform::ui::IDOK ? platform::ui::IDOK : platform::ui::IDCANCEL;
    });
    const bool started = SetupDataFolder();
    const bool made = QDir(relative).exists();
    QDir(relative).removeRecursively();
    EXPECT_FALSE(started);
    EXPECT_FALSE(made) << "made below the folder the program was started from";
    EXPECT_EQ(platform::ini::readProfileString(shared, u"FILE_PATH"_qs, u"QUENBY"_qs), QString());
    EXPECT_EQ(prompts.messageTexts(), QStringList{QString::fromUtf16(app::kFolderFormMessage)});
}

// Every refusal keeps the dialog open with the user's text.
TEST_F(SharedFolderTest, TheSystemFolderDialogRefusesEmptyRelativeAndOverlongFolders) {
    tests::ScriptedPrompter prompts;
    accounts::CSetSystemDlg dialog;
    ASSERT_TRUE(dialog.create());
    // Enters a text and confirms it without an event loop. 0 means the dialog refused and stays
    // open, IDOK that it took the folder.
    const auto done = [&](const QString& text) {
        dialog.setItemText(kFolderEdit, text);
        dialog.OnDone();
        return dialog.result();
    };
    prompts.answerMessage();
    EXPECT_EQ(done({}), 0);
    EXPECT_EQ(prompts.messageTexts().back(),
              u"フォルダの指定が空です。\n設定したいフォルダのパスを入力してください。"_qs);

    // A relative folder is refused, whatever the answer: it would be made below the folder the program was started
    // from, and the next start would refuse it.
    prompts.answerMessage(platform::ui::IDYES);
    EXPECT_EQ(done(u"relative/folder"_qs), 0);
    EXPECT_EQ(prompts.messageTexts().back(), QString::fromUtf16(app::kFolderFormMessage));

    // The folder goes into Brisel.ini, where a line break would start a line of its own.
    prompts.answerMessage();
    EXPECT_EQ(done(u"/srv/school\n[FILE_PATH]"_qs), 0);
    EXPECT_EQ(prompts.messageTexts().back(), QString::fromUtf16(app::kControlCharacterMessage));

    // The picker can give more than the 220 characters that can be typed.
    const QString overlong = u"/"_qs + QString(220, u'a');
    prompts.answerFolder(overlong).answerMessage();
    // The picked folder goes into the field uncut; the length is checked only on confirming.
    dialog.OnBrowse();
    EXPECT_EQ(dialog.itemText(kFolderEdit), overlong);
    dialog.OnDone();
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_TRUE(prompts.messageTexts().back().startsWith(u"パス名，またはファイル名が長すぎます。"_qs));

    // Cut to exactly the limit, which is still accepted.
    EXPECT_EQ(done(overlong.left(app::kMaxFolderPathLength)), platform::ui::IDOK);
    EXPECT_EQ(dialog.GetSystemFolder(), overlong.left(app::kMaxFolderPathLength));
    EXPECT_EQ(done(u"/"_qs), platform::ui::IDOK);
    EXPECT_EQ(dialog.GetSystemFolder(), u"/"_qs) << "a lone separator stays";
    // One message for each refusal: empty, relative, line break and overlong. The two accepted
    // folders add none.
    EXPECT_EQ(prompts.messages().size(), 4u);
}

TEST_F(SharedFolderTest, OnRemovableMediaOnlyTheProgramFolderIsOffered) {
    // Set before the dialog is created, since its fields are filled and locked at that point.
    runMode().removableMedia = true;
    accounts::CSetSystemDlg dialog;
    ASSERT_TRUE(dialog.create());
    EXPECT_EQ(dialog.itemText(kFolderEdit), GetExePath());
    EXPECT_TRUE(dialog.itemAs<QLineEdit>(kFolderEdit)->isReadOnly());
    EXPECT_FALSE(dialog.item(kBrowseButton)->isEnabled());
    EXPECT_TRUE(dialog.itemText(kNotice).isEmpty());
}

TEST_F(SharedFolderTest, SkippedWhenTakenOut) {
    runMode().takeOut = true;
    // An empty ALL would normally bring up the folder dialog. No answer is scripted for one here,
    // so success means that a taken-out copy skips the question even in the shared variant.
    configure({});
    EXPECT_TRUE(SetupDataFolder());
}

}  // namespace
