/*
 * Carries close requests as single lines over a local socket: requestClose() sends the line from
 * one process, and the LineListener of the other hands it to the constructor's lambda, which runs
 * the stored handler and ignores other lines.
 */
#include "platform/ipc/CloseChannel.h"

#include "platform/ipc/LocalName.h"

namespace platform::ipc {

namespace {

// Without a line break, because the listener strips it before comparing; requestClose() adds it.
constexpr QByteArrayView kCloseLine = "close";

}  // namespace

QString closeChannelName(const QString& title, qint64 pid) {
    return title + u'.' + QString::number(pid) + u".close"_qs;
}

CloseChannel::CloseChannel()
    : m_listener([this](const QByteArray& line) {
          if (line == kCloseLine && m_onClose) {
              m_onClose();
          }
      }) {}

bool CloseChannel::listen(const QString& name, std::function<void()> onClose) {
    m_onClose = std::move(onClose);
    return m_listener.listen(name);
}

bool CloseChannel::requestClose(const QString& name) {
    return sendLine(name, QByteArray(kCloseLine.data(), kCloseLine.size()) + '\n');
}

}  // namespace platform::ipc
