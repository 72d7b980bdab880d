/*
 * Tries a folder out by existence, listing and writing, in that order, and reports the first step
 * that fails. While a replacement function is installed, it answers instead of the probe.
 */
#include "platform/fs/FolderAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <dirent.h>

namespace platform::fs {

namespace {

FolderAccessProbe& installed() {
    static FolderAccessProbe probe;
    return probe;
}

bool canList(const QString& folder) {
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir) {
        return false;
    }
    ::closedir(dir);
    return true;
}

bool canMakeFile(const QString& folder) {
    // The X's become a random part, so the check does not collide with a file already there.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".write-check-XXXXXX")));
    return probe.open();  // removed again when it goes
}

}  // namespace

FolderAccess probeFolderAccess(const QString& folder) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        return FolderAccess::Missing;
    }
    // Listing is tried before writing, so a folder that allows neither counts as Unreadable.
    if (!canList(folder)) {
        return FolderAccess::Unreadable;
    }
    return canMakeFile(folder) ? FolderAccess::Usable : FolderAccess::Unwritable;
}

FolderAccess folderAccess(const QString& folder) {
    return installed() ? installed()(folder) : probeFolderAccess(folder);
}

void overrideFolderAccess(FolderAccessProbe probe) {
    installed() = std::move(probe);
}

}  // namespace platform::fs
