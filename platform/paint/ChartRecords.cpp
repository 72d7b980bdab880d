#include "platform/paint/ChartRecords.h"

#include <cmath>

namespace platform::paint {

namespace {

int trunc(double v) {
    return static_cast<int>(std::trunc(v));
}

}  // namespace

RateBarShapes rateBarShapes(const RateBarSettings& s, int p) {
    RateBarShapes shapes;
    if (!s.enabled) {
        return shapes;
    }
    if (s.cell.right() != s.cell.left()) {
        shapes.referenceX = trunc(s.originX) + trunc((50 * s.start + 50 * s.end) / 100);
    }
    if (p > 0) {
        shapes.bar = QRect(QPoint(trunc(s.originX) + trunc(s.start), trunc(s.originY) + trunc(s.barTop)),
                           QPoint(trunc(s.originX) + trunc(((100 - p) * s.start + p * s.end) / 100),
                                  trunc(s.originY) + trunc(s.barBottom)));
    }
    if (s.markerShown && s.markerAllowed) {
        // The half-width follows the start offset, not the bar's height.
        const double h = s.markerSize * s.start;
        const double xm = s.originX + (s.markerPercent * s.end + (100 - s.markerPercent) * s.start) / 100;
        const double ym = s.originY + s.markerTop;
        shapes.marker = std::array<QPoint, 3>{QPoint(trunc(xm - h), trunc(ym)), QPoint(trunc(xm + h), trunc(ym)),
                                              QPoint(trunc(xm), trunc(ym + 2 * h))};
    }
    return shapes;
}

QSizeF lineLegendBox(double widestName, double highestName, int names, double margin) {
    return QSizeF(4.0 / 3.0 * widestName + 4 * margin, highestName * (1.5 * names - 0.5) + 2 * margin);
}

QSizeF markerLegendBox(double widestName, int rowHeight, double widestMarker, int names, double margin) {
    return QSizeF(std::trunc(widestName) + std::trunc(widestMarker) + 2.5 * margin,
                  rowHeight * (1.5 * names - 0.5) + 3 * margin);
}

}  // namespace platform::paint
