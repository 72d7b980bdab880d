#pragma once

#include <QColor>

#include <cstdint>

namespace platform::paint {

// A colour as the stored settings and data hold it: 0x00BBGGRR.
using ColorRef = std::uint32_t;

constexpr ColorRef rgb(int r, int g, int b) {
    return static_cast<ColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int redOf(ColorRef c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int greenOf(ColorRef c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int blueOf(ColorRef c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

inline QColor toQColor(ColorRef c) {
    return QColor(redOf(c), greenOf(c), blueOf(c));
}
inline ColorRef fromQColor(const QColor& c) {
    return rgb(c.red(), c.green(), c.blue());
}

// The system's button-face colour (the colour "BTNDEFAULT" settings ask for).
ColorRef buttonFaceColor();

}  // namespace platform::paint
