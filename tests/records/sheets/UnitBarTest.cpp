// The rate bar of a unit on the unit diagnosis sheet and the mini report card: its class-average marker keeps its
// screen size on paper and stands in the room above the bar, whatever the device's resolution.

#include "platform/paint/PaintContext.h"
#include "records/sheets/UnitBar.h"
#include "reports/engine/ReportOwner.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace tests {
namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kBarWidthMm = 56;
constexpr int kBarPercent = 30;
constexpr int kMarkerPercent = 80;

struct DrawnBar {
    QRect marker;    // the marker's dark pixels
    int barTop = 0;  // the first row of the bar's fill
    double pixelsPerMm = 0;
};

// Draws a bar of 30 % with its marker at 80 % into a cell of the height at the resolution, and finds the marker's
// pixels (away from the 50 % line) and the top of the bar.
DrawnBar draw(int dpi, double rowMm, double markerSize) {
    DrawnBar drawn;
    drawn.pixelsPerMm = dpi / kMmPerInch;
    const QRect cell(0, 0, static_cast<int>(kBarWidthMm * drawn.pixelsPerMm),
                     static_cast<int>(rowMm * drawn.pixelsPerMm));
    QImage picture(cell.size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    records::UnitBarData data;
    data.percent = kBarPercent;
    data.colour = 0x00FF00;
    data.markerPercent = kMarkerPercent;
    data.markerSize = markerSize;
    {
        QPainter painter(&picture);
        platform::paint::PaintContext pc(painter);
        reports::ReportGraphDrawRequest request;
        request.rect = cell;
        request.pixelsPerMm = drawn.pixelsPerMm;
        request.data = &data;
        request.printing = dpi > 96;
        request.context = &pc;
        records::DrawUnitBar(request);
    }
    const int from = cell.width() * 65 / 100;
    for (int y = 0; y < cell.height(); ++y) {
        for (int x = from; x < cell.width(); ++x) {
            if (picture.pixelColor(x, y).lightness() < 60) {
                drawn.marker |= QRect(x, y, 1, 1);
            }
        }
    }
    drawn.barTop = cell.height();
    for (int y = 0; y < cell.height(); ++y) {
        if (picture.pixelColor(cell.width() / 10, y) == QColor(Qt::green)) {
            drawn.barTop = y;
            break;
        }
    }
    return drawn;
}

TEST(UnitBarTest, TheMarkerKeepsItsSizeOnEveryDeviceAndStandsAboveTheBar) {
    struct Row {
        const char* kind;
        double rowMm;
        double markerSize;
    };
    // A unit row of the one-example card and of the unit diagnosis, one of two-example opinions, and a low total
    // row with the large marker, where the marker shrinks to the room above the bar.
    const Row rows[] = {{"unit row", 7, 1.5}, {"two examples", 15, 2.5}, {"total row", 6, 2.5}};
    for (const Row& row : rows) {
        const DrawnBar screen = draw(96, row.rowMm, row.markerSize);
        for (const int dpi : {96, 600, 1200}) {
            SCOPED_TRACE(std::string(row.kind) + " at " + std::to_string(dpi) + " dpi");
            const DrawnBar bar = draw(dpi, row.rowMm, row.markerSize);
            ASSERT_FALSE(bar.marker.isEmpty());
            const double heightMm = bar.marker.height() / bar.pixelsPerMm;
            const double widthMm = bar.marker.width() / bar.pixelsPerMm;
            // Within a screen pixel and the outline's width of the marker drawn on the screen.
            EXPECT_NEAR(heightMm, screen.marker.height() / screen.pixelsPerMm, 0.6);
            EXPECT_NEAR(widthMm, screen.marker.width() / screen.pixelsPerMm, 0.6);
            EXPECT_LE(bar.marker.bottom(), bar.barTop) << "the marker covers the bar";
            EXPECT_GE(bar.marker.top(), 0);
        }
        EXPECT_LE(screen.marker.height() / screen.pixelsPerMm, row.rowMm * 0.45) << "in the room above the bar";
    }
}

}  // namespace
}  // namespace tests
