#pragma once

namespace reports {

// How fine a device draws: dots per inch, millimetres per dot and dots per millimetre, per axis.
struct ResolutionScale {
    static constexpr int kScreenDpi = 96;
    // A device that reports no resolution counts as this.
    static constexpr int kFallbackDpi = 100;

    int dpiX = kScreenDpi;
    int dpiY = kScreenDpi;
    double mmPerDotX = 25.4 / kScreenDpi;
    double mmPerDotY = 25.4 / kScreenDpi;
    double dotsPerMmX = kScreenDpi / 25.4;
    double dotsPerMmY = kScreenDpi / 25.4;

    void Set(int x, int y) {
        dpiX = x == 0 ? kFallbackDpi : x;
        dpiY = y == 0 ? kFallbackDpi : y;
        mmPerDotX = 25.4 / dpiX;
        mmPerDotY = 25.4 / dpiY;
        dotsPerMmX = 1.0 / mmPerDotX;
        dotsPerMmY = 1.0 / mmPerDotY;
    }
};

}  // namespace reports
