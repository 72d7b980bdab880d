/*
 * Turns measurements the caller passes in into warnings, a window position and spreadsheet flags,
 * without reading the screen or keeping state.
 */
#include "app/FrameChecks.h"

#include <cmath>

namespace app {

QStringList DisplayWarnings(double dpiX, double dpiY, QSize screen) {
    QStringList warnings;
    const long x = std::lround(dpiX);
    const long y = std::lround(dpiY);
    // Compared after rounding: 96.4 counts as 96, while 96.5 becomes 97 and warns.
    if (x != kExpectedDpi || x != y) {
        warnings << QString::fromUtf16(kDisplayScalingMessage);
    }
    if (screen.height() < kMinimumScreenHeight || screen.width() < kMinimumScreenWidth) {
        warnings << QString::fromUtf16(kSmallScreenMessage);
    }
    return warnings;
}

QPoint FramePosition(const QRect& workArea, int screenHeight, QSize outerSize) {
    // A frame 1200 wide in a work area of 1000 would start at -100; the maximum makes that 0.
    const int x = std::max(0, (workArea.width() - outerSize.width()) / 2);
    int y = std::max(0, (workArea.height() - outerSize.height()) / 2);
    if (screenHeight == kShortScreenHeight) {
        y += kShortScreenDrop;
    }
    return QPoint(x, y);
}

SpreadsheetFlags SpreadsheetFlagsFor(std::optional<int> majorVersion) {
    if (!majorVersion) {
        return {};
    }
    return {true, *majorVersion >= kMinimumSpreadsheetVersion};
}

}  // namespace app
