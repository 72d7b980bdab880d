/*
 * A line edit that stands in for a dialog's template edit and reports each loss of focus to the
 * parent as a command.
 */
#include "pupils/NumberEdit.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/Notifications.h"

namespace pupils {

NumberEdit::NumberEdit(QWidget* parent) : QLineEdit(parent) {}

bool NumberEdit::SubclassDlgItem(int id, platform::ui::Dialog* dialog) {
    QWidget* old = dialog ? dialog->item(id) : nullptr;
    if (!old) {
        return false;
    }
    // The template edit's state is copied before replaceItem puts this widget in its place;
    // another kind of widget is replaced without copying.
    if (auto* edit = qobject_cast<QLineEdit*>(old)) {
        setText(edit->text());
        setAlignment(edit->alignment());
        setReadOnly(edit->isReadOnly());
    }
    return dialog->replaceItem(id, this);
}

void NumberEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    platform::ui::notifyParentCommand(this, platform::ui::EN_KILLFOCUS);
}

}  // namespace pupils
