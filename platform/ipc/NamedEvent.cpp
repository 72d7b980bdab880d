/*
 * An event between processes, carried by a line over a local socket: set() sends the line to the
 * name, the creator's listener receives it and raises m_set, and wait() lowers it again. The
 * listener's callback needs the event loop, so wait() keeps handling events while it looks at the
 * flag. As it is one flag, several sets before a wait count as one.
 */
#include "platform/ipc/NamedEvent.h"

#include "platform/ipc/LocalName.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>

namespace platform::ipc {

namespace {

constexpr QByteArrayView kSetLine = "set";
constexpr int kPollMs = 50;
constexpr int kStillWorthEveryMs = 250;
constexpr int kLastLookMs = 500;

}  // namespace

NamedEvent::NamedEvent()
    : m_listener([this](const QByteArray& line) {
          if (line == kSetLine) {
              m_set = true;
          }
      }) {}

bool NamedEvent::create(const QString& name) {
    m_set = false;
    return m_listener.listen(name);
}

NamedEvent::WaitResult NamedEvent::wait(std::chrono::milliseconds limit, const std::function<bool()>& stillWorth) {
    const QDeadlineTimer deadline(limit);
    QDeadlineTimer nextAsk(kStillWorthEveryMs);
    while (!m_set) {
        if (deadline.hasExpired()) {
            return WaitResult::TimedOut;
        }
        if (nextAsk.hasExpired()) {
            if (stillWorth && !stillWorth()) {
                // A last look: the peer may have set it just before it ended, and its line takes a few turns of
                // the event loop (the connection, then its bytes) to be read.
                const QDeadlineTimer lastLook(kLastLookMs);
                // This look runs its full 500 ms even when the caller's limit passes meanwhile, so
                // a wait may end that much after its limit.
                while (!m_set && !lastLook.hasExpired()) {
                    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, kPollMs);
                }
                if (m_set) {
                    break;
                }
                return WaitResult::Abandoned;
            }
            nextAsk.setRemainingTime(kStillWorthEveryMs);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, kPollMs);
    }
    // Reached also when the event was set before the wait began, which then returns at once, even
    // with a limit of 0.
    m_set = false;
    return WaitResult::Signalled;
}

bool NamedEvent::set(const QString& name) {
    return sendLine(name, QByteArray(kSetLine.data(), kSetLine.size()) + '\n');
}

bool NamedEvent::exists(const QString& name) {
    return isListening(name);
}

}  // namespace platform::ipc
