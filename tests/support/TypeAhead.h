#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

namespace tests {

// A key as the teacher strikes it: its code and the text it types (none for keys that type nothing).
struct Stroke {
    int key = 0;
    QString text;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// The strokes that type the text: digits and letters with their key codes, anything else (kana) by its text.
inline std::vector<Stroke> strokesOf(const QString& text) {
    std::vector<Stroke> strokes;
    for (const QChar c : text) {
        const QChar upper = c.toUpper();
        const bool plain = c.unicode() < 0x80 && (upper.isLetterOrNumber() || c == u' ');
        strokes.push_back({plain ? static_cast<int>(upper.unicode()) : static_cast<int>(Qt::Key_unknown), QString(c)});
    }
    return strokes;
}

// Keys typed faster than the program answers: every press and release is queued for the widget that has the
// keyboard now, before the first is delivered, and then all are delivered together. With `rolled`, the presses
// all come before their releases, as fingers that roll over the keys strike them.
inline void postKeysTogether(QWidget* target, const std::vector<Stroke>& strokes, bool rolled = false) {
    if (!target) {
        return;
    }
    const auto post = [target](QEvent::Type type, const Stroke& s) {
        QCoreApplication::postEvent(target, new QKeyEvent(type, s.key, s.modifiers, s.text));
    };
    for (const Stroke& s : strokes) {
        post(QEvent::KeyPress, s);
        if (!rolled) {
            post(QEvent::KeyRelease, s);
        }
    }
    if (rolled) {
        for (const Stroke& s : strokes) {
            post(QEvent::KeyRelease, s);
        }
    }
    QCoreApplication::sendPostedEvents();
}

// The same to the widget that has the keyboard.
inline void postKeysTogether(const std::vector<Stroke>& strokes, bool rolled = false) {
    postKeysTogether(QApplication::focusWidget(), strokes, rolled);
}

}  // namespace tests
