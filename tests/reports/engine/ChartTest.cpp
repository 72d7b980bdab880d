/*
 * Checks the chart geometry against numbers worked out by hand, then draws a radar chart and a
 * percent graph and reads back what they left. The geometry tests call free functions with plain
 * values; only the rate bar among them also paints, to show when its record is updated. The
 * drawing tests paint on a white image through a QPainter wrapped in a PaintContext. A chart gets
 * its names on construction and its layout through SetLayout, and label texts and points are read
 * after Draw. The fonts belong to the tests, and the layouts only point to them.
 */
#include "platform/paint/ChartRecords.h"
#include "platform/paint/Font.h"
#include "platform/paint/PaintContext.h"
#include "reports/book/CPercentGraph.h"
#include "reports/book/CRadarChart.h"
#include "reports/book/ChartGeometry.h"
#include "tests/reports/engine/ReportFixture.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using namespace reports;
using namespace platform::paint;

namespace {

// The tolerance absorbs floating-point rounding: a direction whose x comes out as 6e-17 still
// counts as 0.
bool near(QPointF a, QPointF b) {
    return std::abs(a.x() - b.x()) < 1e-9 && std::abs(a.y() - b.y()) < 1e-9;
}

// Two calls with the same size give equal images, so comparing a drawn image with a new one proves
// that nothing was painted.
QImage white(int w = 400, int h = 300) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

Font gothic(int height) {
    FontRequest fontRequest;
    fontRequest.face = u"ＭＳ ゴシック"_qs;
    fontRequest.height = height;
    return Font(fontRequest);
}

}  // namespace

TEST(ChartGeometry, FourRadarAxesPointUpRightDownLeft) {
    const auto d = radarDirections(4);
    ASSERT_EQ(d.size(), 4u);
    // y grows downwards, so (0, -1) points up and the axes follow clockwise.
    EXPECT_TRUE(near(d[0], {0, -1}));
    EXPECT_TRUE(near(d[1], {1, 0}));
    EXPECT_TRUE(near(d[2], {0, 1}));
    EXPECT_TRUE(near(d[3], {-1, 0}));

    const double r = 100;
    const double hw = 15;
    const QSizeF label(40, 12);
    // The result is the label's top-left corner relative to the chart's centre, so the checks add
    // the label's width or height to reach its other edges.
    const auto corner = [&](int axis) { return radarLabelCorner(d, r, axis, label, hw); };
    // Top: centred above the end, 0.2 label heights clear of it; bottom: centred below with the same gap.
    EXPECT_NEAR(corner(0).x(), -20, 1e-9);
    // The label's bottom edge is at -100 - 0.2 * 12 = -102.4, which puts its corner at y = -114.4.
    EXPECT_NEAR(corner(0).y() + label.height(), -r - 0.2 * label.height(), 1e-9);
    EXPECT_NEAR(corner(2).x(), -20, 1e-9);
    EXPECT_NEAR(corner(2).y(), r + 0.2 * label.height(), 1e-9);
    // Right: its bottom-left corner at (r - hw, -hw); left: its bottom-right corner at (-r + hw, -hw).
    EXPECT_NEAR(corner(1).x(), r - hw, 1e-9);
    EXPECT_NEAR(corner(1).y() + label.height(), -hw, 1e-9);
    // The left label's right edge is at -100 + 15 = -85, so its corner is 40 further left, at x =
    // -125.
    EXPECT_NEAR(corner(3).x() + label.width(), -r + hw, 1e-9);
    EXPECT_NEAR(corner(3).y() + label.height(), -hw, 1e-9);

    // Three segments for each of four axes: for the first, the axis itself, the tick across its
    // end and a tick at half the radius, half as wide (5.5 at 75).
    const auto ticks = radarAxisSegments(d, 150);
    ASSERT_EQ(ticks.size(), 12u);
    EXPECT_TRUE(near(ticks[0].to, {0, -150}));
    EXPECT_TRUE(near(ticks[1].from, {-11, -150})) << "a tick of r * 11 / 150 each way across the end";
    EXPECT_TRUE(near(ticks[2].from, {-5.5, -75}));
}

TEST(ChartGeometry, RadarPointsAndPenWidths) {
    const auto d = radarDirections(4);
    // Three values for four axes: the fourth axis still gets a point, so the polygon keeps one
    // segment per axis and closes.
    const auto polygon = radarPolygon(d, 100, {100, -1, 0});
    EXPECT_TRUE(near(polygon[0].from, {0, -100})) << "100 on the axis end";
    EXPECT_TRUE(near(polygon[1].from, {0, 0})) << "-1 on the centre";
    EXPECT_TRUE(near(polygon[2].from, {0, 0})) << "0 on the centre";
    EXPECT_TRUE(near(polygon[3].from, {0, 0})) << "a missing value on the centre";
    EXPECT_TRUE(near(polygon[3].to, polygon[0].from)) << "closed";

    EXPECT_EQ(radarReferenceWidth({0, 50, 50, 50}, 0, 1), 2);
    EXPECT_EQ(radarReferenceWidth({0, 50, 50, 50}, 1, 1), 1);
    // The neighbours wrap round: those of index 0 are index 1 (value 0) and index 3 (value -1),
    // both empty, so the pen grows by one, from 1 to 2 and below from 2 to 3. Index 1 lies between
    // two values of 50 and keeps its width of 2.
    EXPECT_EQ(radarSeriesWidth({50, 0, 50, -1}, 0, 4, 1), 2) << "both neighbours of segment 0 empty";
    EXPECT_EQ(radarSeriesWidth({50, 0, 50, -1}, 0, 4, 2), 3);
    EXPECT_EQ(radarSeriesWidth({50, 0, 50, -1}, 1, 4, 2), 2);
}

TEST(ChartGeometry, PercentSlotsAndLevels) {
    EXPECT_DOUBLE_EQ(percentSlot(100, 300, 1, 0), 200) << "one category in the middle";
    // Each of the four slots is 200 / 4 = 50 wide and the result is its middle: 100 + 25 = 125 for
    // the first, 100 + 150 + 25 = 275 for the last.
    EXPECT_DOUBLE_EQ(percentSlot(100, 300, 4, 0), 125);
    EXPECT_DOUBLE_EQ(percentSlot(100, 300, 4, 3), 275);
    // Levels are measured up from the bottom: 220 - 200 * 0.6 = 100.
    EXPECT_DOUBLE_EQ(percentLevel(20, 220, 60), 100);
    EXPECT_DOUBLE_EQ(percentLevel(20, 220, 0), 220);
}

TEST(ChartGeometry, RateBarShapes) {
    RateBarSettings rateBar;
    rateBar.enabled = true;
    rateBar.start = 10;
    rateBar.end = 110;
    // The fractions check that pixels are cut, not rounded: the bar starts at 10 + 5.7, giving 15,
    // and its top is at 4 + 3.2, giving 7.
    rateBar.originX = 5.7;
    rateBar.originY = 3.2;
    rateBar.barTop = 4;
    rateBar.barBottom = 12;
    rateBar.cell = QRect(QPoint(0, 0), QPoint(130, 30));
    rateBar.markerShown = true;
    rateBar.markerAllowed = true;
    rateBar.markerSize = 0.5;
    rateBar.markerTop = 14;
    rateBar.markerPercent = 50;
    struct Case {
        const char* name;
        int percent;
        std::optional<int> reference;
        std::optional<QRect> bar;
    };
    // At 50 percent the bar covers half of the 100 between start and end, from 15 to 65; at 100 it
    // ends at 115. The reference line stays at 65 whatever the percentage.
    const Case cases[] = {
        {"half", 50, 65, QRect(QPoint(15, 7), QPoint(65, 15))},
        {"full ends at the end offset", 100, 65, QRect(QPoint(15, 7), QPoint(115, 15))},
        {"none draws no bar", 0, 65, std::nullopt},
        {"below none neither", -5, 65, std::nullopt},
    };
    for (const Case& c : cases) {
        const RateBarShapes shapes = rateBarShapes(rateBar, c.percent);
        EXPECT_EQ(shapes.referenceX, c.reference) << c.name << ": halfway between start and end";
        EXPECT_EQ(shapes.bar, c.bar) << c.name;
        // The next line dereferences the optional, so a missing marker has to end the test here.
        ASSERT_TRUE(shapes.marker) << c.name;
        // The tip follows markerPercent, not the bar's percentage, so it stays at x = 65 even for
        // the cases without a bar.
        EXPECT_EQ((*shapes.marker)[2], QPoint(65, 27)) << c.name << ": pointing down, 2 h below the marker top";
    }
    // Built from two corners, this QRect is one pixel wide and not empty, so the missing reference
    // line depends on the edges being equal.
    rateBar.cell = QRect(QPoint(20, 0), QPoint(20, 30));
    rateBar.markerAllowed = false;
    const RateBarShapes bare = rateBarShapes(rateBar, 50);
    EXPECT_FALSE(bare.referenceX) << "a cell with right = left has no reference line";
    EXPECT_FALSE(bare.marker) << "the marker needs both of its bytes";

    QImage image = white();
    QPainter painter(&image);
    PaintContext pc(painter);
    rateBar.enabled = false;
    rateBar.barPercent = 7;
    pc.DrawRateBar(rateBar, 50);
    EXPECT_EQ(rateBar.barPercent, 7) << "a disabled bar draws nothing and keeps the record";
    rateBar.enabled = true;
    // Drawing an enabled bar writes the percentage into the record passed in, replacing the 7 set
    // above.
    pc.DrawRateBar(rateBar, 30);
    EXPECT_EQ(rateBar.barPercent, 30);
}

TEST(ChartGeometry, LegendBoxesCountEveryName) {
    EXPECT_EQ(lineLegendBox(30, 10, 3, 2), QSizeF(48, 44)) << "4/3 of the name width plus margins, 1.5 rows a name";
    EXPECT_EQ(markerLegendBox(30.7, 12, 10.2, 2, 2), QSizeF(45, 36));

    PercentLegendSettings legend;
    legend.values = {42, -1};
    legend.tags = {u"A"_qs};
    // The number is padded to three places; a value that is negative or missing leaves three
    // blanks there.
    EXPECT_EQ(percentLegendValue(legend, 0), u" 42%(A)"_qs);
    EXPECT_EQ(percentLegendValue(legend, 1), u"   %()"_qs) << "a negative value and a missing tag";
    EXPECT_EQ(percentLegendValue(legend, 2), u"   %()"_qs) << "a missing value";
    // Only the name of two characters is spread by a full-width space, to the width of three;
    // names of one or three stay as they are.
    EXPECT_EQ(percentLegendName(u"国語"_qs), u"国\u3000語"_qs);
    EXPECT_EQ(percentLegendName(u"算"_qs), u"算"_qs);
    EXPECT_EQ(percentLegendName(u"英語科"_qs), u"英語科"_qs);
}

TEST(Charts, RadarLabelsShowTheLastSeriesAndNothingWithoutOne) {
    CRadarChart chart({u"知識"_qs, u"思考"_qs, u"表現"_qs, u"関心"_qs}, {u"クラス"_qs, u"本人"_qs});
    QImage image = white();
    QPainter painter(&image);
    PaintContext pc(painter);
    chart.Draw(pc, {{50, 50, 50, 50}});
    EXPECT_EQ(image, white()) << "nothing before the layout, labels included";
    const Font font = gothic(12);
    RadarLayout layout;
    layout.radius = 80;
    // The layout keeps the font's address, so the font must outlive every draw that uses this
    // layout, including the second chart's.
    layout.labelFont = &font;
    layout.seriesPens = {{0x0000FF, 1, 0}, {0xFF0000, 2, 0}};
    layout.reference = {0x808080, 1, 0};
    layout.axis = {0, 1, 0};
    layout.centreX = 200;
    layout.centreY = 150;
    layout.drawReference = true;
    chart.SetLayout(layout);
    chart.SetValues({60, 60, 60, 60});
    // The last series has two values for four axes. Its 90 goes into the first label, not the 60
    // given to SetValues, and both -1 and a missing value show as a dash.
    chart.Draw(pc, {{50, 40, 30, 20}, {90, -1}});
    EXPECT_EQ(chart.LabelText(0), u"知(90)"_qs);
    EXPECT_EQ(chart.LabelText(1), u"思(-)"_qs);
    EXPECT_EQ(chart.LabelText(3), u"関(-)"_qs) << "a missing value";
    EXPECT_EQ(chart.referencePolygon().size(), 4u);
    painter.end();
    tests::saveOutput(image, QStringLiteral("radar-chart"));
    EXPECT_NE(image.pixelColor(200, 150 - 80), QColor(Qt::white)) << "the upper axis end";

    // A viewpoint named from beyond the basic plane, or with a variation selector, shows its first character whole.
    CRadarChart noSeries({u"知識"_qs, QStringLiteral("𠮷考"), QStringLiteral("葛\U000E0100表")}, {});
    noSeries.SetLayout(layout);
    QImage other = white();
    // Declared after its image, the painter is destroyed before it, as QPainter requires of its
    // device.
    QPainter otherPainter(&other);
    PaintContext otherPc(otherPainter);
    noSeries.Draw(otherPc, {{10, 20, 30}});
    EXPECT_EQ(noSeries.LabelText(0), u"知(-)"_qs) << "no series to read";
    // This character takes two UTF-16 units, and the next name's first character with its selector
    // takes three, so cutting after one QChar would split a surrogate pair.
    EXPECT_EQ(noSeries.LabelText(1), QStringLiteral("𠮷(-)"));
    EXPECT_EQ(noSeries.LabelText(2), QStringLiteral("葛\U000E0100(-)"));
}

TEST(Charts, APercentGraphBridgesMissingValuesAndDrawsTheSeriesItHasStylesFor) {
    const Font font = gothic(12);
    // Two series but, below, one style: the second series is there to show that it is left
    // undrawn.
    CPercentGraph graph({u"本人"_qs, u"平均"_qs}, {u"1学期"_qs, u"2学期"_qs, u"3学期"_qs});
    PercentGraphLayout layout;
    layout.series = {{0x0000FF, 2, 0, &font, u"●"_qs}};  // red
    layout.axis = {0, 1, 0};
    layout.plot = QRectF(QPointF(60, 20), QPointF(360, 220));
    layout.font = &font;
    layout.tick = 5;
    graph.SetLayout(layout);
    QImage image = white();
    QPainter painter(&image);
    PaintContext pc(painter);
    graph.Draw(pc, {{60, -1, 80}, {10, 20, 30}});
    painter.end();
    tests::saveOutput(image, QStringLiteral("percent-graph"));
    ASSERT_EQ(graph.points()[0].size(), 2u);
    // The -1 leaves no point, so index 1 here is the third category, at 60 + 2.5 * 100 = 310.
    EXPECT_DOUBLE_EQ(graph.points()[0][1].x(), percentSlot(60, 360, 3, 2));
    EXPECT_DOUBLE_EQ(graph.points()[0][0].y(), percentLevel(20, 220, 60));
    // The line from the first to the third category passes over the second.
    const double x = percentSlot(60, 360, 3, 1);
    // Halfway between the levels 100 and 60 is 80, and the second category's slot is at x = 210,
    // so the bridging line must cross (210, 80).
    const double y = (percentLevel(20, 220, 60) + percentLevel(20, 220, 80)) / 2;
    // The search area allows a few pixels around that spot for the line's slope and width; an
    // invalid rectangle means that no pixel matched.
    EXPECT_TRUE(tests::pixelsWhere(image, QRect(int(x) - 1, int(y) - 3, 3, 7), [](QColor c) {
                    return c.red() > 200 && c.green() < 80;
                }).isValid());
    // Points are worked out for the series without a style too; only its drawing is left out.
    EXPECT_EQ(graph.points()[1].size(), 3u);
    EXPECT_FALSE(
        tests::pixelsWhere(image, image.rect(), [](QColor c) { return c.blue() > 200 && c.red() < 80; }).isValid())
        << "no second series without a style for it";
}
