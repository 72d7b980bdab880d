/*
 * Draws a straight line between two points, selecting no pen of its own.
 */
#pragma once

#include "platform/paint/PaintConstants.h"
#include "platform/paint/PaintContext.h"

namespace scores {

inline void DrawRule(platform::paint::PaintContext& pc, int x1, int y1, int x2, int y2) {
    pc.MoveTo(x1, y1);
    pc.LineTo(x2, y2);
}

}  // namespace scores
