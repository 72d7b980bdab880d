#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <optional>

namespace platform::http {

enum class Method { Get, Post };

struct HttpRequest {
    QString url;
    Method method = Method::Get;
    // Whole exchange, and the connection alone.
    std::chrono::seconds timeout{30};
    std::chrono::seconds connectTimeout{10};
    // A longer body fails the request.
    qint64 maxBodyBytes = 1 << 20;
    // Set from another thread to give up at once.
    const std::atomic<bool>* cancel = nullptr;
};

struct HttpResponse {
    long status = 0;
    QByteArray body;
};

struct HttpError {
    QString text;
};

// One HTTP exchange over HTTPS with the certificate and host checked; the proxy comes from the environment
// (http_proxy, https_proxy, no_proxy) as every other program of the session uses it. Redirects are followed to
// HTTPS addresses only. The status is the caller's to judge. A plain http:// address fails unless tests allowed
// it for the loopback address.
std::optional<HttpResponse> fetch(const HttpRequest& request, HttpError* error = nullptr);

// Tests serve plain http on 127.0.0.1; no other address is let through.
void allowPlainHttpOnLoopbackForTests(bool allow);

}  // namespace platform::http
