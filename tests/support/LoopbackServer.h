#pragma once

#include "platform/http/HttpClient.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <functional>
#include <future>
#include <memory>

namespace tests {

class TestAuthority;

// A web server on 127.0.0.1 for the tests, on a thread of its own, so a test may fetch from it on its own thread
// or through whileServing. It answers per path (the path without its query); a path it was not given an answer
// for gets 404. It keeps the request lines it saw. Every answer closes its connection.
class LoopbackServer {
public:
    // Plain http; every path gets this status and body.
    LoopbackServer(int status, QByteArray body);
    // HTTPS with the authority's server certificate; answers are given per path.
    explicit LoopbackServer(const TestAuthority& authority);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool isListening() const;
    QString url(const QString& path = u"/brisel/2019/tk/version_tk.ini"_qs) const;

    void answer(const QString& path, int status, QByteArray body);
    // A 200 answer of `size` bytes made as they are sent, byte i being byteAt(i); it never lies in memory whole.
    void answerGenerated(const QString& path, qint64 size, std::function<char(qint64)> byteAt);
    // A 200 answer that announces `announced` bytes and ends after the body it has.
    void answerCutShort(const QString& path, QByteArray body, qint64 announced);
    void forget(const QString& path);

    QStringList requestLines() const;

    class Worker;

private:
    void start(std::unique_ptr<Worker> worker);

    std::unique_ptr<Worker> m_worker;
};

// Runs a blocking fetch on another thread while this one handles its events.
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
