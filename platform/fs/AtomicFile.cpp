#include "platform/fs/AtomicFile.h"

#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

namespace platform::fs {

namespace {

bool writeAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

mode_t defaultMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

bool syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes) {
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    QByteArray tmpl = QFile::encodeName(folder + u"/."_qs + info.fileName() + u".tmpXXXXXX"_qs);
    const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool ok = writeAll(fd, bytes.constData(), bytes.size()) && ::fsync(fd) == 0;
    if (ok) {
        // mkostemp makes the file private; give it the permissions of the file it replaces, or the usual ones.
        struct stat st {};
        const mode_t mode =
            ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : defaultMode();
        ok = ::fchmod(fd, mode) == 0;
    }
    ok = (::close(fd) == 0) && ok;
    if (ok) {
        ok = ::rename(tmpl.constData(), QFile::encodeName(info.absoluteFilePath()).constData()) == 0;
    }
    if (!ok) {
        ::unlink(tmpl.constData());
        return false;
    }
    syncFolder(folder);
    return true;
}

}  // namespace platform::fs
