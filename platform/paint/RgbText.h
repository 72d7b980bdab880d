#pragma once

#include "platform/paint/ColorRef.h"

#include <QString>

namespace platform::paint {

// A colour written as "RGB(red,green,blue)" in the settings: blanks, "RGB(" and ")" are dropped, the rest is split
// at commas and its first three numbers (read as far as they are decimal, a missing one 0) are red, green and blue,
// each cut to its low eight bits.
ColorRef ParseRgbText(const QString& text);

}  // namespace platform::paint
