#pragma once

#include <QString>

namespace platform::fs {

// Folders for decrypted documents, which nobody but this user may enter.

enum class FolderMade { Made, Exists, Failed };

// Makes the folder with mode 0700. The name becomes ours or the call fails: nobody can have put a folder or a
// link there before us.
FolderMade makePrivateFolder(const QString& path);

// True when the path is a folder, not a link, that this user owns and that nobody else may enter or list
// (permission bits 0700). A file system without Unix permissions (FAT on a stick) fails it whatever mode the
// folder was asked for.
bool isPrivateFolder(const QString& path);

// True when this user owns the file or folder (a link is judged itself, not where it leads).
bool isOwnedByUser(const QString& path);

}  // namespace platform::fs
