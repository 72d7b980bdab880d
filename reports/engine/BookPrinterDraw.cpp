// Drawing a page of the book: the printed page's layout, the pens, the five regions of cells in two passes
// (content, then borders), the floating cells and the stamps, the same for the screen and the printer.
#include "platform/paint/PaintConstants.h"
#include "platform/paint/PaintContext.h"
#include "reports/engine/BookPrinter.h"
#include "reports/engine/PrintLayout.h"

#include <cmath>

namespace reports {

using platform::paint::PaintContext;
using namespace platform::paint;

namespace {

constexpr ColorRef kHairlineGrey = 0x808080;
constexpr double kBorderWidthMm = 0.18;
constexpr int kDimmedStep = 48;

}  // namespace

// Each channel is lowered separately and stops at zero, so a channel of 200 becomes 152 and one of
// 30 becomes 0 without borrowing from its neighbour.
ColorRef dimmedColour(ColorRef colour) {
    const auto lower = [](int channel) { return std::max(0, channel - kDimmedStep); };
    return rgb(lower(redOf(colour)), lower(greenOf(colour)), lower(blueOf(colour)));
}

// Overwrites the page's pixel sizes for the given device. The pixel arrays must already be as long
// as the millimetre ones, as they are indexed without growing.
void BookPrinter::convertSizes(CReportPage& page, const ResolutionScale& scale) {
    for (size_t r = 0; r < page.rowHeightsMm.size(); ++r) {
        page.rowPixels[r] = page.rowHeightsMm[r] * scale.dotsPerMmY;
    }
    for (size_t c = 0; c < page.columnWidthsMm.size(); ++c) {
        page.columnPixels[c] = page.columnWidthsMm[c] * scale.dotsPerMmX;
    }
}

void BookPrinter::CreateBorderPens(PaintContext& pc) {
    const double x = m_draw.borderWidth;
    const int w = std::max(1, static_cast<int>(std::trunc(x)));
    // Doubled before truncation, so the fraction counts: 1.6 dots give 3 here, not twice the thin
    // pen's 1.
    const int thick = std::max(1, static_cast<int>(std::trunc(2 * x)));
    struct PenRow {
        int id;
        int style;
        int width;
    };
    const PenRow pens[] = {{0x2000, PS_NULL, w},      {0x2001, PS_SOLID, w},     {0x2002, PS_DOT, w},
                           {0x2003, PS_SOLID, thick}, {0x2004, PS_SOLID, thick}, {0x2005, PS_DASH, w},
                           {0x2006, PS_DASHDOT, w},   {0x2007, PS_DASHDOTDOT, w}};
    for (const PenRow& p : pens) {
        pc.CreatePen(PS_GEOMETRIC | p.style, p.width, 0, PS_ENDCAP_SQUARE, p.id);
    }
    // This pen stays one dot wide at any zoom, black on paper and grey on the screen.
    pc.CreatePen(PS_GEOMETRIC | PS_SOLID, 1, m_draw.printing ? 0 : kHairlineGrey, PS_ENDCAP_SQUARE, 0x2008);
}

// Works in the printer's dots with the origin at the corner of its printable area, not of the
// paper. It reads m_printerScale and m_printerPage, so UpdatePrinterMetrics has to run first.
void BookPrinter::layoutPrintPage(PaintContext& pc) {
    const ResolutionScale& s = m_printerScale;
    m_draw.resolution = &s;
    m_draw.tableScale = m_printZoom;
    m_draw.pageScale = 1;
    m_draw.paper =
        QSize(static_cast<int>(m_paperMm.width() * s.dotsPerMmX), static_cast<int>(m_paperMm.height() * s.dotsPerMmY));
    m_draw.margins = QMargins(static_cast<int>(m_margins.left / 100.0 * s.dotsPerMmX),
                              static_cast<int>(m_margins.top / 100.0 * s.dotsPerMmY),
                              static_cast<int>(m_margins.right / 100.0 * s.dotsPerMmX),
                              static_cast<int>(m_margins.bottom / 100.0 * s.dotsPerMmY));
    // The stored margins count from the paper's edge, so the unprintable offset is taken off: a
    // margin of 236 dots with an offset of 100 starts at 136. A margin smaller than the offset
    // starts at 0. The -1 is there because QRect's corner points are inclusive.
    QRect printable(QPoint(std::max(0, m_draw.margins.left() - m_printerPage.offsetX),
                           std::max(0, m_draw.margins.top() - m_printerPage.offsetY)),
                    QPoint(m_draw.paper.width() - m_draw.margins.right() - m_printerPage.offsetX - 1,
                           m_draw.paper.height() - m_draw.margins.bottom() - m_printerPage.offsetY - 1));
    // Metrics without a printable size are skipped, as intersecting with an empty rectangle would
    // leave nothing to draw in.
    if (m_printerPage.printableWidth > 0 && m_printerPage.printableHeight > 0) {
        printable &= QRect(0, 0, m_printerPage.printableWidth, m_printerPage.printableHeight);
    }
    const int inset = static_cast<int>(std::trunc(kPrintableInsetMm * s.dotsPerMmX * m_draw.tableScale));
    printable.adjust(inset, inset, -inset, -inset);
    // Room for the page number comes off the bottom only, so the table's origin does not move.
    if (m_book && m_book->printPageNumber) {
        printable.setBottom(printable.bottom() - static_cast<int>(kStampBandMm * s.dotsPerMmY));
    }
    m_draw.printable = printable;
    m_draw.paperOffset = QPoint();
    m_draw.scroll = QPoint();
    m_draw.tableOrigin = printable.topLeft();
    // QRect's right() and bottom() name the last dot inside; the added 1 gives the edge just past
    // it.
    pc.SetClipRect(printable.left(), printable.top(), printable.right() + 1, printable.bottom() + 1);
}

// Gives -1 outside the page view and 0 for a page that is not divided. Otherwise the host's sheet
// number is wrapped into the list, negative ones too: with 4 sheets, 5 becomes 1 and -1 becomes 3.
int BookPrinter::sheetToDraw(const CReportBook& book, const CReportPage& page) const {
    if (m_viewMode != kPageView) {
        return -1;
    }
    const int sheets = static_cast<int>(book.printedSheets.size());
    if (!m_host || sheets < 1 || page.rowBreaks.empty() || page.columnBreaks.empty()) {
        return 0;
    }
    const int current = m_host->CurrentSheet();
    return ((current % sheets) + sheets) % sheets;
}

// Serves both devices. The printer draws the page and sheet named by the item, which must not be
// null there; the screen draws m_currentPage and asks sheetToDraw for the sheet. All layout state
// is rebuilt in m_draw on each call.
void BookPrinter::DrawSheet(PaintContext& pc, int device, const ReportPrintItem* item) {
    m_draw = DrawState{};
    m_draw.client = QRect(QPoint(0, 0), viewSize());
    m_draw.printing = device == kDrawPrinter;
    pc.SetVerticalTextLists(verticalTextLists());
    if (m_draw.printing) {
        m_draw.client = QRect(QPoint(0, 0), pc.painter().device()
                                                ? QSize(pc.painter().device()->width(), pc.painter().device()->height())
                                                : QSize());
    }
    if (!m_book) {
        return;
    }
    const std::lock_guard lock(m_bookLock);
    int pageIndex = -1;
    if (m_draw.printing) {
        if (!item) {
            return;
        }
        pageIndex = item->page;
    } else {
        pageIndex = m_currentPage;
    }
    CReportPage* page = m_book->pageAt(pageIndex);
    if (m_draw.printing) {
        if (!page) {
            return;
        }
        // The order matters: the metrics set m_printerScale, which the cell sizes, the page layout
        // and the fonts all use.
        UpdatePrinterMetrics();
        convertSizes(*page, m_printerScale);
        layoutPrintPage(pc);
        m_printerFonts.Build(m_book->fontSlots, m_printerScale.dpiX, m_draw.tableScale, 1, true);
        // The page's pixel sizes now hold printer dots, so a layout kept from an earlier screen
        // paint no longer fits them.
        InvalidateLayout();
    } else if (!LayoutScreen(pc, pageIndex)) {
        return;
    }
    m_draw.page = pageIndex;
    if (m_draw.printing) {
        const bool sliced = !page->rowBreaks.empty() && !page->columnBreaks.empty() && !m_book->printedSheets.empty();
        m_draw.sheet = sliced ? item->sheet : 0;
        // An item can name a sheet that the present pagination no longer has; nothing is drawn for
        // it.
        if (sliced && (item->sheet < 0 || item->sheet >= static_cast<int>(m_book->printedSheets.size()))) {
            return;
        }
    } else {
        m_draw.sheet = sheetToDraw(*m_book, *page);
    }
    // m_draw was reset at the start, so the layout step must have set the resolution by now. The
    // pens depend on this width and follow it.
    m_draw.borderWidth = m_draw.resolution->dotsPerMmX * kBorderWidthMm * m_draw.tableScale;
    CreateBorderPens(pc);
    drawCells(pc);
    if (m_viewMode == kPageView) {
        drawStamps(pc, item);
    }
}

}  // namespace reports
