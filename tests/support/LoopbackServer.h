#pragma once

#include "platform/http/HttpClient.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

#include <future>

namespace tests {

// A web server on 127.0.0.1 that answers every request with one status and body and keeps the request lines it
// saw. It runs on the test's thread: fetch through whileServing.
class LoopbackServer {
public:
    LoopbackServer(int status, QByteArray body) : m_status(status), m_body(std::move(body)) {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] { accept(); });
        m_server.listen(QHostAddress::LocalHost);
    }
    QString url(const QString& path = u"/brisel/2019/tk/version_tk.ini"_qs) const {
        return u"http://127.0.0.1:%1%2"_qs.arg(m_server.serverPort()).arg(path);
    }
    QStringList requestLines;

private:
    void accept() {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                m_received += socket->readAll();
                if (!m_received.contains("\r\n\r\n")) {
                    return;
                }
                requestLines << QString::fromLatin1(m_received.left(m_received.indexOf("\r\n")));
                m_received.clear();
                socket->write("HTTP/1.1 " + QByteArray::number(m_status) + " X\r\nContent-Length: " +
                              QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body);
                socket->disconnectFromHost();
            });
        }
    }

    QTcpServer m_server;
    int m_status;
    QByteArray m_body;
    QByteArray m_received;
};

// Runs a blocking fetch on another thread while this one serves.
template <class Fetch>
auto whileServing(Fetch fetch) {
    auto result = std::async(std::launch::async, fetch);
    while (result.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
        QCoreApplication::processEvents();
    }
    return result.get();
}

// Plain http to the loopback address is let through while it lives.
struct PlainLoopbackHttp {
    PlainLoopbackHttp() { platform::http::allowPlainHttpOnLoopbackForTests(true); }
    ~PlainLoopbackHttp() { platform::http::allowPlainHttpOnLoopbackForTests(false); }
};

}  // namespace tests
