#include "common/CConfig.h"
#include "platform/archive/ArchiveCommands.h"
#include "platform/fs/FileLock.h"
#include "store/MyXmlRWApp.h"
#include "store/StorePaths.h"
#include "store/StoreState.h"
#include "store/TempFolders.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/LockTable.h"
#include "tests/support/ZipTool.h"

#include "tests/support/OtherProgramCopy.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTest>

#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <functional>

using namespace store;

namespace {

const QString kSaveClass = u"class.xml"_qs;
const QString kFirstPupil = u"//クラス/T_名簿/R_名簿[@児童管理番号=\"1\"]"_qs;

// A save result as an exit code: 0, 1 for -1, 2 for -2.
int exitCodeOf(int saveResult) {
    return -saveResult;
}

class SaveTest : public tests::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        m_archive = writeClassArchive();
    }
    bool rename(const QString& name) {
        return MyXmlRWApp::Update(false, m_archive, kSaveClass, kFirstPupil, u"氏名"_qs, name);
    }
    QString nameInArchive() {
        const QString text = readEntry(m_archive, kSaveClass);
        const qsizetype start = text.indexOf(u"<氏名>"_qs) + 4;
        return text.mid(start, text.indexOf(u"</氏名>"_qs) - start);
    }
    QString nameInFreshStore() {
        resetStoreState();
        Snapshot s;
        MyXmlRWApp::LoadXML(m_archive, kSaveClass, kFirstPupil, true, s);
        return s.values.size() > 7 ? s.values.at(7) : u"<unreadable>"_qs;
    }
    // Adds rows of varied numbers, so the saved archive grows by a few kilobytes.
    void growClass() {
        std::vector<FieldPairs> rows;
        for (int i = 0; i < 300; ++i) {
            rows.push_back({{u"得点"_qs, QString::number(QRandomGenerator::global()->bounded(1000000))}});
        }
        ASSERT_TRUE(MyXmlRWApp::Insert(false, m_archive, kSaveClass, u"//クラス/T_名簿"_qs, u"メモ"_qs, rows, nullptr));
    }
    // An entry of random bytes, which no compression makes smaller.
    void addRandomEntry(qsizetype size) {
        QByteArray bulk(size, Qt::Uninitialized);
        for (char& b : bulk) {
            b = static_cast<char>(QRandomGenerator::global()->generate());
        }
        m_program.write(u"source/bulk.bin"_qs, bulk);
        ASSERT_TRUE(platform::archive::RunArchiver(u"bulk.bin"_qs, true, m_archive, m_program.file(u"source"_qs),
                                                   std::nullopt, tests::kTestPassword));
    }
    QString m_archive;
};

TEST_F(SaveTest, SavedChangesReachTheArchive) {
    ASSERT_TRUE(rename(u"青木 三郎"_qs));
    EXPECT_EQ(MyXmlRWApp::SaveXML(m_archive, kSaveClass), 0);
    EXPECT_EQ(nameInArchive(), u"青木 三郎"_qs);
    // A second save compares with the time the first one recorded.
    ASSERT_TRUE(rename(u"青木 四郎"_qs));
    EXPECT_EQ(MyXmlRWApp::SaveXML(m_archive, kSaveClass), 0);
    EXPECT_EQ(storeState().table.at(*storeState().table.find(m_archive, kSaveClass)).saveState, 1);
    EXPECT_EQ(nameInFreshStore(), u"青木 四郎"_qs);
    EXPECT_FALSE(QFileInfo::exists(TempFolder() + u"/class3_1/class.xml"_qs));
}

TEST_F(SaveTest, TheToolListsAndExtractsWhatTheStoreWrote) {
    ASSERT_FALSE(tests::zipToolPath().isEmpty());
    ASSERT_TRUE(rename(u"青木 三郎"_qs));
    ASSERT_EQ(MyXmlRWApp::SaveXML(m_archive, kSaveClass), 0);
    const tests::ToolResult listing =
        tests::runZipTool({u"l"_qs, u"-slt"_qs, u"-p"_qs + tests::kTestPassword, m_archive});
    ASSERT_EQ(listing.exitCode, 0) << listing.output.toStdString();
    EXPECT_TRUE(listing.output.contains(u"Path = class.xml"_qs));
    EXPECT_TRUE(listing.output.contains(u"AES-256"_qs));
    const QString out = m_program.file(u"tool-out"_qs);
    ASSERT_EQ(
        tests::runZipTool({u"x"_qs, u"-p"_qs + tests::kTestPassword, u"-o"_qs + out, m_archive, kSaveClass}).exitCode,
        0);
    const QByteArray bytes = readFile(out + u"/class.xml"_qs);
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    EXPECT_TRUE(tests::fromUtf16Document(bytes).contains(u"<氏名>青木 三郎</氏名>"_qs));
    EXPECT_NE(tests::runZipTool({u"t"_qs, u"-pwrong"_qs, m_archive}).exitCode, 0);
}

TEST_F(SaveTest, RefusedSaves) {
    EXPECT_EQ(MyXmlRWApp::SaveXML(m_archive, kSaveClass), -1);  // not open
    EXPECT_EQ(MyXmlRWApp::SaveXML({}, kSaveClass), -1);
    ASSERT_TRUE(rename(u"x"_qs));
    const QByteArray before = readFile(m_archive);
    // A roll-back copy left by an add that never finished blocks every save of the archive.
    const QString leftover = QDir(m_program.path()).relativeFilePath(RecoveryCopyPath(TempFolder(), m_archive));
    m_program.write(leftover, "x");
    EXPECT_EQ(MyXmlRWApp::SaveXML(m_archive, kSaveClass), -1);
    EXPECT_EQ(readFile(m_archive), before);
    // One holding what the archive holds is what an add that failed without touching the archive leaves when the
    // copy could not be moved back (the archive's folder unwritable for a moment): it protects nothing.
    m_program.write(leftover, before);
    EXPECT_EQ(MyXmlRWApp::SaveXML(m_archive, kSaveClass), 0);
    EXPECT_FALSE(QFileInfo::exists(m_program.file(leftover)));
    EXPECT_EQ(nameInArchive(), u"x"_qs);
}

TEST_F(SaveTest, TheSecondProgramCopyToSaveADocumentGetsAConflict) {
    ASSERT_TRUE(rename(u"こちら"_qs));
    bool found = false;
    ASSERT_TRUE(MyXmlRWApp::Exists(m_archive, u"CommonXML.xml"_qs, u"/共通"_qs, found));
    const int other = tests::inOtherProgramCopy([&] {
        rename(u"あちら"_qs);
        return exitCodeOf(MyXmlRWApp::SaveXML(m_archive, kSaveClass));
    });
    ASSERT_EQ(other, 0);
    EXPECT_EQ(MyXmlRWApp::SaveXML(m_archive, kSaveClass), -2);
    EXPECT_EQ(MyXmlRWApp::SaveXML(m_archive, kSaveClass), -2);
    EXPECT_EQ(nameInArchive(), u"あちら"_qs);
    EXPECT_EQ(storeState().table.at(*storeState().table.find(m_archive, kSaveClass)).saveState, -1);
    // Another document of the same archive is not in conflict.
    EXPECT_EQ(MyXmlRWApp::SaveXML(m_archive, u"CommonXML.xml"_qs), 0);
    // After a reload the other copy's version is ours and saves again.
    ASSERT_TRUE(MyXmlRWApp::ReLoadXML(m_archive, kSaveClass));
    ASSERT_TRUE(rename(u"こちら"_qs));
    EXPECT_EQ(MyXmlRWApp::SaveXML(m_archive, kSaveClass), 0);
}

TEST_F(SaveTest, TheLockKeepsAConcurrentSaveFromSlippingBetweenCheckAndAdd) {
    ASSERT_TRUE(rename(u"こちら"_qs));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // This copy holds the archive's lock while the other one, which has read the same version, saves.
    auto lock = std::make_unique<platform::fs::FileLock>(m_archive);
    const pid_t child = ::fork();
    if (child == 0) {
        resetStoreState();
        rename(u"あちら"_qs);
        (void)!::write(ready[1], "1", 1);
        ::_exit(exitCodeOf(MyXmlRWApp::SaveXML(m_archive, kSaveClass)));
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    // The other copy now waits in the kernel for the lock this copy holds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tests::waitingForALock(child); }, 10000));
    EXPECT_EQ(MyXmlRWApp::SaveXML(m_archive, kSaveClass), 0);
    lock.reset();
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(nameInArchive(), u"こちら"_qs);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST_F(SaveTest, AWriteThatFailsLeavesThePreviousArchive) {
    // A large other entry makes the archive bigger than the document file, so the limits below hit the
    // rewriting of the archive itself.
    addRandomEntry(1 << 20);
    const QByteArray before = readFile(m_archive);
    const qint64 size = before.size();
    for (const qint64 limit : {qint64(100), size, size + 1, size + 512}) {
        const int result = tests::inOtherProgramCopy([&] {
            growClass();
            ::signal(SIGXFSZ, SIG_IGN);
            const struct rlimit limitNow = {static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
            ::setrlimit(RLIMIT_FSIZE, &limitNow);
            return exitCodeOf(MyXmlRWApp::SaveXML(m_archive, kSaveClass));
        });
        EXPECT_EQ(result, 1) << limit;
        EXPECT_EQ(readFile(m_archive), before) << limit;
        EXPECT_EQ(nameInFreshStore(), u"青木 一郎"_qs) << limit;
    }
    // The limits lay inside the rewrite: without one the archive grows past them all.
    resetStoreState();
    growClass();
    ASSERT_EQ(MyXmlRWApp::SaveXML(m_archive, kSaveClass), 0);
    EXPECT_GT(readFile(m_archive).size(), size + 512);
}

TEST_F(SaveTest, AProgramKilledDuringASaveLeavesThePreviousArchive) {
    // A large other entry keeps the rewrite going long enough to be interrupted.
    addRandomEntry(8 << 20);
    const QByteArray before = readFile(m_archive);

    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(dataFolder()).constData(), IN_CREATE), 0);
    resetStoreState();
    const pid_t child = ::fork();
    if (child == 0) {
        resetStoreState();
        rename(u"途中"_qs);
        ::_exit(exitCodeOf(MyXmlRWApp::SaveXML(m_archive, kSaveClass)));
    }
    // Killed as soon as the new archive's temporary file appears.
    bool seen = false;
    QString leftover;
    alignas(struct inotify_event) char buffer[4096];
    const QDeadlineTimer limit(20000);
    while (!seen) {
        pollfd ready{watch, POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(limit.remainingTime())) != 1) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            ::close(watch);
            FAIL() << "the save made no temporary file";
        }
        const ssize_t n = ::read(watch, buffer, sizeof buffer);
        ASSERT_GT(n, 0);
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
            if (event->len > 0 && QByteArray(event->name).startsWith(".class3_1.zip.tmp")) {
                seen = true;
                leftover = dataFolder() + u'/' + QFile::decodeName(event->name);
            }
            at += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
        }
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(watch);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(readFile(m_archive), before);
    EXPECT_EQ(nameInFreshStore(), u"青木 一郎"_qs);
    ASSERT_TRUE(QFileInfo::exists(leftover));
    // The next save of this copy goes through and clears what the killed one left.
    ASSERT_TRUE(rename(u"次"_qs));
    EXPECT_EQ(MyXmlRWApp::SaveXML(m_archive, kSaveClass), 0);
    EXPECT_FALSE(QFileInfo::exists(leftover));
}

TEST_F(SaveTest, WithLocalCopiesTheWorkingCopyIsCopiedOverTheArchive) {
    configure(true);
    ASSERT_TRUE(rename(u"こちら"_qs));
    const QString working = LocalCopyPath(TempFolder(), m_archive);
    ASSERT_TRUE(QFileInfo::exists(working));
    ASSERT_EQ(MyXmlRWApp::SaveXML(m_archive, kSaveClass), 0);
    EXPECT_EQ(nameInArchive(), u"こちら"_qs);
    EXPECT_EQ(readFile(working), readFile(m_archive));

    const int other = tests::inOtherProgramCopy([&] {
        rename(u"あちら"_qs);
        return exitCodeOf(MyXmlRWApp::SaveXML(m_archive, kSaveClass));
    });
    ASSERT_EQ(other, 0);
    ASSERT_TRUE(rename(u"こちら2"_qs));
    EXPECT_EQ(MyXmlRWApp::SaveXML(m_archive, kSaveClass), -2);
    EXPECT_EQ(nameInArchive(), u"あちら"_qs);
}

TEST_F(SaveTest, SaveAllWritesSeveralDocumentsInOnePass) {
    ASSERT_TRUE(rename(u"まとめて"_qs));
    ASSERT_TRUE(
        MyXmlRWApp::Update(false, m_archive, u"mini_class.xml"_qs, u"//R_クラス情報[@ID=\"0\"]"_qs, u"組"_qs, 2));
    EXPECT_TRUE(MyXmlRWApp::SaveXMLAll(m_archive, {kSaveClass, u"mini_class.xml"_qs, u"not-open.xml"_qs}));
    EXPECT_EQ(nameInArchive(), u"まとめて"_qs);
    EXPECT_TRUE(readEntry(m_archive, u"mini_class.xml"_qs).contains(u"<組>2</組>"_qs));
    EXPECT_EQ(MyXmlRWApp::SaveXML(m_archive, kSaveClass), 0);

    writeArchive(m_archive, {{u"mini_class.xml"_qs, tests::kMiniClassXml}});  // somebody else's save
    EXPECT_FALSE(MyXmlRWApp::SaveXMLAll(m_archive, {kSaveClass, u"mini_class.xml"_qs}));
    EXPECT_FALSE(MyXmlRWApp::SaveXMLAll(archive(u"none.zip"_qs), {kSaveClass}));
}

TEST_F(SaveTest, ASpecialSubjectTeacherSavesIntoTheirOwnFile) {
    common::GetConfig().setSpecialTeacherMode(true);
    common::GetConfig().SetSpecialTeacherName(u"音楽 花子"_qs);
    const QString classBefore = readEntry(m_archive, kSaveClass);
    ASSERT_TRUE(
        MyXmlRWApp::Update(false, m_archive, kSaveClass, u"//R_テスト設定[@テストコード=\"S1\"]"_qs, u"満点"_qs, 30));
    ASSERT_EQ(MyXmlRWApp::SaveXML(m_archive, kSaveClass), 0);
    EXPECT_EQ(readEntry(m_archive, kSaveClass), classBefore);
    EXPECT_TRUE(readEntry(m_archive, u"class_s_3.xml"_qs).contains(u"<満点>30</満点>"_qs));

    // A teacher the class list does not know is refused, not saved into "class_s_-1.xml".
    common::GetConfig().SetSpecialTeacherName(u"誰か"_qs);
    const QByteArray before = readFile(m_archive);
    EXPECT_EQ(MyXmlRWApp::SaveXML(m_archive, kSaveClass), -1);
    EXPECT_EQ(readFile(m_archive), before);
}

}  // namespace

namespace {

// Another copy of the program deleted the class (or moved its archive away) while this one still holds its
// document: a save finds no archive, and neither brings the class back as an archive of that one document nor,
// with local copies, as the copy made at load, but is refused as a change by another user.
// An archive that is not there (another copy deleted the class, or it or its folder is away for a moment) is not
// made again by a save, nor is the data folder: the save fails as one that can be tried again, and once the archive
// is back as it was, the next try saves.
TEST_F(SaveTest, AnArchiveAwayIsNotMadeAgainAndTakesTheSaveOnItsReturn) {
    const QString away = m_program.file(u"away"_qs);
    const struct {
        const char* name;
        QString moved;
    } cases[] = {{"the archive", m_archive}, {"the data folder", dataFolder()}};
    for (const bool localCopies : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (localCopies ? ", local copies" : ", the archive itself"));
            configure(localCopies);
            resetStoreState();
            QFile::remove(m_archive);
            m_archive = writeClassArchive();
            ASSERT_TRUE(rename(u"こちら"_qs));
            ASSERT_TRUE(QFile::rename(c.moved, away));
            EXPECT_EQ(MyXmlRWApp::SaveXML(m_archive, kSaveClass), -1);
            EXPECT_FALSE(MyXmlRWApp::SaveXMLAll(m_archive, {kSaveClass}));
            EXPECT_FALSE(QFileInfo::exists(c.moved)) << "made again";
            ASSERT_TRUE(QFile::rename(away, c.moved));
            EXPECT_EQ(MyXmlRWApp::SaveXML(m_archive, kSaveClass), 0);
            EXPECT_EQ(nameInArchive(), u"こちら"_qs);
        }
    }
    resetStoreState();
    m_archive = writeClassArchive();
    ASSERT_TRUE(rename(u"こちら"_qs));
    ASSERT_EQ(tests::inOtherProgramCopy([&] { return QFile::remove(m_archive) ? 0 : 1; }), 0);
    EXPECT_EQ(MyXmlRWApp::SaveXML(m_archive, kSaveClass), -1);
    EXPECT_FALSE(MyXmlRWApp::SaveXMLAll(m_archive, {kSaveClass}));
    EXPECT_FALSE(QFileInfo::exists(m_archive));
}

}  // namespace
