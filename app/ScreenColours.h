#pragma once

#include "platform/paint/ColorRef.h"

class QWidget;

namespace app {

// Colours of a screen's window and texts; their controls draw on the window transparently.

// The window filled with the main frame's brush of the slot (left as it is without a frame or brush).
void FillWithFrameBrush(QWidget& window, int brushSlot);
// The text of a static control in the colour.
void SetTextColour(QWidget* text, platform::paint::ColorRef colour);

}  // namespace app
