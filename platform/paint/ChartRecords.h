#pragma once

#include "platform/paint/ColorRef.h"

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSizeF>
#include <QString>

#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace platform::paint {

class Font;

// A chart coordinate in whole device pixels, cut towards zero.
inline int truncToPixel(double v) {
    return static_cast<int>(std::trunc(v));
}

// The records the charts of the reports draw from, in device pixels. Colours are COLORREF values, pen styles and
// brush kinds those of the paint context.

// One series pen.
struct PenSettings {
    ColorRef colour = 0;
    int width = 1;
    int style = 0;
};

// One series of a graph or a marker legend: its line, and the character it marks its points with.
struct SeriesStyle {
    ColorRef colour = 0;
    int lineWidth = 1;
    int lineStyle = 0;
    const Font* markerFont = nullptr;
    QString marker;
};

// A horizontal rate bar: 0 percent at origin x + start, 100 percent at origin x + end, with a dashed reference
// line at 50 percent and an optional triangle marker above the bar.
struct RateBarSettings {
    bool enabled = false;
    bool markerAllowed = false;
    ColorRef lineColour = 0;
    int lineWidth = 1;
    int outlineStyle = 0;
    ColorRef barColour = 0;
    int barBrush = 0;
    ColorRef markerPenColour = 0;
    int markerPenWidth = 1;
    int markerPenStyle = 0;
    ColorRef markerBrushColour = 0;
    int markerBrush = 0;
    double start = 0;
    double barTop = 0;
    double end = 0;
    double barBottom = 0;
    bool markerShown = false;
    double markerTop = 0;
    double originX = 0;
    double originY = 0;
    QRect cell;  // left, top, right, bottom as given
    double markerSize = 1;
    int markerPercent = 0;
    int barPercent = 0;  // written by DrawRateBar
};

// Where a rate bar's parts go for a bar percentage.
struct RateBarShapes {
    std::optional<int> referenceX;  // the reference line, from the cell's top to its bottom
    std::optional<QRect> bar;       // left, top, right, bottom as drawn
    std::optional<std::array<QPoint, 3>> marker;
};
RateBarShapes rateBarShapes(const RateBarSettings& rateBar, int percent);

// A boxed legend with a line sample per series.
struct LineLegendSettings {
    const Font* font = nullptr;
    int anchor = 0;  // 1: y is the box's bottom; 2: x is its right edge
    ColorRef boxPenColour = 0;
    int boxPenWidth = 1;
    int boxPenStyle = 0;
    std::vector<QString> names;
    std::vector<PenSettings> pens;
    double x = 0;
    double y = 0;
    double margin = 0;
    ColorRef boxBrushColour = 0xFFFFFF;
    int boxBrush = 0;
};

// A boxed legend with a marker character per series.
struct MarkerLegendSettings {
    const Font* font = nullptr;
    int anchor = 0;  // non-zero: (x, y) is the box's bottom-right corner
    ColorRef boxPenColour = 0;
    int boxPenWidth = 1;
    int boxPenStyle = 0;
    std::vector<QString> names;
    std::vector<SeriesStyle> markers;
    double x = 0;
    double y = 0;
    double margin = 0;
    ColorRef boxBrushColour = 0xFFFFFF;
    int boxBrush = 0;
};

// The box sizes of the two legends from their widest and highest name (and marker).
QSizeF lineLegendBox(double widestName, double highestName, int names, double margin);
QSizeF markerLegendBox(double widestName, int rowHeight, double widestMarker, int names, double margin);

}  // namespace platform::paint
