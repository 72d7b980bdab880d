#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class QSocketNotifier;

namespace platform::ipc {

// Listens under a name and hands every line a peer sends to the handler, on this thread's event loop. A local
// stream socket of the user's (see Ipc.h), only the user may connect to it.
class LineListener {
public:
    explicit LineListener(std::function<void(const QByteArray&)> handler);
    ~LineListener();
    LineListener(const LineListener&) = delete;
    LineListener& operator=(const LineListener&) = delete;

    // A listener left behind by a crashed run of this user is replaced.
    bool listen(const QString& name);
    bool isListening() const { return m_socket >= 0; }
    QString errorText() const { return m_error; }

private:
    struct Peer {
        std::unique_ptr<QSocketNotifier> notifier;
        QByteArray pending;
    };

    void close();
    void accept();
    void read(int peer);
    void drop(int peer);

    std::function<void(const QByteArray&)> m_handler;
    int m_socket = -1;
    QString m_path;
    QString m_error;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::map<int, Peer> m_peers;
};

}  // namespace platform::ipc
