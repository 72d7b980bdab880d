#pragma once

#include <QString>

namespace store {

// Automatic backups of an archive: "_<base>_<yyyyMMddhhmmss>.zip" files in a backup folder. Only names of
// exactly that form count as a base name's backups, so class "1" never touches the backups of class "1_1".

// The base name of an archive's backups: its file name without ".zip".
QString BackupBaseName(const QString& archiveFileName);

// Deletes the oldest backups so that, with the new one, `generations` (at least 1) remain, then copies the
// archive to a new backup named by the current time, making the folder when it is missing. 0 done; -1 an old backup
// could not be deleted; -2 the copy failed.
int RotateBackups(const QString& archive, const QString& backupFolder, const QString& baseName, int generations);

// Deletes every backup of the archive; false when one could not be removed.
bool DeleteBackups(const QString& backupFolder, const QString& archiveFileName);

// The file's size in bytes, or -1 after telling the user it cannot be opened.
qint64 GetFileSizeChecked(const QString& path);

}  // namespace store
