// The HTTP layer against a small server on the loopback address: statuses and bodies come back as sent, the
// request method is the one asked for, a body over the limit fails, and plain http is refused unless allowed.

#include "platform/http/HttpClient.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>

#include <future>

#include <gtest/gtest.h>

using namespace platform::http;

namespace {

// Answers every request with one status and body, and keeps the request lines it saw.
class OneAnswerServer {
public:
    OneAnswerServer(int status, QByteArray body) : m_status(status), m_body(std::move(body)) {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] { accept(); });
        m_server.listen(QHostAddress::LocalHost);
    }
    QString url() const { return u"http://127.0.0.1:%1/brisel/2019/tk/version_tk.ini"_qs.arg(m_server.serverPort()); }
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

std::optional<HttpResponse> fetchWhileServing(const HttpRequest& request, HttpError* error = nullptr) {
    auto result = std::async(std::launch::async, [&] { return fetch(request, error); });
    while (result.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
        QCoreApplication::processEvents();
    }
    return result.get();
}

class HttpTest : public testing::Test {
protected:
    void SetUp() override { allowPlainHttpOnLoopbackForTests(true); }
    void TearDown() override { allowPlainHttpOnLoopbackForTests(false); }
};

TEST_F(HttpTest, StatusAndBodyComeBackAsTheServerSentThem) {
    struct Case {
        int status;
        QByteArray body;
        Method method;
        const char* requestLine;
    } cases[] = {
        {200, "[Version]\r\nVersionNo=13\r\n", Method::Post, "POST /brisel/2019/tk/version_tk.ini HTTP/1.1"},
        {200, QByteArray(1024, 'x'), Method::Get, "GET /brisel/2019/tk/version_tk.ini HTTP/1.1"},
        {404, "not here", Method::Post, "POST /brisel/2019/tk/version_tk.ini HTTP/1.1"},
    };
    for (const Case& c : cases) {
        OneAnswerServer server(c.status, c.body);
        HttpRequest request;
        request.url = server.url();
        request.method = c.method;
        const std::optional<HttpResponse> response = fetchWhileServing(request);
        ASSERT_TRUE(response) << c.status;
        EXPECT_EQ(response->status, c.status);
        EXPECT_EQ(response->body, c.body);
        EXPECT_EQ(server.requestLines, QStringList{QString::fromLatin1(c.requestLine)});
    }
}

TEST_F(HttpTest, ABodyOverTheLimitAndAServerThatIsNotThereFail) {
    OneAnswerServer server(200, QByteArray(4096, 'x'));
    HttpRequest request;
    request.url = server.url();
    request.maxBodyBytes = 1024;
    HttpError error;
    EXPECT_FALSE(fetchWhileServing(request, &error));
    EXPECT_FALSE(error.text.isEmpty());

    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const quint16 port = closed.serverPort();
    closed.close();
    request.url = u"http://127.0.0.1:%1/x"_qs.arg(port);
    EXPECT_FALSE(fetchWhileServing(request));
}

TEST_F(HttpTest, OnlyHttpsLeavesTheMachine) {
    OneAnswerServer server(200, "ok");
    HttpRequest request;
    request.url = server.url();
    allowPlainHttpOnLoopbackForTests(false);
    HttpError error;
    EXPECT_FALSE(fetchWhileServing(request, &error));
    EXPECT_TRUE(server.requestLines.isEmpty());

    allowPlainHttpOnLoopbackForTests(true);
    for (const char* url :
         {"http://example.org/version.ini", "ftp://127.0.0.1/x", "file:///etc/passwd", "no address"}) {
        request.url = QString::fromLatin1(url);
        EXPECT_FALSE(fetch(request)) << url;
    }
}

}  // namespace
