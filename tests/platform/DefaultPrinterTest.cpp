/*
 * Checks the answer for a machine without a printer, and the page measurements computed from a
 * layout and a resolution. The second part needs no printer at all, since pageMetrics works from
 * the layout alone.
 */
#include "platform/print/DefaultPrinter.h"
#include "platform/print/PdfPrinterSystem.h"

#include <QPageLayout>
#include <QPageSize>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform::print;

TEST(DefaultPrinter, NoPrinterIsAnOrdinaryAnswer) {
    // A machine without a printer, whatever printers this one has.
    QTemporaryDir jobs;
    PdfPrinterSystem none(jobs.path());
    none.SetInstalled(false);
    // The local object is installed by address, so the null at the end takes it out again before
    // it is destroyed.
    installPrinterSystem(&none);
    EXPECT_FALSE(queryDefaultPrinterPage(false).has_value());
    EXPECT_FALSE(queryDefaultPrinterPage(true).has_value());
    installPrinterSystem(nullptr);
}

TEST(DefaultPrinter, MetricsOfAPageAreItsPrintableAreaInPrinterPixels) {
    // A4 with 5 mm unprintable edges at 600 dpi.
    const QPageLayout portrait(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5),
                               QPageLayout::Millimeter);
    // A length in mm becomes pixels as mm / 25.4 * 600: the 5 mm edge gives 118, the width 210 -
    // 10 = 200 mm gives 4724.
    const PrinterPageMetrics m = pageMetrics(portrait, 600);
    EXPECT_EQ(m.dotsPerInchX, 600);
    EXPECT_EQ(m.dotsPerInchY, 600);
    EXPECT_NEAR(m.offsetX, 118, 1);  // 5 mm
    EXPECT_NEAR(m.offsetY, 118, 1);
    EXPECT_NEAR(m.printableWidth, 4724, 5);   // 200 mm
    EXPECT_NEAR(m.printableHeight, 6780, 5);  // 287 mm

    QPageLayout landscape = portrait;
    landscape.setOrientation(QPageLayout::Landscape);
    const PrinterPageMetrics l = pageMetrics(landscape, 600);
    EXPECT_EQ(l.printableWidth, m.printableHeight);
    EXPECT_EQ(l.printableHeight, m.printableWidth);
}
