#include "store/Backups.h"

#include "platform/fs/AtomicFile.h"
#include "platform/notices/Notices.h"
#include "store/Leftovers.h"
#include "store/StoreMessages.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace store {

namespace {

QStringList backupsOf(const QString& folder, const QString& baseName) {
    const QRegularExpression name(u"^_"_qs + QRegularExpression::escape(baseName) + uR"(_\d{14}\.zip$)"_qs);
    QStringList found;
    for (const QString& file : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        if (name.match(file).hasMatch()) {
            found << file;
        }
    }
    // The time stamps make the plain order the age order, oldest first.
    std::sort(found.begin(), found.end());
    return found;
}

QString withSeparator(QString folder) {
    if (!folder.endsWith(u'/')) {
        folder += u'/';
    }
    return folder;
}

}  // namespace

QString BackupBaseName(const QString& archiveFileName) {
    return archiveFileName.endsWith(u".zip") ? archiveFileName.chopped(4) : archiveFileName;
}

int RotateBackups(const QString& archive, const QString& backupFolder, const QString& baseName, int generations) {
    const QString folder = withSeparator(backupFolder);
    // The data folder away for a moment must not come back beside a backup folder made in its place.
    if (!QFileInfo::exists(archive)) {
        return -2;
    }
    // A data folder starts without its backup folder.
    QDir().mkpath(folder);
    // What a backup of the class cut short before left beside the backups goes first.
    RemoveAbandonedBackupTemporaries(folder, baseName);
    const QString stamp = QDateTime::currentDateTime().toString(u"yyyyMMddhhmmss"_qs);
    const QString target = folder + u'_' + baseName + u'_' + stamp + u".zip"_qs;
    // The new copy is made before any old one goes: a copy that fails (a full disk, an archive gone) must not
    // leave the class with fewer backups than it had.
    if (!platform::fs::copyFileReplacing(archive, target)) {
        return -2;
    }
    // The new copy counts as one of the generations kept, wherever its stamp sorts (a backup made while the clock
    // was ahead sorts after it); of the others the oldest stamps go.
    QStringList older = backupsOf(folder, baseName);
    older.removeAll(target.mid(folder.size()));
    const qsizetype keptBeside = std::max(generations, 1) - 1;
    // One another copy's rotation took meanwhile (two logouts of the class at once) is gone as it should be.
    for (qsizetype i = 0; i < older.size() - keptBeside; ++i) {
        if (!QFile::remove(folder + older[i]) && QFile::exists(folder + older[i])) {
            return -1;
        }
    }
    return 0;
}

bool DeleteBackups(const QString& backupFolder, const QString& archiveFileName) {
    const QString folder = withSeparator(backupFolder);
    bool ok = true;
    for (const QString& file : backupsOf(folder, BackupBaseName(archiveFileName))) {
        if (!QFile::remove(folder + file) && QFile::exists(folder + file)) {
            ok = false;
        }
    }
    return ok;
}

qint64 GetFileSizeChecked(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        platform::notices::tell(QString::fromUtf16(kFileOpenFailedMessage));
        return -1;
    }
    return file.size();
}

}  // namespace store
