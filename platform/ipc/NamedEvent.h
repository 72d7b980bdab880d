#pragma once

#include "platform/ipc/LineListener.h"

#include <QString>

#include <chrono>
#include <functional>

namespace platform::ipc {

// An auto-reset event another process of the user sets by name (see Ipc.h).
class NamedEvent {
public:
    enum class WaitResult { Signalled, TimedOut, Abandoned };

    NamedEvent();

    // Creates the event, not set; false when the name cannot be taken.
    bool create(const QString& name);
    QString errorText() const { return m_listener.errorText(); }

    // Waits until the event is set (and resets it), the limit passes, or stillWorth answers false (asked every
    // few tenths of a second). This thread's events are handled meanwhile.
    WaitResult wait(std::chrono::milliseconds limit, const std::function<bool()>& stillWorth = {});
    bool isSet() const { return m_set; }

    // Sets the event of that name; false when nobody created it.
    static bool set(const QString& name);
    // Whether a program has created the event of that name, without setting it.
    static bool exists(const QString& name);

private:
    LineListener m_listener;
    bool m_set = false;
};

}  // namespace platform::ipc
