#pragma once

#include "platform/paint/PaintContext.h"

// The ruled tables the settings pages and popups paint behind their controls.
namespace settings {

inline void DrawLine(platform::paint::PaintContext& pc, int x1, int y1, int x2, int y2) {
    pc.MoveTo(x1, y1);
    pc.LineTo(x2, y2);
}

}  // namespace settings
