#pragma once

#include <QEvent>
#include <QObject>

#include <any>

namespace platform::ui {

// Numbered messages between windows. Ids are named constants built on kAppMessage; a payload is a typed value
// (a struct per message) carried in std::any, never an integer standing for a pointer.
inline constexpr int kAppMessage = 0x8000;

class MessageEvent : public QEvent {
public:
    MessageEvent(int id, std::any payload) : QEvent(eventType()), m_id(id), m_payload(std::move(payload)) {}

    static QEvent::Type eventType();

    int id() const { return m_id; }
    const std::any& payload() const { return m_payload; }
    long result() const { return m_result; }
    void setResult(long result) { m_result = result; }

private:
    int m_id;
    std::any m_payload;
    long m_result = 0;
};

// Delivers at once and returns the receiver's answer (0 when nobody answers).
long sendMessage(QObject* receiver, int id, std::any payload = {});
// Queues the message; it is dropped when the receiver is destroyed before delivery.
void postMessage(QObject* receiver, int id, std::any payload = {});

// The payload as T, or null when it holds something else.
template <class T>
const T* payloadAs(const std::any& payload) {
    return std::any_cast<T>(&payload);
}

}  // namespace platform::ui
