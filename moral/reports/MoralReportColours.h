#pragma once

#include "platform/paint/ColorRef.h"

namespace moral {

// Colours of the moral sheets, 0x00BBGGRR.
constexpr platform::paint::ColorRef MoralRgb(int r, int g, int b) {
    return static_cast<platform::paint::ColorRef>(r | (g << 8) | (b << 16));
}
inline constexpr platform::paint::ColorRef kMoralBlack = 0;
inline constexpr platform::paint::ColorRef kMoralWhite = MoralRgb(255, 255, 255);
inline constexpr platform::paint::ColorRef kMoralRed = MoralRgb(255, 0, 0);
// The class analysis's understanding and action bars and its diamond mark, in the table and in the chart alike.
inline constexpr platform::paint::ColorRef kUnderstandingColour = 0x00C0FF;
inline constexpr platform::paint::ColorRef kActionColour = 0x50B000;
inline constexpr platform::paint::ColorRef kDiamondColour = 0x0000FF;

// The colour of a mark 1-4 of the portfolio (4 red, 3 green, 2 and 1 dark blue); black for anything else.
platform::paint::ColorRef MoralMarkColour(int mark);

}  // namespace moral
