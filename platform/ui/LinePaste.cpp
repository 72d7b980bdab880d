/*
 * Replaces the paste of one-line fields through a single filter on the application. The paste key
 * and the standard context menu's paste entry both end in pasteFirstLine, which inserts what
 * PastedLine makes of the clipboard's text.
 */
#include "platform/ui/LinePaste.h"

#include "platform/text/PastedLine.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

namespace platform::ui {

namespace {

void pasteFirstLine(QLineEdit* field) {
    if (!field || field->isReadOnly()) {
        return;
    }
    // Without a line the field stays untouched, its selection included; insert would replace the
    // selection.
    if (const std::optional<QString> line = platform::text::PastedLine(QGuiApplication::clipboard()->text())) {
        field->insert(*line);
    }
}

// The line field a key to the widget goes to: the widget itself, or the field inside a spin box or an editable
// list, which hand their keys on to it past any watch.
QLineEdit* fieldOf(QObject* widget) {
    if (auto* field = qobject_cast<QLineEdit*>(widget)) {
        return field;
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // Null for a list that is not editable, so its keys pass through.
        return combo->lineEdit();
    }
    if (qobject_cast<QAbstractSpinBox*>(widget)) {
        return widget->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    }
    return nullptr;
}

class LinePasteRule : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* field = fieldOf(watched);
        if (!field) {
            return false;
        }
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
            pasteFirstLine(field);
            event->accept();
            return true;
        }
        // Only an event sent to the line edit itself opens this menu, and only under the default
        // policy, so fields with their own menu keep it.
        if (event->type() == QEvent::ContextMenu && field == watched &&
            field->contextMenuPolicy() == Qt::DefaultContextMenu) {
            QMenu* menu = field->createStandardContextMenu();
            if (auto* paste = menu->findChild<QAction*>(u"edit-paste"_qs)) {
                // The built-in paste must be disconnected first, or the entry would paste twice.
                paste->disconnect();
                connect(paste, &QAction::triggered, field,
                        [target = QPointer<QLineEdit>(field)] { pasteFirstLine(target); });
            }
            // popup returns at once, so the menu has to delete itself when it closes.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            event->accept();
            return true;
        }
        return false;
    }
};

}  // namespace

void installLinePasteRule() {
    static LinePasteRule* rule = nullptr;
    // Called before the application exists, this installs nothing and a later call can still do
    // it.
    if (!rule && qApp) {
        rule = new LinePasteRule;
        qApp->installEventFilter(rule);
    }
}

}  // namespace platform::ui
