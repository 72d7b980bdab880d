// The walk's way in with keys typed faster than the screen answers: every key of the value is queued for the widget
// that has the keyboard when they are struck, and all are delivered together. The first may open a cell's editor
// or be held back by the screen; the rest must still land, in order.
#include "tests/screens/EditWalk.h"
#include "tests/support/TypeAhead.h"

#include <QApplication>

namespace tests {

bool somethingToClick() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || !window->isEnabled()) {
            continue;
        }
        for (const QWidget* child : window->findChildren<QWidget*>()) {
            if (child->isVisible() && child->isEnabled() && child->focusPolicy() != Qt::NoFocus) {
                return true;
            }
        }
    }
    return false;
}

void typeAhead(QWidget* into, const QString& value) {
    QWidget* focus = QApplication::focusWidget();
    QWidget* target = focus && into->window()->isAncestorOf(focus) ? focus : into;
    postKeysTogether(target, strokesOf(value));
}

}  // namespace tests
