#pragma once

#include <QPointF>
#include <QSizeF>

#include <vector>

namespace reports {

// The geometry of the report charts, in device pixels relative to a chart's centre or plot: pure arithmetic, so
// that the drawing only hands the points to the paint context.

struct Segment {
    QPointF from;
    QPointF to;
};

// Axis i of n points at angle i * 2π / n clockwise from straight up: (sin θ, −cos θ), the angle accumulated.
std::vector<QPointF> radarDirections(int axes);
// Per axis: the axis line, the tick across its end (half-length r * 11 / 150) and the half tick across its
// middle.
std::vector<Segment> radarAxisSegments(const std::vector<QPointF>& directions, double radius);
// Point i at value i percent of the radius along axis i (a missing or -1 value on the centre), each joined to the
// next and the last to the first.
std::vector<Segment> radarPolygon(const std::vector<QPointF>& directions, double radius,
                                  const std::vector<int>& values);
// The value of an axis as the widths and labels read it: -1 when missing.
int radarValue(const std::vector<int>& values, int axis);
// The pen widths of a radar chart's segments: a reference segment is twice as wide (rounded up) when its start
// value is 0 or less; a series segment half again as wide when both values around it are.
int radarReferenceWidth(const std::vector<int>& values, int segment, int width);
int radarSeriesWidth(const std::vector<int>& values, int segment, int axes, int width);
// The top-left corner, relative to the centre, of axis i's label of size (w, h); hw is half the width of
// "　(100)". Labels at the top and bottom are centred on the end, the others lean away from the neighbouring axis.
QPointF radarLabelCorner(const std::vector<QPointF>& directions, double radius, int axis, QSizeF label,
                         double halfWide);

// The centre of category i of n equal slots across the plot's left to right edge.
double percentSlot(double left, double right, int categories, int index);
// The height of a percentage between the plot's bottom (0) and top (100).
double percentLevel(double top, double bottom, int value);

}  // namespace reports
