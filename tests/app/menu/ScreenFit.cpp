/*
 * Measures the texts and places of a screen's controls and turns what does not fit into lines of
 * text. LayoutFaults walks the widgets below the screen, tests whether each control is cut off and
 * hands it to the check for its kind. Labels, buttons and lists choose a Measure, either Qt's font
 * metrics or the drawing code of the program's own controls, and give it to checkText with the
 * room they have. Group boxes compare rectangles instead. The checks share no state beyond the
 * list of faults they append to, and nothing on the screen is changed.
 */
#include "tests/app/menu/ScreenFit.h"

#include "controls/CExButton.h"
#include "controls/CExStatic.h"
#include "platform/paint/ColorRef.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/TextFormat.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>

#include <cmath>
#include <functional>

namespace tests {

namespace {

using namespace platform::paint;

// The size a text needs, laid out as its control lays it out.
using Measure = std::function<QSize(const QString& text)>;

// Stands for no limit: a rectangle this wide makes a text break only at its own line breaks, and
// one this high lets its full height be measured.
constexpr int kUnbounded = 100000;
// A wrapped paragraph whose last line holds no more than this many characters reads as a bad wrap.
constexpr int kOrphanLength = 2;
// A wrapped text keeps this much room to the edge of what is shown of its window.
constexpr int kWrappedTextMargin = 10;
// The least contrast between a button's caption and its face (the ratio of their relative luminances).
constexpr double kLeastCaptionContrast = 3.0;

// Widgets without the property, such as the inner parts Qt builds for a list, are passed over by
// the checks.
bool isControl(const QWidget* widget) {
    return widget->property("controlId").isValid();
}

// Names the control in a fault line by its id, class and text. The text is cut to 24 characters,
// and a control of another kind gets an empty one.
QString describe(const QWidget* widget) {
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        text = label->text();
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        text = button->text();
    } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
        text = group->title();
    } else if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
        text = combo->currentText();
    }
    // A line break is written out as a backslash and n, so that each fault stays on one line.
    text.replace(u'\n', u"\\n"_qs);
    return u"%1 %2 「%3」"_qs.arg(widget->property("controlId").toInt())
        .arg(QString::fromLatin1(widget->metaObject()->className()), text.left(24));
}

// The area (in the widget's coordinates, and reaching beyond it) is shown whole: no window or control above the
// widget cuts it off.
bool shownWhole(const QWidget* widget, QRect area) {
    // Each step moves the area into the parent's coordinates and compares it with its cut by the
    // parent. In a parent 100 wide, a control at x 90 and 20 wide reaches 109, the cut ends at 99,
    // and the two differ. The walk ends at the first window, whose own place on the desktop does
    // not matter.
    for (const QWidget* level = widget; !level->isWindow() && level->parentWidget(); level = level->parentWidget()) {
        area.translate(level->pos());
        if ((area & level->parentWidget()->rect()) != area) {
            return false;
        }
    }
    return true;
}

// The relative luminance of an sRGB colour, as contrast ratios are measured.
double relativeLuminance(const QColor& colour) {
    // Undoes the gamma of one channel given from 0 to 1. The three weights below add up to 1, so
    // white comes to 1 and black to 0.
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// The order of the two colours does not matter. Black and white give 1.05 / 0.05 = 21, equal
// colours give 1.
double contrast(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QString sizeText(QSize size) {
    return u"%1x%2"_qs.arg(size.width()).arg(size.height());
}

// Measures as Qt's own controls draw. A wrapWidth of 0 or less means no limit to the width. The
// font and flags are captured by value because the returned function outlives this call.
Measure qtMeasure(const QFont& font, int flags, int wrapWidth) {
    return [font, flags, wrapWidth](const QString& text) {
        const QFontMetrics metrics(font);
        return metrics.boundingRect(QRect(0, 0, wrapWidth > 0 ? wrapWidth : kUnbounded, kUnbounded), flags, text)
            .size();
    };
}

// Measures through formatText, with DT_CALCRECT added to ask for the extent. wrapWidth counts only
// with DT_WORDBREAK; without it the text runs on, so a caption that is too long shows up as too
// wide.
Measure drawnMeasure(const QFont& font, unsigned format, int wrapWidth) {
    return [font, format, wrapWidth](const QString& text) {
        const QRect area(0, 0, (format & DT_WORDBREAK) ? wrapWidth : kUnbounded, kUnbounded);
        return formatText(nullptr, nullptr, font, text, area, format | DT_CALCRECT).bounds.size();
    };
}

// Appends up to three kinds of fault for one text: too large for its room, wrapped up to the
// window's edge, or ending in a nearly empty line. The last two are looked for only when the
// control wraps.
void checkText(QStringList& faults, const QWidget* widget, const QString& text, QSize room, const Measure& measure,
               bool wraps) {
    if (text.trimmed().isEmpty()) {
        return;
    }
    const QSize needed = measure(text);
    if (needed.width() > room.width() || needed.height() > room.height()) {
        faults << u"%1: the text needs %2 and has %3"_qs.arg(describe(widget), sizeText(needed), sizeText(room));
    }
    if (!wraps) {
        return;
    }
    // One full-width character gives the height of a line. The lower limit of 1 keeps the
    // divisions below from dividing by zero.
    const int lineHeight = std::max(1, measure(u"あ"_qs).height());
    // Text that wraps fills its control to the right.
    const bool wrapped = needed.height() / lineHeight > text.count(u'\n') + 1;
    // More lines than the text's own line breaks account for means it was wrapped: at 16 per line,
    // a text with one break that needs 48 has 3 lines instead of 2. The margin is added on the
    // right side alone, so the area tested reaches 10 pixels past the control.
    if (wrapped && !shownWhole(widget, widget->rect().adjusted(0, 0, kWrappedTextMargin, 0))) {
        faults << u"%1: the wrapped text runs to the edge of the window"_qs.arg(describe(widget));
    }
    // Each paragraph is measured by itself. If it takes 3 lines whole and 2 without its last two
    // characters, its last line held just those one or two characters. A paragraph of a single
    // line is left alone.
    for (const QString& paragraph : text.split(u'\n')) {
        const int lines = measure(paragraph).height() / lineHeight;
        if (lines > 1 && measure(paragraph.chopped(kOrphanLength)).height() / lineHeight < lines) {
            faults << u"%1: 「%2」 wraps onto a line of its own"_qs.arg(describe(widget),
                                                                        paragraph.right(kOrphanLength));
        }
    }
}

// The program's own label is asked for first because it is a QLabel too; it draws with its own
// font and format, so Qt's measure would not match it.
void checkLabel(QStringList& faults, const QLabel* label) {
    if (const auto* own = qobject_cast<const controls::CExStatic*>(label)) {
        const int border = own->borderWidth();
        // The border takes room on both sides: a label 100 wide with a border of 1 leaves 98 for
        // the text, which is also the width it wraps at.
        const QSize room = own->rect().adjusted(border, border, -border, -border).size();
        checkText(faults, label, own->text(), room, drawnMeasure(own->drawingFont(), own->format(), room.width()),
                  own->format() & DT_WORDBREAK);
        return;
    }
    // Rich text would be measured with its markup counted as characters, and a picture has no text
    // to measure.
    if (label->textFormat() == Qt::RichText || !label->pixmap().isNull()) {
        return;
    }
    const QSize room = label->contentsRect().size();
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    checkText(faults, label, label->text(), room, qtMeasure(label->font(), flags, room.width()), label->wordWrap());
}

// The program's own buttons are measured with their caption font and also checked for contrast;
// the others go by the area Qt's style leaves for the text.
void checkButton(QStringList& faults, const QAbstractButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    if (const auto* own = qobject_cast<const controls::CExButton*>(button)) {
        // Returning here also keeps the other kinds and bitmap buttons from being measured as
        // plain Qt buttons further down.
        if (own->kind() != controls::ButtonKind::Push || own->isBitmapMode()) {
            return;
        }
        // An unthemed button gives up two pixels on each side, so one of 80x24 has 76x20 for its
        // caption.
        constexpr int kEdge = 2;
        const QRect area = own->isThemed()
                               ? button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button)
                               : button->rect().adjusted(kEdge, kEdge, -kEdge, -kEdge);
        checkText(faults, button, button->text(), area.size(),
                  drawnMeasure(own->captionFont(), DT_CENTER | DT_VCENTER, area.width()), false);
        const QColor face = toQColor(own->faceColor());
        const QColor caption = toQColor(own->textColor());
        // Contrast counts for an enabled button whose face was given a colour of its own; a
        // disabled one or one with the default face is not judged.
        if (button->isEnabled() && own->faceColor() != own->defaultFaceColor() &&
            contrast(face, caption) < kLeastCaptionContrast) {
            faults << u"%1: the caption %2 is hard to read on the face %3"_qs.arg(describe(button), caption.name(),
                                                                                  face.name());
        }
        return;
    }
    // The contents of a check box or radio button leave out the indicator, so the text must fit
    // beside it.
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(button)) {
        contents = QStyle::SE_CheckBoxContents;
    } else if (qobject_cast<const QRadioButton*>(button)) {
        contents = QStyle::SE_RadioButtonContents;
    }
    const QRect area = button->style()->subElementRect(contents, &option, button);
    // With TextShowMnemonic the ampersand that marks a shortcut key adds no width.
    checkText(faults, button, button->text(), area.size(),
              qtMeasure(button->font(), Qt::AlignCenter | Qt::TextShowMnemonic, area.width()), false);
}

void checkCombo(QStringList& faults, const QComboBox* combo) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.currentText = combo->currentText();
    // The edit field leaves out the arrow. Only the entry now chosen is measured, not the rest of
    // the list.
    const QRect field =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    checkText(faults, combo, combo->currentText(), field.size(), qtMeasure(combo->font(), Qt::AlignLeft, 0), false);
}

// The group must have a parent, since the controls that stand in the box are looked for among its
// siblings and not among its children.
void checkGroup(QStringList& faults, const QGroupBox* group) {
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
    if (!group->title().isEmpty() && !group->rect().contains(label)) {
        faults << u"%1: the title needs %2 and the box is %3"_qs.arg(describe(group), sizeText(label.size()),
                                                                     sizeText(group->size()));
    }
    const QWidget* parent = group->parentWidget();
    const QRect inside = InsideOfGroupBox(*group);
    // A sibling's geometry and the inside of the box are both in the parent's coordinates, so they
    // compare directly. A control that does not touch the box is skipped; one that overlaps it
    // must lie wholly inside, so even a control standing beside the box is reported if it reaches
    // over the frame.
    for (const QWidget* sibling : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (sibling == group || !isControl(sibling) || !sibling->isVisibleTo(parent)) {
            continue;
        }
        const QRect place = sibling->geometry();
        // A control the box lies within (a backdrop) is no control of the box.
        if (!place.intersects(group->geometry()) || place.contains(group->geometry())) {
            continue;
        }
        if (!inside.contains(place)) {
            faults << u"%1 leaves the box %2: at %3,%4 %5, the inside is %6,%7 %8"_qs.arg(
                describe(sibling), describe(group), QString::number(place.x()), QString::number(place.y()),
                sizeText(place.size()), QString::number(inside.x()), QString::number(inside.y()),
                sizeText(inside.size()));
        }
    }
}

}  // namespace

QRect InsideOfGroupBox(const QGroupBox& group) {
    QStyleOptionGroupBox option;
    option.initFrom(&group);
    option.text = group.title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.lineWidth = 1;
    const QRect contents =
        group.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, &group);
    // The style answers in the box's own coordinates. For a box at 20,30 whose contents start at
    // 1,16, the result starts at 21,46.
    return contents.translated(group.pos());
}

// Takes in widgets at any depth but not the screen itself. An empty list means that no fault was
// found.
QStringList LayoutFaults(const QWidget& screen) {
    QStringList faults;
    for (const QWidget* widget : screen.findChildren<QWidget*>()) {
        // Visibility is asked relative to the screen, so a screen that has not been shown can be
        // measured, while controls hidden on it are left out.
        if (!isControl(widget) || !widget->isVisibleTo(&screen)) {
            continue;
        }
        if (!shownWhole(widget, widget->rect())) {
            faults << u"%1 is cut off by the edge of its window"_qs.arg(describe(widget));
        }
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            checkLabel(faults, label);
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            checkButton(faults, button);
        } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
            checkGroup(faults, group);
        } else if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
            checkCombo(faults, combo);
        }
    }
    return faults;
}

}  // namespace tests
