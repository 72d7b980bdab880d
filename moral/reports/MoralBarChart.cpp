/*
 * Paints the class report's charts with QPainter: two rate bars with a diamond for an item, or a
 * chart on two crossed axes for the viewpoints. DrawMoralBarChart picks between them by the graph
 * id and brackets the drawing in save and restore, so the context's painter comes back with its
 * own pen, brush and hints. Insets and line widths are written in millimetres and multiplied by
 * the scale. The diamond's place comes from MoralDiamondCentre, which callers can also ask without
 * drawing.
 */
#include "moral/reports/CReportMoralClass.h"

#include "moral/reports/MoralReportColours.h"
#include "platform/paint/ColorRef.h"
#include "platform/paint/PaintContext.h"

#include <QPainter>
#include <QPolygonF>

#include <cmath>

namespace moral {
namespace {

constexpr int kLabelSpacing = 3;

QPen pen(platform::paint::ColorRef colour, double width, Qt::PenStyle style = Qt::SolidLine) {
    // Rounds the width up to whole device units, so a positive width gives at least 1: 0.1 mm at 4
    // units per millimetre is 0.4 and becomes 1.
    QPen p(platform::paint::toQColor(colour), std::ceil(width), style, Qt::FlatCap, Qt::MiterJoin);
    return p;
}

// The diamond's shift away from the middle by the band of its value, so it stays clear of the guide lines.
double diamondShift(int value) {
    // The result is in millimetres. The steps lie at the guide lines: 24 gives -0.66, 25 gives
    // -0.4, exactly 50 stays put, 75 gives 0.4 and 76 gives 0.66.
    if (value < 25) {
        return -0.66;
    }
    if (value < 50) {
        return -0.4;
    }
    if (value == 50) {
        return 0;
    }
    return value <= 75 ? 0.4 : 0.66;
}

void drawBar(QPainter& painter, double left, double top, double bottom, double length, double s,
             platform::paint::ColorRef colour, bool picture) {
    if (picture) {
        const double quarter = (bottom - top) / 4;
        top += quarter;
        bottom -= quarter;
    }
    painter.setPen(pen(0, 0.1 * s));
    painter.setBrush(platform::paint::toQColor(colour));
    painter.drawRect(QRectF(left, top, length, bottom - top));
}

void drawItemChart(QPainter& painter, const QRect& rect, double s, const MoralChartRecord& chart, bool picture,
                   bool singleValue) {
    const double left = rect.left();
    const double top = rect.top();
    const double w = rect.width();
    const double h = rect.height();
    const double middle = top + h / 2;
    // A rate of 0 draws nothing, as a rectangle without width would still show its outline. A rate
    // of 60 in a cell 200 wide gives a bar of 120.
    if (chart.understanding > 0) {
        drawBar(painter, left, top + 0.7 * s, middle - 0.7 * s, w * chart.understanding / 100, s, kUnderstandingColour,
                picture);
    }
    if (chart.action > 0) {
        drawBar(painter, left, middle + 0.7 * s, top + h - 0.7 * s, w * chart.action / 100, s, kActionColour, picture);
    }
    if (chart.understanding > 0 || chart.action > 0) {
        // `singleValue` reaches only the diamond; the action bar above depends on its rate alone.
        const double x = MoralDiamondCentre(left, w, s, chart.understanding, chart.action, singleValue);
        const double halfWidth = 0.7 * s;
        const double halfHeight = 0.9 * s;
        painter.setPen(pen(kDiamondColour, 0.2 * s));
        painter.setBrush(platform::paint::toQColor(kDiamondColour));
        // Two triangles on the shared horizontal diagonal.
        painter.drawPolygon(QPolygonF(
            {QPointF(x - halfWidth, middle), QPointF(x, middle - halfHeight), QPointF(x + halfWidth, middle)}));
        painter.drawPolygon(QPolygonF(
            {QPointF(x - halfWidth, middle), QPointF(x, middle + halfHeight), QPointF(x + halfWidth, middle)}));
    }
    // The guide lines come last and run over the bars and the diamond.
    painter.setPen(pen(0, 0.1 * s, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    for (const double part : {0.25, 0.5, 0.75}) {
        const double x = left + w * part;
        painter.drawLine(QPointF(x, top), QPointF(x, top + h));
    }
}

void drawViewpointChart(platform::paint::PaintContext& context, const QRect& rect, double s,
                        const MoralChartRecord& chart, const platform::paint::Font* labelFont,
                        const platform::paint::Font* letterFont, bool picture) {
    QPainter& painter = context.painter();
    // `o` is the unit for labels and ticks, four times larger in a picture. There `g` also
    // shortens each end of the horizontal axis by 10.8 mm, while the vertical axis keeps its full
    // `r`, so the two axes have different scales.
    const double o = picture ? 4 * s : s;
    const double g = picture ? 2.7 * o : 0;
    const int cx = rect.left() + rect.width() / 2;
    const int cy = rect.top() + rect.height() / 2;
    const double r = rect.height() / 2.0 - 4 * s;
    painter.setPen(pen(0, 0.2 * s));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(QPointF(cx - r + g, cy), QPointF(cx + r - g, cy));
    painter.drawLine(QPointF(cx, cy - r), QPointF(cx, cy + r));

    const char16_t* const values[9] = {u"100", u"75", u"50", u"25", u"0", u"25", u"50", u"75", u"100"};
    const auto text = [&](const QString& t, double x, double y, const platform::paint::Font* font) {
        // Without a font the label is left out and the lines are still drawn.
        if (font) {
            context.DrawTextAt(t, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), font,
                               kLabelSpacing);
        }
    };
    for (int i = 0; i < 9; ++i) {
        const double x = cx - r + g + i * (r - g) / 4;
        painter.drawLine(QPointF(x, cy), QPointF(x, cy - 0.5 * o));
        text(QString::fromUtf16(values[i]), x - 2.5 * o, cy - 3 * o, labelFont);
        // Both axes share the 0 at the centre, so the vertical one doesn't mark it again.
        if (i == 4) {
            continue;
        }
        const double y = cy - r + i * r / 4;
        painter.drawLine(QPointF(cx, y), QPointF(cx + 0.5 * o, y));
        QString label = QString::fromUtf16(values[i]);
        if (label.size() == 2) {
            label.prepend(u' ');
        }
        text(label, cx - 5 * o, i > 4 ? y - 1.5 * o : y, labelFont);
    }
    text(u"Ａ"_qs, cx + 2 * o, cy - r, letterFont);
    text(u"Ｂ"_qs, cx - r + g, cy + 1.5 * o, letterFont);
    text(u"Ｃ"_qs, cx + 2 * o, cy + r - 1.5 * o, letterFont);
    text(u"Ｄ"_qs, cx + r - g, cy + 1.5 * o, letterFont);

    for (const bool understanding : {true, false}) {
        const auto value = [&](int v) {
            const MoralViewpointAverages& a = chart.viewpoints[static_cast<size_t>(v)];
            return (understanding ? a.understanding : a.action) / 100;
        };
        // The order is A up, B left, C down, D right, matching the letters; y grows downwards, so
        // A is subtracted. The horizontal arms use r - g to agree with their shortened axis.
        const QPointF points[4] = {QPointF(cx, cy - r * value(0)), QPointF(cx - (r - g) * value(1), cy),
                                   QPointF(cx, cy + r * value(2)), QPointF(cx + (r - g) * value(3), cy)};
        painter.setPen(pen(understanding ? kUnderstandingColour : kActionColour, 0.3 * s));
        for (int i = 0; i < 4; ++i) {
            painter.drawLine(points[i], points[(i + 1) % 4]);
        }
    }
}

}  // namespace

double MoralDiamondCentre(double left, double width, double scale, int understanding, int action, bool singleValue) {
    // Integer division drops the half: 60 and 41 average to 50, which has no shift. With left 0,
    // width 200 and scale 4 the centre is then 2.8 + 194.4 * 50 / 100 = 100, the middle of the
    // cell. The inset of 0.7 mm at each side equals the diamond's half width.
    const int value = singleValue ? understanding : (understanding + action) / 2;
    return left + 0.7 * scale + (width - 1.4 * scale) * value / 100 + diamondShift(value) * scale;
}

void DrawMoralBarChart(platform::paint::PaintContext& context, const QRect& rect, double scale,
                       const MoralChartRecord& chart, int graphId, const platform::paint::Font* labelFont,
                       const platform::paint::Font* letterFont, bool picture, bool singleValue) {
    QPainter& painter = context.painter();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (graphId == kViewpointChartId) {
        drawViewpointChart(context, rect, scale, chart, labelFont, letterFont, picture);
    } else {
        drawItemChart(painter, rect, scale, chart, picture, singleValue);
    }
    painter.restore();
}

}  // namespace moral
