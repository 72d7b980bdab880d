// What a save, a backup or a restore cut short by a kill or a power cut left beside the archives and the backups (the
// temporary file its replacement was writing) goes at the next start, or before the class's next backup: only files
// of that form for the program's own archives and backups, and never one another running copy is still writing. So do
// the archives those copies were building beside their final names, and none a running copy still builds.

#include "common/CConfig.h"
#include "platform/fs/FileLock.h"
#include "store/ArchiveBuilds.h"
#include "store/Backups.h"
#include "store/Leftovers.h"
#include "store/TempFolders.h"
#include "tests/store/StoreFixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <optional>

#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class LeftoversTest : public tests::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        configure(false);
        m_data = common::GetConfig().dataPaths().dataFolder;
        m_backups = common::GetConfig().dataPaths().autoBackupFolder;
        QDir().mkpath(m_data);
        QDir().mkpath(m_backups);
    }

    // A file of a killed writer: written an hour ago.
    QString leftover(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write("part") == 4) << path.toStdString();
        file.close();
        const qint64 written = QDateTime::currentSecsSinceEpoch() - 3600;
        const struct timespec times[2] = {{written, 0}, {written, 0}};
        EXPECT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        return path;
    }

    QString m_data;
    QString m_backups;
};

// A process that holds a lock until it is told to let go: another running copy.
class OtherCopyHolding {
public:
    // Holds the file's own flock (a writer at work on it) or, with `archiveLock`, the lock of the archive it names.
    OtherCopyHolding(const QString& path, bool archiveLock) {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(m_release) != 0) {
            return;
        }
        m_child = ::fork();
        if (m_child == 0) {
            ::close(ready[0]);
            ::close(m_release[1]);
            bool held = false;
            std::unique_ptr<platform::fs::FileLock> lock;
            if (archiveLock) {
                lock = std::make_unique<platform::fs::FileLock>(path);
                held = lock->held();
            } else {
                const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR);
                held = fd >= 0 && ::flock(fd, LOCK_EX) == 0;
            }
            const char answer = held ? '1' : '0';
            (void)!::write(ready[1], &answer, 1);
            char release = 0;
            (void)!::read(m_release[0], &release, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(m_release[0]);
        char answer = '0';
        m_holding = ::read(ready[0], &answer, 1) == 1 && answer == '1';
        ::close(ready[0]);
    }
    ~OtherCopyHolding() {
        ::close(m_release[1]);
        if (m_child > 0) {
            ::waitpid(m_child, nullptr, 0);
        }
    }
    bool holding() const { return m_holding; }

private:
    pid_t m_child = -1;
    int m_release[2] = {-1, -1};
    bool m_holding = false;
};

TEST_F(LeftoversTest, TheStartRemovesWhatKilledSavesBackupsAndRestoresLeftAndNothingElse) {
    m_program.write(u"data/Data_Talliard2019/class3_1.zip"_qs, "class");
    const struct {
        const char* name;
        QString path;
        bool removed;
    } cases[] = {
        {"a killed save's, beside its class", m_data + u".class3_1.zip.tmpAb3xZ9"_qs, true},
        {"a killed restore's, of a class no longer there", m_data + u".class3_7.zip.tmpQw7Er2"_qs, true},
        {"a killed change of the configuration", m_data + u".ConfigXML.zip.tmp000000"_qs, true},
        {"a killed automatic backup's", m_backups + u"._class3_1_20240401120000.zip.tmpZz9Yy8"_qs, true},
        {"the configuration's killed backup", m_backups + u"._ConfigXML_20240401120000.zip.tmpZz9Yy8"_qs, true},
        {"not an archive's", m_data + u".notes.txt.tmpAb3xZ9"_qs, false},
        {"not of the temporary form", m_data + u"class3_1.zip.tmpAb3xZ9"_qs, false},
        {"not mkstemp's letters", m_data + u".class3_1.zip.tmpAb3x"_qs, false},
        {"not a backup's", m_backups + u".notes.zip.tmpAb3xZ9"_qs, false},
        {"a lock file", m_data + u".class3_1.zip.lock"_qs, false},
        {"a backup", m_backups + u"_class3_1_20240401120000.zip"_qs, false},
    };
    for (const auto& c : cases) {
        leftover(c.path);
    }
    // Another running copy at work: saving a class (its archive's lock held), or writing a file (its flock held).
    const QString saving = leftover(m_data + u".class3_2.zip.tmpSv1ng0"_qs);
    const QString writing = leftover(m_backups + u"._class3_1_20240401130000.zip.tmpWr1t1n"_qs);
    const OtherCopyHolding save(m_data + u"class3_2.zip"_qs, true);
    const OtherCopyHolding write(writing, false);
    ASSERT_TRUE(save.holding() && write.holding());
    // Written after the start began: a replacement of a copy started meanwhile.
    const QDateTime start = QDateTime::currentDateTime().addSecs(-60);
    const QString recent = m_program.write(u"data/Data_Talliard2019/.class3_1.zip.tmpR3c3nt"_qs, "part");

    store::RemoveAbandonedTemporaries(start);
    for (const auto& c : cases) {
        EXPECT_EQ(QFileInfo::exists(c.path), !c.removed) << c.name;
    }
    for (const QString& kept : {saving, writing, recent}) {
        EXPECT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();
    }
    EXPECT_EQ(m_program.read(u"data/Data_Talliard2019/class3_1.zip"_qs), QByteArray("class"));
    EXPECT_FALSE(QFileInfo::exists(platform::fs::FileLock::lockFilePath(m_data + u"class3_7.zip"_qs)))
        << "no lock file is made for an archive that is not there";
}

// The start's own step: the clean-up of what killed copies left takes their temporary files with their folders.
TEST_F(LeftoversTest, TheStartsCleanUpOfKilledCopiesTakesTheirTemporaryFiles) {
    const QString save = leftover(m_data + u".class3_1.zip.tmpAb3xZ9"_qs);
    const QString backup = leftover(m_backups + u"._class3_1_20240401120000.zip.tmpZz9Yy8"_qs);
    store::RemoveAbandonedTempFolders();
    EXPECT_FALSE(QFileInfo::exists(save));
    EXPECT_FALSE(QFileInfo::exists(backup));
}

// A class being made is built under a name of its own whose lock its copy holds: the start removes the builds a kill
// left, with their lock files, and none another running copy is still building.
TEST_F(LeftoversTest, TheStartRemovesTheClassBuildsKilledCopiesLeftAndNoneAtWork) {
    m_program.write(u"data/Data_Talliard2019/class3_1.zip"_qs, "class");
    const struct {
        const char* name;
        QString path;
        bool removed;
    } cases[] = {
        {"a killed creation's", m_data + u".creating_abcdefghij_class3_5.zip"_qs, true},
        {"one of an earlier version, named after its class alone", m_data + u".creating_class3_6.zip"_qs, true},
        {"not an archive's", m_data + u".creating_notes.txt"_qs, false},
        {"not hidden", m_data + u"creating_abcdefghij_class3_7.zip"_qs, false},
        {"a class", m_data + u"class3_1.zip"_qs, false},
    };
    for (const auto& c : cases) {
        leftover(c.path);
        leftover(platform::fs::FileLock::lockFilePath(c.path));
    }
    // Another running copy building class 3-8.
    const QString building = leftover(m_data + u".creating_klmnopqrst_class3_8.zip"_qs);
    const OtherCopyHolding creation(building, true);
    ASSERT_TRUE(creation.holding());

    store::RemoveAbandonedTempFolders();
    for (const auto& c : cases) {
        EXPECT_EQ(QFileInfo::exists(c.path), !c.removed) << c.name;
        EXPECT_EQ(QFileInfo::exists(platform::fs::FileLock::lockFilePath(c.path)), !c.removed) << c.name;
    }
    EXPECT_TRUE(QFileInfo::exists(building)) << "a build at work stays";
    EXPECT_TRUE(QFileInfo::exists(platform::fs::FileLock::lockFilePath(building)));
}

// Another running copy building an archive through the program's own reservation, in the folder given, until it is
// killed or let go.
class CopyBuilding {
public:
    explicit CopyBuilding(const QString& folder) {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(m_release) != 0) {
            return;
        }
        m_child = ::fork();
        if (m_child == 0) {
            ::close(ready[0]);
            ::close(m_release[1]);
            std::optional<store::ArchiveBuildName> build = store::ReserveArchiveBuild(folder + u"/built.zip"_qs);
            QByteArray path;
            if (build) {
                QFile file(build->path);
                if (file.open(QIODevice::WriteOnly) && file.write("part") == 4) {
                    path = QFile::encodeName(build->path);
                }
            }
            (void)!::write(ready[1], path.constData(), static_cast<size_t>(path.size()));
            ::close(ready[1]);
            char release = 0;
            (void)!::read(m_release[0], &release, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(m_release[0]);
        QByteArray path;
        char buffer[256];
        for (ssize_t n = 0; (n = ::read(ready[0], buffer, sizeof buffer)) > 0;) {
            path.append(buffer, n);
        }
        ::close(ready[0]);
        m_path = QFile::decodeName(path);
    }
    ~CopyBuilding() {
        ::close(m_release[1]);
        if (m_child > 0) {
            ::waitpid(m_child, nullptr, 0);
        }
    }
    void kill() {
        // No copy was started: a kill of -1 would reach every process the user runs.
        if (m_child <= 0) {
            return;
        }
        ::kill(m_child, SIGKILL);
        ::waitpid(m_child, nullptr, 0);
        m_child = -1;
    }
    // The build it made, empty when it could not.
    const QString& path() const { return m_path; }

private:
    pid_t m_child = -1;
    int m_release[2] = {-1, -1};
    QString m_path;
};

// Every folder the program builds archives in: a build a killed copy left there goes at the next start with its lock
// file, one another copy is still making stays, and no build is made in a folder the start does not look in.
TEST_F(LeftoversTest, TheStartRemovesTheBuildsKilledCopiesLeftInEveryFolderArchivesAreBuiltIn) {
    const QStringList folders = store::ArchiveBuildFolders();
    ASSERT_FALSE(folders.isEmpty());
    for (const QString& folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        ASSERT_TRUE(QDir().mkpath(folder));
        CopyBuilding killed(folder);
        CopyBuilding working(folder);
        ASSERT_FALSE(killed.path().isEmpty());
        ASSERT_FALSE(working.path().isEmpty());
        killed.kill();
        ASSERT_TRUE(QFileInfo::exists(killed.path())) << "the kill leaves its build";

        store::RemoveAbandonedTempFolders();
        EXPECT_FALSE(QFileInfo::exists(killed.path()));
        EXPECT_FALSE(QFileInfo::exists(platform::fs::FileLock::lockFilePath(killed.path())));
        EXPECT_TRUE(QFileInfo::exists(working.path())) << "a build at work stays";
    }
    for (const QString& elsewhere : {m_backups, m_program.file(u"elsewhere"_qs)}) {
        QDir().mkpath(elsewhere);
        EXPECT_FALSE(store::ReserveArchiveBuild(elsewhere + u"/built.zip"_qs)) << elsewhere.toStdString();
        EXPECT_TRUE(QDir(elsewhere).entryList(QDir::Files | QDir::Hidden).isEmpty()) << elsewhere.toStdString();
    }
}

// A class's backups may lie in a folder of its own, which no start looks at: what a backup of it cut short left
// goes with its next backup, and nothing of another class's.
TEST_F(LeftoversTest, ABackupRemovesWhatTheClasssBackupCutShortLeftInItsFolder) {
    const QString archive = m_program.write(u"class1_1.zip"_qs, "archive");
    const QString folder = m_program.file(u"elsewhere/"_qs);
    QDir().mkpath(folder);
    const QString own = leftover(folder + u"._class1_1_20240401120000.zip.tmpAb3xZ9"_qs);
    const QString other = leftover(folder + u"._class1_2_20240401120000.zip.tmpAb3xZ9"_qs);
    ASSERT_EQ(store::RotateBackups(archive, folder, u"class1_1"_qs, 3), 0);
    EXPECT_FALSE(QFileInfo::exists(own));
    EXPECT_TRUE(QFileInfo::exists(other));
    EXPECT_EQ(QDir(folder).entryList({u"_class1_1_*.zip"_qs}, QDir::Files).size(), 1);
}

}  // namespace
