// An archive removed, set aside or replaced whole while another copy of the program saves into it: the change waits
// until that save is done, so that the save neither brings a deleted class back nor writes the class it read over the
// new archive.
#include "accounts/CDbClassCreate.h"
#include "accounts/ClassRegistration.h"
#include "common/ConfigPaths.h"
#include "platform/fs/FileLock.h"
#include "support/FormatArchives.h"
#include "tests/accounts/AccountsFixture.h"
#include "version/MasterArchiveUpdate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

using namespace accounts;

namespace tests {

namespace {

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What another copy can see of the archive: whether it is there, which file it is, and what it holds.
struct ArchiveSight {
    bool exists = false;
    ino_t inode = 0;
    QByteArray bytes;
    bool operator==(const ArchiveSight&) const = default;
};

ArchiveSight sightOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        return {};
    }
    return {true, st.st_ino, fileBytes(path)};
}

// Whether the process waits for an flock: the kernel lists such a waiter behind "->".
bool waitsForAnFlock(pid_t pid) {
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        std::istringstream words(line);
        std::string number, arrow, kind, advisory, mode, holder;
        words >> number >> arrow >> kind >> advisory >> mode >> holder;
        if (arrow == "->" && kind == "FLOCK" && holder == std::to_string(pid)) {
            return true;
        }
    }
    return false;
}

enum class Verdict : char { Waited = 'W', ChangedWhileHeld = 'C', Untold = 'U' };

void PrintTo(Verdict verdict, std::ostream* out) {
    *out << (verdict == Verdict::Waited             ? "waited for the save"
             : verdict == Verdict::ChangedWhileHeld ? "changed the archive while the save held it"
                                                    : "neither, in a minute");
}

// Another copy of the program half-way through a save of the archive: it holds the archive's lock until this copy
// either waits for it or changes the archive without waiting, and tells which.
class SaveHalfWay {
public:
    explicit SaveHalfWay(const QString& archive) {
        int ready[2];
        int told[2];
        if (::pipe(ready) != 0 || ::pipe(told) != 0) {
            return;
        }
        const pid_t self = ::getpid();
        m_child = ::fork();
        if (m_child == 0) {
            ::close(ready[0]);
            ::close(told[0]);
            const platform::fs::FileLock lock(archive);
            const ArchiveSight before = sightOf(archive);
            const char held = lock.held() ? '1' : '0';
            (void)!::write(ready[1], &held, 1);
            auto verdict = Verdict::Untold;
            for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                 lock.held() && std::chrono::steady_clock::now() < end;) {
                if (!(sightOf(archive) == before)) {
                    verdict = Verdict::ChangedWhileHeld;
                    break;
                }
                if (waitsForAnFlock(self)) {
                    verdict = sightOf(archive) == before ? Verdict::Waited : Verdict::ChangedWhileHeld;
                    break;
                }
                ::usleep(2000);
            }
            const char byte = static_cast<char>(verdict);
            (void)!::write(told[1], &byte, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(told[1]);
        char held = '0';
        m_holding = m_child > 0 && ::read(ready[0], &held, 1) == 1 && held == '1';
        ::close(ready[0]);
        m_told = told[0];
    }
    ~SaveHalfWay() {
        if (m_child > 0) {
            ::waitpid(m_child, nullptr, 0);
        }
        if (m_told >= 0) {
            ::close(m_told);
        }
    }
    SaveHalfWay(const SaveHalfWay&) = delete;
    SaveHalfWay& operator=(const SaveHalfWay&) = delete;

    bool holding() const { return m_holding; }
    // What the other copy found, once this copy's change has returned.
    Verdict verdict() {
        char byte = static_cast<char>(Verdict::Untold);
        return ::read(m_told, &byte, 1) == 1 ? static_cast<Verdict>(byte) : Verdict::Untold;
    }

private:
    pid_t m_child = -1;
    int m_told = -1;
    bool m_holding = false;
};

class WholeArchiveChangeTest : public AccountsTest {};

struct WholeChange {
    const char* what;
    // Prepares the files; returns the archive the change touches.
    std::function<QString()> prepare;
    std::function<bool(const QString& archive)> change;
    // The archive as the change leaves it, looked at after the other copy's save let go.
    std::function<void(const QString& archive)> expectDone;
};

TEST_F(WholeArchiveChangeTest, NoArchiveIsRemovedOrReplacedWhileAnotherCopySavesIntoIt) {
    const QString source = m_program.file(u"source.zip"_qs);
    const QString elsewhere = m_program.file(u"elsewhere"_qs);
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    // Another class's archive, to be copied in.
    const auto sourceFrom = [&](const QString& archive) {
        QFile::remove(source);
        EXPECT_TRUE(QFile::copy(archive, source));
    };
    const QString formats = m_program.file(u"formats/"_qs);
    ASSERT_TRUE(QDir().mkpath(formats));

    const WholeChange changes[] = {
        {"a class deleted at the login screen", [&] { return makeClass(); },
         [](const QString& archive) { return RemoveClassArchive(archive); },
         [](const QString& archive) { EXPECT_FALSE(QFileInfo::exists(archive)); }},
        {"a damaged class archive replaced by its backup",
         [&] {
             sourceFrom(makeClass({.className = u"2"_qs, .teacher = u"担任 次郎"_qs}, elsewhere));
             return makeClass({.className = u"2"_qs});
         },
         [&](const QString& archive) { return ReplaceDamagedArchive(archive, source); },
         [&](const QString& archive) { EXPECT_EQ(fileBytes(archive), fileBytes(source)); }},
        {"an unreadable class archive set aside", [&] { return makeClass({.className = u"3"_qs}); },
         [](const QString& archive) { return SetArchiveAside(archive).has_value(); },
         [](const QString& archive) {
             EXPECT_FALSE(QFileInfo::exists(archive));
             EXPECT_EQ(QDir(QFileInfo(archive).absolutePath()).entryList({u"*.damaged"_qs}).size(), 1);
         }},
        {"a class copied in over a leftover of its name",
         [&] {
             sourceFrom(makeClass({.className = u"4"_qs}, elsewhere));
             const QString archive = QDir(dataFolder()).filePath(classFileName(3, u"4"_qs));
             EXPECT_TRUE(QFile::copy(common::GetClassTemplateArchivePath(), archive));
             return archive;
         },
         [&](const QString&) {
             _stClassCreateInfo record;
             record.input.grade = 3;
             record.input.className = u"4"_qs;
             return CopyNewClassArchive(record, source);
         },
         [&](const QString& archive) { EXPECT_EQ(fileBytes(archive), fileBytes(source)); }},
        {"the master data replaced",
         [&] {
             sourceFrom(common::GetClassTemplateArchivePath());
             return common::GetBaseArchivePath();
         },
         [&](const QString&) { return version::ReplaceMasterArchive(source); },
         [&](const QString& archive) { EXPECT_EQ(fileBytes(archive), fileBytes(source)); }},
        {"a format removed",
         [&] {
             const QString archive = formats + u"format.zip"_qs;
             EXPECT_TRUE(QFile::copy(common::GetFormatTemplateArchivePath(), archive));
             return archive;
         },
         [&](const QString& archive) { return support::RemoveFormat(formats, QFileInfo(archive).fileName()); },
         [](const QString& archive) { EXPECT_FALSE(QFileInfo::exists(archive)); }},
    };
    for (const WholeChange& c : changes) {
        SCOPED_TRACE(c.what);
        const QString archive = c.prepare();
        SaveHalfWay save(archive);
        ASSERT_TRUE(save.holding());
        EXPECT_TRUE(c.change(archive));
        EXPECT_EQ(save.verdict(), Verdict::Waited);
        c.expectDone(archive);
    }
}

}  // namespace

}  // namespace tests
