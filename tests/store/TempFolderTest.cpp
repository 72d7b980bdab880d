/*
 * Follows a run's temporary folder through its life: where it is made, who may enter it, what
 * cleaning leaves in it and when it is removed. Most tests choose the place through the settings
 * or a made-up mount table, let the store make its folder and then look at the file system itself.
 * Forked copies of the program play the other runs, since whether a folder is abandoned depends on
 * whether its process still lives.
 */
#include "platform/fs/DriveKind.h"
#include "platform/fs/FileLock.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreState.h"
#include "store/TempFolders.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/FakeDisks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

using namespace store;

namespace {

// Sets both access and write time, in whole seconds; the milliseconds are dropped.
void setWriteTime(const QString& path, const QDateTime& time) {
    const struct timespec times[2] = {{time.toSecsSinceEpoch(), 0}, {time.toSecsSinceEpoch(), 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}

class TempFolderTest : public tests::StoreTest {
protected:
    void TearDown() override {
        // The mount table override is process-wide and would otherwise reach the next test.
        platform::fs::overrideMountTable({}, {});
        StoreTest::TearDown();
    }
    QString localPrefix() const { return appDataFolder() + u"/Velmora/Talliard/Temp_"_qs; }
};

// Another copy of the program in a child process, which makes its temporary folder and puts a decrypted document
// in it. It tells the folder through the pipe and waits for the parent to kill it.
struct OtherCopy {
    pid_t pid = -1;
    QString folder;
};

// Forks so that the other copy has a process of its own, which can be killed while its folder
// stays behind. Settings are inherited at the fork, so configure() has to be called before this.
OtherCopy startCopyWithTempFolder() {
    int ready[2];
    if (::pipe(ready) != 0) {
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        // The child starts with the parent's store state; without the reset it could go on using
        // the parent's folder.
        resetStoreState();
        if (EnsureTempFolder()) {
            QFile document(TempFolder() + u"/class.xml"_qs);
            document.open(QIODevice::WriteOnly);
            document.write("pupils");
            document.close();
            // Sent only after the document is closed, so a parent that has read the path can count
            // on the file being there.
            const QByteArray path = QFile::encodeName(TempFolder()) + '\n';
            (void)!::write(ready[1], path.constData(), static_cast<size_t>(path.size()));
        }
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    QByteArray path;
    char c = 0;
    // The newline ends the path. End of file would not do, because the child keeps its end of the
    // pipe open while it waits.
    while (::read(ready[0], &c, 1) == 1 && c != '\n') {
        path += c;
    }
    ::close(ready[0]);
    return {child, QFile::decodeName(path)};
}

// SIGKILL leaves the child no chance to tidy up, just like a crash. Waiting for it makes sure that
// the process has ended, and its locks with it, before the test goes on.
void endCopy(const OtherCopy& copy) {
    ::kill(copy.pid, SIGKILL);
    ::waitpid(copy.pid, nullptr, 0);
}

TEST_F(TempFolderTest, PrivateFolderWithAnUnguessableNameInTheDataFolder) {
    ASSERT_TRUE(EnsureTempFolder());
    const QString folder = TempFolder();
    // The data folder is escaped because a path may hold characters with a meaning in a pattern.
    // Exactly ten lower-case letters must follow the prefix.
    EXPECT_TRUE(QRegularExpression(QRegularExpression::escape(dataFolder()) + uR"(/Temp_[a-z]{10}$)"_qs)
                    .match(folder)
                    .hasMatch())
        << folder.toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    // The mask keeps the permission bits and drops the file type; 0700 lets only the owner in.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // Names are drawn anew for every folder.
    const auto second = CreateTempFolder(dataFolder() + u"/Temp_"_qs);
    ASSERT_TRUE(second);
    EXPECT_NE(second->path, folder);
}

TEST_F(TempFolderTest, WithLocalCopiesTheFolderIsInTheUsersApplicationData) {
    configure(true);
    ASSERT_TRUE(EnsureTempFolder());
    EXPECT_TRUE(TempFolder().startsWith(appDataFolder() + u"/Velmora/Talliard/Temp_"_qs)) << TempFolder().toStdString();
}

TEST_F(TempFolderTest, OnRemovableOrNetworkMediaTheFolderGoesToTheUsersOwnDataLocation) {
    // The data folder is a mount point of its own in the mount table the test gives; the stick's disk says it
    // is removable, the internal one says it is not.
    const tests::FakeDisks sys;
    // A mount table lists resolved paths, so a link on the way to the folder would keep the two
    // from matching.
    const QString mountPoint = QFileInfo(m_program.file(u"data"_qs)).canonicalFilePath();
    const struct {
        const char* type;
        const char* source;
        bool local;
    } cases[] = {
        {"vfat", "/dev/sdb1", true},
        {"nfs4", "server:/export/school", true},
        {"cifs", "//server/school", true},
        {"ext4", "/dev/sda2", false},
    };
    for (const auto& c : cases) {
        // Two mounts in the form of /proc/self/mountinfo: the root with ID 22 and, with 22 as its
        // parent, the data folder. Only type and source change between the cases, so vfat on
        // /dev/sdb1 leads to the user's location and ext4 on /dev/sda2 stays in the data folder.
        platform::fs::overrideMountTable(u"22 1 8:1 / / rw - ext4 /dev/sda1 rw\n23 22 8:17 / "_qs + mountPoint +
                                             u" rw - "_qs + QString::fromLatin1(c.type) + u' ' +
                                             QString::fromLatin1(c.source) + u" rw\n"_qs,
                                         sys.path());
        // Forgets the folder of the previous case, so that the place is chosen anew.
        resetStoreState();
        ASSERT_TRUE(EnsureTempFolder()) << c.type;
        const QString folder = TempFolder();
        EXPECT_TRUE(folder.startsWith(c.local ? localPrefix() : dataFolder() + u"/Temp_"_qs))
            << c.type << " " << folder.toStdString();
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << c.type;
    }
}

TEST_F(TempFolderTest, StartRemovesTheFoldersOfCopiesThatNoLongerRun) {
    // The first copy is started with local copies on and the other two with them off, which
    // spreads the folders over both places.
    configure(true);
    const OtherCopy crashedWithLocalCopies = startCopyWithTempFolder();
    configure(false);
    const OtherCopy crashed = startCopyWithTempFolder();
    const OtherCopy running = startCopyWithTempFolder();
    ASSERT_TRUE(crashedWithLocalCopies.folder.startsWith(localPrefix()));
    ASSERT_TRUE(crashed.folder.startsWith(dataFolder()));
    ASSERT_TRUE(running.folder.startsWith(dataFolder()));
    // Two of the three copies are ended; the third keeps running and so keeps its claim to its
    // folder.
    endCopy(crashedWithLocalCopies);
    endCopy(crashed);
    ASSERT_TRUE(EnsureTempFolder());
    const QString own = TempFolder();
    // A folder of an earlier version, which never had a lock.
    ASSERT_TRUE(QDir().mkdir(dataFolder() + u"/Temp_unlockedold"_qs));

    // Local copies are off by now, yet the folder in the application data has to go as well: both
    // places are searched, whatever the present setting.
    RemoveAbandonedTempFolders();
    for (const QString& gone :
         {crashedWithLocalCopies.folder, crashed.folder, dataFolder() + u"/Temp_unlockedold"_qs}) {
        EXPECT_FALSE(QFileInfo::exists(gone)) << gone.toStdString();
        // A lock file must not outlive its folder.
        EXPECT_FALSE(QFileInfo::exists(platform::fs::FileLock::lockFilePath(gone))) << gone.toStdString();
    }
    // Looks for the document and not just the folder, since emptying a running copy's folder would
    // be as bad as removing it.
    EXPECT_TRUE(QFileInfo::exists(running.folder + u"/class.xml"_qs));
    EXPECT_TRUE(QFileInfo::exists(own));

    endCopy(running);
    // The folder that the first call spared goes now, and the only change is that its process has
    // ended.
    RemoveAbandonedTempFolders();
    EXPECT_FALSE(QFileInfo::exists(running.folder));
    EXPECT_TRUE(QFileInfo::exists(own));
}

TEST_F(TempFolderTest, MakesEveryMissingFolderAboveItForTheUserAlone) {
    // The three calls need one, two and three folders made below x. The modes are checked on the
    // longest chain.
    const QString base = m_program.file(u"x"_qs);
    EXPECT_TRUE(CreateTempFolder(base + u"/a/Temp_"_qs));
    EXPECT_TRUE(CreateTempFolder(base + u"/b/c/Temp_"_qs));
    EXPECT_TRUE(CreateTempFolder(base + u"/d/e/f/Temp_"_qs));
    for (const QString& made : {u"/d"_qs, u"/d/e"_qs, u"/d/e/f"_qs}) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(base + made).constData(), &st), 0) << made.toStdString();
        EXPECT_EQ(st.st_mode & 0777, 0700u) << made.toStdString();
    }
    // A file in the way is no folder to make one in.
    m_program.write(u"x/file"_qs, "x");
    // x/file is a plain file, so g cannot be made below it and the result is empty.
    EXPECT_FALSE(CreateTempFolder(base + u"/file/g/Temp_"_qs));
}

// A new account whose data location (~/.local/share) does not exist yet: with local copies on, or the data folder
// on removable or network media, the run's folder goes there all the same.
TEST_F(TempFolderTest, TheUsersDataLocationIsMadeWhenItDoesNotExistYet) {
    configure(true);
    // Takes away the folder that SetUp made, so the store has to create the whole path.
    ASSERT_TRUE(QDir(appDataFolder()).removeRecursively());
    ASSERT_TRUE(EnsureTempFolder());
    EXPECT_TRUE(TempFolder().startsWith(localPrefix())) << TempFolder().toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(TempFolder()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(TempFolderTest, CleaningKeepsArchivesAndTheTwoKeptDocumentsByExactName) {
    const QString folder = m_program.file(u"t"_qs);
    // Archives are kept under any name and at any depth, the two documents only in this spelling.
    const QStringList kept = {u"class.zip"_qs, u"CommonXML.xml"_qs, u"mini_class.xml"_qs, u"sub/CommonXML.xml"_qs,
                              u"sub/deep/a.zip"_qs};
    // Near misses: x.ZIP and commonxml.xml differ from a kept name only in case and are deleted.
    const QStringList deleted = {u"x.ZIP"_qs,     u"commonxml.xml"_qs, u"Mini_class.xml"_qs,
                                 u"class.xml"_qs, u"sub/class.xml"_qs, u".hidden"_qs};
    for (const QString& f : kept + deleted) {
        m_program.write(u"t/"_qs + f, "x");
    }
    m_program.write(u"outside/keep.txt"_qs, "x");
    // A link to a folder outside shows whether cleaning leaves the folder it was given.
    ASSERT_EQ(::symlink(QFile::encodeName(m_program.file(u"outside"_qs)).constData(),
                        QFile::encodeName(folder + u"/link"_qs).constData()),
              0);

    ASSERT_TRUE(CleanTempFolder(folder, false));
    for (const QString& f : kept) {
        EXPECT_TRUE(QFileInfo::exists(folder + u'/' + f)) << f.toStdString();
    }
    for (const QString& f : deleted) {
        EXPECT_FALSE(QFileInfo::exists(folder + u'/' + f)) << f.toStdString();
    }
    // A folder that still holds something kept stays.
    EXPECT_TRUE(QFileInfo(folder + u"/sub/deep"_qs).isDir());

    // With true nothing is kept, and the folder itself goes too.
    ASSERT_TRUE(CleanTempFolder(folder, true));
    EXPECT_FALSE(QFileInfo::exists(folder));
    // A link is removed, never followed.
    EXPECT_TRUE(QFileInfo::exists(m_program.file(u"outside/keep.txt"_qs)));
    // A folder that is already gone and an empty path both count as failures.
    EXPECT_FALSE(CleanTempFolder(folder, true));
    EXPECT_FALSE(CleanTempFolder({}, false));
}

TEST_F(TempFolderTest, PurgeRemovesTempFoldersThirtyOneDaysOld) {
    const QString parent = m_program.file(u"p"_qs);
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime threshold = now.addDays(-31);
    // Each case that stays breaks one condition: a second too young, the prefix in lower case,
    // another name, or a file instead of a folder.
    const struct {
        const char16_t* name;
        bool folder;
        QDateTime written;
        bool removed;
    } cases[] = {
        {u"Temp_atthreshold", true, threshold, true},
        {u"Temp_mucholder", true, threshold.addDays(-100), true},
        {u"Temp_secondlater", true, threshold.addSecs(1), false},
        {u"temp_lowercase", true, threshold.addDays(-1), false},
        {u"Other", true, threshold.addDays(-1), false},
        {u"Temp_afile", false, threshold.addDays(-1), false},
    };
    for (const auto& c : cases) {
        const QString path = parent + u'/' + QString::fromUtf16(c.name);
        if (c.folder) {
            // The nested document makes sure that a folder with contents can be removed.
            m_program.write(u"p/"_qs + QString::fromUtf16(c.name) + u"/inner/doc.xml"_qs, "x");
        } else {
            m_program.write(u"p/"_qs + QString::fromUtf16(c.name), "x");
        }
        // Has to come after the contents are written, because making an entry in a folder renews
        // its write time.
        setWriteTime(path, c.written);
    }
    // The time is passed in, so a slow run cannot shift the limit. With a limit at 10.4 seconds
    // the times set are 10 and 11: the first is removed, the second kept.
    ASSERT_TRUE(PurgeOldTempFolders(parent, now));
    for (const auto& c : cases) {
        EXPECT_EQ(QFileInfo::exists(parent + u'/' + QString::fromUtf16(c.name)), !c.removed)
            << QString::fromUtf16(c.name).toStdString();
    }
    EXPECT_FALSE(PurgeOldTempFolders(m_program.file(u"missing"_qs), now));
}

TEST_F(TempFolderTest, ChangeTempPathDropsTheDocumentsAndLoadsThemAgainLater) {
    const QString classArchive = writeClassArchive();
    bool found = false;
    // The query loads the document, which needs a temporary folder, so there is one to change.
    ASSERT_TRUE(MyXmlRWApp::Exists(classArchive, u"mini_class.xml"_qs, u"//T_クラス情報"_qs, found));
    const QString old = TempFolder();
    ASSERT_TRUE(MyXmlRWApp::ChangeTempPath());
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_NE(TempFolder(), old);
    EXPECT_TRUE(QFileInfo(TempFolder()).isDir());
    // No open document may remain, as their files went with the old folder.
    EXPECT_EQ(storeState().table.size(), 0);
    ASSERT_TRUE(MyXmlRWApp::Exists(classArchive, u"mini_class.xml"_qs, u"//T_クラス情報"_qs, found));
    EXPECT_TRUE(found);
    // Documents are unpacked into a subfolder named after the archive without its extension:
    // class3_1.zip gives class3_1.
    EXPECT_TRUE(QFileInfo::exists(TempFolder() + u"/class3_1/mini_class.xml"_qs));
}

}  // namespace
