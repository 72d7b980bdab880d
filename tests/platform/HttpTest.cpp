// The HTTP layer against a small server on the loopback address: statuses and bodies come back as sent, the
// request method is the one asked for, a body over the limit fails, and plain http is refused unless allowed.

#include "platform/http/HttpClient.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestAuthority.h"

#include <QFile>
#include <QFileInfo>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <functional>

using namespace platform::http;

namespace {

using tests::LoopbackServer;

// The fetch is handed over as a callable, so that the server of the same test can answer while it
// runs. Callers that only need to know whether it failed leave `error` null.
std::optional<HttpResponse> fetchWhileServing(const HttpRequest& request, HttpError* error = nullptr) {
    return tests::whileServing([&] { return fetch(request, error); });
}

class HttpTest : public testing::Test {
protected:
    // The servers of these tests speak plain http, which is refused unless allowed, so the
    // permission has to be in place before a test body starts.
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
        // A 404 is an answer like any other: the response has a value, with its status and body.
        // An empty result is kept for exchanges that failed.
        ASSERT_TRUE(response) << c.status;
        EXPECT_EQ(response->status, c.status);
        EXPECT_EQ(response->body, c.body);
        // Comparing the whole list also shows that a single request was made, with no second
        // attempt.
        EXPECT_EQ(server.requestLines(), QStringList{QString::fromLatin1(c.requestLine)});
    }
}

TEST_F(HttpTest, ABodyOverTheLimitAndAServerThatIsNotThereFail) {
    LoopbackServer server(200, QByteArray(4096, 'x'));
    HttpRequest request;
    request.url = server.url();
    // The server sends 4096 bytes, four times what is allowed here.
    request.maxBodyBytes = 1024;
    HttpError error;
    EXPECT_FALSE(fetchWhileServing(request, &error));
    EXPECT_FALSE(error.text.isEmpty());

    // Listening and closing again yields a port number that was free a moment ago, so the
    // connection finds nobody there.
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
    // The refusal comes before anything is sent: the server is running, yet it saw no request.
    EXPECT_TRUE(server.requestLines().isEmpty());

    allowPlainHttpOnLoopbackForTests(true);
    // The permission covers plain http to this machine and nothing more. Another host, another
    // scheme even on the loopback address, a local file and text that is no address all stay
    // refused.
    for (const char* url :
         {"http://example.org/version.ini", "ftp://127.0.0.1/x", "file:///etc/passwd", "no address"}) {
        request.url = QString::fromLatin1(url);
        EXPECT_FALSE(fetch(request)) << url;
    }
}

// HTTPS from a server certified by an authority of the test's own, which only a request naming it trusts.
class HttpsTest : public testing::Test {
protected:
    // Gives a fresh request that trusts the test's authority, so a test can spoil one property at
    // a time and know what caused the failure.
    HttpRequest request(const QString& path) const {
        HttpRequest r;
        r.url = m_server.url(path);
        r.method = Method::Post;
        r.caFile = m_authority.caFile();
        return r;
    }

    // The order of these members matters, as they are built from top to bottom: the authority's
    // file lies in the folder, and the server takes its certificate from the authority.
    tests::TempFolder m_dir;
    tests::TestAuthority m_authority{m_dir.file(u"ca.pem"_qs)};
    LoopbackServer m_server{m_authority};
};

TEST_F(HttpsTest, TheServerIsTrustedOnlyThroughTheAuthorityGiven) {
    ASSERT_TRUE(m_authority.isValid() && m_server.isListening());
    m_server.answer(u"/v.ini"_qs, 200, "[Version]\r\nVersionNo=13\r\n");
    const auto response = fetch(request(u"/v.ini"_qs));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->body, QByteArray("[Version]\r\nVersionNo=13\r\n"));

    // The same address as before, but without the authority's file: the request then relies on the
    // usual store, which does not know this authority.
    HttpRequest systemStore = request(u"/v.ini"_qs);
    systemStore.caFile.clear();
    HttpError error;
    EXPECT_FALSE(fetch(systemStore, &error));
    EXPECT_FALSE(error.text.isEmpty());
    // This authority is just as real but did not certify the server, so naming some authority is
    // not enough.
    const tests::TestAuthority other(m_dir.file(u"other.pem"_qs));
    HttpRequest otherAuthority = request(u"/v.ini"_qs);
    otherAuthority.caFile = other.caFile();
    EXPECT_FALSE(fetch(otherAuthority));
    // Three fetches leave one request line: the two refused ones failed while the connection was
    // being secured, before any request was sent.
    EXPECT_EQ(m_server.requestLines(), QStringList{u"POST /v.ini HTTP/1.1"_qs}) << "no request went out unchecked";
}

TEST_F(HttpsTest, AStreamedBodyGoesToItsFileBlockByBlock) {
    const QByteArray big(200000, 'b');
    m_server.answer(u"/big"_qs, 200, big);
    m_server.answer(u"/empty"_qs, 200, {});
    m_server.answerCutShort(u"/short"_qs, "half", 8);
    // An exchange can succeed without making a file, as the 404 row shows, while an empty body
    // with status 200 still makes an empty one. The transfer cut short fails but leaves the four
    // bytes that arrived in the file.
    struct Case {
        const char* path;
        bool ok;
        long status;
        QByteArray file;  // what the file holds; a null array: no file
    } cases[] = {
        {"/big", true, 200, big},
        {"/empty", true, 200, QByteArray("")},
        {"/missing", true, 404, QByteArray()},
        {"/short", false, 0, QByteArray("half")},
    };
    for (const Case& c : cases) {
        const QString path = m_dir.file(u"download"_qs);
        // The rows share one file name, so a file left by an earlier row would make the 404 row
        // look as if it had written one.
        QFile::remove(path);
        qint64 blocks = 0;
        qint64 lastWritten = 0;
        HttpError error;
        const auto response = fetchToFile(
            request(QString::fromLatin1(c.path)), path,
            [&](QByteArrayView block, qint64 written) {
                ++blocks;
                // `written` is the running total with the current block included, not the size of
                // that block.
                EXPECT_EQ(written, lastWritten + block.size());
                lastWritten = written;
                return true;
            },
            &error);
        ASSERT_EQ(response.has_value(), c.ok) << c.path << ' ' << error.text.toStdString();
        if (response) {
            EXPECT_EQ(response->status, c.status) << c.path;
            EXPECT_EQ(response->bytes, c.file.size()) << c.path;
        } else {
            // `stopped` is kept for a transfer that the handler ended; here the connection broke.
            EXPECT_FALSE(error.stopped) << c.path;
        }
        // QByteArray("") is empty but not null, while QByteArray() is null; this difference
        // separates an empty file from no file.
        EXPECT_EQ(QFileInfo::exists(path), !c.file.isNull()) << c.path;
        EXPECT_EQ(m_dir.read(u"download"_qs), c.file) << c.path;
        EXPECT_EQ(lastWritten, c.file.size()) << c.path;
    }
}

// Each way an exchange fails is named, so that a program can say it in the user's words.
TEST_F(HttpsTest, EachFailureIsNamed) {
    m_server.answer(u"/big"_qs, 200, QByteArray(4096, 'b'));
    m_server.answerCutShort(u"/short"_qs, "half", 8);
    // This server listens but answers nothing. The system still completes the connection, so the
    // request runs into its time limit and not into a failure to connect.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const quint16 closedPort = closed.serverPort();
    closed.close();
    const QString download = m_dir.file(u"download"_qs);
    struct Case {
        const char* name;
        // Each row starts from a request that would succeed and changes one thing. Setting `file`
        // also sends the exchange through fetchToFile.
        std::function<void(HttpRequest&, QString& file)> change;
        HttpFailure failure;
    } cases[] = {
        {"no address", [](HttpRequest& r, QString&) { r.url = u"no address"_qs; }, HttpFailure::Address},
        {"plain http", [](HttpRequest& r, QString&) { r.url = u"http://example.org/v.ini"_qs; }, HttpFailure::NotHttps},
        {"nobody listens", [&](HttpRequest& r, QString&) { r.url = u"https://127.0.0.1:%1/v"_qs.arg(closedPort); },
         HttpFailure::Connect},
        {"no answer",
         [&](HttpRequest& r, QString&) {
             r.url = u"https://127.0.0.1:%1/v"_qs.arg(silent.serverPort());
             r.timeout = std::chrono::seconds(1);
         },
         HttpFailure::Timeout},
        {"an authority not trusted", [](HttpRequest& r, QString&) { r.caFile.clear(); }, HttpFailure::Secure},
        {"over the limit", [](HttpRequest& r, QString&) { r.maxBodyBytes = 1024; }, HttpFailure::TooLarge},
        {"cut short", [&](HttpRequest& r, QString& file) { r.url = m_server.url(u"/short"_qs), file = download; },
         HttpFailure::Incomplete},
        {"a file that cannot be made", [&](HttpRequest&, QString& file) { file = m_dir.file(u"none/download"_qs); },
         HttpFailure::File},
    };
    for (const Case& c : cases) {
        HttpRequest r = request(u"/big"_qs);
        QString file;
        c.change(r, file);
        HttpError error;
        // Both ways of fetching must name their failures alike. The empty handler shows that a
        // download needs none.
        const bool fetched =
            file.isEmpty() ? fetch(r, &error).has_value() : fetchToFile(r, file, {}, &error).has_value();
        EXPECT_FALSE(fetched) << c.name;
        EXPECT_EQ(error.failure, c.failure) << c.name << ": " << error.text.toStdString();
    }
}

TEST_F(HttpsTest, TheBlockHandlerStopsATransfer) {
    m_server.answer(u"/big"_qs, 200, QByteArray(500000, 'b'));
    HttpError error;
    qint64 seen = 0;
    EXPECT_FALSE(fetchToFile(
        request(u"/big"_qs), m_dir.file(u"download"_qs),
        [&](QByteArrayView, qint64 written) {
            // The handler refuses the first block, so `seen` is the total after that block.
            seen = written;
            return false;
        },
        &error));
    EXPECT_TRUE(error.stopped);
    EXPECT_EQ(error.failure, HttpFailure::Stopped);
    // The block was written before the handler was asked, so it stays in the file although the
    // transfer fails.
    EXPECT_EQ(QFileInfo(m_dir.file(u"download"_qs)).size(), seen);
    EXPECT_LT(seen, 500000);
}

}  // namespace
