/*
 * Walks the widgets below a dialog, nested ones included, to set fonts or the enabled state in one
 * pass; controls added afterwards are not reached.
 */
#include "platform/ui/ChildWindows.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

namespace platform::ui {

void ApplySettingsFonts(QWidget* dialog, const QFont& buttonFont, const QFont& comboFont) {
    if (!dialog) {
        return;
    }
    for (QWidget* child : dialog->findChildren<QWidget*>()) {
        if (qobject_cast<QAbstractButton*>(child) || qobject_cast<QGroupBox*>(child)) {
            child->setFont(buttonFont);
        } else if (qobject_cast<QComboBox*>(child)) {
            child->setFont(comboFont);
        }
    }
}

void ApplyStaticFont(QWidget* dialog, const QFont& font) {
    if (!dialog) {
        return;
    }
    for (QLabel* child : dialog->findChildren<QLabel*>()) {
        child->setFont(font);
    }
}

void EnableChildren(QWidget* dialog, bool enable) {
    if (!dialog) {
        return;
    }
    // The search is recursive, so the inner parts of a compound control, such as the line edit of
    // an editable combo box, are switched too.
    for (QWidget* child : dialog->findChildren<QWidget*>()) {
        child->setEnabled(enable);
    }
}

}  // namespace platform::ui
