/*
 * Deletes the temporary files that interrupted writes left behind, passing
 * platform::fs::removeAbandonedTemporaries a folder, a test on names and a cut-off time.
 */
#include "store/Leftovers.h"

#include "common/CConfig.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/FileLock.h"

#include <QDir>
#include <QRegularExpression>

namespace store {

namespace {

// An automatic backup's name, of any base name or of one.
QRegularExpression backupName(const QString& baseName = {}) {
    // Escaped, a base name such as "5.b" matches its dot literally and not "5xb".
    const QString base = baseName.isEmpty() ? u".+"_qs : QRegularExpression::escape(baseName);
    // Anchored at both ends: for base "5", "_5_" plus fourteen digits and ".zip" matches, but
    // "_5_b_" plus the same does not.
    return QRegularExpression(u"^_"_qs + base + uR"(_\d{14}\.zip$)"_qs);
}

}  // namespace

int RemoveAbandonedTemporaries(const QDateTime& before) {
    const common::DataPaths& paths = common::GetConfig().dataPaths();
    int removed = 0;
    // An unset path is skipped, since QDir takes an empty one for the current directory.
    if (!paths.dataFolder.isEmpty()) {
        const QDir data(paths.dataFolder);
        // An archive whose lock another copy holds may be half-way through that copy's save.
        removed += platform::fs::removeAbandonedTemporaries(
            data.absolutePath(),
            [&](const QString& archive) {
                // The suffix is tested first, so the lock is queried for archives alone.
                return archive.endsWith(u".zip"_qs, Qt::CaseInsensitive) &&
                       !platform::fs::FileLock::isHeldElsewhere(data.filePath(archive));
            },
            before);
    }
    if (!paths.autoBackupFolder.isEmpty()) {
        const QRegularExpression backup = backupName();
        removed += platform::fs::removeAbandonedTemporaries(
            QDir(paths.autoBackupFolder).absolutePath(),
            [&](const QString& name) { return backup.match(name).hasMatch(); }, before);
    }
    return removed;
}

int RemoveAbandonedBackupTemporaries(const QString& backupFolder, const QString& baseName, const QDateTime& before) {
    // An empty base name would widen this to the backups of any base name.
    const QRegularExpression backup = backupName(baseName);
    return platform::fs::removeAbandonedTemporaries(
        QDir(backupFolder).absolutePath(), [&](const QString& name) { return backup.match(name).hasMatch(); }, before);
}

}  // namespace store
