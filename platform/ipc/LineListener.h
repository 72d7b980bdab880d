#pragma once

#include <QByteArray>
#include <QLocalServer>
#include <QString>

#include <functional>

namespace platform::ipc {

// Listens under a name and hands every line a peer sends to the handler, on this thread's event loop.
class LineListener {
public:
    explicit LineListener(std::function<void(const QByteArray&)> handler);
    ~LineListener();
    LineListener(const LineListener&) = delete;
    LineListener& operator=(const LineListener&) = delete;

    // A listener left behind by a crashed run of this user is replaced.
    bool listen(const QString& name);
    bool isListening() const { return m_server.isListening(); }
    QString errorText() const { return m_server.errorString(); }

private:
    void accept();

    QLocalServer m_server;
    std::function<void(const QByteArray&)> m_handler;
};

}  // namespace platform::ipc
