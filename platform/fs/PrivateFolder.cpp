/*
 * Makes folders for this user alone and checks ownership and mode with lstat, so a link is never
 * followed.
 */
#include "platform/fs/PrivateFolder.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace platform::fs {

namespace {

constexpr mode_t kPrivateMode = 0700;

bool statLink(const QString& path, struct stat& st) {
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

}  // namespace

FolderMade makePrivateFolder(const QString& path) {
    if (path.isEmpty()) {
        return FolderMade::Failed;
    }
    if (::mkdir(QFile::encodeName(path).constData(), kPrivateMode) == 0) {
        return FolderMade::Made;
    }
    // Exists says only that the name is taken, be it by a folder, a file or a link;
    // isPrivateFolder has to tell whether it may be used.
    return errno == EEXIST ? FolderMade::Exists : FolderMade::Failed;
}

bool isPrivateFolder(const QString& path) {
    struct stat st {};
    return statLink(path, st) && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 0777) == kPrivateMode;
}

bool isOwnedByUser(const QString& path) {
    struct stat st {};
    return statLink(path, st) && st.st_uid == ::geteuid();
}

}  // namespace platform::fs
