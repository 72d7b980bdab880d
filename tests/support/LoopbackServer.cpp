/*
 * Serves prepared answers over HTTP or HTTPS from a worker object that lives on a thread of its
 * own. Starting moves the worker there and blocks until it has tried to listen, so scheme and port
 * are settled before a test asks for a URL. Each connection is read up to the end of its header,
 * then the request line is recorded, matched to an answer, and the answer written. Tests change
 * the answers and read the request lines from their own thread, under the mutex the worker also
 * takes. Destruction runs the other way: the worker is deleted on its thread, which is then
 * joined.
 */
#include "tests/support/LoopbackServer.h"

#include "tests/support/TestAuthority.h"

#include <QMap>
#include <QMutex>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>

namespace tests {

namespace {

// Bytes queued on a socket before the next piece of a generated body is made.
constexpr qint64 kQueuedBytes = 256 * 1024;
constexpr qint64 kPiece = 64 * 1024;
constexpr qint64 kLongestHeader = 16 * 1024;

struct Answer {
    int status = 200;
    QByteArray body;
    qint64 size = 0;  // of the whole body
    // Negative means that the real size is announced.
    qint64 announced = -1;
    // When set, it makes the bytes and `body` is ignored.
    std::function<char(qint64)> byteAt;
};

QByteArray reasonOf(int status) {
    return status == 200 ? "OK" : status == 404 ? "Not Found" : "X";
}

}  // namespace

class LoopbackServer::Worker : public QObject {
public:
    Worker(std::optional<Answer> everyPath, const TestAuthority* authority) : m_everyPath(std::move(everyPath)) {
        if (authority) {
            QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
            configuration.setLocalCertificate(QSslCertificate(authority->serverCertificate()));
            configuration.setPrivateKey(QSslKey(authority->serverKey(), QSsl::Ec));
            auto* server = new QSslServer(this);
            server->setSslConfiguration(configuration);
            m_server = server;
            m_scheme = u"https"_qs;
        } else {
            m_server = new QTcpServer(this);
            m_scheme = u"http"_qs;
        }
        // QSslServer queues a socket only after its handshake, so this signal, unlike
        // newConnection, means that there is one to take.
        QObject::connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] { accept(); });
    }

    // No port is given, so the system picks a free one; a failed listen leaves m_port at 0, which
    // isListening() reports.
    void listen() {
        if (m_server->listen(QHostAddress::LocalHost)) {
            m_port = m_server->serverPort();
        }
    }
    void close() { m_server->close(); }

    QString m_scheme;
    quint16 m_port = 0;
    // Guards m_answers and m_requestLines; the scheme and port are set before start() returns and
    // not changed after, so they are read without it.
    mutable QMutex m_mutex;
    std::optional<Answer> m_everyPath;
    QMap<QString, Answer> m_answers;
    QStringList m_requestLines;

private:
    void accept() {
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            // A header may arrive in several reads; the handler's copies share this buffer between
            // them.
            auto received = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
                *received += socket->readAll();
                const qsizetype end = received->indexOf("\r\n\r\n");
                if (end < 0) {
                    if (received->size() > kLongestHeader) {
                        socket->abort();
                    }
                    return;
                }
                const QByteArray requestLine = received->left(received->indexOf("\r\n"));
                received->clear();
                // One request is answered per connection: whatever the client sends later is not
                // looked at.
                QObject::disconnect(socket, &QTcpSocket::readyRead, socket, nullptr);
                respond(socket, requestLine);
            });
        }
    }

    // Returns a copy, so the lock is not held while sending and a test may replace or forget the
    // path meanwhile.
    Answer answerFor(const QByteArray& requestLine) {
        QMutexLocker lock(&m_mutex);
        m_requestLines << QString::fromLatin1(requestLine);
        if (m_everyPath) {
            return *m_everyPath;
        }
        const QList<QByteArray> parts = requestLine.split(' ');
        // "GET /a/b.ini?x=1 HTTP/1.1" gives "/a/b.ini"; a line without a second part gives an
        // empty path.
        const QString path = parts.size() >= 2 ? QUrl(QString::fromLatin1(parts[1])).path() : QString();
        const auto it = m_answers.constFind(path);
        if (it == m_answers.cend()) {
            return Answer{404, "not here", 8, -1, {}};
        }
        return *it;
    }

    void respond(QTcpSocket* socket, const QByteArray& requestLine) {
        const Answer answer = answerFor(requestLine);
        const qint64 announced = answer.announced >= 0 ? answer.announced : answer.size;
        socket->write("HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonOf(answer.status) +
                      "\r\nContent-Length: " + QByteArray::number(announced) + "\r\nConnection: close\r\n\r\n");
        if (!answer.byteAt) {
            socket->write(answer.body);
            // Closes only after the queued bytes are written, so the body is not cut.
            socket->disconnectFromHost();
            return;
        }
        // A generated body goes out piece by piece as the socket drains.
        auto sent = std::make_shared<qint64>(0);
        // Encrypted, the bytes wait in a buffer of their own.
        auto* ssl = qobject_cast<QSslSocket*>(socket);
        const auto queued = [socket, ssl] { return socket->bytesToWrite() + (ssl ? ssl->encryptedBytesToWrite() : 0); };
        // Runs again whenever bytes drain, `sent` carrying the position between calls. A body of
        // 150 KiB goes out as pieces of 64, 64 and 22 KiB. The queue is checked before a piece is
        // added, so it can pass kQueuedBytes by up to one piece.
        const auto pump = [socket, sent, answer, queued] {
            while (*sent < answer.size && queued() < kQueuedBytes) {
                const qint64 length = std::min(kPiece, answer.size - *sent);
                QByteArray piece(length, Qt::Uninitialized);
                for (qint64 i = 0; i < length; ++i) {
                    piece[i] = answer.byteAt(*sent + i);
                }
                socket->write(piece);
                *sent += length;
            }
            if (*sent >= answer.size) {
                socket->disconnectFromHost();
            }
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, pump);
        // The limit counts encrypted bytes too, so their draining must also wake the pump.
        if (ssl) {
            QObject::connect(ssl, &QSslSocket::encryptedBytesWritten, socket, pump);
        }
        // Fills the queue at once; a size of 0 goes straight to closing.
        pump();
    }

    QTcpServer* m_server = nullptr;
};

LoopbackServer::LoopbackServer(int status, QByteArray body) {
    // Taken before the body is moved from.
    const qint64 size = body.size();
    start(std::make_unique<Worker>(Answer{status, std::move(body), size, -1, {}}, nullptr));
}

LoopbackServer::LoopbackServer(const TestAuthority& authority) {
    start(std::make_unique<Worker>(std::nullopt, &authority));
}

void LoopbackServer::start(std::unique_ptr<Worker> worker) {
    m_worker = std::move(worker);
    auto* thread = new QThread;
    // The server is the worker's child and moves with it, so its signals are handled on the new
    // thread.
    m_worker->moveToThread(thread);
    thread->start();
    QMetaObject::invokeMethod(
        m_worker.get(), [this] { m_worker->listen(); }, Qt::BlockingQueuedConnection);
}

// The worker is released first, so that m_worker does not delete it on the caller's thread. The
// thread pointer is fetched before that, while m_worker still holds the worker.
LoopbackServer::~LoopbackServer() {
    QThread* thread = m_worker->thread();
    // The worker and its sockets go on their own thread, which then ends.
    Worker* worker = m_worker.release();
    QMetaObject::invokeMethod(worker, [worker] {
        worker->close();
        delete worker;
        QThread::currentThread()->quit();
    });
    thread->wait();
    delete thread;
}

bool LoopbackServer::isListening() const {
    return m_worker->m_port != 0;
}

QString LoopbackServer::url(const QString& path) const {
    return u"%1://127.0.0.1:%2%3"_qs.arg(m_worker->m_scheme).arg(m_worker->m_port).arg(path);
}

// Replaces an earlier answer for the path, for requests matched from now on. Without effect on a
// server built with one answer for every path, as that one is looked at first.
void LoopbackServer::answer(const QString& path, int status, QByteArray body) {
    QMutexLocker lock(&m_worker->m_mutex);
    const qint64 size = body.size();
    m_worker->m_answers[path] = Answer{status, std::move(body), size, -1, {}};
}

// byteAt runs on the server's thread without the lock, so what it captures must outlive the
// sending and bear use from there.
void LoopbackServer::answerGenerated(const QString& path, qint64 size, std::function<char(qint64)> byteAt) {
    QMutexLocker lock(&m_worker->m_mutex);
    m_worker->m_answers[path] = Answer{200, {}, size, -1, std::move(byteAt)};
}

// With a body of 40 bytes and `announced` 100, the client is promised 100 and sees the connection
// close after 40.
void LoopbackServer::answerCutShort(const QString& path, QByteArray body, qint64 announced) {
    QMutexLocker lock(&m_worker->m_mutex);
    const qint64 size = body.size();
    m_worker->m_answers[path] = Answer{200, std::move(body), size, announced, {}};
}

void LoopbackServer::forget(const QString& path) {
    QMutexLocker lock(&m_worker->m_mutex);
    m_worker->m_answers.remove(path);
}

QStringList LoopbackServer::requestLines() const {
    QMutexLocker lock(&m_worker->m_mutex);
    return m_worker->m_requestLines;
}

}  // namespace tests
