#pragma once

#include <cstdint>

namespace platform::paint {

// Numbers the painters pass to the drawing object, with the values the stored report and grid settings use.

// Numbered slots: brushes 0x1000-0x100F, pens 0x2000-0x200F.
inline constexpr int kBrushSlotBase = 0x1000;
inline constexpr int kPenSlotBase = 0x2000;
inline constexpr int kSlotCount = 16;

// Brush kinds of OpenBrush below the numbered slots.
inline constexpr int BRUSH_SOLID = 0;
inline constexpr int BRUSH_HOLLOW = 1;
inline constexpr int BRUSH_HATCHED = 2;

// Pen styles (low nibble) and the flags of geometric pens.
inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_DASHDOT = 3;
inline constexpr int PS_DASHDOTDOT = 4;
inline constexpr int PS_NULL = 5;
inline constexpr int PS_STYLE_MASK = 0xF;
inline constexpr int PS_ENDCAP_ROUND = 0x000;
inline constexpr int PS_ENDCAP_SQUARE = 0x100;
inline constexpr int PS_ENDCAP_FLAT = 0x200;
inline constexpr int PS_ENDCAP_MASK = 0xF00;
inline constexpr int PS_JOIN_ROUND = 0x0000;
inline constexpr int PS_JOIN_BEVEL = 0x1000;
inline constexpr int PS_JOIN_MITER = 0x2000;
inline constexpr int PS_JOIN_MASK = 0xF000;
inline constexpr int PS_GEOMETRIC = 0x10000;

// The pen kinds OpenPen takes before the style: a cosmetic pen (its width in pixels), or a geometric pen with
// these ends and joins. A numbered pen slot ignores the kind.
inline constexpr int kCosmeticPen = 0;
inline constexpr int kSquarePen = PS_GEOMETRIC | PS_ENDCAP_SQUARE;
inline constexpr int kFlatPen = PS_GEOMETRIC | PS_ENDCAP_FLAT;
inline constexpr int kMitredFlatPen = PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_MITER;

// Text output options and alignment.
inline constexpr int ETO_OPAQUE = 0x2;
inline constexpr int ETO_CLIPPED = 0x4;
inline constexpr int ETO_PDY = 0x2000;  // the advance array holds x and y pairs
inline constexpr int TA_TOP = 0;
inline constexpr int TA_BOTTOM = 8;

// Text formats of DrawText.
inline constexpr unsigned DT_LEFT = 0x0;
inline constexpr unsigned DT_CENTER = 0x1;
inline constexpr unsigned DT_RIGHT = 0x2;
inline constexpr unsigned DT_VCENTER = 0x4;
inline constexpr unsigned DT_BOTTOM = 0x8;
inline constexpr unsigned DT_WORDBREAK = 0x10;
inline constexpr unsigned DT_SINGLELINE = 0x20;
inline constexpr unsigned DT_EXPANDTABS = 0x40;
inline constexpr unsigned DT_NOCLIP = 0x100;
inline constexpr unsigned DT_EXTERNALLEADING = 0x200;
inline constexpr unsigned DT_CALCRECT = 0x400;
inline constexpr unsigned DT_NOPREFIX = 0x800;

// Edges of DrawEdge: raised, sunken and etched.
inline constexpr int EDGE_RAISED = 5;
inline constexpr int EDGE_ETCHED = 6;
inline constexpr int EDGE_SUNKEN = 10;

}  // namespace platform::paint
