#include "renovo/UpdateJournal.h"

#include "platform/crypto/Sha256.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/ProgramFiles.h"
#include "renovo/CCommonLogic.h"
#include "renovo/DataFileLock.h"
#include "renovo/Installation.h"
#include "renovo/RenovoTexts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <set>

namespace renovo {

namespace {

// Targets are read in blocks of this size to compare them with the list.
constexpr qsizetype kHashBlock = 1 << 16;

constexpr struct {
    JournalPhase phase;
    const char16_t* name;
} kPhaseNames[] = {
    {JournalPhase::Downloading, u"downloading"},
    {JournalPhase::Replacing, u"replacing"},
    {JournalPhase::Done, u"done"},
};

QString journalPath(const Installation& installation) {
    return installation.file(QString::fromUtf16(kJournalFile));
}

bool exists(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

bool isPlainFolderName(const QString& name) {
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/');
}

// A folder of the update's own: a name the update gives its folders, a folder (not a link to one) or none yet.
bool isUpdateFolder(const Installation& installation, const QString& name, const char16_t* stem) {
    if (!IsUniqueFolderName(name, QString::fromUtf16(stem))) {
        return false;
    }
    struct stat st {};
    return ::lstat(QFile::encodeName(installation.file(name)).constData(), &st) == 0 ? S_ISDIR(st.st_mode)
                                                                                     : errno == ENOENT;
}

// A copy of the update's folders: a plain file or none (not a link, which a move would carry over the target).
bool isPlainFileOrNone(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? S_ISREG(st.st_mode) : errno == ENOENT;
}

// The files an installation cannot be without, which no update adds: it could only ever remove them again.
bool isInstallationsOwn(const Installation& installation, const QString& path) {
    QStringList names = platform::fs::programFiles();
    names << QString::fromUtf16(kConfigIni) << QString::fromUtf16(kPublicKeyFile)
          << platform::fs::takeOutLauncherFileName();
    if (const QString updater = QFileInfo(QCoreApplication::applicationFilePath()).fileName(); !updater.isEmpty()) {
        names << updater;
    }
    return std::any_of(names.begin(), names.end(), [&](const QString& name) {
        return path == installation.file(name) || path == QDir(installation.ownFolder).filePath(name);
    });
}

// The journal's bytes, read only from a plain file of the journal's name (not through a link: a pipe would never
// end, a device never stop) of at most kMaxJournalBytes. Absent when there is no journal; nullopt inside when
// there is one that cannot be read so.
struct JournalBytes {
    bool found = false;
    std::optional<QByteArray> bytes;
};

JournalBytes readJournalBytes(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return {errno != ENOENT, std::nullopt};
    }
    JournalBytes result{true, std::nullopt};
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxJournalBytes) {
        QByteArray bytes(static_cast<qsizetype>(st.st_size) + 1, Qt::Uninitialized);
        qsizetype total = 0;
        while (total < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + total, static_cast<size_t>(bytes.size() - total));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break;
            }
            total += n;
        }
        // One byte more than its size was asked for: a file that grew or shrank meanwhile, or could not be read to
        // its end, is no journal of a finished write.
        if (total == st.st_size) {
            bytes.truncate(total);
            result.bytes = std::move(bytes);
        }
    }
    ::close(fd);
    return result;
}

// The journal's plan, when it is one this program wrote for this installation.
struct Journal {
    JournalPhase phase = JournalPhase::Done;
    UpdatePlan plan;
    QString versionFile;
};

std::optional<Journal> readJournal(const Installation& installation, const QByteArray& bytes) {
    const QJsonObject o = QJsonDocument::fromJson(bytes).object();
    Journal journal;
    const QString phase = o.value(u"phase").toString();
    const auto named = std::find_if(std::begin(kPhaseNames), std::end(kPhaseNames),
                                    [&](const auto& p) { return phase == QStringView(p.name); });
    if (named == std::end(kPhaseNames)) {
        return std::nullopt;
    }
    journal.phase = named->phase;
    // Only a file named as the fetched version files are, in the installation folder.
    static const QRegularExpression fetchedName(u"^new_version\\.[A-Za-z0-9]{6}\\.ini$"_qs);
    const QString versionFile = o.value(u"versionFile").toString();
    if (fetchedName.match(versionFile).hasMatch()) {
        journal.versionFile = installation.file(versionFile);
    }
    // The recovery removes the copies in the two folders and moves backups over targets: only the folders the update
    // makes, and only targets the update itself may replace, never through a link.
    journal.plan.temporaryFolder = o.value(u"temporaryFolder").toString();
    journal.plan.backupFolder = o.value(u"backupFolder").toString();
    if (!isUpdateFolder(installation, journal.plan.temporaryFolder, kTemporaryFolderName) ||
        !isUpdateFolder(installation, journal.plan.backupFolder, kBackupFolderName)) {
        return std::nullopt;
    }
    const AllowedFolders allowed = AllowedFoldersOf(installation);
    const QString versionName = u'/' + QString::fromUtf16(kVersionIni);
    std::set<QString> targets;
    std::set<QString> names;
    for (const QJsonValue& value : o.value(u"files").toArray()) {
        const QJsonObject f = value.toObject();
        _stDownloadFile file;
        const QString target = f.value(u"target").toString();
        file.fileName = f.value(u"name").toString();
        file.hadTarget = f.value(u"hadTarget").toBool();
        file.size = f.value(u"size").toInteger(-1);
        file.sha256 = f.value(u"sha256").toString().toLatin1();
        file.backupSize = f.value(u"backupSize").toInteger(-1);
        file.backupSha256 = f.value(u"backupSha256").toString().toLatin1();
        if (!file.fileName.startsWith(u'/') || !isPlainFolderName(file.fileName.mid(1))) {
            return std::nullopt;
        }
        // An update replaces each target once, from one copy of each name: a second mention would put back what the
        // first put back, or take it away again.
        if (!targets.insert(target).second || !names.insert(file.fileName).second) {
            return std::nullopt;
        }
        // Only a file is replaced: a folder (the data folder, one of the program's) or anything else in its place is
        // none of the update's; and what an installation cannot be without was never added by an update (whether a
        // target was there is known once it is backed up, from the replacing on).
        const bool added = journal.phase == JournalPhase::Replacing && !file.hadTarget;
        if (!isPlainFileOrNone(target) || (added && isInstallationsOwn(installation, target))) {
            return std::nullopt;
        }
        // "version.ini" is the updater's own name, and a target of the update only as its staged record.
        if (target == installation.versionIni() && file.fileName == versionName) {
            file.targetPath = target;
            file.staged = true;
        } else {
            // Where the target lies is the path's to say, not the journal's.
            const std::optional<AllowedTarget> allowedTarget = AllowedTargetOf(target, allowed);
            if (!allowedTarget || allowedTarget->path != target) {
                return std::nullopt;
            }
            file.targetPath = allowedTarget->path;
            file.inDataFolder = allowedTarget->inDataFolder;
        }
        file.temporaryPath = installation.file(journal.plan.temporaryFolder + file.fileName);
        file.backupPath = installation.file(journal.plan.backupFolder + file.fileName);
        if (!isPlainFileOrNone(file.temporaryPath) || !isPlainFileOrNone(file.backupPath)) {
            return std::nullopt;
        }
        journal.plan.files.push_back(std::move(file));
    }
    return journal;
}

// Keeps the journal where no start looks for it, beside the logs under the time it was found: its name, or
// nullopt when it could not be moved.
std::optional<QString> setJournalAside(const Installation& installation) {
    const QString stamp = QDateTime::currentDateTime().toString(u"yyyyMMddhhmmss"_qs);
    QString name = u"RenovoJournal%1.json"_qs.arg(stamp);
    for (int n = 2; exists(installation.file(name)); ++n) {
        name = u"RenovoJournal%1_%2.json"_qs.arg(stamp).arg(n);
    }
    // A move that never replaces: the name was free a moment ago, and a file there now is kept all the same.
    if (!platform::fs::moveFileNoReplace(journalPath(installation), installation.file(name))) {
        return std::nullopt;
    }
    return name;
}

// A journal cut short (a disk fault), one that is no journal of this updater's, or one whose backups no longer hold
// what was backed up, cannot say what to put back. Where it stands it would send every start of the program to a
// recovery that fails again: it goes aside for the maker, told once, and the installation is used as it stands.
Recovery setAside(const Installation& installation, CCommonLogic& logic) {
    const std::optional<QString> kept = setJournalAside(installation);
    if (!kept) {
        ReportUpdateError(QString::fromUtf16(texts::kRecoveryFailed), logic);
        return Recovery::Failed;
    }
    ReportUpdateError(QString::fromUtf16(texts::kJournalSetAsideFormat).arg(*kept), logic);
    return Recovery::SetAside;
}

}  // namespace

bool WriteJournal(const Installation& installation, JournalPhase phase, const UpdatePlan& plan,
                  const QString& versionFile) {
    QJsonArray files;
    for (const _stDownloadFile& file : plan.files) {
        files.append(QJsonObject{{u"target"_qs, file.targetPath},
                                 {u"name"_qs, file.fileName},
                                 {u"hadTarget"_qs, file.hadTarget},
                                 {u"size"_qs, file.size},
                                 {u"sha256"_qs, QString::fromLatin1(file.sha256)},
                                 {u"backupSize"_qs, file.backupSize},
                                 {u"backupSha256"_qs, QString::fromLatin1(file.backupSha256)},
                                 {u"dataFolder"_qs, file.inDataFolder}});
    }
    const auto named =
        std::find_if(std::begin(kPhaseNames), std::end(kPhaseNames), [&](const auto& p) { return p.phase == phase; });
    const QJsonObject journal{{u"phase"_qs, QString::fromUtf16(named->name)},
                              {u"temporaryFolder"_qs, plan.temporaryFolder},
                              {u"backupFolder"_qs, plan.backupFolder},
                              {u"versionFile"_qs, QFileInfo(versionFile).fileName()},
                              {u"files"_qs, files}};
    // A journal the next start would refuse to read could not put this update back.
    const QByteArray bytes = QJsonDocument(journal).toJson();
    return bytes.size() <= kMaxJournalBytes && platform::fs::writeFileAtomically(journalPath(installation), bytes);
}

namespace {

// Puts the backup back over the target, or removes a target that was not there before.
bool restoreOver(const _stDownloadFile& file);

}  // namespace

bool RemoveJournal(const Installation& installation) {
    const QString path = journalPath(installation);
    return QFile::remove(path) || !exists(path);
}

bool RestoreTarget(const _stDownloadFile& file) {
    if (file.inDataFolder) {
        // Under the archive's lock, as the program changes it: what does not hold the update's bytes was not
        // replaced, or a copy of the program has saved it since, and stays as it is.
        const DataFileLock lock(file.targetPath);
        if (!lock.held()) {
            return false;
        }
        if (!HoldsUpdatedFile(file)) {
            return true;
        }
        return restoreOver(file);
    }
    return restoreOver(file);
}

namespace {

bool restoreOver(const _stDownloadFile& file) {
    if (!file.hadTarget) {
        return !exists(file.targetPath) || ::unlink(QFile::encodeName(file.targetPath).constData()) == 0;
    }
    struct stat backup {};
    if (::stat(QFile::encodeName(file.backupPath).constData(), &backup) != 0) {
        return errno == ENOENT;  // moved back already
    }
    return platform::fs::moveFileReplacing(file.backupPath, file.targetPath, backup.st_mode & 07777);
}

}  // namespace

std::optional<FileDigest> DigestOf(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    platform::crypto::Sha256 sha;
    QByteArray block(kHashBlock, Qt::Uninitialized);
    qint64 size = 0;
    for (qint64 n = 0; (n = file.read(block.data(), block.size())) > 0;) {
        sha.add(QByteArrayView(block.constData(), n));
        size += n;
    }
    if (file.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    return FileDigest{size, sha.hexDigest()};
}

namespace {

bool holds(const QString& path, qint64 size, const QByteArray& sha256) {
    const std::optional<FileDigest> digest = size >= 0 && !sha256.isEmpty() ? DigestOf(path) : std::nullopt;
    return digest && digest->size == size && digest->sha256 == sha256;
}

}  // namespace

bool HoldsUpdatedFile(const _stDownloadFile& file) {
    return holds(file.targetPath, file.size, file.sha256);
}

FolderCleanUp RemoveUpdateFiles(const Installation& installation, const UpdatePlan& plan, const QString& folder) {
    FolderCleanUp result;
    for (const _stDownloadFile& file : plan.files) {
        const QString path = installation.file(folder + file.fileName);
        if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT) {
            result.copiesRemoved = false;
        }
        // A copy whose writing was cut short (a kill, a power cut) left its temporary file beside it.
        platform::fs::removeLeftoverTemporaries(path, QDateTime::currentDateTime());
    }
    if (result.copiesRemoved) {
        const QByteArray path = QFile::encodeName(installation.file(folder));
        result.folderRemoved = ::rmdir(path.constData()) == 0 || errno == ENOENT;
    }
    return result;
}

Recovery RecoverInterruptedUpdate(const Installation& installation, CCommonLogic& logic) {
    // A journal write that was cut short leaves its temporary file; no other run is at work beside this one.
    platform::fs::removeLeftoverTemporaries(journalPath(installation), QDateTime::currentDateTime());
    const JournalBytes read = readJournalBytes(journalPath(installation));
    if (!read.found) {
        return Recovery::Nothing;
    }
    const std::optional<Journal> journal = read.bytes ? readJournal(installation, *read.bytes) : std::nullopt;
    if (!journal) {
        return setAside(installation, logic);
    }
    if (journal->phase == JournalPhase::Replacing) {
        // The archives of the data folder the update touched are held, as the program holds one it changes whole,
        // from before their state is settled until they are put back: no copy of the program saves into one
        // meanwhile, nor has a save of it half-way.
        std::set<QString> dataFiles;
        for (const _stDownloadFile& target : journal->plan.files) {
            if (target.inDataFolder) {
                dataFiles.insert(target.targetPath);
            }
        }
        std::vector<std::unique_ptr<DataFileLock>> held;
        for (const QString& path : dataFiles) {
            held.push_back(std::make_unique<DataFileLock>(path));
            if (!held.back()->held()) {
                ReportUpdateError(QString::fromUtf16(texts::kRecoveryFailed), logic);
                return Recovery::Failed;
            }
        }
        // What is to be put back is settled, every backup checked, before anything is touched: a recovery that could
        // put back only some would leave an installation of two updates.
        std::vector<const _stDownloadFile*> putBack;
        for (const _stDownloadFile& target : journal->plan.files) {
            // A replacement from another file system copies through a temporary file beside the target (in the data
            // folder, removed under the archive's lock as it was taken).
            if (!target.inDataFolder) {
                platform::fs::removeLeftoverTemporaries(target.targetPath, QDateTime::currentDateTime());
            }
            // A target that does not hold what the update put there was not replaced yet, or has changed since (the
            // teacher's work in the data folder): it is kept as it is. What the data folder holds is never removed.
            if (!HoldsUpdatedFile(target) || (!target.hadTarget && target.inDataFolder)) {
                continue;
            }
            if (target.hadTarget && !holds(target.backupPath, target.backupSize, target.backupSha256)) {
                // A backup of the same bytes as the update's, gone: an earlier recovery has moved it back already.
                const bool movedBack = !exists(target.backupPath) && target.backupSize == target.size &&
                                       target.backupSha256 == target.sha256;
                if (movedBack) {
                    continue;
                }
                return setAside(installation, logic);
            }
            putBack.push_back(&target);
        }
        for (const _stDownloadFile* target : putBack) {
            if (!RestoreTarget(*target)) {
                ReportUpdateError(QString::fromUtf16(texts::kRecoveryFailed), logic);
                return Recovery::Failed;
            }
        }
    }
    // What the cut-short run left in its folders goes; a folder that stays is passed by the next run's names.
    RemoveUpdateFiles(installation, journal->plan, journal->plan.temporaryFolder);
    RemoveUpdateFiles(installation, journal->plan, journal->plan.backupFolder);
    if (!journal->versionFile.isEmpty()) {
        QFile::remove(journal->versionFile);
    }
    // A journal that stays would put the installation back again at every start.
    if (!RemoveJournal(installation)) {
        ReportUpdateError(QString::fromUtf16(texts::kRecoveryFailed), logic);
        return Recovery::Failed;
    }
    return journal->phase == JournalPhase::Replacing ? Recovery::Restored : Recovery::Nothing;
}

}  // namespace renovo
