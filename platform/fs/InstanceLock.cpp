/*
 * Takes an flock on a per-user file without waiting and keeps it for as long as the descriptor
 * stays open.
 */
#include "platform/fs/InstanceLock.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform::fs {

QString InstanceLock::lockFolder() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    // Copies exclude each other only if they arrive at the same folder.
    if (!runtime.isEmpty() && QDir(QString::fromLocal8Bit(runtime)).exists()) {
        return QString::fromLocal8Bit(runtime);
    }
    return QDir::tempPath();
}

InstanceLock::InstanceLock(const QString& name)
    : m_path(lockFolder() + u'/' + name + u'-' + QString::number(::getuid()) + u".lock"_qs) {}

InstanceLock::~InstanceLock() {
    if (m_fd >= 0) {
        ::close(m_fd);  // closing releases the flock
    }
}

bool InstanceLock::tryAcquire() {
    if (m_fd >= 0) {
        return true;
    }
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    // An flock belongs to the open file, so a second object of the same name is refused even
    // within this process.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

}  // namespace platform::fs
