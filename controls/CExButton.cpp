/*
 * Draws and drives a button that acts as a push button, check box or radio button according to
 * m_kind. Left-button presses and releases, the click keys and shortcuts all go through buttonDown
 * and buttonUp, which keep the pressed and hover flags, redraw and notify the parent. Painting
 * reads those flags in DrawItem, which hands over to one of four drawing methods. The checked
 * state itself lives in QAbstractButton, but of the three kinds only a check box is toggled by
 * these handlers. SubclassDlgItem puts the button in the place of an existing dialog item.
 */
#include "controls/CExButton.h"

#include "common/CConfig.h"
#include "controls/ControlHints.h"
#include "controls/ControlMessages.h"
#include "platform/paint/ImageCache.h"
#include "platform/paint/PaintContext.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Notifications.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QStyleOptionButton>

namespace controls {

namespace {

using namespace platform::paint;

// Insets of the coloured areas drawn into a button face.
constexpr int kFaceInset = 4;
constexpr ColorRef kThemedShadowColour = 0x203040;
// The key colour: pixels of exactly this colour become see-through in a transparent picture.
constexpr ColorRef kPureGreen = rgb(0, 255, 0);
constexpr int kHoverOutlineWidth = 2;
constexpr int kPressedOutlineWidth = 3;
constexpr int kCheckedOutlineWidth = 4;

ColorRef paletteColour(QPalette::ColorGroup group, QPalette::ColorRole role) {
    return fromQColor(QGuiApplication::palette().color(group, role));
}

}  // namespace

// Doubles each channel, with those from 0x80 up set to 0xFF because doubling would overflow a
// byte: 0x40 gives 0x80, 0x7F gives 0xFE, 0x90 gives 0xFF. A channel of 0 stays 0, so black is not
// brightened.
ColorRef BrightenedColour(ColorRef colour) {
    const auto brighten = [](int channel) { return channel >= 0x80 ? 0xFF : channel * 2; };
    return rgb(brighten(redOf(colour)), brighten(greenOf(colour)), brighten(blueOf(colour)));
}

CExButton::CExButton(QWidget* parent) : QAbstractButton(parent) {
    m_faceColour = buttonFaceColor();
    // A face counts as default while m_faceColour equals this value; the drawing methods mark
    // hover and checked differently on a face of another colour.
    m_defaultFaceColour = m_faceColour;
    m_disabledFaceColour = paletteColour(QPalette::Active, QPalette::Midlight);
    m_disabledTextColour = paletteColour(QPalette::Disabled, QPalette::ButtonText);
    m_hoverColour = common::GetConfig().color(common::ConfigColor::BtnActive);
    // Needed for push buttons too, whose checked look and picture depend on isChecked: setChecked
    // does nothing on a button that is not checkable.
    setCheckable(true);
    setAutoExclusive(false);
    // Without tracking, move events come only while a mouse button is held, and the hover look and
    // the hint both start from a move.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

bool CExButton::SubclassDlgItem(int id, platform::ui::Dialog* dialog) {
    QWidget* old = dialog ? dialog->item(id) : nullptr;
    if (!old) {
        return false;
    }
    // The old widget is read before replaceItem takes it out of its place. A widget of another
    // type leaves caption and check state as they are.
    if (auto* b = qobject_cast<QAbstractButton*>(old)) {
        setText(b->text());
        setChecked(b->isChecked());
    } else if (auto* g = qobject_cast<QGroupBox*>(old)) {
        setText(g->title());
    } else if (auto* l = qobject_cast<QLabel*>(old)) {
        setText(l->text());
    }
    if (!dialog->replaceItem(id, this)) {
        return false;
    }
    m_hint = hintFor(id);
    return true;
}

void CExButton::SetCheck(bool checked) {
    setChecked(checked);
    update();
}

void CExButton::SetBitmaps(int normalId, int checkedId) {
    m_normalId = normalId;
    m_checkedId = checkedId;
}

// Paints at once instead of waiting for the event loop: Click runs buttonDown and buttonUp with no
// return to the loop between them, so with update() the pressed look would never be seen.
void CExButton::redrawNow() {
    repaint();
}

// Keys and shortcuts have no mouse position, so the release is passed as inside; buttonDown has
// set m_mouseDown, and buttonUp therefore reports a full click.
void CExButton::Click() {
    buttonDown();
    buttonUp(true);
}

// The press is remembered for each kind, since buttonUp needs it to tell a click from a release
// whose press began elsewhere. A radio button gets no pressed look.
void CExButton::buttonDown() {
    m_hover = false;
    m_mouseDown = true;
    if (m_kind == ButtonKind::Push || m_kind == ButtonKind::CheckBox) {
        m_pressed = true;
        redrawNow();
    }
}

void CExButton::buttonUp(bool inside) {
    const bool wasDown = m_mouseDown;
    m_mouseDown = false;
    // Goes out before a check box toggles, whereas BN_CLICKED and clicked() follow the toggle; a
    // handler that needs the new state belongs to the latter two.
    platform::ui::sendMessage(parentWidget(), WM_EXBUTTON_CLICKED, ButtonClicked{this, kButtonUpMessage});
    m_hover = false;
    if (m_kind == ButtonKind::Push) {
        m_pressed = false;
        redrawNow();
    } else if (m_kind == ButtonKind::CheckBox) {
        setChecked(!isChecked());
        m_pressed = false;
        redrawNow();
    }
    // A click needs both halves on this button: a press here and a release inside it.
    if (inside && wasDown) {
        platform::ui::notifyParentCommand(this, platform::ui::BN_CLICKED);
        emit clicked(isChecked());
    }
}

bool CExButton::event(QEvent* e) {
    // QAbstractButton would answer a shortcut with its own click, toggling any checkable button,
    // push buttons included. Caught here, the shortcut takes the same path as a mouse click.
    if (e->type() == QEvent::Shortcut) {
        Click();
        return true;
    }
    return QAbstractButton::event(e);
}

void CExButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    // Focus comes before buttonDown, whose immediate repaint then already shows it. A policy
    // without ClickFocus leaves the focus where it was.
    if (focusPolicy() & Qt::ClickFocus) {
        setFocus(Qt::MouseFocusReason);
    }
    buttonDown();
    e->accept();
}

void CExButton::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    // A release dragged off the button passes false, which ends the press without BN_CLICKED.
    buttonUp(hitButton(e->position().toPoint()));
    e->accept();
}

void CExButton::mouseDoubleClickEvent(QMouseEvent* e) {
    // Fast clicks count one by one: the second press of a double click is a press like any other.
    mousePressEvent(e);
}

void CExButton::mouseMoveEvent(QMouseEvent* e) {
    ShowStatusHint(m_hint);
    // Only the first move redraws; later ones just renew the hint. buttonDown and buttonUp clear
    // the flag, so the hover look returns with the next move after a click.
    if (!m_hover) {
        m_hover = true;
        redrawNow();
    }
    e->accept();
}

void CExButton::leaveEvent(QEvent* e) {
    m_hover = false;
    m_pressed = false;
    redrawNow();
    ShowStatusHint(QString());
    QAbstractButton::leaveEvent(e);
}

void CExButton::hideEvent(QHideEvent* e) {
    // A window closed under the mouse (a dialog ended by this very button) sends no leave: the hint goes with it.
    if (m_hover) {
        // No redraw here, unlike in leaveEvent, because the widget is no longer visible.
        m_hover = false;
        m_pressed = false;
        ClearStatusText(m_hint);
    }
    QAbstractButton::hideEvent(e);
}

void CExButton::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            Click();
            e->accept();
            return;
        default:
            // QWidget's handler, not QAbstractButton's, which would use the arrow keys to move the
            // focus among buttons; here they are left to the parent.
            QWidget::keyPressEvent(e);
    }
}

// The click was already completed on the key press, so QAbstractButton's handling of a released
// Space is passed over.
void CExButton::keyReleaseEvent(QKeyEvent* e) {
    QWidget::keyReleaseEvent(e);
}

bool CExButton::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}

void CExButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintContext pc(painter);
    DrawItem(pc, rect(), {!isEnabled(), hasFocus()});
}

QFont CExButton::captionFont() const {
    return m_font ? *m_font : font();
}

// Centres the caption by its measured height: the DT_CALCRECT pass only sizes the rectangle, and a
// caption 16 high in an area 40 high starts 12 below the top. The text offsets are added after
// that, so they shift the caption away from the centre.
void CExButton::drawCaption(PaintContext& pc, const QRect& area, ColorRef colour, QPoint shadowOffset, bool shadow,
                            ColorRef shadowColour) {
    const QFont captionFace = captionFont();
    QRect measured = area;
    pc.DrawText(text(), measured, DT_CENTER | DT_VCENTER | DT_CALCRECT, captionFace);
    QRect placed = area.translated(m_textOffsetX, m_textOffsetY);
    placed.setTop(area.top() + (area.height() - measured.height()) / 2 + m_textOffsetY);
    const ColorRef saved = pc.textColor();
    // The shadow is drawn first so that the caption lies over it.
    if (shadow) {
        pc.SetTextColor(shadowColour);
        QRect shadowRect = placed.translated(shadowOffset);
        pc.DrawText(text(), shadowRect, DT_CENTER | DT_VCENTER, captionFace);
    }
    pc.SetTextColor(colour);
    pc.DrawText(text(), placed, DT_CENTER | DT_VCENTER, captionFace);
    // Put back so that later drawing in this context keeps its own text colour.
    pc.SetTextColor(saved);
}

void CExButton::DrawItem(PaintContext& pc, const QRect& rect, const ItemState& state) {
    // Bitmap mode counts for push buttons only; a check box or radio button gets its indicator
    // even with the mode on.
    if (m_bitmapMode && m_kind == ButtonKind::Push) {
        drawBitmapFace(pc, rect, state);
    } else if (m_kind != ButtonKind::Push) {
        drawIndicator(pc, rect, state);
    } else if (m_themed) {
        drawThemedPush(pc, rect, state);
    } else {
        drawFlatPush(pc, rect, state);
    }
}

void CExButton::drawThemedPush(PaintContext& pc, const QRect& rect, const ItemState& state) {
    QPainter& p = pc.painter();
    const bool pressedOrChecked = m_pressed || isChecked();
    const bool defaultFace = m_faceColour == m_defaultFaceColour;
    QStyleOptionButton option;
    option.initFrom(this);
    option.rect = rect;
    // initFrom takes these flags from the widget, so they are cleared and set again from this
    // class's own state. The first match wins: disabled, pressed or checked, focused, hover. A
    // focused button under the mouse thus keeps the default-button look.
    option.state &= ~(QStyle::State_MouseOver | QStyle::State_Sunken | QStyle::State_On | QStyle::State_HasFocus);
    if (state.disabled) {
        option.state &= ~QStyle::State_Enabled;
    } else if (pressedOrChecked) {
        option.state |= QStyle::State_Sunken | QStyle::State_On;
    } else if (state.focused) {
        option.features |= QStyleOptionButton::DefaultButton;
    } else if (m_hover) {
        // The fill further down covers a coloured face except for a rim of 4 pixels, so its hover
        // has to show in the frame.
        if (defaultFace) {
            option.state |= QStyle::State_MouseOver;
        } else {
            option.features |= QStyleOptionButton::DefaultButton;
        }
    }
    // The bevel is frame and face without a caption; the colour fills and the caption go over it,
    // in that order.
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &p, this);

    const QRect inset = rect.adjusted(kFaceInset, kFaceInset, -kFaceInset, -kFaceInset);
    if (!state.disabled && pressedOrChecked && defaultFace) {
        pc.FillSolidRect(rect.adjusted(kFaceInset, kFaceInset + 1, -kFaceInset - 1, -kFaceInset), m_hoverColour);
    }
    if (!defaultFace) {
        if (!pressedOrChecked) {
            pc.FillSolidRect(inset, m_faceColour);
        } else {
            // Pen and brush share the hover colour, so a pressed or checked coloured face shows
            // nothing of m_faceColour.
            const QRect area = inset.adjusted(1, 2, -1, -1);
            pc.OpenPen(kMitredFlatPen, m_hoverColour, kPressedOutlineWidth, PS_SOLID);
            pc.OpenBrush(BRUSH_SOLID, m_hoverColour);
            // QRect's right() is the last column inside, left + width - 1: from left 10 with width
            // 80 it is 89, and + 1 gives the edge at 90.
            pc.Rectangle(area.left(), area.top(), area.right() + 1, area.bottom() + 1);
            pc.CloseBrush();
            pc.ClosePen();
        }
    }

    const QRect content = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    if (state.disabled) {
        p.setFont(captionFont());
        // The style draws a disabled caption with enabled set to false, which gives its own greyed
        // look; m_disabledTextColour serves the flat face.
        style()->drawItemText(&p, content.translated(m_textOffsetX, m_textOffsetY), Qt::AlignCenter, palette(), false,
                              text(), QPalette::ButtonText);
        return;
    }
    drawCaption(pc, content, pressedOrChecked ? m_pressedTextColour : m_textColour, QPoint(1, 1),
                m_shadow && pressedOrChecked, kThemedShadowColour);
}

void CExButton::drawFlatPush(PaintContext& pc, const QRect& rect, const ItemState& state) {
    const bool defaultFace = m_faceColour == m_defaultFaceColour;
    const QRect inset = rect.adjusted(kFaceInset, kFaceInset, -kFaceInset, -kFaceInset);
    if (state.disabled) {
        pc.FillSolidRect(rect, m_disabledFaceColour);
        drawCaption(pc, rect, m_disabledTextColour, {}, false, 0);
        pc.DrawEdge(rect, EDGE_ETCHED);
        return;
    }
    if (m_pressed || isChecked()) {
        pc.FillSolidRect(rect, m_faceColour);
        // A default face turns wholly to the hover colour. A coloured one keeps its colour and
        // gets an outline when checked; while held down it has no outline, only the sunken edge
        // and the pressed text colour.
        if (defaultFace) {
            pc.OpenBrush(BRUSH_SOLID, m_hoverColour);
            pc.Rectangle(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1);
            pc.CloseBrush();
        } else if (!m_pressed) {
            const QRect area = inset.adjusted(0, 0, 1, 1);
            pc.OpenPen(kMitredFlatPen, m_hoverColour, kCheckedOutlineWidth, PS_SOLID);
            // Hollow, so that the outline leaves the face colour inside it untouched.
            pc.OpenBrush(BRUSH_HOLLOW, 0);
            pc.Rectangle(area.left(), area.top(), area.right() + 1, area.bottom() + 1);
            pc.CloseBrush();
            pc.ClosePen();
        }
        drawCaption(pc, rect, m_pressedTextColour, QPoint(2, -2), m_shadow, rgb(0, 0, 0));
        // Drawn after the fills, which cover the whole rectangle and would wipe the edge out.
        pc.DrawEdge(rect, EDGE_SUNKEN);
    } else if (m_hover) {
        pc.FillSolidRect(rect, m_faceColour);
        // On a coloured face the outline is a lighter shade of that colour, so the hover colour
        // does not clash with it.
        const ColorRef outline = defaultFace ? m_hoverColour : BrightenedColour(m_faceColour);
        pc.OpenPen(kMitredFlatPen, outline, kHoverOutlineWidth, PS_SOLID);
        pc.OpenBrush(BRUSH_SOLID, m_faceColour);
        pc.Rectangle(inset.left(), inset.top(), inset.right() + 2, inset.bottom() + 2);
        pc.CloseBrush();
        pc.ClosePen();
        pc.DrawEdge(rect, EDGE_RAISED);
        drawCaption(pc, rect, m_textColour, {}, false, 0);
    } else {
        pc.FillSolidRect(rect, m_faceColour);
        drawCaption(pc, rect, m_textColour, {}, false, 0);
        pc.DrawEdge(rect, EDGE_RAISED);
    }
    // Comes last to lie over the face; a disabled button has returned before this point and shows
    // no focus.
    if (state.focused && m_focusRect) {
        QPainter& p = pc.painter();
        p.save();
        p.setPen(QPen(platform::paint::toQColor(m_textColour), 0, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        // An outline drawn with a pen reaches one pixel past a QRect on the right and below, hence
        // the - 1.
        p.drawRect(inset.adjusted(0, 0, -1, -1));
        p.restore();
    }
}

void CExButton::drawIndicator(PaintContext& pc, const QRect& rect, const ItemState& state) {
    QStyleOptionButton option;
    option.initFrom(this);
    // On and Off are both cleared because exactly one of them is set below, from shownChecked,
    // which may differ from isChecked.
    option.state &= ~(QStyle::State_MouseOver | QStyle::State_Sunken | QStyle::State_On | QStyle::State_Off |
                      QStyle::State_HasFocus);
    bool shownChecked = isChecked();
    if (state.disabled) {
        option.state &= ~QStyle::State_Enabled;
    } else if (m_pressed) {
        option.state |= QStyle::State_Sunken;
        // The themed check box shows, while pressed, the state the release will give it.
        if (m_themed && m_kind == ButtonKind::CheckBox) {
            shownChecked = !shownChecked;
        }
    } else if (m_hover) {
        option.state |= QStyle::State_MouseOver;
    }
    option.state |= shownChecked ? QStyle::State_On : QStyle::State_Off;
    const bool radio = m_kind == ButtonKind::Radio;
    const QStyle::PixelMetric wMetric = radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth;
    const QStyle::PixelMetric hMetric = radio ? QStyle::PM_ExclusiveIndicatorHeight : QStyle::PM_IndicatorHeight;
    const QSize size(style()->pixelMetric(wMetric, &option, this), style()->pixelMetric(hMetric, &option, this));
    // Centres the indicator: 13 wide around a centre at 20, it starts at 20 - 6 = 14 and ends at
    // 26. No caption is drawn for these kinds.
    option.rect = QRect(rect.center() - QPoint(size.width() / 2, size.height() / 2), size);
    style()->drawPrimitive(radio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox, &option,
                           &pc.painter(), this);
}

void CExButton::drawBitmapFace(PaintContext& pc, const QRect& rect, const ItemState& state) {
    const bool pressedOrChecked = m_pressed || isChecked();
    if (m_themed) {
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = rect;
        option.state &= ~(QStyle::State_Sunken | QStyle::State_On | QStyle::State_HasFocus);
        if (state.disabled) {
            option.state &= ~QStyle::State_Enabled;
        } else if (pressedOrChecked) {
            option.state |= QStyle::State_Sunken | QStyle::State_On;
        } else {
            option.state |= QStyle::State_MouseOver;
        }
        style()->drawControl(QStyle::CE_PushButtonBevel, &option, &pc.painter(), this);
    } else if (state.disabled) {
        pc.FillSolidRect(rect, m_disabledFaceColour);
        pc.DrawEdge(rect, EDGE_ETCHED);
    } else {
        pc.FillSolidRect(rect, m_faceColour);
        pc.DrawEdge(rect, pressedOrChecked ? EDGE_SUNKEN : EDGE_RAISED);
    }
    // A disabled button shows its bare face, without a picture.
    if (state.disabled) {
        return;
    }
    // The checked state alone picks the picture, not a press. It is loaded anew for each painting,
    // so the changes below touch only this copy.
    QImage picture(pictureResourcePath(isChecked() ? m_checkedId : m_normalId));
    if (picture.isNull()) {
        return;
    }
    // A picture larger than the face shows its middle part.
    const QRect source(std::max(0, (picture.width() - rect.width()) / 2),
                       std::max(0, (picture.height() - rect.height()) / 2), std::min(picture.width(), rect.width()),
                       std::min(picture.height(), rect.height()));
    // A picture 100 wide on a face 60 wide is cut from x 20 for 60 pixels; a smaller one starts at
    // 0 and is kept whole.
    picture = picture.copy(source);
    if (m_transparentBitmap) {
        // This format holds one QRgb per pixel, as the cast below requires, and has the alpha
        // channel that lets a 0 pixel be fully transparent.
        picture = picture.convertToFormat(QImage::Format_ARGB32);
        const QRgb key = toQColor(kPureGreen).rgb();
        for (int y = 0; y < picture.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x) {
                // The mask leaves alpha out of the comparison. Only an exact match is cleared, so
                // blended pixels at the edge of a shape stay visible.
                if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF)) {
                    line[x] = 0;
                }
            }
        }
    }
    // After the cut the picture is no larger than the face, so neither centring offset can be
    // negative.
    pc.DrawImage(&picture, rect.left() + (rect.width() - picture.width()) / 2,
                 rect.top() + (rect.height() - picture.height()) / 2);
}

}  // namespace controls
