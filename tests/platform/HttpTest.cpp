// The HTTP layer against a small server on the loopback address: statuses and bodies come back as sent, the
// request method is the one asked for, a body over the limit fails, and plain http is refused unless allowed.

#include "platform/http/HttpClient.h"
#include "tests/support/LoopbackServer.h"

#include <QTcpServer>

#include <gtest/gtest.h>

using namespace platform::http;

namespace {

using tests::LoopbackServer;

std::optional<HttpResponse> fetchWhileServing(const HttpRequest& request, HttpError* error = nullptr) {
    return tests::whileServing([&] { return fetch(request, error); });
}

class HttpTest : public testing::Test {
protected:
    tests::PlainLoopbackHttp m_plain;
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
        LoopbackServer server(c.status, c.body);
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
    LoopbackServer server(200, QByteArray(4096, 'x'));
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
    LoopbackServer server(200, "ok");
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
