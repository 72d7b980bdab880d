/*
 * Draws a percentage line graph and a separate boxed legend into a paint context. SetLayout must
 * come before Draw, which otherwise keeps the values and paints nothing. Draw first turns the
 * values into one list of points per series, then paints the axes, the scale and category labels,
 * and last the markers and lines on top. The legend functions share no state with the graph;
 * DrawPercentLegend measures the rows before it paints, because the box size and the columns
 * depend on the widest and highest texts.
 */
#include "reports/book/CPercentGraph.h"

#include "platform/paint/PaintConstants.h"
#include "platform/paint/PaintContext.h"

#include <cmath>

namespace reports {

using namespace platform::paint;

namespace {

// Category labels and markers are written with this character spacing.
constexpr int kMarkerSpacing = 3;
// Both are shares of the width of "100", and the offset must stay 1 plus the gap for the two scale
// texts to end at the same distance from the axis. With "100" 20 pixels wide and "50" 14 wide,
// they start 24 and 18 pixels left of the axis, and both end 4 pixels before it.
constexpr double kScaleGap = 0.2;
constexpr double kScaleOffset = 1.2;

}  // namespace

// Only the number of series names is kept; the graph itself writes no series name.
CPercentGraph::CPercentGraph(QStringList seriesNames, QStringList categories)
    : m_series(static_cast<int>(seriesNames.size())), m_categories(std::move(categories)) {}

void CPercentGraph::SetLayout(const PercentGraphLayout& layout) {
    m_layout = layout;
    m_layoutSet = true;
}

void CPercentGraph::Draw(PaintContext& pc, std::vector<std::vector<int>> seriesValues) {
    m_values = std::move(seriesValues);
    if (!m_layoutSet) {
        return;
    }
    const double l = m_layout.plot.left();
    const double t = m_layout.plot.top();
    const double r = m_layout.plot.right();
    const double b = m_layout.plot.bottom();
    const double k = m_layout.tick;
    const double m = (t + b) / 2;
    const int c = static_cast<int>(m_categories.size());
    // The baseline, the left axis, and two ticks pointing into the plot at its top and at half its
    // height, where "100" and "50" are written. The loop adds one upward tick per category.
    std::vector<Segment> axes = {{{l, b}, {r, b}}, {{l, b}, {l, t}}, {{l, t}, {l + k, t}}, {{l, m}, {l + k, m}}};
    std::vector<double> slotCentres;
    for (int i = 0; i < c; ++i) {
        slotCentres.push_back(percentSlot(l, r, c, i));
        axes.push_back({{slotCentres.back(), b}, {slotCentres.back(), b - k}});
    }
    m_points.assign(static_cast<size_t>(std::max(m_series, 0)), {});
    // Missing series or values simply leave points out, and those beyond the known series and
    // categories are ignored.
    for (int s = 0; s < m_series && s < static_cast<int>(m_values.size()); ++s) {
        const std::vector<int>& values = m_values[static_cast<size_t>(s)];
        for (int i = 0; i < c && i < static_cast<int>(values.size()); ++i) {
            const int v = values[static_cast<size_t>(i)];
            // -1 marks a category without a value. It adds no point, so the neighbours become
            // adjacent in the list and the line bridges the gap: 40, -1, 60 gives two points,
            // joined from the first category to the third.
            if (v != -1) {
                m_points[static_cast<size_t>(s)].emplace_back(slotCentres[static_cast<size_t>(i)],
                                                              percentLevel(t, b, v));
            }
        }
    }

    pc.OpenBrush(BRUSH_SOLID, rgb(255, 255, 255));
    pc.OpenPen(kSquarePen, m_layout.axis.colour, m_layout.axis.width, m_layout.axis.style);
    for (const Segment& s : axes) {
        pc.MoveTo(truncToPixel(s.from.x()), truncToPixel(s.from.y()));
        pc.LineTo(truncToPixel(s.to.x()), truncToPixel(s.to.y()));
    }
    pc.ClosePen();
    pc.CloseBrush();

    const QString hundred = QStringLiteral("100");
    const QString fifty = QStringLiteral("50");
    const QRect w100 = pc.MeasureText(hundred, m_layout.font, 0, false);
    const QRect w50 = pc.MeasureText(fifty, m_layout.font, 0, false);
    pc.DrawTextAt(hundred, truncToPixel(l) - truncToPixel(kScaleOffset * w100.width()),
                  truncToPixel(t) - w100.height() / 2, m_layout.font, 0);
    pc.DrawTextAt(fifty, truncToPixel(l) - truncToPixel(w50.width() + kScaleGap * w100.width()),
                  truncToPixel(m) - w50.height() / 2, m_layout.font, 0);
    // Each label is centred on its slot and starts half its own height below the baseline.
    for (int i = 0; i < c; ++i) {
        const QRect size = pc.MeasureText(m_categories[i], m_layout.font, kMarkerSpacing, false);
        pc.DrawTextAt(m_categories[i], truncToPixel(slotCentres[static_cast<size_t>(i)] - size.width() / 2),
                      truncToPixel(b) + size.height() / 2, m_layout.font, kMarkerSpacing);
    }

    // The series loop changes the text colour, so the caller's colour is put back afterwards; the
    // character spacing is set to 0 whatever it was before.
    const ColorRef keptText = pc.textColor();
    // A series without a style is not painted, though its points are still there for points().
    for (int s = 0; s < m_series && s < static_cast<int>(m_layout.series.size()); ++s) {
        const SeriesStyle& style = m_layout.series[static_cast<size_t>(s)];
        const std::vector<QPointF>& points = m_points[static_cast<size_t>(s)];
        for (size_t j = 0; j < points.size(); ++j) {
            pc.SetTextColor(style.colour);
            pc.OpenBrush(BRUSH_SOLID, style.colour);
            pc.OpenPen(kSquarePen, style.colour, style.lineWidth, style.lineStyle);
            const QRect size = pc.MeasureText(style.marker, style.markerFont, kMarkerSpacing, false);
            pc.DrawTextAt(style.marker, truncToPixel(points[j].x() - size.width() / 2.0),
                          truncToPixel(points[j].y() - size.height() / 2.0), style.markerFont, kMarkerSpacing);
            // The first point has no predecessor; from the second on, each point draws the line
            // back to the one before it.
            if (j > 0) {
                pc.MoveTo(truncToPixel(points[j - 1].x()), truncToPixel(points[j - 1].y()));
                pc.LineTo(truncToPixel(points[j].x()), truncToPixel(points[j].y()));
            }
            pc.ClosePen();
            pc.CloseBrush();
        }
    }
    pc.SetTextColor(keptText);
    pc.SetTextCharacterExtra(0);
}

QString percentLegendValue(const PercentLegendSettings& legend, int row) {
    // Any negative value counts as missing here, not only the -1 that Draw leaves out.
    const bool hasValue = row < static_cast<int>(legend.values.size()) && legend.values[static_cast<size_t>(row)] >= 0;
    // The value 5 with the tag "A" gives "  5%(A)", and a missing one "   %(A)", so both texts
    // have the same length. A row without a tag gets empty brackets.
    QString text =
        hasValue ? QStringLiteral("%1").arg(legend.values[static_cast<size_t>(row)], 3) : QStringLiteral("   ");
    text += QStringLiteral("%(");
    if (row < legend.tags.size()) {
        text += legend.tags[row];
    }
    return text + u')';
}

QString percentLegendName(const QString& name) {
    return name.size() == 2 ? name.left(1) + QChar(0x3000) + name.mid(1) : name;
}

void DrawPercentLegend(const PercentLegendSettings& legend) {
    PaintContext* pc = legend.context;
    if (!pc) {
        return;
    }
    const int n = static_cast<int>(legend.names.size());
    double widestName = 0;
    double highestName = 0;
    double widestValue = 0;
    double highestValue = 0;
    for (int i = 0; i < n; ++i) {
        const QRect name = pc->MeasureText(legend.names[i], legend.font, 0, false);
        widestName = std::max(widestName, static_cast<double>(name.width()));
        highestName = std::max(highestName, static_cast<double>(name.height()));
        const QRect value = pc->MeasureText(percentLegendValue(legend, i), legend.font, 0, false);
        widestValue = std::max(widestValue, static_cast<double>(value.width()));
        highestValue = std::max(highestValue, static_cast<double>(value.height()));
    }
    const QRect separator = pc->MeasureText(legend.separator, legend.font, 0, false);
    // One row height serves both columns, so the taller of the two decides.
    const int row = std::max(truncToPixel(highestName), truncToPixel(highestValue));
    // Four margins are added to this for the box: one at each side and one on either side of the
    // separator.
    const double textWidth = truncToPixel(widestName) + separator.width() + truncToPixel(widestValue);
    const double e = legend.margin;
    // There are n rows with half a row between neighbours: n + (n - 1) / 2 = 1.5n - 0.5. Three
    // rows of 10 with a margin of 4 make 10 * 4 + 8 = 48. With no names the row height is 0 and
    // only the two margins remain.
    const double boxHeight = row * (1.5 * n - 0.5) + 2 * e;
    double x = legend.x;
    double y = legend.y;
    // The anchor bits are tested one by one, so 3 makes the given point the bottom right corner.
    if (legend.anchor & 1) {
        y -= boxHeight;
    }
    if (legend.anchor & 2) {
        x -= textWidth + 4 * e;
    }
    pc->OpenBrush(legend.boxBrush, legend.boxBrushColour);
    pc->OpenPen(kFlatPen, legend.boxPenColour, legend.boxPenWidth, legend.boxPenStyle);
    const int boxWidth = truncToPixel(textWidth + 4 * e);
    pc->Rectangle(truncToPixel(x), truncToPixel(y), truncToPixel(x + boxWidth),
                  truncToPixel(y + truncToPixel(boxHeight)));
    pc->CloseBrush();
    pc->ClosePen();
    pc->SetTextColor(0);
    const double left = x + e;
    // The middle of the first row; each row moves it on by one and a half rows. With y 0, margin 4
    // and rows of 10 the centres are 9, 24 and 39, so the last row ends at 44 and leaves the
    // margin in a box of 48.
    double centre = y + e + row / 2.0;
    for (int i = 0; i < n; ++i) {
        pc->DrawTextAt(percentLegendName(legend.names[i]), truncToPixel(left),
                       truncToPixel(centre - truncToPixel(highestName) / 2), legend.font, 0);
        pc->DrawTextAt(legend.separator, truncToPixel(left + truncToPixel(widestName) + e),
                       truncToPixel(centre - separator.height() / 2.0), legend.font, 0);
        pc->DrawTextAt(percentLegendValue(legend, i),
                       truncToPixel(left + truncToPixel(widestName) + separator.width() + 2 * e),
                       truncToPixel(centre - truncToPixel(highestValue) / 2), legend.font, 0);
        centre += 1.5 * row;
    }
}

}  // namespace reports
