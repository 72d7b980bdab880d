/*
 * Maps Qt key values onto the VK_ codes, folding keys that Qt tells apart into one code.
 */
#include "platform/ui/VirtualKeys.h"

#include <Qt>

namespace platform::ui {

int virtualKeyOf(int qtKey) {
    switch (qtKey) {
        // Qt reports Shift+Tab as Key_Backtab, so a caller needs the Shift state to know the
        // direction of a VK_TAB.
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return VK_TAB;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return VK_RETURN;
        case Qt::Key_Escape:
            return VK_ESCAPE;
        case Qt::Key_Space:
            return VK_SPACE;
        case Qt::Key_End:
            return VK_END;
        case Qt::Key_Left:
            return VK_LEFT;
        case Qt::Key_Up:
            return VK_UP;
        case Qt::Key_Right:
            return VK_RIGHT;
        case Qt::Key_Down:
            return VK_DOWN;
        default:
            return 0;
    }
}

}  // namespace platform::ui
