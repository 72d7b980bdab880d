// The chart primitives the paint context offers the reports' charts.
#include "platform/paint/PaintConstants.h"
#include "platform/paint/PaintContext.h"

#include <cmath>

namespace platform::paint {

namespace {

int trunc(double v) {
    return static_cast<int>(std::trunc(v));
}

}  // namespace

void PaintContext::DrawRateBar(RateBarSpec& spec, int percent) {
    if (!spec.enabled) {
        return;
    }
    spec.barPercent = percent;
    const RateBarShapes shapes = rateBarShapes(spec, percent);
    if (shapes.referenceX) {
        // A dashed line at 50 percent; with a pen already open, that pen draws it.
        OpenPen(kFlatPen, spec.lineColour, spec.lineWidth, PS_DASH);
        MoveTo(*shapes.referenceX, spec.cell.top());
        LineTo(*shapes.referenceX, spec.cell.bottom());
        ClosePen();
    }
    if (shapes.bar) {
        OpenBrush(spec.barBrush, spec.barColour);
        OpenPen(kFlatPen, spec.lineColour, spec.lineWidth, spec.outlineStyle);
        const QRect& bar = *shapes.bar;
        // A hollow bar records no colour: it stays unfilled.
        if (spec.barBrush != BRUSH_HOLLOW) {
            FillSolidRect(QRect(QPoint(bar.left(), bar.top()), QPoint(bar.right() - 1, bar.bottom() - 1)),
                          brushColour());
        }
        Rectangle(bar.left(), bar.top(), bar.right(), bar.bottom());
        CloseBrush();
        ClosePen();
    }
    if (shapes.marker) {
        OpenPen(kFlatPen, spec.markerPenColour, spec.markerPenWidth, spec.markerPenStyle);
        OpenBrush(spec.markerBrush, spec.markerBrushColour);
        Polygon(*shapes.marker);
        ClosePen();
        CloseBrush();
    }
}

void PaintContext::DrawLineLegend(const LineLegendSpec& spec) {
    const int n = static_cast<int>(spec.names.size());
    double widest = 0;
    double highest = 0;
    for (const QString& name : spec.names) {
        const QRect size = MeasureText(name, spec.font, 0, false);
        widest = std::max(widest, static_cast<double>(size.width()));
        highest = std::max(highest, static_cast<double>(size.height()));
    }
    const double e = spec.margin;
    const QSizeF box = lineLegendBox(widest, highest, n, e);
    double x = spec.x;
    double y = spec.y;
    if (spec.anchor & 1) {
        y -= box.height();
    }
    if (spec.anchor & 2) {
        x -= box.width();
    }
    OpenBrush(spec.boxBrush, spec.boxBrushColour);
    OpenPen(kFlatPen, spec.boxPenColour, spec.boxPenWidth, spec.boxPenStyle);
    Rectangle(trunc(x), trunc(y), trunc(x + box.width()), trunc(y + box.height()));
    CloseBrush();
    ClosePen();
    SetTextColor(0);
    const double sampleStart = x + e;
    const double sampleEnd = sampleStart + box.width() / 4;
    double centre = y + e + highest / 2;
    for (int i = 0; i < n && i < static_cast<int>(spec.pens.size()); ++i) {
        const PenSpec& pen = spec.pens[static_cast<size_t>(i)];
        OpenPen(kFlatPen, pen.colour, pen.width, pen.style);
        MoveTo(trunc(sampleStart), trunc(centre));
        LineTo(trunc(sampleEnd), trunc(centre));
        ClosePen();
        DrawTextAt(spec.names[static_cast<size_t>(i)], trunc(sampleEnd + e), trunc(centre - highest / 2), spec.font, 0);
        centre += 1.5 * highest;
    }
}

void PaintContext::DrawMarkerLegend(const MarkerLegendSpec& spec) {
    const int n = static_cast<int>(spec.names.size());
    double widestName = 0;
    double highestName = 0;
    for (const QString& name : spec.names) {
        const QRect size = MeasureText(name, spec.font, 0, false);
        widestName = std::max(widestName, static_cast<double>(size.width()));
        highestName = std::max(highestName, static_cast<double>(size.height()));
    }
    double widestMarker = 0;
    double highestMarker = 0;
    for (const SeriesStyle& marker : spec.markers) {
        const QRect size = MeasureText(marker.marker, marker.markerFont, 0, false);
        widestMarker = std::max(widestMarker, static_cast<double>(size.width()));
        highestMarker = std::max(highestMarker, static_cast<double>(size.height()));
    }
    const int row = std::max(trunc(highestName), trunc(highestMarker));
    const double e = spec.margin;
    const QSizeF box = markerLegendBox(widestName, row, widestMarker, n, e);
    const int width = trunc(box.width());
    const int height = trunc(box.height());
    double x = spec.x;
    double y = spec.y;
    if (spec.anchor != 0) {
        y -= height;
        x -= width;
    }
    OpenBrush(spec.boxBrush, spec.boxBrushColour);
    OpenPen(kFlatPen, spec.boxPenColour, spec.boxPenWidth, spec.boxPenStyle);
    Rectangle(trunc(x), trunc(y), trunc(x) + width, trunc(y) + height);
    CloseBrush();
    ClosePen();
    const double markerX = x + e;
    double centre = y + e + row / 2.0;
    for (int i = 0; i < n && i < static_cast<int>(spec.markers.size()); ++i) {
        const SeriesStyle& marker = spec.markers[static_cast<size_t>(i)];
        SetTextColor(marker.colour);
        DrawTextAt(marker.marker, trunc(markerX), trunc(centre - trunc(highestMarker) / 2), marker.markerFont, 0);
        SetTextColor(0);
        DrawTextAt(spec.names[static_cast<size_t>(i)], trunc(markerX + trunc(widestMarker) + e),
                   trunc(centre - trunc(highestName) / 2), spec.font, 0);
        centre += 1.5 * row;
    }
}

}  // namespace platform::paint
