#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace store {

// The run's temporary folder holds decrypted documents: it is private to the user (0700) and its name,
// "Temp_" and ten letters, cannot be guessed.

// Where the temporary folder is made under the current settings: its path up to the ten letters.
QString TempFolderPrefix();

// Makes a folder named by the prefix and ten letters, drawing new letters when the name exists (five names at
// most); makes the parent, and the grandparent, when they are missing. The folder's full path, or nullopt.
std::optional<QString> CreateTempFolder(const QString& prefix);

// Deletes the folder's files, recursively. Keep mode leaves every folder, the archives (names ending in ".zip")
// and the extracted "CommonXML.xml" and "mini_class.xml"; remove-all mode deletes everything and the folder.
// False at the first entry that cannot be removed, or when the folder cannot be listed.
bool CleanTempFolder(const QString& folder, bool removeAll);

// Removes the "Temp_" folders in the folder whose last write is 31 days or more before `now`.
bool PurgeOldTempFolders(const QString& folder, const QDateTime& now = QDateTime::currentDateTime());

// The common first step of the store's queries: makes the temporary folder when there is none yet.
bool EnsureTempFolder();

// The run's temporary folder; empty when none was made.
QString TempFolder();

}  // namespace store
