#include "platform/ipc/LocalName.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace platform::ipc {

namespace {

constexpr int kConnectMs = 3000;
constexpr int kWriteMs = 3000;

}  // namespace

QString localSocketPath(const QString& name) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        folder = QDir::tempPath();
    }
    return QDir(folder).filePath(name);
}

bool sendLine(const QString& name, const QByteArray& line) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(localSocketPath(name));
    if (path.size() >= static_cast<qsizetype>(sizeof address.sun_path)) {
        return false;
    }
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()) + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return false;
    }
    // A listener whose queue is full is waited for, as long as a connection may take.
    const QDeadlineTimer connectLimit(kConnectMs);
    int connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    while (connected != 0 && (errno == EAGAIN || errno == EINTR) && !connectLimit.hasExpired()) {
        ::usleep(10000);
        connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
    bool written = connected == 0;
    const QDeadlineTimer writeLimit(kWriteMs);
    for (qsizetype sent = 0; written && sent < line.size();) {
        const ssize_t n = ::send(fd, line.constData() + sent, static_cast<size_t>(line.size() - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
            continue;
        }
        pollfd ready{fd, POLLOUT, 0};
        written = (n < 0 && (errno == EAGAIN || errno == EINTR)) && !writeLimit.hasExpired() &&
                  ::poll(&ready, 1, static_cast<int>(writeLimit.remainingTime())) >= 0;
    }
    ::close(fd);
    return written;
}

bool processRunning(qint64 pid) {
    if (pid <= 0) {
        return false;
    }
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace platform::ipc
