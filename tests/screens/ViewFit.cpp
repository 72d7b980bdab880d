/*
 * Checks the controls of a screen against the part of the frame above the status bar. A control
 * that a parent window clips or that reaches beyond this part yields a line with its number,
 * class, text and place, and the window that cuts it if there is one.
 */
#include "tests/screens/ViewFit.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

namespace tests {

namespace {

QString described(const QWidget& control) {
    QString text;
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) {
        text = button->text();
    } else if (const auto* group = qobject_cast<const QGroupBox*>(&control)) {
        text = group->title();
    } else if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        text = label->text();
    } else if (const auto* combo = qobject_cast<const QComboBox*>(&control)) {
        text = combo->currentText();
    }
    text.replace(u'\n', u' ');
    return u"%1 %2 「%3」"_qs.arg(control.property("controlId").toInt())
        .arg(QString::fromLatin1(control.metaObject()->className()), text.left(20));
}

QString rectText(const QRect& r) {
    return u"%1,%2 %3x%4"_qs.arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace

QStringList ControlsOutsideTheView(const QWidget& screen, const QWidget& frame, const QWidget& statusBar) {
    QStringList faults;
    // A visible status bar takes the bottom of the frame, so the view ends at its top edge.
    const QRect view(0, 0, frame.width(), statusBar.isVisible() ? statusBar.y() : frame.height());
    for (const QWidget* control : screen.findChildren<QWidget*>()) {
        // Visibility is asked relative to the screen, so a control counts even while the screen
        // itself is not shown.
        if (!control->property("controlId").isValid() || !control->isVisibleTo(&screen) || control->size().isEmpty()) {
            continue;
        }
        // Every window the control stands in shows it whole.
        QRect area = control->rect();
        const QWidget* cutBy = nullptr;
        // The area is moved into each parent's coordinates on the way up to the frame. A control
        // 20 wide at x 90 in a parent 100 wide ends at 110 and is cut; the innermost such parent
        // is kept.
        for (const QWidget* level = control; level != &frame && level->parentWidget(); level = level->parentWidget()) {
            area.translate(level->pos());
            if (!cutBy && (area & level->parentWidget()->rect()) != area) {
                cutBy = level->parentWidget();
            }
        }
        const QRect inFrame(control->mapTo(&frame, QPoint()), control->size());
        if (cutBy || !view.contains(inFrame)) {
            faults << u"%1 at %2 in the frame, whose view is %3%4"_qs.arg(
                described(*control), rectText(inFrame), rectText(view),
                cutBy ? u", cut by "_qs + QString::fromLatin1(cutBy->metaObject()->className()) : QString());
        }
    }
    return faults;
}

}  // namespace tests
