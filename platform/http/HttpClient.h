#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>

namespace platform::http {

enum class Method { Get, Post };

struct HttpRequest {
    QString url;
    Method method = Method::Get;
    // Whole exchange (0: no limit, for downloads of any size), and the connection alone.
    std::chrono::seconds timeout{30};
    std::chrono::seconds connectTimeout{10};
    // Gives up when not a byte arrived for this long (0: never).
    std::chrono::seconds stallTimeout{0};
    // A longer body fails the request; a body streamed to a file has no limit.
    qint64 maxBodyBytes = 1 << 20;
    // Set from another thread to give up at once.
    const std::atomic<bool>* cancel = nullptr;
    // The authorities that certify the server, from this PEM file instead of the system's (a maker that runs its
    // own authority; the tests' authority). The certificate and the host name are checked all the same.
    QString caFile;
};

struct HttpResponse {
    long status = 0;
    QByteArray body;
};

// What kept an exchange from its answer, for the caller to say in its own words.
enum class HttpFailure {
    None,
    Address,     // no address at all
    NotHttps,    // an address, or a redirect, to anything but https
    Start,       // the library could not set the exchange up
    Resolve,     // the name of the server (or of the proxy) is not known
    Connect,     // no connection
    Timeout,     // no answer in time, or the body stopped coming
    Secure,      // no secure connection: the certificate or the handshake failed
    TooLarge,    // a longer body than the caller allows
    Incomplete,  // the connection broke, or the body ended before its announced length
    File,        // the body could not be written to its file
    Stopped,     // the caller's block handler or cancel flag stopped it
    Other,
};

struct HttpError {
    // The library's own words, for logs.
    QString text;
    // The caller's block handler asked to stop.
    bool stopped = false;
    HttpFailure failure = HttpFailure::None;
    // The library's error code (or the system's, for a file), 0 when none.
    int code = 0;
};

// One HTTP exchange over HTTPS with the certificate and host checked; the proxy comes from the environment
// (http_proxy, https_proxy, no_proxy) as every other program of the session uses it. Redirects are followed to
// HTTPS addresses only. The status is the caller's to judge. A plain http:// address fails unless tests allowed
// it for the loopback address.
std::optional<HttpResponse> fetch(const HttpRequest& request, HttpError* error = nullptr);

// Each block of a streamed body as it was written, with the number of bytes written so far; false stops the
// transfer. It runs on the fetching thread and may wait there (for the user's answer).
using BlockHandler = std::function<bool(QByteArrayView block, qint64 written)>;

struct StreamedResponse {
    long status = 0;
    qint64 bytes = 0;  // written to the file
};

// The same exchange, with the body of a 200 answer written to a file as it arrives (created or emptied, synced
// before it is closed), so that a body of any size never stays in memory. The body is read to its end; one
// shorter than the length the server announced fails. Another status writes no file. nullopt when the
// exchange failed, the file could not be written, or the handler stopped it (error->stopped); the file then
// holds what was written so far.
std::optional<StreamedResponse> fetchToFile(const HttpRequest& request, const QString& path,
                                            const BlockHandler& onBlock = {}, HttpError* error = nullptr);

// Tests serve plain http on 127.0.0.1; no other address is let through.
void allowPlainHttpOnLoopbackForTests(bool allow);

}  // namespace platform::http
