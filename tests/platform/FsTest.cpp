/*
 * Exercises the file layer on real temporary folders: stored path spelling, drive kinds, the
 * choice of a temporary folder, replacing files whole, private folders, and locks between
 * processes. The lock tests fork children and talk to them over pipes: a child reports with a byte
 * how far it has come, and the parent lets go of a lock or ends the child only after that. This
 * handshake, rather than a fixed sleep, orders the steps. The umask and the installed folder rule
 * outlast a single test, so the tests that change them put them back.
 */
#include "platform/fs/AtomicFile.h"
#include "platform/fs/DriveKind.h"
#include "platform/fs/FileAccessWait.h"
#include "platform/fs/FileLock.h"
#include "platform/fs/InstanceLock.h"
#include "platform/fs/PrivateFolder.h"
#include "platform/fs/StoredPath.h"
#include "platform/fs/TemporaryFiles.h"
#include "tests/support/FakeDisks.h"
#include "tests/support/LockTable.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <csignal>
#include <thread>

using namespace platform::fs;

namespace {

// The installed rule returns this variable, so the test changes the rule's answer between calls by
// assigning here.
QString g_ruleFolder;
QString ruleFolder() {
    return g_ruleFolder;
}

}  // namespace

TEST(StoredPath, ConvertsSeparatorsBothWays) {
    EXPECT_EQ(fromStoredPath(u".\\AutoBackUp\\"_qs), u"./AutoBackUp/"_qs);
    EXPECT_EQ(fromStoredPath(u"\\Data_Talliard2019"_qs), u"/Data_Talliard2019"_qs);
    EXPECT_EQ(toStoredPath(u"./Outside/"_qs), u".\\Outside\\"_qs);
}

// Only a pair at the very start survives. "//server/share//d" keeps its first two slashes and
// loses one of the later two, while the run of three in "/srv//data///x" shrinks to one.
TEST(StoredPath, CollapsesDoubledSeparatorsButKeepsANetworkPrefix) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"/srv//data///x", "/srv/data/x"}, {"//server/share//d", "//server/share/d"}, {"", ""}, {"/", "/"}};
    for (const auto& c : cases) {
        EXPECT_EQ(collapseDoubledSeparators(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
    }
}

TEST(DriveKind, FromTheMountTableAndTheDisksRemovableFlag) {
    const tests::FakeDisks sys;
    // The lines have the form of Linux's mountinfo: the fifth field is the mount point, with a
    // space written as \040, and the file system type follows the lone dash. The disk tree handed
    // over as sys.path() supplies the removable flag for the two partitions.
    const QString mounts =
        u"22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        u"30 22 8:17 / /media/usb\\040stick rw - vfat /dev/sdb1 rw\n"
        u"31 22 0:50 / /mnt/share rw - cifs //server/share rw\n"
        u"32 22 0:51 / /run/user/1000 rw - tmpfs tmpfs rw\n"_qs;
    // The deepest mount point that holds the path decides: "/mnt/share/data" lies below both "/"
    // and "/mnt/share" and counts as Network.
    const struct {
        const char* path;
        DriveKind kind;
    } cases[] = {
        {"/home/teacher/Talliard", DriveKind::Fixed},
        {"/media/usb stick/Talliard", DriveKind::Removable},
        {"/media/usb stick", DriveKind::Removable},
        {"/media/usb", DriveKind::Fixed},  // a prefix of a mount point is not inside it
        {"/mnt/share/data", DriveKind::Network},
        {"/run/user/1000/x", DriveKind::RamDisk},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(driveKind(QString::fromUtf8(c.path), mounts, sys.path()), c.kind) << c.path;
    }
    // Of the four mounts one is removable, and its name comes back with the space decoded, ready
    // to be used as a path.
    EXPECT_EQ(removableMediaFolders(mounts, sys.path()), QStringList{u"/media/usb stick"_qs});
}

TEST(TemporaryFiles, GoWhereTheInstalledRuleSaysOrToTheSystemsFolder) {
    EXPECT_EQ(temporaryFilesFolder(), QDir::tempPath()) << "no rule installed";
    const tests::TempFolder root;
    installTemporaryFolderRule(&ruleFolder);
    g_ruleFolder = root.file(u"data/Data_Talliard2019"_qs);
    EXPECT_EQ(temporaryFilesFolder(), g_ruleFolder);
    EXPECT_TRUE(QFileInfo(g_ruleFolder).isDir()) << "made when missing";

    root.write(u"file"_qs, "x");
    // Nothing can be made below a plain file, and an empty answer names no folder; both cases fall
    // back to the system's folder instead of failing.
    for (const QString& unusable : {root.file(u"file/below"_qs), QString()}) {
        g_ruleFolder = unusable;
        EXPECT_EQ(temporaryFilesFolder(), QDir::tempPath()) << unusable.toStdString();
    }
    // The first check of this test expects no rule, so none may stay behind, for instance when the
    // tests are repeated in one process.
    installTemporaryFolderRule(nullptr);
}

TEST(FreeSpace, IsAskedIn64Bits) {
    tests::TempFolder dir;
    const auto kb = freeSpaceKB(dir.path());
    ASSERT_TRUE(kb);
    EXPECT_GT(*kb, 0u);
    // A folder that does not exist gives no value rather than 0, which would read as a full disk.
    EXPECT_FALSE(freeSpaceKB(dir.file("no/such/folder")));
}

TEST(AtomicFile, ReplacesWholeOrNotAtAll) {
    tests::TempFolder dir;
    const QString path = dir.write("f.txt", "old");
    ASSERT_TRUE(writeFileAtomically(path, "new content"));
    EXPECT_EQ(dir.read("f.txt"), QByteArray("new content"));
    EXPECT_FALSE(writeFileAtomically(dir.file("none/f.txt"), "x"));
    // Hidden files are listed as well, so a temporary file left by the successful replacement
    // would be noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"f.txt"_qs});
}

TEST(AtomicFile, CopiesKeepTheWriteTimeAndMovesReplace) {
    tests::TempFolder dir;
    const QString from = dir.write("a.zip", "archive");
    // The access time comes first, then the write time. Its fraction, 123456700 ns, is not a whole
    // number of microseconds, so a copy that kept only microseconds would fail the check below.
    const struct timespec old[2] = {{1000000000, 0}, {1000000000, 123456700}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(from).constData(), old, 0), 0);
    dir.write("b.zip", "previous");
    ASSERT_TRUE(copyFileReplacing(from, dir.file("b.zip")));
    EXPECT_EQ(dir.read("b.zip"), QByteArray("archive"));
    struct stat st {};
    ::stat(QFile::encodeName(dir.file("b.zip")).constData(), &st);
    EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
    EXPECT_EQ(st.st_mtim.tv_nsec, 123456700);
    // A missing source and a missing target folder both have to fail without touching the earlier
    // copy, which is read again afterwards.
    EXPECT_FALSE(copyFileReplacing(dir.file("missing.zip"), dir.file("b.zip")));
    EXPECT_FALSE(copyFileReplacing(from, dir.file("none/b.zip")));
    EXPECT_EQ(dir.read("b.zip"), QByteArray("archive"));

    dir.write("c.zip", "newer");
    ASSERT_TRUE(moveFileReplacing(dir.file("c.zip"), dir.file("b.zip")));
    EXPECT_EQ(dir.read("b.zip"), QByteArray("newer"));
    EXPECT_FALSE(QFileInfo::exists(dir.file("c.zip")));
    // The copy left its source a.zip in place, the move took c.zip away, and neither left a hidden
    // temporary file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{u"a.zip"_qs, u"b.zip"_qs}));
}

TEST(AtomicFile, AMoveGivesTheFileItsModeBeforeItTakesTheName) {
    tests::TempFolder dir;
    const QString target = dir.write("talliard", "old program");
    // The old program is 0644, so the 0755 found after the move must come from the argument and
    // not from the file replaced.
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0644), 0);
    const QString download = dir.write("tmpDL/talliard", "new program");
    ASSERT_TRUE(moveFileReplacing(download, target, 0755));
    EXPECT_EQ(dir.read("talliard"), QByteArray("new program"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);
    // Without a mode the moved file keeps its own.
    dir.write("tmpDL/talliard", "newer program");
    // 0600 differs from the 0755 the target has by now, which shows whose mode survives.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.file("tmpDL/talliard")).constData(), 0600), 0);
    ASSERT_TRUE(moveFileReplacing(dir.file("tmpDL/talliard"), target));
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_FALSE(moveFileReplacing(dir.file("tmpDL/missing"), target, 0755));
    EXPECT_EQ(dir.read("talliard"), QByteArray("newer program"));
}

// Asking the mask used to mean setting it to 0 for a moment: a file another thread created meanwhile (the version
// check writes beside the window thread) was open to every user.
TEST(AtomicFile, WritingNeverOpensTheFilesOtherThreadsCreate) {
    constexpr int kWrites = 400;
    tests::TempFolder dir;
    // The umask belongs to the whole process, so the writer thread and this one share it. Under
    // 022 a file asked for with 0666 must come out as 0644.
    const mode_t previous = ::umask(022);
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < kWrites; ++i) {
            // Four names are used in turn, so from the fifth write on the writer replaces files
            // that exist already.
            EXPECT_TRUE(writeFileAtomically(dir.file(u"written%1.txt"_qs.arg(i % 4)), "x"));
        }
        done = true;
    });
    const QByteArray probe = QFile::encodeName(dir.file("probe.txt"));
    int created = 0;
    int opened = 0;
    while (!done) {
        // O_EXCL insists on a new file in each round. Opening an old one would show the mode of
        // its creation, not the mask of this moment.
        const int fd = ::open(probe.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        ASSERT_GE(fd, 0);
        struct stat st {};
        ::fstat(fd, &st);
        // 0666 without the bits of 022 is 0644; a mask of 0 at the moment of creation would leave
        // 0666 and be counted.
        opened += (st.st_mode & 0777) != 0644 ? 1 : 0;
        ::close(fd);
        ::unlink(probe.constData());
        ++created;
    }
    // The writer ends before the old mask comes back, so all its files are made under 022.
    writer.join();
    ::umask(previous);
    EXPECT_EQ(opened, 0) << "of " << created << " files";
}

TEST(AtomicFile, RemovesLeftoversOfKilledReplacementsOnly) {
    tests::TempFolder dir;
    const QString archive = dir.write("class.zip", "archive");
    // This moment is the cutoff handed to the cleanup; the write times below are set from it and
    // not left to the clock.
    const QDateTime before = QDateTime::currentDateTime();
    const struct {
        const char* name;
        qint64 secondsBefore;  // its last write, counted back from `before`
        bool removed;
    } cases[] = {
        {".class.zip.tmpAb3xZ9", 3600, true},   {".class.zip.tmp000000", 1, true},
        {".class.zip.tmpQw7Er2", -1, false},   // written since: a replacement that may still be at work
        {".class.zip.tmpAb3xZ", 3600, false},  // not mkstemp's six letters
        {".class.zip.tmpAb3xZ9x", 3600, false}, {".class.zip.tmpAb-xZ9", 3600, false},
        {"class.zip.tmpAb3xZ9", 3600, false},   // not hidden: not ours
        {".other.zip.tmpAb3xZ9", 3600, false},  // another archive's
        {".class.zip.lock", 3600, false},
    };
    for (const auto& c : cases) {
        const QString path = dir.write(QString::fromLatin1(c.name), "part");
        // A negative count lies after the cutoff: -1 gives one second later than `before`, so that
        // file must stay although its name fits.
        const qint64 written = before.toSecsSinceEpoch() - c.secondsBefore;
        const struct timespec times[2] = {{written, 0}, {written, 0}};
        // The time is set after the content is written, since writing would move it to the present
        // again.
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    }
    // The table expects two removals, and the number returned has to agree with the files that are
    // really gone.
    int expected = 0;
    for (const auto& c : cases) {
        expected += c.removed ? 1 : 0;
    }
    EXPECT_EQ(removeLeftoverTemporaries(archive, before), expected);
    for (const auto& c : cases) {
        EXPECT_EQ(QFileInfo::exists(dir.file(QString::fromLatin1(c.name))), !c.removed) << c.name;
    }
    EXPECT_EQ(dir.read("class.zip"), QByteArray("archive"));
}

// A temporary file that a writer still holds (its flock, as every replacement holds its own until it has its name) is
// at work however long ago it was last written: it stays until the writer lets go, by its end or its death.
TEST(AtomicFile, ATemporaryFileAWriterStillHoldsIsNoLeftover) {
    tests::TempFolder dir;
    const QString archive = dir.write("class.zip", "archive");
    const QString path = dir.write(".class.zip.tmpAb3xZ9", "part");
    // An hour of age would make this file a leftover by its time and name, so only the lock can
    // spare it.
    const qint64 written = QDateTime::currentSecsSinceEpoch() - 3600;
    const struct timespec times[2] = {{written, 0}, {written, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    const int writer = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    // A flock belongs to the open file description, so it also shuts out a descriptor that the
    // same process opens separately. That lets one process play both the writer and the cleanup.
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);
    EXPECT_EQ(removeLeftoverTemporaries(archive, QDateTime::currentDateTime()), 0);
    EXPECT_TRUE(QFileInfo::exists(path));
    ::close(writer);
    // Closing the writer's descriptor dropped the lock, and the same call now removes the file.
    EXPECT_EQ(removeLeftoverTemporaries(archive, QDateTime::currentDateTime()), 1);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(dir.read("class.zip"), QByteArray("archive"));
}

TEST(PrivateFolder, MadeOnceAndCheckedByOwnerModeAndKind) {
    tests::TempFolder dir;
    const QString folder = dir.file("private");
    EXPECT_EQ(makePrivateFolder(folder), FolderMade::Made);
    EXPECT_EQ(makePrivateFolder(folder), FolderMade::Exists);
    // Only the last part of the path is made: a missing parent is a failure and is not created on
    // the way.
    EXPECT_EQ(makePrivateFolder(dir.file("missing/private")), FolderMade::Failed);
    EXPECT_TRUE(isPrivateFolder(folder));

    QDir().mkdir(dir.file("open"));
    QFile::link(folder, dir.file("link"));
    dir.write("file", "x");
    ::chmod(QFile::encodeName(dir.file("file")).constData(), 0700);
    // The rows run in order and give "open" a new mode each time. Any bit for group or others
    // spoils it (0750, 0701), and so does a missing write bit for the owner (0500). "link" leads
    // to a private folder and "file" has mode 0700, so these two fail by their kind alone.
    const struct {
        const char* name;
        mode_t mode;  // 0: left as it is
        bool isPrivate;
    } cases[] = {
        {"open", 0700, true}, {"open", 0750, false}, {"open", 0701, false}, {"open", 0500, false},
        {"link", 0, false},   {"file", 0, false},    {"none", 0, false},
    };
    for (const auto& c : cases) {
        const QString path = dir.file(QString::fromLatin1(c.name));
        // A chmod on "link" would change the folder it points to, and on "none" it would fail, so
        // these rows leave the mode alone.
        if (c.mode != 0) {
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.mode), 0);
        }
        EXPECT_EQ(isPrivateFolder(path), c.isPrivate) << c.name << " " << std::oct << c.mode;
    }
    EXPECT_TRUE(isOwnedByUser(folder));
    EXPECT_FALSE(isOwnedByUser(dir.file("none")));
}

TEST(FileLock, ANewLockFileTakesTheLockedFilesPermissionsWhateverTheUmask) {
    tests::TempFolder dir;
    // Under 022 creating a file with 0666 gives 0644, and with 0660 gives 0640. The modes expected
    // below can therefore not come from creation alone.
    const mode_t umask = ::umask(022);
    for (const mode_t mode : {mode_t(0666), mode_t(0660), mode_t(0600)}) {
        // The mode is printed in octal, giving c666.zip, c660.zip and c600.zip, so each round
        // starts without a lock file.
        const QString archive = dir.write(QStringLiteral("c%1.zip").arg(mode, 0, 8), "x");
        ASSERT_EQ(::chmod(QFile::encodeName(archive).constData(), mode), 0);
        FileLock lock(archive);
        ASSERT_TRUE(lock.held());
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(FileLock::lockFilePath(archive)).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, mode) << std::oct << mode;
    }
    ::umask(umask);
}

// In a child process: acts as the user "nobody" from here on.
bool becomeNobody() {
    // The order matters: the extra groups and the group id must change while the process is still
    // root, because setuid gives up the right to do so. The first step that fails ends the chain
    // with false. There is no way back to root afterwards, hence the child process.
    const passwd* nobody = ::getpwnam("nobody");
    return nobody != nullptr && ::setgroups(0, nullptr) == 0 && ::setgid(nobody->pw_gid) == 0 &&
           ::setuid(nobody->pw_uid) == 0;
}

// Another process (of the user nobody, when asked) that takes the lock of a file and holds it until released.
class LockHolder {
public:
    // The pipes are made before the fork so that both processes have them. The child takes the
    // lock, reports '1' or '0' through m_ready, and then blocks on m_release. It leaves through
    // _exit, which runs neither destructors nor the exit handlers copied from the test program;
    // its lock goes with the process.
    LockHolder(const QString& path, bool asNobody) {
        if (::pipe(m_ready) != 0 || ::pipe(m_release) != 0) {
            return;
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            if (asNobody && !becomeNobody()) {
                ::_exit(1);
            }
            FileLock lock(path);
            const char ok = lock.held() ? '1' : '0';
            (void)!::write(m_ready[1], &ok, 1);
            char go = 0;
            (void)!::read(m_release[0], &go, 1);
            ::_exit(0);
        }
    }
    ~LockHolder() {
        // The child must be let go before the pipes close, since release() writes to one of them.
        release();
        for (int fd : {m_ready[0], m_ready[1], m_release[0], m_release[1]}) {
            ::close(fd);
        }
    }
    // Waits until the other process has the lock or failed to take it.
    bool held() {
        // The byte is used up by reading it, so a holder is asked just once.
        char ok = 0;
        return m_pid > 0 && ::read(m_ready[0], &ok, 1) == 1 && ok == '1';
    }
    void release() {
        // waitpid returns when the child is gone, so its lock is free once this function returns.
        // Setting m_pid to -1 makes a second call, such as the destructor's, do nothing.
        if (m_pid > 0) {
            (void)!::write(m_release[1], "x", 1);
            ::waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }

private:
    pid_t m_pid = -1;
    int m_ready[2] = {-1, -1};
    int m_release[2] = {-1, -1};
};

TEST(FileLock, AnotherUserOfTheFolderTakesTheLockOfAnArchiveTheyMayWrite) {
    if (::geteuid() != 0 || ::getpwnam("nobody") == nullptr) {
        GTEST_SKIP() << "acting as a second user needs root and the user nobody";
    }
    tests::TempFolder dir;
    // The second user needs the right to enter the folder and to write in it; the archive itself
    // is opened to everyone below.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const QString archive = dir.write("class.zip", "x");
    ASSERT_EQ(::chmod(QFile::encodeName(archive).constData(), 0666), 0);

    // The first user's save made the lock file; while it holds the lock the other user sees it and waits.
    int seen[2];
    ASSERT_EQ(::pipe(seen), 0);
    // Held through a pointer so that the lock can be dropped in the middle of the test.
    auto first = std::make_unique<FileLock>(archive);
    ASSERT_TRUE(first->held());
    const pid_t waiter = ::fork();
    if (waiter == 0) {
        // Exit code 100 tells a failed change of user from a lock that was not obtained, which
        // gives 1.
        if (!becomeNobody()) {
            ::_exit(100);
        }
        // The probe runs and reports before the lock is asked for, because the constructor below
        // blocks while the parent holds it.
        const char held = FileLock::isHeldElsewhere(archive) ? '1' : '0';
        (void)!::write(seen[1], &held, 1);
        FileLock lock(archive);
        ::_exit(lock.held() ? 0 : 1);
    }
    char held = 0;
    ASSERT_EQ(::read(seen[0], &held, 1), 1);
    EXPECT_EQ(held, '1');
    // The lock is let go only after the waiter has reported; any sooner, the waiter might find it
    // free.
    first.reset();
    int status = 0;
    ::waitpid(waiter, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    ::close(seen[0]);
    ::close(seen[1]);

    // A lock file the other user may not write, as a umask used to leave it, is locked through a read-only
    // descriptor, and that lock excludes the first user.
    ASSERT_EQ(::chmod(QFile::encodeName(FileLock::lockFilePath(archive)).constData(), 0644), 0);
    LockHolder other(archive, true);
    ASSERT_TRUE(other.held());
    EXPECT_TRUE(FileLock::isHeldElsewhere(archive));
    // This returns after the child has ended, so the next probe cannot still meet its lock.
    other.release();
    EXPECT_FALSE(FileLock::isHeldElsewhere(archive));
}

TEST(FileLock, ReentrantWithinAProcessExclusiveBetweenProcesses) {
    tests::TempFolder dir;
    const QString archive = dir.write("c.zip", "x");
    auto outer = std::make_unique<FileLock>(archive);
    ASSERT_TRUE(outer->held());
    {
        FileLock inner(archive);  // the same process may take it again
        EXPECT_TRUE(inner.held());
    }
    EXPECT_TRUE(QFileInfo::exists(dir.file(".c.zip.lock")));

    int done[2];
    ASSERT_EQ(::pipe(done), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FileLock lock(archive);  // waits for the parent
        const char ok = lock.held() ? '1' : '0';
        (void)!::write(done[1], &ok, 1);
        ::_exit(0);
    }
    ::close(done[1]);
    // The child waits in the kernel while the parent holds the lock.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tests::waitingForALock(child); }, 10000));
    char ok = 0;
    // With WNOHANG a result of 0 means the child is still running. It also shows that the end of
    // `inner` did not give up the lock `outer` holds, as the child would then have gone ahead.
    EXPECT_EQ(::waitpid(child, nullptr, WNOHANG), 0);
    outer.reset();
    ASSERT_EQ(::read(done[0], &ok, 1), 1);
    EXPECT_EQ(ok, '1');
    ::waitpid(child, nullptr, 0);
    ::close(done[0]);
}

TEST(FileLock, TheProbeSeesOtherHoldersOnlyAndKeepsOurOwnLock) {
    tests::TempFolder dir;
    const QString archive = dir.write("c.zip", "x");
    EXPECT_FALSE(FileLock::isHeldElsewhere(archive)) << "no lock file yet";
    EXPECT_FALSE(QFileInfo::exists(FileLock::lockFilePath(archive))) << "the probe makes none";

    LockHolder holder(archive, false);
    ASSERT_TRUE(holder.held());
    EXPECT_TRUE(FileLock::isHeldElsewhere(archive));
    holder.release();
    EXPECT_FALSE(FileLock::isHeldElsewhere(archive));

    // Our own lock is not "elsewhere", and probing must not drop it.
    FileLock own(archive);
    ASSERT_TRUE(own.held());
    EXPECT_FALSE(FileLock::isHeldElsewhere(archive));
    // Whether the lock survived the probe can be told only from another process, since our own
    // lock is not "elsewhere" to us. The child exits with 0 when it still finds the lock held.
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        ::_exit(FileLock::isHeldElsewhere(archive) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(other, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "still held after our probe";
}

TEST(FileAccessWait, WaitsForAFileThatAnotherCopyIsSaving) {
    tests::TempFolder dir;
    const QString archive = dir.write("class1_1.zip", "zip");
    using std::chrono::milliseconds;
    EXPECT_TRUE(waitFileAccessible(archive, 3, milliseconds(1)));
    EXPECT_FALSE(waitFileAccessible(dir.file("missing.zip"), 3, milliseconds(1)));

    // The other copy holds the lock from its "ready" until the test tells it to finish.
    int ready[2];
    int done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FileLock lock(archive);
        (void)!::write(ready[1], "1", 1);
        char go = 0;
        (void)!::read(done[0], &go, 1);
        ::_exit(0);
    }
    char ok = 0;
    // Without this byte the check below could run before the child has taken the lock and find the
    // file free.
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    EXPECT_FALSE(waitFileAccessible(archive, 2, milliseconds(1))) << "busy while the other copy saves";
    ASSERT_EQ(::write(done[1], "1", 1), 1);
    // The child may still be on its way out when this starts, so the call itself has to outlast
    // the end of the lock.
    EXPECT_TRUE(waitFileAccessible(archive, 400, milliseconds(25))) << "free once it is done";
    ::waitpid(child, nullptr, 0);
    for (const int fd : {ready[0], ready[1], done[0], done[1]}) {
        ::close(fd);
    }
}

TEST(InstanceLock, OneHolderAtATimeAndACrashedHolderReleasesIt) {
    const QString name = u"TalliardLockTest"_qs;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        InstanceLock lock(name);
        const char ok = lock.tryAcquire() ? '1' : '0';
        (void)!::write(ready[1], &ok, 1);
        ::pause();  // killed by the parent below: a crash while holding the lock
        ::_exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1');

    // The same object is refused now and succeeds later: a failed attempt leaves it able to try
    // again.
    InstanceLock second(name);
    EXPECT_FALSE(second.tryAcquire());

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // SIGKILL lets the child run no cleanup, so the lock is free purely because the process ended.
    // The waitpid above makes sure that has happened before this attempt.
    EXPECT_TRUE(second.tryAcquire());
    // Unlike FileLock, this lock is not shared within a process: a second object is refused
    // although its own process is the holder.
    InstanceLock third(name);
    EXPECT_FALSE(third.tryAcquire());
    ::close(ready[0]);
    ::close(ready[1]);
}
