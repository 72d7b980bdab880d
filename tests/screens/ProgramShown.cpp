/*
 * Searches the application's top-level windows for a control that could still be clicked and
 * describes the first one found. Windows are filtered first, then their descendants, and the
 * search stops at the first match. An empty string means that no control passed.
 */
#include "tests/screens/ProgramShown.h"

#include "platform/ui/Dialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace tests {

namespace {

// The focus policy catches widgets outside the listed Qt classes: StrongFocus (11) contains
// ClickFocus (2), while TabFocus (1) does not.
bool takesClicks(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w) || (w->focusPolicy() & Qt::ClickFocus);
}

// An untitled window that is no Dialog is named by its Qt class, so the description is not blank.
QString nameOf(const QWidget* window) {
    if (const auto* dialog = dynamic_cast<const platform::ui::Dialog*>(window)) {
        return QString::number(dialog->templateId()) + u' ' + window->windowTitle();
    }
    return window->windowTitle().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                           : window->windowTitle();
}

}  // namespace

QString ClickableShown() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window->isMinimized() || !window->isEnabled() ||
            window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip) {
            continue;
        }
        for (QWidget* w : window->findChildren<QWidget*>()) {
            // A control scrolled or clipped out of view still reports isVisible, so its visible
            // region must hold something too.
            if (w->isVisible() && w->isEnabled() && !w->rect().isEmpty() && takesClicks(w) &&
                w->visibleRegion().boundingRect().isValid()) {
                const auto* button = qobject_cast<const QAbstractButton*>(w);
                return nameOf(window) + u": "_qs +
                       (button ? button->text().simplified() : QString::fromLatin1(w->metaObject()->className()));
            }
        }
    }
    return {};
}

}  // namespace tests
