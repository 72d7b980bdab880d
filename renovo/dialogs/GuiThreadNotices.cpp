/*
 * Carries a notice raised on a worker thread to the application's thread and brings the answer
 * back; with no application object it is shown directly.
 */
#include "renovo/dialogs/GuiThreadNotices.h"

#include <QCoreApplication>
#include <QThread>

namespace renovo {

GuiThreadNotices::GuiThreadNotices(platform::notices::Notices& shown) : m_shown(shown) {}

int GuiThreadNotices::show(const platform::notices::Notice& notice) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() == application->thread()) {
        return m_shown.show(notice);
    }
    int answer = platform::notices::IDCANCEL;
    // Blocking keeps the captured locals alive until the answer is in; on the application's own
    // thread it would deadlock, hence the branch above.
    QMetaObject::invokeMethod(
        application, [&] { answer = m_shown.show(notice); }, Qt::BlockingQueuedConnection);
    return answer;
}

}  // namespace renovo
