#pragma once

#include "platform/paint/ColorRef.h"

#include <QAbstractButton>

namespace platform::paint {
class PaintContext;
}
namespace platform::ui {
class Dialog;
}

namespace controls {

using platform::paint::ColorRef;

enum class ButtonKind {
    Push = 0,      // a push button
    CheckBox = 1,  // toggles itself at every release
    Radio = 2,     // shows the check state its owner gives it
};

// The push button of every dialog and screen, and the check-box button of grid cells. It draws itself in the
// application style ("themed") or flat in its own colours, lights up in the settings' hover colour, shows its
// control's hint in the main window's status bar while the mouse is over it, treats Enter and Space as a click,
// and tells its parent of every click with WM_EXBUTTON_CLICKED before the ordinary click notification.
class CExButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit CExButton(QWidget* parent = nullptr);

    // Takes over the template control of the id (place, caption, state) and loads the id's hint; false when the
    // dialog has no such control.
    bool SubclassDlgItem(int id, platform::ui::Dialog* dialog);

    // A press and a release, exactly as a click with the mouse.
    void Click();

    ButtonKind kind() const { return m_kind; }
    void SetKind(ButtonKind kind) { m_kind = kind; }
    bool GetCheck() const { return isChecked(); }
    void SetCheck(bool checked);

    void SetTextColor(ColorRef colour) { m_textColour = colour; }
    void SetFaceColor(ColorRef colour) { m_faceColour = colour; }
    void SetDisabledFaceColor(ColorRef colour) { m_disabledFaceColour = colour; }
    void SetDisabledTextColor(ColorRef colour) { m_disabledTextColour = colour; }
    void SetPressedTextColor(ColorRef colour) { m_pressedTextColour = colour; }
    void SetHoverColor(ColorRef colour) { m_hoverColour = colour; }
    ColorRef textColor() const { return m_textColour; }
    ColorRef faceColor() const { return m_faceColour; }
    ColorRef hoverColor() const { return m_hoverColour; }
    ColorRef defaultTextColor() const { return m_defaultTextColour; }
    ColorRef defaultFaceColor() const { return m_defaultFaceColour; }

    // Text of a pressed or checked button gets a shadow.
    void SetShadow(bool on) { m_shadow = on; }
    void SetFocusRect(bool on) { m_focusRect = on; }
    // Without the application style the button is drawn flat.
    void SetThemed(bool on) { m_themed = on; }
    bool isThemed() const { return m_themed; }
    // A push button showing a picture (of the checked or normal id) on its face; pure green left out when
    // transparent.
    void SetBitmapMode(bool on) { m_bitmapMode = on; }
    void SetBitmaps(int normalId, int checkedId);
    void SetTransparentBitmap(bool on) { m_transparentBitmap = on; }
    // Null: the widget's font.
    void SetButtonFont(const QFont* font) { m_font = font; }
    // The font the caption is drawn in.
    QFont captionFont() const;
    bool isBitmapMode() const { return m_bitmapMode; }
    void SetTextOffset(int x, int y) {
        m_textOffsetX = x;
        m_textOffsetY = y;
    }

    const QString& hint() const { return m_hint; }
    void SetHint(const QString& hint) { m_hint = hint; }
    bool isHovered() const { return m_hover; }
    bool isPressed() const { return m_pressed; }

protected:
    struct ItemState {
        bool disabled = false;
        bool focused = false;
    };
    virtual void DrawItem(platform::paint::PaintContext& pc, const QRect& rect, const ItemState& state);
    void redrawNow();

    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

    int m_normalId = -1;
    int m_checkedId = -1;

private:
    void buttonDown();
    void buttonUp(bool inside);
    void drawCaption(platform::paint::PaintContext& pc, const QRect& area, ColorRef colour, QPoint shadowOffset,
                     bool shadow, ColorRef shadowColour);
    void drawThemedPush(platform::paint::PaintContext& pc, const QRect& rect, const ItemState& state);
    void drawFlatPush(platform::paint::PaintContext& pc, const QRect& rect, const ItemState& state);
    void drawIndicator(platform::paint::PaintContext& pc, const QRect& rect, const ItemState& state);
    void drawBitmapFace(platform::paint::PaintContext& pc, const QRect& rect, const ItemState& state);

    ColorRef m_textColour = 0;
    ColorRef m_faceColour = 0;
    ColorRef m_disabledFaceColour = 0;
    ColorRef m_disabledTextColour = 0;
    ColorRef m_defaultTextColour = 0;
    ColorRef m_defaultFaceColour = 0;
    ColorRef m_hoverColour = 0;
    ColorRef m_pressedTextColour = 0;
    bool m_pressed = false;
    bool m_hover = false;
    bool m_mouseDown = false;
    bool m_shadow = false;
    bool m_themed = true;
    bool m_focusRect = true;
    bool m_bitmapMode = false;
    bool m_transparentBitmap = false;
    QString m_hint;
    const QFont* m_font = nullptr;
    ButtonKind m_kind = ButtonKind::Push;
    int m_textOffsetX = 0;
    int m_textOffsetY = 0;
};

// The outline colour of a hovered flat button whose face colour was changed: each channel doubled, 0x80 and
// above full.
ColorRef BrightenedColour(ColorRef colour);

}  // namespace controls
