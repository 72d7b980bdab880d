#include "platform/fs/FileLock.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace platform::fs {

namespace {

struct HeldLock {
    int fd = -1;
    int count = 0;
};

// The locks this process holds. A child made by fork inherits the table and the descriptors, but the locks are
// its parent's: the table is only believed in the process that filled it, and only that process unlocks them.
struct LockTable {
    pid_t owner = 0;
    QHash<QString, HeldLock> locks;
};

LockTable& table() {
    // Never destroyed: an owner that is itself a static may let its lock go during exit.
    static LockTable& t = *new LockTable;
    if (t.owner != ::getpid()) {
        t.owner = ::getpid();
        t.locks.clear();
    }
    return t;
}

int openRetrying(const QByteArray& path, int flags, mode_t mode = 0) {
    int fd = -1;
    do {
        fd = ::open(path.constData(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// A new lock file gets the permission bits of what it locks, whatever the umask: whoever may change the file
// may take its lock. An existing one that this user may not write is opened for reading, which is all flock needs.
int openLockFile(const QString& lockedPath, const QString& lockPath) {
    const QByteArray path = QFile::encodeName(lockPath);
    struct stat locked {};
    const bool lockedExists = ::stat(QFile::encodeName(lockedPath).constData(), &locked) == 0;
    const mode_t mode = lockedExists ? (locked.st_mode & 0666) : 0666;
    if (const int fd = openRetrying(path, O_RDWR | O_CREAT | O_EXCL, mode); fd >= 0) {
        if (lockedExists) {
            (void)::fchmod(fd, mode);
            // The group of a shared folder's files, where this user belongs to it; else the lock stays ours.
            (void)::fchown(fd, static_cast<uid_t>(-1), locked.st_gid);
        }
        return fd;
    }
    if (errno != EEXIST) {
        return -1;
    }
    if (const int fd = openRetrying(path, O_RDWR); fd >= 0 || (errno != EACCES && errno != EPERM && errno != EROFS)) {
        return fd;
    }
    return openRetrying(path, O_RDONLY);
}

bool lockExclusively(int fd) {
    while (::flock(fd, LOCK_EX) != 0) {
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
    // A lock this process holds is not held elsewhere (and a second descriptor would see it as another's).
    if (table().locks.contains(lockPath)) {
        return false;
    }
    // A lock file that does not exist is held by nobody; the probe never creates one.
    const int fd = openRetrying(QFile::encodeName(lockPath), O_RDONLY);
    if (fd < 0) {
        return false;
    }
    // A shared lock is refused only while somebody holds the lock; it is let go at once.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

FileLock::FileLock(const QString& path) : m_lockPath(lockFilePath(path)) {
    LockTable& t = table();
    if (auto it = t.locks.find(m_lockPath); it != t.locks.end()) {
        ++it->count;
        m_held = true;
        return;
    }
    const int fd = openLockFile(path, m_lockPath);
    if (fd < 0) {
        return;
    }
    if (!lockExclusively(fd)) {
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
        // Unlocked before closing: a child made by fork may still have the descriptor open.
        ::flock(it->fd, LOCK_UN);
        ::close(it->fd);
        t.locks.erase(it);
    }
}

}  // namespace platform::fs
