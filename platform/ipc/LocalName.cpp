/*
 * Turns a name into a Unix socket path and talks to the process listening there, and asks the
 * kernel and /proc about other processes. Sending and probing share one connect step, which takes
 * its path from localSocketPath, so a name leads both to the same socket. Each call opens and
 * closes a connection of its own; nothing is kept between calls.
 */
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

namespace {

// A non-blocking socket connected to the listener of the name, or -1. A listener whose queue is full is waited for,
// as long as a connection may take.
int connectTo(const QString& name) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(localSocketPath(name));
    // The terminating zero has to fit as well: with Linux's 108-byte sun_path, a path of 107 bytes
    // passes and one of 108 is refused rather than cut to another name.
    if (path.size() >= static_cast<qsizetype>(sizeof address.sun_path)) {
        return -1;
    }
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()) + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return -1;
    }
    const QDeadlineTimer connectLimit(kConnectMs);
    int connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    // Only a full queue or an interrupting signal is worth another try; a missing or refusing
    // socket ends the loop at once.
    while (connected != 0 && (errno == EAGAIN || errno == EINTR) && !connectLimit.hasExpired()) {
        ::usleep(10000);
        connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
    if (connected != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

bool sendLine(const QString& name, const QByteArray& line) {
    const int fd = connectTo(name);
    bool written = fd >= 0;
    const QDeadlineTimer writeLimit(kWriteMs);
    for (qsizetype sent = 0; written && sent < line.size();) {
        // Without MSG_NOSIGNAL, a listener that has closed its end would raise SIGPIPE, which by
        // default ends this program. A send may also take only part of the line, so the loop goes
        // on from what was sent.
        const ssize_t n = ::send(fd, line.constData() + sent, static_cast<size_t>(line.size() - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
            continue;
        }
        pollfd ready{fd, POLLOUT, 0};
        written = (n < 0 && (errno == EAGAIN || errno == EINTR)) && !writeLimit.hasExpired() &&
                  ::poll(&ready, 1, static_cast<int>(writeLimit.remainingTime())) >= 0;
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return written;
}

bool isListening(const QString& name) {
    const int fd = connectTo(name);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

bool processRunning(qint64 pid) {
    if (pid <= 0) {
        return false;
    }
    // Signal 0 delivers nothing and only checks that the process exists; EPERM means that it does,
    // but under another user.
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) {
        return false;
    }
    // A process that ended but was not yet collected by its parent ("Z" after the name in its stat line) has
    // ended all the same.
    QFile stat(u"/proc/%1/stat"_qs.arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return true;
    }
    const QByteArray line = stat.readAll();
    // The name stands in parentheses and may hold some itself, so the last one counts: in "42 (a)
    // b) Z 1" it is at index 8, and the state two further on, at 10.
    const qsizetype nameEnd = line.lastIndexOf(')');
    return nameEnd < 0 || line.mid(nameEnd + 2, 1) != "Z";
}

QString processExecutable(qint64 pid) {
    if (pid <= 0) {
        return {};
    }
    return QFile::symLinkTarget(u"/proc/%1/exe"_qs.arg(pid));
}

}  // namespace platform::ipc
