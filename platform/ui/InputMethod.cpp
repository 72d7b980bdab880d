#include "platform/ui/InputMethod.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QWidget>

namespace platform::ui {

void setInputMethodOpen(QWidget* field, bool open) {
    if (!field) {
        return;
    }
    field->setAttribute(Qt::WA_InputMethodEnabled, open);
    field->setInputMethodHints(open ? Qt::ImhNone : (Qt::ImhPreferLatin | Qt::ImhNoPredictiveText));
    if (field->hasFocus()) {
        QGuiApplication::inputMethod()->update(Qt::ImEnabled | Qt::ImHints);
    }
}

bool isInputMethodOpen(const QWidget* field) {
    return field && field->testAttribute(Qt::WA_InputMethodEnabled);
}

}  // namespace platform::ui
