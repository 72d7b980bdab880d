#pragma once

#include <QPageLayout>
#include <QString>

#include <optional>

namespace platform::print {

// Where the printable area of a page lies and how fine the printer draws, in the printer's own pixels.
struct PrinterPageMetrics {
    int offsetX = 0;  // from the paper's left edge to the printable area
    int offsetY = 0;
    int printableWidth = 0;
    int printableHeight = 0;
    int dotsPerInchX = 0;
    int dotsPerInchY = 0;

    bool operator==(const PrinterPageMetrics&) const = default;
};

// The printer set-up the program keeps and hands back: which printer, with which page.
struct PrinterSetup {
    QString printerName;
    QPageLayout layout;
};

struct DefaultPrinterPage {
    PrinterPageMetrics metrics;
    PrinterSetup setup;
};

// The default printer's page: with a set-up given, its page; otherwise the printer's own page set to A4 in the
// asked orientation. Nullopt when no printer is installed, which is an ordinary state.
std::optional<DefaultPrinterPage> queryDefaultPrinterPage(bool landscape, const PrinterSetup* given = nullptr);

// The metrics of a page layout on a device of that resolution: the layout's margins are the unprintable edges.
PrinterPageMetrics pageMetrics(const QPageLayout& layout, int dotsPerInch);

}  // namespace platform::print
