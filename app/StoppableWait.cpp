#include "app/StoppableWait.h"

#include "app/ControlFonts.h"
#include "app/FrameResources.h"
#include "app/ScreenColours.h"
#include "platform/paint/BrushSlots.h"
#include "platform/ui/Notifications.h"

#include <QCoreApplication>

namespace app {

namespace {

constexpr int kFirstLineFont = 1;
constexpr int kSecondLineFont = 2;

}  // namespace

StoppableWait::StoppableWait() : Dialog(kStoppableWaitTemplate) {}

bool StoppableWait::Create(QWidget* parent) {
    if (parent) {
        setParent(parent, windowFlags());
    }
    return create();
}

bool StoppableWait::onInitDialog() {
    setItemText(kStoppableWaitFirstLine, message);
    ApplyControlFonts(*this, {{kStoppableWaitFirstLine, kFirstLineFont}, {kStoppableWaitSecondLine, kSecondLineFont}});
    FillWithFrameBrush(*this, platform::paint::kDialogBackgroundBrush);
    // The caller's window is disabled while the job runs; this one stays usable, and the only one that is.
    setWindowModality(Qt::ApplicationModal);
    setEnabled(true);
    if (const QWidget* over = parentWidget()) {
        move(over->mapToGlobal(over->rect().center()) - rect().center());
    }
    show();
    // The caller keeps the event loop busy: paint now, or the window would stay empty.
    repaint();
    return true;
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
