/*
 * Draws and measures group boxes without a check box, and leaves everything else to the base
 * style. subControlRect places the frame, title and contents, and drawComplexControl asks it for
 * the same rectangles, so the gap in the frame line matches the title.
 */
#include "platform/ui/GroupBoxStyle.h"

#include <QPainter>
#include <QStyleOptionGroupBox>

namespace platform::ui {

namespace {

// Where the title starts right of the frame's left edge, and the gap the line leaves on either side of it.
constexpr int kTitleIndent = 8;
constexpr int kTitleGap = 2;
// The etched frame is two lines wide.
constexpr int kFrameWidth = 2;

// A checkable group box keeps the base style's look: its check box sits where the title is.
const QStyleOptionGroupBox* plainGroupBox(const QStyleOptionComplex* option) {
    // Null both for an option of another type and for a checkable box; both methods then fall back
    // to QProxyStyle.
    const auto* group = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    return group && !(group->subControls & QStyle::SC_GroupBoxCheckBox) ? group : nullptr;
}

}  // namespace

QRect GroupBoxStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                                    const QWidget* widget) const {
    const QStyleOptionGroupBox* group = control == CC_GroupBox ? plainGroupBox(option) : nullptr;
    if (!group) {
        return QProxyStyle::subControlRect(control, option, part, widget);
    }
    const QRect box = group->rect;
    const int titleHeight = group->fontMetrics.height();
    switch (part) {
        case SC_GroupBoxFrame:
            // Lowering the top by half the title's height puts the line through its middle: a
            // title 12 high moves it down 6.
            return box.adjusted(0, group->text.isEmpty() ? 0 : titleHeight / 2, 0, 0);
        case SC_GroupBoxLabel: {
            // A title 40 wide gets 44 with its two gaps, but never reaches past the box's right
            // edge.
            const int width = group->fontMetrics.horizontalAdvance(group->text) + 2 * kTitleGap;
            return QRect(box.left() + kTitleIndent, box.top(), std::min(width, box.width() - kTitleIndent),
                         titleHeight);
        }
        case SC_GroupBoxContents:
            return box.adjusted(kFrameWidth, group->text.isEmpty() ? kFrameWidth : titleHeight, -kFrameWidth,
                                -kFrameWidth);
        default:
            return QProxyStyle::subControlRect(control, option, part, widget);
    }
}

void GroupBoxStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                       const QWidget* widget) const {
    const QStyleOptionGroupBox* group = control == CC_GroupBox ? plainGroupBox(option) : nullptr;
    if (!group) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QRect frame = subControlRect(CC_GroupBox, group, SC_GroupBoxFrame, widget);
    const QRect label = subControlRect(CC_GroupBox, group, SC_GroupBoxLabel, widget);
    painter->save();
    // Taking the title's rectangle out of the clip is what breaks the frame line there.
    QRegion around(group->rect);
    if (!group->text.isEmpty()) {
        around -= label;
    }
    painter->setClipRegion(around);
    painter->setBrush(Qt::NoBrush);
    // Etched: a shadow line with a light line one pixel below and right of it.
    painter->setPen(group->palette.color(QPalette::Light));
    // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and height.
    // In a frame 100 wide the light lines take columns 1 to 99 and the shadow 0 to 98. The shadow
    // comes second, so it wins where they cross.
    painter->drawRect(frame.adjusted(1, 1, -1, -1));
    painter->setPen(group->palette.color(QPalette::Mid));
    painter->drawRect(frame.adjusted(0, 0, -2, -2));
    // The clip has to go before the title is drawn, since it shuts out the title's own place.
    painter->restore();
    if (group->text.isEmpty()) {
        return;
    }
    const QColor textColour = group->textColor;
    painter->save();
    if (textColour.isValid()) {
        painter->setPen(textColour);
    }
    // The & of a mnemonic is never drawn as a character; when the style hint is off, its underline
    // is left out too.
    int alignment = Qt::AlignCenter | Qt::TextShowMnemonic;
    if (!proxy()->styleHint(SH_UnderlineShortcut, group, widget)) {
        alignment |= Qt::TextHideMnemonic;
    }
    // NoRole makes drawItemText keep the pen set above; with WindowText it takes the palette's
    // colour instead.
    proxy()->drawItemText(painter, label, alignment, group->palette, group->state & State_Enabled, group->text,
                          textColour.isValid() ? QPalette::NoRole : QPalette::WindowText);
    painter->restore();
}

}  // namespace platform::ui
