#include "accounts/AccountDialog.h"

#include "platform/paint/ImageCache.h"
#include "platform/ui/InputMethod.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QIcon>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

namespace accounts {

namespace {

constexpr int kProgramIcon = 102;

// Check boxes and radio buttons are no push buttons.
bool isPushButton(const QWidget* widget) {
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    return button && !qobject_cast<const QCheckBox*>(button) && !qobject_cast<const QRadioButton*>(button);
}

}  // namespace

AccountDialog::AccountDialog(int templateId, QWidget* parent)
    : Dialog(templateId, platform::ui::WindowKind::Dialog, parent) {
    setWindowIcon(QIcon(platform::paint::pictureResourcePath(kProgramIcon)));
}

AccountDialog::~AccountDialog() {
    if (m_watching) {
        qApp->removeEventFilter(this);
    }
    // The window hides after this part of it is gone: its fields lose the focus without it.
    for (const QPointer<QWidget>& field : m_inputMethodFields) {
        if (field) {
            field->removeEventFilter(this);
        }
    }
}

void AccountDialog::watchKeys() {
    if (!m_watching) {
        qApp->installEventFilter(this);
        m_watching = true;
    }
}

void AccountDialog::openInputMethodWhileFocused(std::initializer_list<int> ids) {
    for (const int id : ids) {
        if (QWidget* field = item(id)) {
            field->installEventFilter(this);
            m_inputMethodFields.emplace_back(field);
        }
    }
}

bool AccountDialog::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        if (widget && isAncestorOf(widget)) {
            platform::ui::setInputMethodOpen(widget, event->type() == QEvent::FocusIn);
        }
        return Dialog::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress || !widget || !(widget == this || isAncestorOf(widget)) || !isVisible() ||
        !isEnabled()) {
        return Dialog::eventFilter(watched, event);
    }
    switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter presses the push button in focus, as on every dialog: the key goes on to it. Anywhere else it
            // runs the main action.
            if (auto* plain = qobject_cast<QPushButton*>(widget)) {
                // A plain push button of a template leaves Enter to its dialog, which would run the main action.
                if (plain->isEnabled()) {
                    plain->click();
                }
                return true;
            }
            if (isPushButton(widget)) {
                return Dialog::eventFilter(watched, event);
            }
            if (endOpenEdits()) {
                onEnter();
            }
            return true;
        case Qt::Key_Escape:
            if (endOpenEdits()) {
                onEscape();
            }
            return true;
        default:
            return Dialog::eventFilter(watched, event);
    }
}

}  // namespace accounts
