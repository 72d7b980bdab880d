#pragma once

#include "platform/paint/ColorRef.h"

#include <QLabel>

namespace platform::ui {
class Dialog;
}

namespace controls {

using platform::paint::ColorRef;

// A static text drawn by the program: its own font, text colour, background and border, and a text format of
// DT_ bits (default: vertically centred, which only single-line text honours). Centred both ways and not
// single-line, a multi-line text is centred as a block.
class CExStatic : public QLabel {
    Q_OBJECT

public:
    explicit CExStatic(QWidget* parent = nullptr);

    // Takes over the template static of the id; false when the dialog has none.
    bool SubclassDlgItem(int id, platform::ui::Dialog* dialog);

    void SetBackColor(ColorRef colour);
    void SetBorder(int width, ColorRef colour);
    void SetTextColor(ColorRef colour);
    void SetFormat(unsigned format);
    // No background and no border.
    void SetNoFrame(bool on);
    // Drawn in this font instead of its own (null: its own).
    void SetFontOverride(const QFont* font);
    // The background and border start this far above and left of the control, hiding those border lines.
    void SetFrameExtensions(int up, int left);

    ColorRef backColor() const { return m_backColour; }
    ColorRef borderColor() const { return m_borderColour; }
    int borderWidth() const { return m_borderWidth; }
    unsigned format() const { return m_format; }
    // The font the text is drawn in.
    const QFont& drawingFont() const { return m_fontOverride ? *m_fontOverride : m_ownFont; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void redrawNow();

    QFont m_ownFont;
    ColorRef m_textColour = 0;
    ColorRef m_backColour = 0;
    unsigned m_format = 0;
    bool m_noFrame = false;
    const QFont* m_fontOverride = nullptr;
    ColorRef m_borderColour = 0;
    int m_borderWidth = 1;
    int m_extendUp = 0;
    int m_extendLeft = 0;
};

}  // namespace controls
