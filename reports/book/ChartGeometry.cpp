/*
 * Turns chart values into points, line segments and pen widths without drawing anything. The radar
 * functions share one list of unit directions, which is computed first and then scaled by the
 * radius for the axes, the polygons and the label corners. Segment i of a polygon starts on axis
 * i, and the width functions use the same numbering. The percent functions stand apart and
 * interpolate between the edges of a plot.
 */
#include "reports/book/ChartGeometry.h"

#include <cmath>
#include <numbers>

namespace reports {

namespace {

// The tick across an axis end is r * 11 / 150 long each way.
constexpr double kTickShare = 11.0 / 150.0;
// Lets a height just under a whole pixel count as that pixel: 2.99995 gives level 3.
constexpr double kLevelSlack = 0.0001;
constexpr double kTopLabelRise = 1.2;
constexpr double kBottomLabelDrop = 0.2;

int levelOf(double v) {
    return static_cast<int>(std::trunc(v + kLevelSlack));
}

}  // namespace

std::vector<QPointF> radarDirections(int axes) {
    std::vector<QPointF> directions;
    if (axes <= 0) {
        return directions;
    }
    const double step = 2 * std::numbers::pi / axes;
    double theta = 0;
    for (int i = 0; i < axes; ++i) {
        // The cosine is negated because y grows downwards on the device. Four axes give up, right,
        // down and left.
        directions.emplace_back(std::sin(theta), -std::cos(theta));
        theta += step;
    }
    return directions;
}

std::vector<Segment> radarAxisSegments(const std::vector<QPointF>& directions, double radius) {
    std::vector<Segment> segments;
    const double k = radius * kTickShare;
    for (const QPointF& d : directions) {
        const QPointF end = d * radius;
        // This is the direction turned by a right angle and scaled to k, so the tick crosses its
        // axis squarely. Three segments are added per axis, so those of axis i start at 3 * i.
        const QPointF across(k * d.y(), -k * d.x());
        segments.push_back({QPointF(0, 0), end});
        segments.push_back({end + across, end - across});
        segments.push_back({(end + across) * 0.5, (end - across) * 0.5});
    }
    return segments;
}

int radarValue(const std::vector<int>& values, int axis) {
    return axis >= 0 && axis < static_cast<int>(values.size()) ? values[static_cast<size_t>(axis)] : -1;
}

std::vector<Segment> radarPolygon(const std::vector<QPointF>& directions, double radius,
                                  const std::vector<int>& values) {
    std::vector<QPointF> points;
    for (int i = 0; i < static_cast<int>(directions.size()); ++i) {
        const int v = radarValue(values, i);
        points.push_back(directions[static_cast<size_t>(i)] * (v == -1 ? 0.0 : v * radius / 100));
    }
    std::vector<Segment> segments;
    for (size_t i = 0; i < points.size(); ++i) {
        segments.push_back({points[i], points[(i + 1) % points.size()]});
    }
    return segments;
}

int radarReferenceWidth(const std::vector<int>& values, int segment, int width) {
    return radarValue(values, segment) > 0 ? width : static_cast<int>(std::ceil(2.0 * width));
}

int radarSeriesWidth(const std::vector<int>& values, int segment, int axes, int width) {
    // Adding axes before the remainder keeps the index from going negative: segment 0 of 5 looks
    // at axes 4 and 1. axes must be above 0. A width of 3 becomes 5 when both values are empty.
    const bool emptyAround =
        radarValue(values, (segment - 1 + axes) % axes) <= 0 && radarValue(values, (segment + 1) % axes) <= 0;
    return emptyAround ? static_cast<int>(std::ceil(1.5 * width)) : width;
}

QPointF radarLabelCorner(const std::vector<QPointF>& directions, double radius, int axis, QSizeF label,
                         double halfWide) {
    const int n = static_cast<int>(directions.size());
    const QPointF e = directions[static_cast<size_t>(axis)] * radius;
    const double w = label.width();
    const double h = label.height();
    const auto endOf = [&](int i) { return directions[static_cast<size_t>((i + n) % n)] * radius; };
    // E moved along the line through F by a horizontal step d.
    const auto along = [&](const QPointF& f, double d) {
        return QPointF(e.x() - d, e.y() + d * (f.y() - e.y()) / (e.x() - f.x()));
    };
    if (axis == 0) {
        return QPointF(e.x() - w / 2, e.y() - kTopLabelRise * h);
    }
    if (2 * axis == n) {
        return QPointF(e.x() - w / 2, e.y() + kBottomLabelDrop * h);
    }
    // With 8 axes, 1 and 2 take this case, 3 the next, 5 the one after and 6 and 7 the last. The
    // neighbour is the next axis towards the top or bottom, so its x differs from that of e and
    // along does not divide by zero when the radius is above 0.
    if (4 * axis <= n) {
        const QPointF q = along(endOf(axis - 1), halfWide);
        return QPointF(q.x(), q.y() - h);
    }
    if (2 * axis < n) {
        const QPointF q = along(endOf(axis + 1), halfWide);
        // With 5 axes, the ends of axes 2 and 3 lie level, so the line between them gives no drop
        // and the label is moved down by its own height.
        return levelOf(q.y()) == levelOf(e.y()) ? QPointF(q.x(), e.y() + h) : q;
    }
    if (4 * axis < 3 * n) {
        const QPointF q = along(endOf(axis - 1), -halfWide);
        return levelOf(q.y()) == levelOf(e.y()) ? QPointF(q.x() - w, e.y() + h) : QPointF(q.x() - w, q.y());
    }
    const QPointF q = along(endOf(axis + 1), -halfWide);
    return QPointF(q.x() - w, q.y() - h);
}

double percentSlot(double left, double right, int categories, int index) {
    const int c = std::max(categories, 1);
    // Four slots from 0 to 400 have their centres at 50, 150, 250 and 350.
    return ((2.0 * c - 2 * index - 1) * left + (2.0 * index + 1) * right) / (2.0 * c);
}

double percentLevel(double top, double bottom, int value) {
    // With top 20 and bottom 220, a value of 25 lies at 170.
    return ((100.0 - value) * bottom + value * top) / 100.0;
}

}  // namespace reports
