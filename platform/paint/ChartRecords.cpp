/*
 * Works out where the parts of a rate bar and the boxes of two legends go, without painting. Each
 * part of the bar is decided by its own condition, so any of them may be absent.
 */
#include "platform/paint/ChartRecords.h"

#include <cmath>

namespace platform::paint {

RateBarShapes rateBarShapes(const RateBarSettings& s, int p) {
    RateBarShapes shapes;
    if (!s.enabled) {
        return shapes;
    }
    if (s.cell.right() != s.cell.left()) {
        // Origin and offset are cut separately: 10.6 and 20.7 give 30, not 31.
        shapes.referenceX = truncToPixel(s.originX) + truncToPixel((50 * s.start + 50 * s.end) / 100);
    }
    if (p > 0) {
        // With start 0, end 200 and 25 percent the bar ends at offset 50.
        shapes.bar = QRect(
            QPoint(truncToPixel(s.originX) + truncToPixel(s.start), truncToPixel(s.originY) + truncToPixel(s.barTop)),
            QPoint(truncToPixel(s.originX) + truncToPixel(((100 - p) * s.start + p * s.end) / 100),
                   truncToPixel(s.originY) + truncToPixel(s.barBottom)));
    }
    if (s.markerShown && s.markerAllowed) {
        // The half-width follows the start offset, not the bar's height.
        const double h = s.markerSize * s.start;
        // Unlike the bar, the marker adds the origin before cutting. Its tip points down, 2h below
        // its top edge.
        const double xm = s.originX + (s.markerPercent * s.end + (100 - s.markerPercent) * s.start) / 100;
        const double ym = s.originY + s.markerTop;
        shapes.marker = std::array<QPoint, 3>{QPoint(truncToPixel(xm - h), truncToPixel(ym)),
                                              QPoint(truncToPixel(xm + h), truncToPixel(ym)),
                                              QPoint(truncToPixel(xm), truncToPixel(ym + 2 * h))};
    }
    return shapes;
}

QSizeF lineLegendBox(double widestName, double highestName, int names, double margin) {
    // 1.5 * names - 0.5 is one row per name and half a row between them: three names take 4 rows.
    return QSizeF(4.0 / 3.0 * widestName + 4 * margin, highestName * (1.5 * names - 0.5) + 2 * margin);
}

QSizeF markerLegendBox(double widestName, int rowHeight, double widestMarker, int names, double margin) {
    return QSizeF(std::trunc(widestName) + std::trunc(widestMarker) + 2.5 * margin,
                  rowHeight * (1.5 * names - 0.5) + 3 * margin);
}

}  // namespace platform::paint
