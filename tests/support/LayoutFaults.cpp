/*
 * Measures a laid-out window's controls and reports what would not show properly, without changing
 * any widget. The window's direct children are filtered to the shown ones with an id and sorted by
 * that id. Each then goes through a caption check that picks its rule by the control's class and
 * answers with a text, empty meaning no fault. After that every pair is compared by geometry,
 * where a group box follows a rule of its own, since controls may stand inside it. Caption faults
 * therefore come before the pair faults in the result.
 */
#include "tests/support/LayoutFaults.h"

#include "controls/CExButton.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/WrappingCheckBox.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace tests {

namespace {

// A push button keeps its border and a pixel of air on each side; a group box's title keeps off its corners.
constexpr int kButtonBorder = 2;
constexpr int kGroupTitleMargin = 8;
constexpr int kComboTextMargin = 3;
// A pixel of the neighbours' frames may touch.
constexpr int kTouch = 1;

// The caption as it is drawn, line by line: "&Save\r\nall" gives "Save" and "all". An empty text
// gives one empty line, not an empty list, so callers test for an empty caption themselves.
QStringList linesOf(QString text) {
    text.remove(u'&');
    text.replace(u"\r\n"_qs, u"\n"_qs);
    return text.split(u'\n');
}

int widestLine(const QFontMetrics& metrics, const QStringList& lines) {
    int widest = 0;
    for (const QString& line : lines) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    return widest;
}

// Takes both widths first and then both heights, but prints width x height: need(120, 100, 15, 20)
// gives "needs 120 x 15, has 100 x 20".
QString need(int neededWidth, int width, int neededHeight, int height) {
    return QStringLiteral("needs %1 x %2, has %3 x %4").arg(neededWidth).arg(neededHeight).arg(width).arg(height);
}

// Empty when the caption fits its control.
QString captionFault(const QWidget& control, ComboChoices choices) {
    // A button of the program's own draws its caption in the font it was given.
    const auto* own = qobject_cast<const controls::CExButton*>(&control);
    const QFontMetrics metrics(own ? own->captionFont() : control.font());
    const int w = control.width();
    const int h = control.height();
    // Must come before the general button branch, which knows only the line breaks written in the
    // text and would ask for the width of the unwrapped caption.
    if (const auto* wrapping = dynamic_cast<const platform::ui::WrappingCheckBox*>(&control)) {
        // Its caption goes on over as many lines as the room beside the box needs.
        const QStringList lines = platform::ui::wrapCaption(wrapping->text(), metrics, wrapping->captionWidth());
        // The box and its gap take w - captionWidth(). With w 100, a caption width of 80 and a
        // widest line of 85 the need is 105, more than 100 + kTouch, so it is a fault.
        const int neededWidth = w - wrapping->captionWidth() + widestLine(metrics, lines);
        const int neededHeight = static_cast<int>(lines.size()) * metrics.height();
        if (neededWidth > w + kTouch || neededHeight > h + kTouch) {
            return need(neededWidth, w, neededHeight, h);
        }
        return {};
    }
    if (const auto* check = qobject_cast<const QAbstractButton*>(&control)) {
        const QStringList lines = linesOf(check->text());
        if (check->text().isEmpty()) {
            return {};
        }
        int indicator = 0;
        // Stays above zero only for buttons without an indicator, and so also decides on the two
        // extra pixels of height below. A push button with a caption of 60 x 15 needs 64 x 17;
        // with the tolerance of kTouch, 63 x 16 still passes.
        int inset = 2 * kButtonBorder;
        if (qobject_cast<const QCheckBox*>(&control)) {
            indicator = control.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &control) +
                        control.style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &control);
            inset = 0;
        } else if (qobject_cast<const QRadioButton*>(&control)) {
            indicator = control.style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, &control) +
                        control.style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, &control);
            inset = 0;
        }
        const int neededWidth = indicator + widestLine(metrics, lines) + inset;
        const int neededHeight = static_cast<int>(lines.size()) * metrics.height() + (inset > 0 ? 2 : 0);
        if (neededWidth > w + kTouch || neededHeight > h + kTouch) {
            return need(neededWidth, w, neededHeight, h);
        }
        return {};
    }
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        // A label showing a picture has no caption to measure.
        if (label->text().isEmpty() || !label->pixmap().isNull()) {
            return {};
        }
        const QStringList lines = linesOf(label->text());
        if (label->wordWrap()) {
            // The width is fixed at the label's own and the height left practically unlimited, so
            // the text wraps as it would in the label and only the resulting height is judged.
            // That is why the message gives w as both the needed and the present width.
            const QRect bounds =
                metrics.boundingRect(QRect(0, 0, w, 1 << 20), Qt::TextWordWrap | label->alignment(), lines.join(u'\n'));
            if (bounds.height() > h + kTouch) {
                return need(w, w, bounds.height(), h);
            }
            return {};
        }
        const int neededWidth = widestLine(metrics, lines);
        const int neededHeight = static_cast<int>(lines.size()) * metrics.height();
        if (neededWidth > w + kTouch || neededHeight > h + kTouch) {
            return need(neededWidth, w, neededHeight, h);
        }
        return {};
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(&control)) {
        // Only the width is judged, and without the tolerance of kTouch: a title of 90 pixels
        // needs 106. The heights are passed on for the message alone.
        const int neededWidth = metrics.horizontalAdvance(group->title()) + 2 * kGroupTitleMargin;
        if (!group->title().isEmpty() && neededWidth > w) {
            return need(neededWidth, w, metrics.height(), h);
        }
        return {};
    }
    if (const auto* bar = qobject_cast<const QScrollBar*>(&control)) {
        // A bar that runs along its longer side.
        const bool lying = w > h;
        if (lying != (bar->orientation() == Qt::Horizontal)) {
            return QStringLiteral("a %1 scroll bar of %2 x %3")
                .arg(bar->orientation() == Qt::Horizontal ? u"horizontal"_qs : u"vertical"_qs)
                .arg(w)
                .arg(h);
        }
        return {};
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(&control)) {
        if (combo->isEditable()) {
            return {};
        }
        int widest = metrics.horizontalAdvance(combo->currentText());
        // With ComboChoices::Shown the loop never starts and the current text alone decides.
        for (int i = 0; choices == ComboChoices::All && i < combo->count(); ++i) {
            widest = std::max(widest, metrics.horizontalAdvance(combo->itemText(i)));
        }
        // The choice shows in the field left of the drop arrow.
        QStyleOptionComboBox option;
        // QComboBox keeps its own initStyleOption() protected, so the option is filled by hand.
        // The style works out the edit field from the rectangle and the frame set here.
        option.initFrom(combo);
        option.frame = combo->hasFrame();
        option.subControls = QStyle::SC_All;
        const int room =
            control.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width();
        // The style keeps the text a few pixels off the field's edges.
        if (widest + kComboTextMargin > room) {
            return need(w - room + widest, w, metrics.height(), h);
        }
    }
    // Reached by a drop-down list that fits and by every class without a rule above; neither has a
    // caption fault.
    return {};
}

bool isGroup(const QWidget* w) {
    return qobject_cast<const QGroupBox*>(w) != nullptr;
}

}  // namespace

// The other control is named only for the two kinds that involve a pair; a caption fault holds -1
// there.
QString LayoutFault::describe() const {
    switch (kind) {
        case Kind::CaptionCut:
            return QStringLiteral("window %1: %2 does not show whole (%3)").arg(window).arg(control).arg(detail);
        case Kind::Overlap:
            return QStringLiteral("window %1: %2 and %3 overlap (%4)").arg(window).arg(control).arg(other).arg(detail);
        case Kind::CrossesGroup:
            return QStringLiteral("window %1: %2 crosses the border of the group %3 (%4)")
                .arg(window)
                .arg(control)
                .arg(other)
                .arg(detail);
    }
    return {};
}

std::vector<LayoutFault> findLayoutFaults(const platform::ui::Dialog& window, ComboChoices choices) {
    std::vector<const QWidget*> controls;
    // Direct children only: what stands inside a child widget is not looked at. isVisibleTo() asks
    // whether the control would show if the window did, so the window itself need not be on
    // screen.
    for (const QObject* child : window.children()) {
        const auto* w = qobject_cast<const QWidget*>(child);
        // Windows of their own (a keyboard, a popup, a screen on its page) are looked at as windows.
        if (!w || dynamic_cast<const platform::ui::Dialog*>(w) || !w->isVisibleTo(&window) ||
            platform::ui::controlIdOf(w) < 0 || w->width() <= 0 || w->height() <= 0) {
            continue;
        }
        controls.push_back(w);
    }
    // Makes the order of the faults follow the ids instead of the order in which the children were
    // created. It also puts the lower id first in an overlap, which matters because sameAs() does
    // not match a pair with its ids swapped.
    std::sort(controls.begin(), controls.end(), [](const QWidget* a, const QWidget* b) {
        return platform::ui::controlIdOf(a) < platform::ui::controlIdOf(b);
    });
    std::vector<LayoutFault> faults;
    const auto rectText = [](const QRect& r) {
        return QStringLiteral("(%1, %2, %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    for (const QWidget* control : controls) {
        const QString cut = captionFault(*control, choices);
        if (!cut.isEmpty()) {
            faults.push_back(
                {window.templateId(), platform::ui::controlIdOf(control), -1, LayoutFault::Kind::CaptionCut, cut});
        }
    }
    for (size_t i = 0; i < controls.size(); ++i) {
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const QWidget* a = controls[i];
            const QWidget* b = controls[j];
            // Both rectangles lose a pixel on each side, so neighbours may share two. With a
            // control covering x 0 to 99, one starting at 98 passes and one starting at 97 is
            // compared further.
            const QRect ra = a->geometry().adjusted(kTouch, kTouch, -kTouch, -kTouch);
            const QRect rb = b->geometry().adjusted(kTouch, kTouch, -kTouch, -kTouch);
            if (!ra.intersects(rb)) {
                continue;
            }
            const int ida = platform::ui::controlIdOf(a);
            const int idb = platform::ui::controlIdOf(b);
            const QString detail = rectText(a->geometry()) + u", "_qs + rectText(b->geometry());
            if (isGroup(a) || isGroup(b)) {
                // Inside a group or outside it, never across its border.
                const bool aInB =
                    isGroup(b) && b->geometry().contains(a->geometry().adjusted(kTouch, kTouch, -kTouch, -kTouch));
                const bool bInA =
                    isGroup(a) && a->geometry().contains(b->geometry().adjusted(kTouch, kTouch, -kTouch, -kTouch));
                if (!aInB && !bInA) {
                    // When two groups cross, the wider one is named as the group and the other as
                    // the control; at equal widths the group is the one sorted first. Groups 200
                    // and 120 wide are reported as the narrower crossing the wider.
                    const bool groupIsA = isGroup(a) && !(isGroup(b) && b->geometry().width() > a->geometry().width());
                    faults.push_back({window.templateId(), groupIsA ? idb : ida, groupIsA ? ida : idb,
                                      LayoutFault::Kind::CrossesGroup, detail});
                }
                // A pair with a group in it ends here, so it is never reported as an overlap too.
                continue;
            }
            faults.push_back({window.templateId(), ida, idb, LayoutFault::Kind::Overlap, detail});
        }
    }
    return faults;
}

}  // namespace tests
