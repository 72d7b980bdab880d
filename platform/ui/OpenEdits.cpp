#include "platform/ui/OpenEdits.h"

#include "platform/ui/HeldInput.h"

#include <QApplication>
#include <QCloseEvent>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <map>
#include <vector>

namespace platform::ui {

namespace {

std::vector<QPointer<QWidget>>& openHolders() {
    static std::vector<QPointer<QWidget>> holders;
    return holders;
}

bool g_ending = false;
// Set while a press whose focus change met a refused value is still on its way; the next turn of the event loop
// clears it, for that press has been delivered by then.
bool g_refusePress = false;

// The composition each line field shows now, as the input method sent it.
std::map<QObject*, QString>& lineCompositions() {
    static std::map<QObject*, QString> compositions;
    return compositions;
}

bool inside(const QWidget* widget, const QWidget* holder) {
    return widget && (widget == holder || holder->isAncestorOf(widget));
}

void forgetEndedEdits() {
    auto& all = openHolders();
    all.erase(std::remove_if(all.begin(), all.end(),
                             [](const QPointer<QWidget>& w) {
                                 const auto* holder = dynamic_cast<OpenEditHolder*>(w.data());
                                 return !holder || !holder->hasOpenEdit();
                             }),
              all.end());
}

bool anyOpenEdit() {
    forgetEndedEdits();
    return !openHolders().empty();
}

class OpenEditRule : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::InputMethod:
                if (qobject_cast<QLineEdit*>(watched)) {
                    const auto* im = static_cast<QInputMethodEvent*>(event);
                    if (im->preeditString().isEmpty()) {
                        if (const auto it = lineCompositions().find(watched); it != lineCompositions().end()) {
                            it->second.clear();
                        }
                    } else {
                        const auto [entry, added] = lineCompositions().try_emplace(watched);
                        if (added) {
                            // Once per field: the entry stays, emptied, until the field goes.
                            QObject::connect(watched, &QObject::destroyed,
                                             [watched] { lineCompositions().erase(watched); });
                        }
                        entry->second = im->preeditString();
                    }
                }
                return false;
            case QEvent::FocusOut:
                // A click moves the focus before the press arrives: the field that loses it keeps its composition
                // as text, or the edit it ends takes the text without it.
                if (auto* field = qobject_cast<QWidget*>(watched); field && !g_ending) {
                    commitComposition(field);
                }
                return false;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::KeyPress:
            case QEvent::Wheel:
            case QEvent::Close:
                break;
            default:
                return false;
        }
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget) {
            return false;
        }
        if (event->type() == QEvent::Close) {
            if (!widget->isWindow() || endOpenEdits(widget)) {
                return false;
            }
            event->ignore();
            return true;
        }
        if (g_refusePress &&
            (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
            g_refusePress = false;
            event->accept();
            return true;
        }
        // Presses and keys are many: they are looked at only while an edit is open somewhere.
        if (!anyOpenEdit()) {
            return false;
        }
        if (event->type() == QEvent::KeyPress) {
            // Modifiers alone change nothing.
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta) {
                return false;
            }
        }
        if (endOpenEdits(widget->window(), widget)) {
            return false;
        }
        event->accept();
        return true;
    }
};

}  // namespace

void commitComposition(QWidget* field) {
    if (!field) {
        return;
    }
    // A real input method commits its composition when told to; a field that still shows one is given it as text.
    if (field->hasFocus()) {
        QGuiApplication::inputMethod()->commit();
    }
    auto* edit = qobject_cast<QPlainTextEdit*>(field);
    if (!edit) {
        // A line field keeps its composition out of reach: the one the input method last sent it stands for it.
        const auto it = lineCompositions().find(field);
        if (it != lineCompositions().end() && !it->second.isEmpty()) {
            QInputMethodEvent commit;
            commit.setCommitString(it->second);
            QCoreApplication::sendEvent(field, &commit);
        }
        return;
    }
    const QTextLayout* layout = edit->textCursor().block().layout();
    const QString preedit = layout ? layout->preeditAreaText() : QString();
    if (preedit.isEmpty()) {
        return;
    }
    QInputMethodEvent commit;
    commit.setCommitString(preedit);
    QCoreApplication::sendEvent(edit, &commit);
    if (edit->hasFocus()) {
        QGuiApplication::inputMethod()->reset();
    }
}

void refuseThePressInFlight() {
    g_refusePress = true;
    QTimer::singleShot(0, [] { g_refusePress = false; });
}

void editOpened(QWidget* holder) {
    if (!holder) {
        return;
    }
    auto& holders = openHolders();
    if (std::find(holders.begin(), holders.end(), holder) == holders.end()) {
        holders.emplace_back(holder);
    }
}

bool endOpenEdits(QWidget* window, const QWidget* taking) {
    if (!window || g_ending) {
        return true;
    }
    // Keys still held back land first: what was typed before the way out is part of what it reads.
    applyHeldKeys();
    g_ending = true;
    // The field that takes the press or the key goes on composing.
    if (QWidget* focus = QApplication::focusWidget(); inside(focus, window) && !inside(taking, focus)) {
        commitComposition(focus);
    }
    bool ended = true;
    // A copy: ending an edit may open another or close a window.
    const std::vector<QPointer<QWidget>> holders = openHolders();
    for (const QPointer<QWidget>& widget : holders) {
        auto* holder = dynamic_cast<OpenEditHolder*>(widget.data());
        if (!holder || !holder->hasOpenEdit() || !inside(widget, window) || (taking && inside(taking, widget))) {
            continue;
        }
        ended = holder->endOpenEdit() && ended;
    }
    forgetEndedEdits();
    g_ending = false;
    return ended;
}

void installOpenEditRule() {
    static OpenEditRule* rule = nullptr;
    if (!rule && qApp) {
        rule = new OpenEditRule;
        rule->setParent(qApp);
        qApp->installEventFilter(rule);
    }
}

}  // namespace platform::ui
