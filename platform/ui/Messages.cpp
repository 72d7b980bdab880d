/*
 * Carries numbered messages as Qt events: sendMessage delivers at once and returns the event's
 * result, while postMessage queues an event that Qt deletes after delivery. Without a receiver,
 * nothing is sent.
 */
#include "platform/ui/Messages.h"

#include <QCoreApplication>

namespace platform::ui {

QEvent::Type MessageEvent::eventType() {
    // Registered once, on first use.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

long sendMessage(QObject* receiver, int id, std::any payload) {
    if (!receiver) {
        return 0;
    }
    MessageEvent event(id, std::move(payload));
    QCoreApplication::sendEvent(receiver, &event);
    return event.result();
}

void postMessage(QObject* receiver, int id, std::any payload) {
    if (receiver) {
        QCoreApplication::postEvent(receiver, new MessageEvent(id, std::move(payload)));
    }
}

}  // namespace platform::ui
