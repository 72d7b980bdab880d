/*
 * Colours widgets through their Qt palettes, changing one role and leaving the others as they
 * were.
 */
#include "app/ScreenColours.h"

#include "app/CMainFrame.h"

#include <QWidget>

namespace app {

void FillWithFrameBrush(QWidget& window, int brushSlot) {
    const CMainFrame* frame = GetMainFrame();
    const QBrush* brush = frame ? frame->GetBrush(brushSlot) : nullptr;
    if (!brush) {
        return;
    }
    QPalette palette = window.palette();
    palette.setBrush(QPalette::Window, *brush);
    window.setPalette(palette);
    // Without this a child widget would not paint the palette's window brush by itself.
    window.setAutoFillBackground(true);
}

void SetTextColour(QWidget* text, platform::paint::ColorRef colour) {
    if (!text) {
        return;
    }
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, platform::paint::toQColor(colour));
    text->setPalette(palette);
}

}  // namespace app
