#pragma once

#include <QString>

#include <optional>

namespace store {

// Every open document extracts into, and saves from, a folder of its own in the run's temporary folder. The
// folders are handed out and taken back here alone: a folder found by its archive's name may be another
// document's, or one already taken back and gone.

// A made folder for a document of the archive: named after the archive's base name, then with "_0", "_1" and so
// on while the name is handed out or stands on disk. A folder the archive left behind (holding a kept file) comes
// back first, so loading and releasing again and again makes no new folders. nullopt when it cannot be made.
std::optional<QString> TakeExtractFolder(const QString& archive);

// The folder follows its archive's new name (that file name with the characters of ".zip" stripped from its end,
// numbered as above when taken); nullopt when it could not be moved.
std::optional<QString> MoveExtractFolder(const QString& folder, const QString& newArchive);

// Takes the folder back: it goes once empty; one still holding a kept file stays for its archive's next document.
void GiveBackExtractFolder(const QString& folder);

// Removes the folder with everything in it and forgets it; false when something in it could not be removed.
bool RemoveExtractFolder(const QString& folder);

// Removes every folder of the archive with everything in it. A folder an open document still holds stays handed
// out: MakeExtractFolder makes it again before the document is written.
void RemoveExtractFolders(const QString& archive);

// Makes the handed-out folder again when it was removed meanwhile.
bool MakeExtractFolder(const QString& folder);

}  // namespace store
