// The chart primitives the paint context offers the reports' charts.
#include "platform/paint/PaintConstants.h"
#include "platform/paint/PaintContext.h"

#include <cmath>

namespace platform::paint {

void PaintContext::DrawRateBar(RateBarSettings& rateBar, int percent) {
    if (!rateBar.enabled) {
        return;
    }
    rateBar.barPercent = percent;
    const RateBarShapes shapes = rateBarShapes(rateBar, percent);
    if (shapes.referenceX) {
        // A dashed line at 50 percent; with a pen already open, that pen draws it.
        OpenPen(kFlatPen, rateBar.lineColour, rateBar.lineWidth, PS_DASH);
        MoveTo(*shapes.referenceX, rateBar.cell.top());
        LineTo(*shapes.referenceX, rateBar.cell.bottom());
        ClosePen();
    }
    if (shapes.bar) {
        OpenBrush(rateBar.barBrush, rateBar.barColour);
        OpenPen(kFlatPen, rateBar.lineColour, rateBar.lineWidth, rateBar.outlineStyle);
        const QRect& bar = *shapes.bar;
        // A hollow bar records no colour: it stays unfilled.
        if (rateBar.barBrush != BRUSH_HOLLOW) {
            FillSolidRect(QRect(QPoint(bar.left(), bar.top()), QPoint(bar.right() - 1, bar.bottom() - 1)),
                          brushColour());
        }
        Rectangle(bar.left(), bar.top(), bar.right(), bar.bottom());
        CloseBrush();
        ClosePen();
    }
    if (shapes.marker) {
        OpenPen(kFlatPen, rateBar.markerPenColour, rateBar.markerPenWidth, rateBar.markerPenStyle);
        OpenBrush(rateBar.markerBrush, rateBar.markerBrushColour);
        Polygon(*shapes.marker);
        ClosePen();
        CloseBrush();
    }
}

void PaintContext::DrawLineLegend(const LineLegendSettings& legend) {
    const int n = static_cast<int>(legend.names.size());
    double widest = 0;
    double highest = 0;
    for (const QString& name : legend.names) {
        const QRect size = MeasureText(name, legend.font, 0, false);
        widest = std::max(widest, static_cast<double>(size.width()));
        highest = std::max(highest, static_cast<double>(size.height()));
    }
    const double e = legend.margin;
    const QSizeF box = lineLegendBox(widest, highest, n, e);
    double x = legend.x;
    double y = legend.y;
    if (legend.anchor & 1) {
        y -= box.height();
    }
    if (legend.anchor & 2) {
        x -= box.width();
    }
    OpenBrush(legend.boxBrush, legend.boxBrushColour);
    OpenPen(kFlatPen, legend.boxPenColour, legend.boxPenWidth, legend.boxPenStyle);
    Rectangle(truncToPixel(x), truncToPixel(y), truncToPixel(x + box.width()), truncToPixel(y + box.height()));
    CloseBrush();
    ClosePen();
    SetTextColor(0);
    const double sampleStart = x + e;
    const double sampleEnd = sampleStart + box.width() / 4;
    double centre = y + e + highest / 2;
    for (int i = 0; i < n && i < static_cast<int>(legend.pens.size()); ++i) {
        const PenSettings& pen = legend.pens[static_cast<size_t>(i)];
        OpenPen(kFlatPen, pen.colour, pen.width, pen.style);
        MoveTo(truncToPixel(sampleStart), truncToPixel(centre));
        LineTo(truncToPixel(sampleEnd), truncToPixel(centre));
        ClosePen();
        DrawTextAt(legend.names[static_cast<size_t>(i)], truncToPixel(sampleEnd + e),
                   truncToPixel(centre - highest / 2), legend.font, 0);
        centre += 1.5 * highest;
    }
}

void PaintContext::DrawMarkerLegend(const MarkerLegendSettings& legend) {
    const int n = static_cast<int>(legend.names.size());
    double widestName = 0;
    double highestName = 0;
    for (const QString& name : legend.names) {
        const QRect size = MeasureText(name, legend.font, 0, false);
        widestName = std::max(widestName, static_cast<double>(size.width()));
        highestName = std::max(highestName, static_cast<double>(size.height()));
    }
    double widestMarker = 0;
    double highestMarker = 0;
    for (const SeriesStyle& marker : legend.markers) {
        const QRect size = MeasureText(marker.marker, marker.markerFont, 0, false);
        widestMarker = std::max(widestMarker, static_cast<double>(size.width()));
        highestMarker = std::max(highestMarker, static_cast<double>(size.height()));
    }
    const int row = std::max(truncToPixel(highestName), truncToPixel(highestMarker));
    const double e = legend.margin;
    const QSizeF box = markerLegendBox(widestName, row, widestMarker, n, e);
    const int width = truncToPixel(box.width());
    const int height = truncToPixel(box.height());
    double x = legend.x;
    double y = legend.y;
    if (legend.anchor != 0) {
        y -= height;
        x -= width;
    }
    OpenBrush(legend.boxBrush, legend.boxBrushColour);
    OpenPen(kFlatPen, legend.boxPenColour, legend.boxPenWidth, legend.boxPenStyle);
    Rectangle(truncToPixel(x), truncToPixel(y), truncToPixel(x) + width, truncToPixel(y) + height);
    CloseBrush();
    ClosePen();
    const double markerX = x + e;
    double centre = y + e + row / 2.0;
    for (int i = 0; i < n && i < static_cast<int>(legend.markers.size()); ++i) {
        const SeriesStyle& marker = legend.markers[static_cast<size_t>(i)];
        SetTextColor(marker.colour);
        DrawTextAt(marker.marker, truncToPixel(markerX), truncToPixel(centre - truncToPixel(highestMarker) / 2),
                   marker.markerFont, 0);
        SetTextColor(0);
        DrawTextAt(legend.names[static_cast<size_t>(i)], truncToPixel(markerX + truncToPixel(widestMarker) + e),
                   truncToPixel(centre - truncToPixel(highestName) / 2), legend.font, 0);
        centre += 1.5 * row;
    }
}

}  // namespace platform::paint
