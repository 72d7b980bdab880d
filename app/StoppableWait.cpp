#include "app/StoppableWait.h"

#include "platform/ui/Notifications.h"

#include <QCoreApplication>

namespace app {

StoppableWait::StoppableWait() : CNewClsWait(kStoppableWaitTemplate) {}

bool StoppableWait::onInitDialog() {
    // The caller's window is disabled while the job runs; this one stays usable, and the only one that is.
    setWindowModality(Qt::ApplicationModal);
    setEnabled(true);
    return CNewClsWait::onInitDialog();
}

void StoppableWait::onCommand(int id, int code) {
    if (id == kStoppableWaitStop && code == platform::ui::BN_CLICKED) {
        m_stop = true;
    }
}

bool StoppableWait::stopRequested() {
    if (!m_stop) {
        QCoreApplication::processEvents();
    }
    return m_stop;
}

}  // namespace app
