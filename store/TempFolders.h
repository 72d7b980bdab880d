#pragma once

#include "platform/fs/FileLock.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

namespace store {

// The run's temporary folder holds decrypted documents: it is private to the user (0700, checked after it is
// made), its name, "Temp_" and ten letters, cannot be guessed, and it lies on a local disk.

// Where the temporary folder is made under the current settings (common::TemporaryFilesFolder): its path up to the
// ten letters.
QString TempFolderPrefix();
// The prefix in the user's own data location; empty when the system names no such location.
QString LocalTempFolderPrefix();

// A temporary folder this copy made. The copy holds the folder's lock (the FileLock of the folder's path) for
// as long as it uses the folder: copies started later leave a folder alone while its lock is held.
struct MadeTempFolder {
    QString path;
    std::unique_ptr<platform::fs::FileLock> inUse;
};

// Makes a folder named by the prefix and ten letters, drawing new letters when the name exists (five names at
// most); makes every missing folder above it.
std::optional<MadeTempFolder> CreateTempFolder(const QString& prefix);

// Deletes the folder's files, recursively. Keep mode leaves every folder, the archives (names ending in ".zip")
// and the extracted "CommonXML.xml" and "mini_class.xml"; remove-all mode deletes everything and the folder.
// False at the first entry that cannot be removed, or when the folder cannot be listed.
bool CleanTempFolder(const QString& folder, bool removeAll);

// Deletes a temporary folder with everything in it, and its lock file.
bool RemoveTempFolder(const QString& folder);

// Removes the "Temp_" folders in the folder whose last write is 31 days or more before `now`.
bool PurgeOldTempFolders(const QString& folder, const QDateTime& now = QDateTime::currentDateTime());

// Removes the "Temp_" folders in the folder whose copy no longer runs (nobody holds their lock): a copy that was
// killed or lost its power left its decrypted documents there. Folders of other users, which this user could not
// empty, and the run's own folder stay.
void RemoveAbandonedTempFolders(const QString& folder);
// The same in both places where temporary folders are made: the data folder and the user's own data location; with
// them the temporary files of saves, backups and restores those copies cut short (Leftovers.h) and the archives they
// were building (ArchiveBuilds.h).
void RemoveAbandonedTempFolders();

// The common first step of the store's queries: makes the temporary folder when there is none yet. A folder
// that turns out not to be private (a file system that ignores the mode) is removed and made in the user's own
// data location instead.
bool EnsureTempFolder();

// The run's temporary folder; empty when none was made.
QString TempFolder();

// Removes the run's temporary folder, lets go of its lock and forgets it.
void DropTempFolder();

}  // namespace store
