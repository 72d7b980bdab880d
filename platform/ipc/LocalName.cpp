#include "platform/ipc/LocalName.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>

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
    QLocalSocket socket;
    socket.connectToServer(localSocketPath(name));
    if (!socket.waitForConnected(kConnectMs)) {
        return false;
    }
    socket.write(line);
    const bool written = socket.waitForBytesWritten(kWriteMs) || socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) {
        socket.waitForDisconnected(kWriteMs);
    }
    return written;
}

bool isListening(const QString& name) {
    QLocalSocket socket;
    socket.connectToServer(localSocketPath(name));
    if (!socket.waitForConnected(kConnectMs)) {
        return false;
    }
    socket.disconnectFromServer();
    return true;
}

bool processRunning(qint64 pid) {
    if (pid <= 0) {
        return false;
    }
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
