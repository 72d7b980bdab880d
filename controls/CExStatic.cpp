/*
 * Paints a label in up to two steps, first a bordered background and then the text inside the
 * border. The setters store a value and ask for a repaint, and paintEvent works from the stored
 * values alone, apart from the label's own text and size.
 */
#include "controls/CExStatic.h"

#include "platform/paint/PaintConstants.h"
#include "platform/paint/PaintContext.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"

#include <QGuiApplication>

namespace controls {

namespace {

using namespace platform::paint;

// The system's default GUI font.
constexpr int kDefaultFontPoints = 9;

}  // namespace

CExStatic::CExStatic(QWidget* parent) : QLabel(parent) {
    m_ownFont = platform::ui::templateFont(QStringLiteral("MS UI Gothic"), kDefaultFontPoints);
    m_textColour = fromQColor(QGuiApplication::palette().color(QPalette::WindowText));
    // Background and border start in the same colour, so no border line shows until one of them is
    // changed.
    m_backColour = buttonFaceColor();
    m_borderColour = buttonFaceColor();
    m_format = DT_VCENTER;
}

bool CExStatic::SubclassDlgItem(int id, platform::ui::Dialog* dialog) {
    auto* old = dialog ? qobject_cast<QLabel*>(dialog->item(id)) : nullptr;
    if (!old) {
        return false;
    }
    setText(old->text());
    return dialog->replaceItem(id, this);
}

void CExStatic::redrawNow() {
    // Paints before returning, whereas the setters that call update() leave it to the event loop,
    // which can merge several requests into one.
    repaint();
}

void CExStatic::SetBackColor(ColorRef colour) {
    m_backColour = colour;
    redrawNow();
}

void CExStatic::SetBorder(int width, ColorRef colour) {
    m_borderWidth = width;
    m_borderColour = colour;
    redrawNow();
}

void CExStatic::SetTextColor(ColorRef colour) {
    m_textColour = colour;
    update();
}

void CExStatic::SetFormat(unsigned format) {
    m_format = format;
    update();
}

void CExStatic::SetNoFrame(bool on) {
    m_noFrame = on;
    update();
}

void CExStatic::SetFontOverride(const QFont* font) {
    // Only the pointer is stored: the font must outlive its use here, and a later change to it
    // shows at the next paint.
    m_fontOverride = font;
    update();
}

void CExStatic::SetFrameExtensions(int up, int left) {
    m_extendUp = up;
    m_extendLeft = left;
    update();
}

void CExStatic::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintContext pc(painter);
    const QRect client = rect();
    if (!m_noFrame) {
        pc.OpenPen(kMitredFlatPen, m_borderColour, m_borderWidth, PS_SOLID);
        pc.OpenBrush(BRUSH_SOLID, m_backColour);
        // With m_extendUp at 2 the rectangle starts at -2, so a top line of width 1 falls outside
        // the widget and is clipped.
        pc.Rectangle(-m_extendLeft, -m_extendUp, client.width(), client.height());
        pc.CloseBrush();
        pc.ClosePen();
    }
    const QFont& font = m_fontOverride ? *m_fontOverride : m_ownFont;
    // The text keeps this inset even when no frame is drawn.
    QRect area = client.adjusted(m_borderWidth, m_borderWidth, -m_borderWidth, -m_borderWidth);
    pc.SetTextColor(m_textColour);
    unsigned format = m_format;
    const bool centredBothWays = (format & DT_CENTER) && (format & DT_VCENTER);
    // DT_VCENTER works for single-line text only, so the block is measured with DT_CALCRECT, which
    // draws nothing, and moved by half the spare height. In an area 40 high, a text 24 high starts
    // 8 lower; one 50 high starts 5 higher and overhangs equally at both ends.
    if (centredBothWays && !(format & DT_SINGLELINE)) {
        format &= ~DT_VCENTER;
        QRect measured = area;
        pc.DrawText(text(), measured, format | DT_CALCRECT, font);
        area.moveTop(area.top() + (area.height() - measured.height()) / 2);
    }
    pc.DrawText(text(), area, format, font);
}

}  // namespace controls
