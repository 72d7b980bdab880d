#pragma once

#include <QDateTime>
#include <QString>

namespace store {

// What a save, a backup or a restore cut short by a kill or a power cut leaves: the temporary file its replacement was
// writing beside the archive or the backup (".<name>.tmpXXXXXX"). Only such files of the program's own archives and
// backups go, last written before the clean-up began, and only while no running copy writes them (none holds the
// archive's lock, nor the file's own). The number removed.

// Beside the archives of the data folder (names ending in ".zip"), and beside the backups of the automatic-backup
// folder: at the program's start.
int RemoveAbandonedTemporaries(const QDateTime& before = QDateTime::currentDateTime());

// Beside the backups of one base name in a backup folder ("_<base>_<yyyyMMddhhmmss>.zip"): before a new one is made.
int RemoveAbandonedBackupTemporaries(const QString& backupFolder, const QString& baseName,
                                     const QDateTime& before = QDateTime::currentDateTime());

}  // namespace store
