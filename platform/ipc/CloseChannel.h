#pragma once

#include "platform/ipc/LineListener.h"

#include <QString>

#include <functional>

namespace platform::ipc {

// The name a program listens under for close requests: its title and its process id.
QString closeChannelName(const QString& title, qint64 pid);

// Lets another process of the user ask this program to close its main window (see Ipc.h).
class CloseChannel {
public:
    CloseChannel();

    // The handler runs on this thread's event loop for every request.
    bool listen(const QString& name, std::function<void()> onClose);
    bool isListening() const { return m_listener.isListening(); }

    static bool requestClose(const QString& name);

private:
    std::function<void()> m_onClose;
    LineListener m_listener;
};

}  // namespace platform::ipc
