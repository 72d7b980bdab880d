#pragma once

#include <QString>

#include <functional>

namespace platform::fs {

// What the program can do in a folder, found by trying (listing it, making a file in it and removing it again),
// not guessed from permission bits: a read-only file system, an access list or another owner all show.
enum class FolderAccess {
    Usable,      // it can be listed and written
    Missing,     // nothing, or no folder, at that path
    Unreadable,  // it cannot be listed
    Unwritable,  // it can be listed, but no file can be made in it
};

FolderAccess folderAccess(const QString& folder);

// The probe itself, whatever is installed below.
FolderAccess probeFolderAccess(const QString& folder);

// Tests answer for folders that the superuser, who ignores permission bits, could always use; an empty function
// puts the probe back.
using FolderAccessProbe = std::function<FolderAccess(const QString& folder)>;
void overrideFolderAccess(FolderAccessProbe probe);

}  // namespace platform::fs
