/*
 * Serves a named local stream socket from the Qt event loop. listen() publishes the socket, its
 * notifier calls accept() for new connections, and each connection gets a notifier of its own that
 * calls read(). Bytes gather per peer until a line break completes a line for the handler; drop()
 * ends one connection and close() all of them.
 */
#include "platform/ipc/LineListener.h"

#include "platform/ipc/LocalName.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform::ipc {

namespace {

// In bytes, and measured on the unfinished rest after complete lines are taken out, so many short
// lines in one block do not count against it.
constexpr qsizetype kLongestLine = 64;

QString systemError(const char* what) {
    return QString::fromLatin1(what) + u": "_qs + QString::fromLocal8Bit(std::strerror(errno));
}

}  // namespace

LineListener::LineListener(std::function<void(const QByteArray&)> handler) : m_handler(std::move(handler)) {}

LineListener::~LineListener() {
    close();
}

void LineListener::close() {
    for (const auto& [peer, state] : m_peers) {
        ::close(peer);
    }
    m_peers.clear();
    m_notifier.reset();
    // After a failed listen() m_socket is still -1, so a socket file that this object did not put
    // at m_path is left alone.
    if (m_socket >= 0) {
        ::close(m_socket);
        m_socket = -1;
        QFile::remove(m_path);
    }
}

bool LineListener::listen(const QString& name) {
    close();
    m_path = localSocketPath(name);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(m_path);
    if (path.size() >= static_cast<qsizetype>(sizeof address.sun_path)) {
        m_error = u"the name is too long: "_qs + m_path;
        return false;
    }
    // The socket is bound in a private folder beside its place and made the user's alone before it takes its
    // name, so that nobody else can connect even for a moment.
    QByteArray folder = QFile::encodeName(QFileInfo(m_path).absolutePath()) + "/.listenXXXXXX";
    if (!::mkdtemp(folder.data())) {
        m_error = systemError("mkdtemp");
        return false;
    }
    const QByteArray bound = folder + "/socket";
    std::memcpy(address.sun_path, bound.constData(), static_cast<size_t>(bound.size()) + 1);
    // Non-blocking, because accept() loops until the queue is empty; a blocking socket would then
    // hold up the event loop.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    bool ok = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
              ::chmod(bound.constData(), S_IRUSR | S_IWUSR) == 0 && ::listen(fd, SOMAXCONN) == 0;
    if (ok) {
        ::unlink(path.constData());
        // A bound socket stays reachable under its new name after a rename, and the emptied folder
        // can then be removed.
        ok = ::rename(bound.constData(), path.constData()) == 0;
    }
    if (!ok) {
        // The text is taken before the cleanup calls, which may overwrite errno.
        m_error = systemError("listen");
        ::unlink(bound.constData());
    }
    ::rmdir(folder.constData());
    if (!ok) {
        if (fd >= 0) {
            ::close(fd);
        }
        return false;
    }
    m_socket = fd;
    m_notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { accept(); });
    return true;
}

void LineListener::accept() {
    for (;;) {
        const int peer = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (peer < 0) {
            return;
        }
        Peer& state = m_peers[peer];
        state.notifier = std::make_unique<QSocketNotifier>(peer, QSocketNotifier::Read);
        // The notifier is also the context object, so the connection and its captured peer number
        // end with it.
        QObject::connect(state.notifier.get(), &QSocketNotifier::activated, state.notifier.get(),
                         [this, peer] { read(peer); });
    }
}

void LineListener::read(int peer) {
    char buffer[256];
    const ssize_t n = ::read(peer, buffer, sizeof buffer);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
        return;
    }
    // Zero means the peer closed its end; a last line without a line break is discarded.
    if (n <= 0) {
        drop(peer);
        return;
    }
    QByteArray& pending = m_peers.at(peer).pending;
    pending.append(buffer, n);
    // Lines are collected first because drop() erases the peer along with pending. Lines completed
    // before the cut still reach the handler. A line may come in pieces: "clo" waits in pending
    // until "se\n" makes it "close".
    QByteArrayList lines;
    for (qsizetype end; (end = pending.indexOf('\n')) >= 0;) {
        lines.append(pending.left(end).trimmed());
        pending.remove(0, end + 1);
    }
    // A peer that sends more than a line without ending it is cut off.
    if (pending.size() > kLongestLine) {
        drop(peer);
    }
    for (const QByteArray& line : lines) {
        if (m_handler) {
            m_handler(line);
        }
    }
}

void LineListener::drop(int peer) {
    const auto it = m_peers.find(peer);
    if (it != m_peers.end()) {
        // Switched off before the descriptor is closed, since the system may give the same number
        // to the next connection.
        it->second.notifier->setEnabled(false);
        // The notifier is running this call: it goes when the event loop comes back.
        it->second.notifier.release()->deleteLater();
        m_peers.erase(it);
    }
    ::close(peer);
}

}  // namespace platform::ipc
