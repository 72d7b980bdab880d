/*
 * Reduces a wheel event to one signed number, falling back from angle to pixels.
 */
#include "platform/ui/WheelTurn.h"

#include <QWheelEvent>

namespace platform::ui {

int WheelTurn(const QWheelEvent& event) {
    const QPoint angle = event.angleDelta();
    if (angle.y() != 0) {
        return angle.y();
    }
    if (angle.x() != 0) {
        return angle.x();
    }
    const QPoint pixels = event.pixelDelta();
    const int moved = pixels.y() != 0 ? pixels.y() : pixels.x();
    // Only the sign of the pixels counts: (0, -35) gives -1.
    return moved > 0 ? 1 : (moved < 0 ? -1 : 0);
}

}  // namespace platform::ui
