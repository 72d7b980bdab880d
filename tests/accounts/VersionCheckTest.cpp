// The version check at login: what a published version file makes of "version.ini", that failures stay silent,
// the notices on the login screen, and the clean-up of leftover temporary archives.

#include "accounts/CLoginBase.h"
#include "accounts/LoginScreenIds.h"
#include "accounts/NewClassWizardIds.h"
#include "accounts/OnlineVersionCheck.h"
#include "accounts/VersionFiles.h"
#include "app/CLoginView.h"
#include "app/CMainFrame.h"
#include "common/CConfig.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/ui/ControlClasses.h"
#include "program/FrameServicesMaker.h"
#include "program/ProgramScreens.h"
#include "tests/accounts/FrameFixture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestAuthority.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTest>

#include <future>
#include <mutex>

using namespace accounts;

namespace {

// Hands out a fixed answer and remembers what it was asked; with a gate, only once the test opens it.
class FakeFetcher : public VersionFileFetcher {
public:
    // The counter belongs to the test and is reached through a pointer, because the fetcher itself
    // is moved into the check. Without a gate the future stays default-constructed, that is,
    // without a state to wait for.
    explicit FakeFetcher(std::optional<QByteArray> answer, int* calls = nullptr, std::shared_future<void> gate = {})
        : m_answer(std::move(answer)), m_calls(calls), m_gate(std::move(gate)) {}
    // Calls are counted before the gate, so a held answer already shows as asked. The cancel flag
    // is ignored: a gated fetch ends only when the gate opens, and a test must open it before it
    // waits for the worker.
    std::optional<QByteArray> Fetch(const QString& address, const std::atomic<bool>&) override {
        if (m_calls) {
            ++*m_calls;
        }
        // Waiting on a future without a state is undefined, hence the question first.
        if (m_gate.valid()) {
            m_gate.wait();
        }
        return m_answer;
    }

private:
    std::optional<QByteArray> m_answer;
    int* m_calls;
    std::shared_future<void> m_gate;
};

// Counts the check's reports.
class Receiver : public platform::ui::Dialog {
public:
    Receiver() : Dialog(login::kLoginDialog, platform::ui::WindowKind::Screen) {}
    int reports = 0;

protected:
    // Every message is answered with 0 and goes no further; only WM_VERSIONCHECKED adds to the
    // count.
    long onMessage(int message, const std::any&) override {
        reports += message == login::WM_VERSIONCHECKED ? 1 : 0;
        return 0;
    }
};

// With 5 this gives a [Version] section holding VersionNo=5 and one File1 entry, the lines ended
// by CR LF.
QByteArray published(int number) {
    return "[Version]\r\nVersionNo=" + QByteArray::number(number) + "\r\nFile1=talliard.zip\r\n";
}

// Runs the online check against a version.ini in the test's own program folder. A test records a
// starting state, lets the check work on a chosen answer, then reads the file back; the fetcher is
// faked except where HTTP itself is under test.
class VersionCheckTest : public tests::FrameTest {
protected:
    QString versionIni() const { return m_program.file(QString::fromUtf16(kVersionIni)); }
    // Replaces the whole file. An absent value leaves its key out instead of writing 0, since the
    // check tells the two apart: record(12, nullopt) writes VersionNo=12 and no newVersionNo at
    // all.
    void record(std::optional<int> installed, std::optional<int> newest) {
        QByteArray text = "[Version]\r\n";
        if (installed) {
            text += "VersionNo=" + QByteArray::number(*installed) + "\r\n";
        }
        if (newest) {
            text += "newVersionNo=" + QByteArray::number(*newest) + "\r\n";
        }
        m_program.write(QString::fromUtf16(kVersionIni), text);
    }
    // Runs one check to its end; the reports the screen got.
    int check(std::optional<QByteArray> answer, bool* knownAtOnce = nullptr) {
        // Declared before the check and therefore destroyed after it, so the screen outlives the
        // worker that reports to it.
        Receiver screen;
        OnlineVersionCheck check(std::make_unique<FakeFetcher>(std::move(answer)), u"https://example.jp/v.ini"_qs);
        const bool known = check.Start(screen);
        if (knownAtOnce) {
            *knownAtOnce = known;
        }
        // The worker is waited for first and the events run afterwards; the other way round, a
        // report sent late would be missing from the count.
        check.WaitForWorker();
        QCoreApplication::processEvents();
        return screen.reports;
    }
};

TEST_F(VersionCheckTest, ThePublishedNumberIsRecordedInVersionIni) {
    // With 12 installed and 11 published, the installed number drops to 0. If 12 had been seen as
    // newest it stays, and 12 against 0 brings the notices; if nothing had been seen, the newest
    // stays kNoVersion and there are none. A file without a number records the installed 12 as the
    // newest too. The last content begins with a zero byte, so its length is given: taken as a C
    // string it would be empty.
    struct Case {
        const char* name;
        std::optional<int> installed;
        std::optional<int> newest;
        QByteArray publishedFile;
        int installedAfter;
        int newestAfter;
        bool notices;
    } cases[] = {
        {"no version.ini yet", std::nullopt, std::nullopt, published(5), 0, 5, true},
        {"same version", 12, 12, published(12), 12, 12, false},
        {"newer published", 12, 12, published(13), 12, 13, true},
        {"older published, newer seen before", 12, 12, published(11), 0, 12, true},
        {"older published, nothing seen before", 12, std::nullopt, published(11), 0, kNoVersion, false},
        {"published file without a number", 12, std::nullopt, "[Other]\r\nx=1\r\n", 12, 12, false},
        {"not an ini file at all", 7, 7, QByteArray("\x00\xff<html>", 9), 7, 7, false},
    };
    for (const Case& c : cases) {
        // Each row starts from its own state; the row without numbers has to find no file at all.
        QFile::remove(versionIni());
        if (c.installed || c.newest) {
            record(c.installed, c.newest);
        }
        // One report comes for every answer received, even one that is no ini file. It says that
        // the check has finished, not that something newer exists.
        EXPECT_EQ(check(c.publishedFile), 1) << c.name;
        const RecordedVersions after = ReadRecordedVersions(m_program.path() + u'/');
        EXPECT_EQ(after.installed, c.installedAfter) << c.name;
        EXPECT_EQ(after.published, c.newestAfter) << c.name;
        EXPECT_EQ(after.newerPublished(), c.notices) << c.name;
        // The downloaded file under its own name must be gone once its number has been taken over.
        EXPECT_FALSE(QFile::exists(m_program.file(QString::fromUtf16(kNewVersionIni)))) << c.name;
    }
}

TEST_F(VersionCheckTest, AFailedFetchWritesNothingAndReportsNothing) {
    record(12, 12);
    // The bytes are compared rather than the numbers, so even a rewrite with equal values in
    // another layout would be noticed.
    const QByteArray before = m_program.read(QString::fromUtf16(kVersionIni));
    EXPECT_EQ(check(std::nullopt), 0);
    EXPECT_EQ(m_program.read(QString::fromUtf16(kVersionIni)), before);

    // Without an address nothing is asked.
    int calls = 0;
    Receiver screen;
    OnlineVersionCheck noAddress(std::make_unique<FakeFetcher>(published(13), &calls), QString());
    EXPECT_FALSE(noAddress.Start(screen));
    // Waiting before the count is read gives a worker started by mistake the time to show itself.
    noAddress.WaitForWorker();
    EXPECT_EQ(calls, 0);
}

TEST_F(VersionCheckTest, TheFetcherPostsForTheFileAndTakesOnlyAnAnswerOf200) {
    tests::PlainLoopbackHttp plain;
    const std::atomic<bool> cancel{false};
    for (const int status : {200, 404, 500}) {
        // All three answers carry the same valid body, so the status alone decides: the 404 and
        // the 500 must be dropped although their content could be read.
        tests::LoopbackServer server(status, published(13));
        HttpVersionFileFetcher fetcher;
        const std::optional<QByteArray> body = tests::whileServing([&] { return fetcher.Fetch(server.url(), cancel); });
        EXPECT_EQ(body, status == 200 ? std::optional(published(13)) : std::nullopt) << status;
        EXPECT_EQ(server.requestLines(), QStringList{u"POST /brisel/2019/tk/version_tk.ini HTTP/1.1"_qs});
    }
}

// The messages the program logs while it lives, whatever their level.
class LoggedMessages {
public:
    // The handler found here is kept for the destructor. Two of these objects must not overlap,
    // since both would collect through the one s_logged.
    LoggedMessages() : m_previous(qInstallMessageHandler(collect)) { s_logged = &m_texts; }
    ~LoggedMessages() {
        // The former handler goes back before the pointer is cleared; in the reverse order a
        // message could still reach collect with no list to append to.
        qInstallMessageHandler(m_previous);
        s_logged = nullptr;
    }
    // What the version check said of its failure.
    QStringList checkFailures() const {
        // Another thread may be appending while the list is filtered.
        const std::lock_guard lock(s_mutex);
        return m_texts.filter(u"インターネット接続エラー"_qs);
    }

private:
    // The check logs from its own thread.
    static void collect(QtMsgType, const QMessageLogContext&, const QString& text) {
        const std::lock_guard lock(s_mutex);
        s_logged->append(text);
    }
    // Qt takes a plain function as message handler, which carries no object, so the list and its
    // lock are reached through statics.
    static inline std::mutex s_mutex;
    static inline QStringList* s_logged = nullptr;
    QStringList m_texts;
    QtMessageHandler m_previous;
};

TEST_F(VersionCheckTest, AFailedCheckGoesToTheDebugLogOnly) {
    tests::PlainLoopbackHttp plain;
    const std::atomic<bool> cancel{false};
    tests::LoopbackServer server(404, published(13));
    HttpVersionFileFetcher fetcher;
    {
        // The inner scope ends this collector before the second one is made.
        LoggedMessages logged;
        EXPECT_FALSE(tests::whileServing([&] { return fetcher.Fetch(server.url(), cancel); }));
        EXPECT_EQ(logged.checkFailures(), QStringList()) << "nothing at every start of a computer offline";
    }
    QLoggingCategory::setFilterRules(u"talliard.version.debug=true"_qs);
    LoggedMessages logged;
    EXPECT_FALSE(tests::whileServing([&] { return fetcher.Fetch(server.url(), cancel); }));
    // Empty rules undo the debug setting for the tests that follow. This stands before the ASSERT
    // below, which would leave the function on failure and skip it.
    QLoggingCategory::setFilterRules({});
    ASSERT_EQ(logged.checkFailures().size(), 1);
    EXPECT_TRUE(logged.checkFailures().front().contains(u"404"_qs));
}

// With 5 installed and 6 already recorded as newest, Start can answer true from version.ini alone,
// and the fetcher's count stays at 0.
TEST_F(VersionCheckTest, ANewerVersionRecordedBeforeIsShownWithoutAskingAgain) {
    record(5, 6);
    int calls = 0;
    Receiver screen;
    OnlineVersionCheck check(std::make_unique<FakeFetcher>(published(6), &calls), u"https://example.jp/v.ini"_qs);
    EXPECT_TRUE(check.Start(screen));
    check.WaitForWorker();
    EXPECT_EQ(calls, 0);
}

TEST_F(VersionCheckTest, TheLoginScreenShowsTheNoticesWhenTheCheckReports) {
    record(3, 3);
    // Both forms of leftover are covered: the archive's name followed by .tmp and some characters,
    // and the same with a leading dot. Opening the login screen removes them, while an ordinary
    // archive stays.
    m_program.write(u"BaseXML.zip.tmp1a2b"_qs, "left over");
    m_program.write(u".ClassA.zip.tmpXYZ123"_qs, "left over");
    m_program.write(u"keep.zip"_qs, "an archive");

    // The answer waits until the screen has been seen without the notices.
    std::promise<void> answer;
    auto owned = std::make_unique<OnlineVersionCheck>(
        std::make_unique<FakeFetcher>(published(4), nullptr, answer.get_future().share()),
        u"https://example.jp/v.ini"_qs);
    // Taken before ownership moves to the screen; the pointer serves only to wait for the worker.
    OnlineVersionCheck* check = owned.get();
    CLoginBase* screen = &openLoginScreen(std::move(owned));
    EXPECT_FALSE(QFile::exists(m_program.file(u"BaseXML.zip.tmp1a2b"_qs)));
    EXPECT_FALSE(QFile::exists(m_program.file(u".ClassA.zip.tmpXYZ123"_qs)));
    EXPECT_TRUE(QFile::exists(m_program.file(u"keep.zip"_qs)));

    EXPECT_TRUE(screen->item(login::kUpdateNotice1)->isHidden());
    // The gate must open before the wait: the worker is held inside Fetch, and WaitForWorker would
    // otherwise not return.
    answer.set_value();
    check->WaitForWorker();
    // The worker's end is not yet the notice: the report still has to pass through the event loop,
    // which qWaitFor keeps running.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->item(login::kUpdateNotice1)->isHidden(); }, 5000))
        << "the notice never shows";
    EXPECT_FALSE(screen->item(login::kUpdateNotice2)->isHidden());
    EXPECT_EQ(screen->itemText(login::kUpdateNotice1), u"最新バージョンに"_qs);
}

// A maker that runs its own authority names it in config.ini ([UPDATE] CA_FILE, relative to the program's folder);
// the updater takes it, and so does the login's check, or a newer version would never be told.
class MakersAuthorityTest : public VersionCheckTest {
protected:
    // config.ini naming the server's version file and, unless empty, the authority file.
    void configure(const QString& address, const QString& caFile) {
        QString ini = QString::fromUtf8(m_program.read(u"config.ini"_qs));
        // With (?m) the ^ matches at every line start. An authority left by an earlier case is
        // removed here, so an empty caFile really means none.
        ini.remove(QRegularExpression(u"(?m)^CA_FILE=.*\\r?\\n"_qs));
        QString update = u"VERSION_URL="_qs + address + u"\r\n"_qs;
        if (!caFile.isEmpty()) {
            update += u"CA_FILE="_qs + caFile + u"\r\n"_qs;
        }
        // The new CA_FILE line is put in together with VERSION_URL, which places it in the same
        // section.
        ini.replace(QRegularExpression(u"(?m)^VERSION_URL=.*\\r?\\n"_qs), update);
        m_program.write(u"config.ini"_qs, ini.toUtf8());
        // The configuration is read again at once; a check made after this call sees the new
        // address and authority.
        common::GetConfig().Load();
    }

    // Members are built in the order of their declaration, and the server needs the finished
    // authority, so these two must not change places.
    tests::TestAuthority m_authority{m_program.file(u"ca.pem"_qs)};
    tests::LoopbackServer m_server{m_authority};
};

TEST_F(MakersAuthorityTest, TheCheckTrustsTheServerThroughTheAuthorityOfConfigIni) {
    ASSERT_TRUE(m_authority.isValid() && m_server.isListening());
    m_server.answer(u"/brisel/2019/tk/version_tk.ini"_qs, 200, published(4));
    const tests::TestAuthority other(m_program.file(u"other.pem"_qs));
    ASSERT_TRUE(other.isValid());
    const struct {
        const char* name;
        QString caFile;
        bool told;
    } cases[] = {
        {"beside the program", u"ca.pem"_qs, true},
        {"a whole path", m_authority.caFile(), true},
        {"none: the system's authorities do not know the maker's", QString(), false},
        {"another authority", u"other.pem"_qs, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        record(3, 3);
        configure(m_server.url(), c.caFile);
        // Made anew in each case, after configure, by the same maker the program uses. The cast
        // gives access to WaitForWorker, through which the test knows the check has ended.
        std::unique_ptr<VersionCheck> made = program::MakeVersionCheck();
        auto* check = dynamic_cast<OnlineVersionCheck*>(made.get());
        ASSERT_NE(check, nullptr);
        // This screen is destroyed before the check, which was made earlier, so the worker must
        // have ended by then; the wait below sees to that.
        Receiver screen;
        // False because 3 installed and 3 recorded leave nothing to show yet; the answer can only
        // come from the server.
        EXPECT_FALSE(check->Start(screen));
        check->WaitForWorker();
        QCoreApplication::processEvents();
        EXPECT_EQ(screen.reports, c.told ? 1 : 0);
        const RecordedVersions after = ReadRecordedVersions(m_program.path() + u'/');
        EXPECT_EQ(after.published, c.told ? 4 : 3);
        EXPECT_EQ(after.newerPublished(), c.told);
    }
    EXPECT_EQ(m_server.requestLines().size(), 2) << "only the trusted exchanges went on to their request";
}

TEST_F(MakersAuthorityTest, TheLoginScreenShowsTheNoticesOfTheMakersServer) {
    record(3, 3);
    m_server.answer(u"/brisel/2019/tk/version_tk.ini"_qs, 200, published(4));
    configure(m_server.url(), u"ca.pem"_qs);
    CLoginBase& screen = openLoginScreen(program::MakeVersionCheck());
    // The screen owns the check and the test kept no pointer to it, so it can only wait for the
    // visible result, here after a real encrypted exchange.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.item(login::kUpdateNotice1)->isHidden(); }, 10000))
        << "the notice never shows";
    EXPECT_FALSE(screen.item(login::kUpdateNotice2)->isHidden());
    EXPECT_EQ(screen.itemText(login::kUpdateNotice1), u"最新バージョンに"_qs);
}

}  // namespace
