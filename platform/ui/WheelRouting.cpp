/*
 * Filters the wheel events of a window's child widgets. One router serves all the children found
 * at the call; on a wheel event it first looks for a combo box around the widget, and only without
 * one lets the event go on. Over a combo box the event is consumed, after a copy has gone to the
 * focused widget where that lies elsewhere in the window.
 */
#include "platform/ui/WheelRouting.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QWheelEvent>
#include <QWidget>

namespace platform::ui {
namespace {

// Climbs through the parents because the event may arrive at a part inside the combo box, such as
// its line edit.
QComboBox* comboHolding(QWidget* widget, const QWidget* window) {
    for (QWidget* w = widget; w && w != window; w = w->parentWidget()) {
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            return combo;
        }
    }
    return nullptr;
}

class WheelRouter : public QObject {
public:
    // The window is the QObject parent and deletes the router, so the reference stays valid.
    explicit WheelRouter(QWidget& window) : QObject(&window), m_window(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // The copy sent below passes through this filter again; without the flag, a focused combo
        // box would have it consumed.
        if (event->type() != QEvent::Wheel || m_forwarding) {
            return false;
        }
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget) {
            return false;
        }
        if (QComboBox* combo = comboHolding(widget, &m_window)) {
            QWidget* focus = QApplication::focusWidget();
            if (focus && focus != combo && !combo->isAncestorOf(focus) && m_window.isAncestorOf(focus)) {
                auto* wheel = static_cast<QWheelEvent*>(event);
                const QPointF at = focus->mapFromGlobal(wheel->globalPosition());
                QWheelEvent passed(at, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(),
                                   wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted());
                m_forwarding = true;
                QApplication::sendEvent(focus, &passed);
                m_forwarding = false;
            }
            return true;
        }
        // A wheel a child left unused comes up to its parent; only the pointed window takes the focus.
        const QPoint at = m_window.mapFromGlobal(static_cast<QWheelEvent*>(event)->globalPosition()).toPoint();
        if (widget == m_window.childAt(at) && widget->focusPolicy() != Qt::NoFocus && !widget->hasFocus()) {
            widget->setFocus(Qt::MouseFocusReason);
        }
        return false;
    }

private:
    QWidget& m_window;
    bool m_forwarding = false;
};

}  // namespace

void RouteWheelToPointedWindow(QWidget& window) {
    auto* router = new WheelRouter(window);
    for (QWidget* child : window.findChildren<QWidget*>()) {
        child->installEventFilter(router);
    }
}

}  // namespace platform::ui
