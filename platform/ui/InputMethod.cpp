/*
 * Switches composing on or off for a field. The widget attribute holds the state, and a gate
 * filtering the field's events answers the input method's queries while it is closed.
 */
#include "platform/ui/InputMethod.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodQueryEvent>
#include <QWidget>

namespace platform::ui {

namespace {

// Qt's editors answer on their own that they take compositions; a closed field must answer no.
class InputMethodGate : public QObject {
public:
    explicit InputMethodGate(QWidget* field) : QObject(field) { setObjectName(kName); }

    static constexpr const char* kName = "inputMethodGate";

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* field = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::InputMethodQuery || !field || field->testAttribute(Qt::WA_InputMethodEnabled)) {
            return false;
        }
        auto* query = static_cast<QInputMethodQueryEvent*>(event);
        // The queries arrive as a bit mask. Each bit set is answered: ImEnabled with false, the
        // others with the field's own value.
        for (int bit = 0; bit < 32; ++bit) {
            const auto q = static_cast<Qt::InputMethodQuery>(query->queries().toInt() & (1 << bit));
            if (q) {
                query->setValue(q, q == Qt::ImEnabled ? QVariant(false) : field->inputMethodQuery(q));
            }
        }
        query->accept();
        // Stopping the event here keeps the editor from answering again that it is enabled.
        return true;
    }
};

}  // namespace

void setInputMethodOpen(QWidget* field, bool open) {
    if (!field) {
        return;
    }
    // The gate is found again by its name, so repeated calls add only one; as the field's child it
    // is deleted with it.
    if (!field->findChild<InputMethodGate*>(QString::fromLatin1(InputMethodGate::kName), Qt::FindDirectChildrenOnly)) {
        field->installEventFilter(new InputMethodGate(field));
    }
    field->setAttribute(Qt::WA_InputMethodEnabled, open);
    field->setInputMethodHints(open ? Qt::ImhNone : (Qt::ImhPreferLatin | Qt::ImhNoPredictiveText));
    // The input method serves the field in focus and must be told to ask again; other fields are
    // queried when they gain focus.
    if (field->hasFocus()) {
        QGuiApplication::inputMethod()->update(Qt::ImEnabled | Qt::ImHints);
    }
}

bool isInputMethodOpen(const QWidget* field) {
    return field && field->testAttribute(Qt::WA_InputMethodEnabled);
}

}  // namespace platform::ui
