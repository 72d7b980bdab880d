#include "platform/fs/FileLock.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

namespace platform::fs {

namespace {

struct HeldLock {
    int fd = -1;
    int count = 0;
};

// The locks this process holds. A child made by fork inherits the table but not the record locks, so the
// table is only believed in the process that filled it.
struct LockTable {
    pid_t owner = 0;
    QHash<QString, HeldLock> locks;
};

LockTable& table() {
    static LockTable t;
    if (t.owner != ::getpid()) {
        t.owner = ::getpid();
        t.locks.clear();
    }
    return t;
}

bool lockWholeFile(int fd) {
    struct flock request {};
    request.l_type = F_WRLCK;
    request.l_whence = SEEK_SET;
    while (::fcntl(fd, F_SETLKW, &request) != 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

}  // namespace

QString FileLock::lockFilePath(const QString& path) {
    const QFileInfo info(path);
    return info.absolutePath() + u"/."_qs + info.fileName() + u".lock"_qs;
}

bool FileLock::isHeldElsewhere(const QString& path) {
    const QString lockPath = lockFilePath(path);
    // Closing any descriptor of the lock file would drop this process's own lock on it; and a lock this process
    // holds is not held elsewhere.
    if (table().locks.contains(lockPath)) {
        return false;
    }
    // A lock file that does not exist is held by nobody; the probe never creates one.
    const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct flock request {};
    request.l_type = F_WRLCK;
    request.l_whence = SEEK_SET;
    const bool asked = ::fcntl(fd, F_GETLK, &request) == 0;
    ::close(fd);
    return asked && request.l_type != F_UNLCK;
}

FileLock::FileLock(const QString& path) : m_lockPath(lockFilePath(path)) {
    LockTable& t = table();
    if (auto it = t.locks.find(m_lockPath); it != t.locks.end()) {
        ++it->count;
        m_held = true;
        return;
    }
    const int fd = ::open(QFile::encodeName(m_lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        return;
    }
    if (!lockWholeFile(fd)) {
        ::close(fd);
        return;
    }
    t.locks.insert(m_lockPath, HeldLock{fd, 1});
    m_held = true;
}

FileLock::~FileLock() {
    if (!m_held) {
        return;
    }
    LockTable& t = table();
    auto it = t.locks.find(m_lockPath);
    if (it == t.locks.end()) {
        return;
    }
    if (--it->count == 0) {
        // Closing the only descriptor of the lock file releases the record lock.
        ::close(it->fd);
        t.locks.erase(it);
    }
}

}  // namespace platform::fs
