#pragma once

#include <QRgb>

namespace platform::spreadsheet {

// The builder's colours are 0x00BBGGRR numbers; the model keeps QRgb.
inline QRgb rgbFromBgr(int bgr) {
    return qRgb(bgr & 0xff, (bgr >> 8) & 0xff, (bgr >> 16) & 0xff);
}
inline int bgrFromRgb(QRgb rgb) {
    return qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16);
}

}  // namespace platform::spreadsheet
