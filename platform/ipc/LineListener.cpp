#include "platform/ipc/LineListener.h"

#include "platform/ipc/LocalName.h"

#include <QLocalSocket>
#include <QPointer>

namespace platform::ipc {

namespace {

constexpr qint64 kLongestLine = 64;

}  // namespace

LineListener::LineListener(std::function<void(const QByteArray&)> handler) : m_handler(std::move(handler)) {
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(&m_server, &QLocalServer::newConnection, &m_server, [this] { accept(); });
}

LineListener::~LineListener() {
    m_server.close();
}

bool LineListener::listen(const QString& name) {
    const QString path = localSocketPath(name);
    m_server.close();
    QLocalServer::removeServer(path);
    return m_server.listen(path);
}

void LineListener::accept() {
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        const auto read = [this, socket = QPointer<QLocalSocket>(socket)] {
            while (socket && socket->canReadLine()) {
                const QByteArray line = socket->readLine(kLongestLine).trimmed();
                if (m_handler) {
                    m_handler(line);
                }
            }
            if (socket && socket->bytesAvailable() > kLongestLine) {
                socket->abort();
            }
        };
        QObject::connect(socket, &QLocalSocket::readyRead, socket, read);
        read();
    }
}

}  // namespace platform::ipc
