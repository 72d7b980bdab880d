#include "platform/fs/AtomicFile.h"
#include "platform/fs/DriveKind.h"
#include "platform/fs/FileLock.h"
#include "platform/fs/InstanceLock.h"
#include "platform/fs/StoredPath.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

using namespace platform::fs;

namespace {

// True when the kernel's lock table shows the process waiting for a record lock ("->" marks a waiter).
bool waitingForALock(pid_t pid) {
    QFile table(u"/proc/locks"_qs);
    if (!table.open(QIODevice::ReadOnly)) {
        return false;
    }
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 5 && fields[1] == "->" && fields[5].toLongLong() == pid) {
            return true;
        }
    }
    return false;
}

}  // namespace

TEST(StoredPath, ConvertsSeparatorsBothWays) {
    EXPECT_EQ(fromStoredPath(u".\\AutoBackUp\\"_qs), u"./AutoBackUp/"_qs);
    EXPECT_EQ(fromStoredPath(u"\\Data_Talliard2019"_qs), u"/Data_Talliard2019"_qs);
    EXPECT_EQ(toStoredPath(u"./Outside/"_qs), u".\\Outside\\"_qs);
}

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
    tests::TempFolder sys;
    QDir(sys.path()).mkpath(u"devices/usb/sdb/sdb1"_qs);
    QDir(sys.path()).mkpath(u"devices/pci/sda/sda1"_qs);
    QDir(sys.path()).mkpath(u"class/block"_qs);
    sys.write("devices/usb/sdb/removable", "1\n");
    sys.write("devices/pci/sda/removable", "0\n");
    QFile::link(sys.file("devices/usb/sdb/sdb1"), sys.file("class/block/sdb1"));
    QFile::link(sys.file("devices/pci/sda/sda1"), sys.file("class/block/sda1"));
    const QString mounts =
        u"22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        u"30 22 8:17 / /media/usb\\040stick rw - vfat /dev/sdb1 rw\n"
        u"31 22 0:50 / /mnt/share rw - cifs //server/share rw\n"
        u"32 22 0:51 / /run/user/1000 rw - tmpfs tmpfs rw\n"_qs;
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
}

TEST(FreeSpace, IsAskedIn64Bits) {
    tests::TempFolder dir;
    const auto kb = freeSpaceKB(dir.path());
    ASSERT_TRUE(kb);
    EXPECT_GT(*kb, 0u);
    EXPECT_FALSE(freeSpaceKB(dir.file("no/such/folder")));
}

TEST(AtomicFile, ReplacesWholeOrNotAtAll) {
    tests::TempFolder dir;
    const QString path = dir.write("f.txt", "old");
    ASSERT_TRUE(writeFileAtomically(path, "new content"));
    EXPECT_EQ(dir.read("f.txt"), QByteArray("new content"));
    EXPECT_FALSE(writeFileAtomically(dir.file("none/f.txt"), "x"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"f.txt"_qs});
}

TEST(AtomicFile, CopiesKeepTheWriteTimeAndMovesReplace) {
    tests::TempFolder dir;
    const QString from = dir.write("a.zip", "archive");
    const struct timespec old[2] = {{1000000000, 0}, {1000000000, 123456700}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(from).constData(), old, 0), 0);
    dir.write("b.zip", "previous");
    ASSERT_TRUE(copyFileReplacing(from, dir.file("b.zip")));
    EXPECT_EQ(dir.read("b.zip"), QByteArray("archive"));
    struct stat st {};
    ::stat(QFile::encodeName(dir.file("b.zip")).constData(), &st);
    EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
    EXPECT_EQ(st.st_mtim.tv_nsec, 123456700);
    EXPECT_FALSE(copyFileReplacing(dir.file("missing.zip"), dir.file("b.zip")));
    EXPECT_FALSE(copyFileReplacing(from, dir.file("none/b.zip")));
    EXPECT_EQ(dir.read("b.zip"), QByteArray("archive"));

    dir.write("c.zip", "newer");
    ASSERT_TRUE(moveFileReplacing(dir.file("c.zip"), dir.file("b.zip")));
    EXPECT_EQ(dir.read("b.zip"), QByteArray("newer"));
    EXPECT_FALSE(QFileInfo::exists(dir.file("c.zip")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{u"a.zip"_qs, u"b.zip"_qs}));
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return waitingForALock(child); }, 10000));
    char ok = 0;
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

    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FileLock lock(archive);
        const char ok = lock.held() ? '1' : '0';
        (void)!::write(ready[1], &ok, 1);
        char go = 0;
        (void)!::read(release[0], &go, 1);
        ::_exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1');
    EXPECT_TRUE(FileLock::isHeldElsewhere(archive));
    (void)!::write(release[1], "x", 1);
    ::waitpid(child, nullptr, 0);
    EXPECT_FALSE(FileLock::isHeldElsewhere(archive));

    // Our own lock is not "elsewhere", and probing must not drop it.
    FileLock own(archive);
    ASSERT_TRUE(own.held());
    EXPECT_FALSE(FileLock::isHeldElsewhere(archive));
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        ::_exit(FileLock::isHeldElsewhere(archive) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(other, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "still held after our probe";
    for (int fd : {ready[0], ready[1], release[0], release[1]}) {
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

    InstanceLock second(name);
    EXPECT_FALSE(second.tryAcquire());

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(second.tryAcquire());
    InstanceLock third(name);
    EXPECT_FALSE(third.tryAcquire());
    ::close(ready[0]);
    ::close(ready[1]);
}
