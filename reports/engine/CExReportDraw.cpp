// Drawing a page of the book: the paper, the five regions of cells in two passes (content, then borders), the
// floating cells and the stamps, the same for the screen and the printer.
#include "reports/engine/CExReport.h"

#include "platform/paint/PaintConstants.h"
#include "platform/paint/PaintContext.h"
#include "reports/engine/PageRecalc.h"
#include "reports/engine/PrintLayout.h"

#include <QPaintEvent>

#include <cmath>

namespace reports {

using platform::paint::PaintContext;
using namespace platform::paint;

namespace {

constexpr ColorRef kPageViewBackground = 0x7F7F7F;
constexpr ColorRef kPaperOutline = 0x404040;
constexpr ColorRef kDimmedPaper = 0xCFCFCF;
constexpr ColorRef kMarginOutline = 0xFF4040;
constexpr ColorRef kHairlineGrey = 0x808080;
constexpr double kBorderWidthMm = 0.18;
constexpr int kDimmedStep = 48;

}  // namespace

ColorRef dimmedColour(ColorRef colour) {
    const auto lower = [](int channel) { return std::max(0, channel - kDimmedStep); };
    return rgb(lower(redOf(colour)), lower(greenOf(colour)), lower(blueOf(colour)));
}

int CExReport::RecalcPage(int page) {
    CReportPage* p = m_book ? m_book->pageAt(page) : nullptr;
    if (!p) {
        return 0;
    }
    recalcPage(*p);
    return 1;
}

void CExReport::CreateBorderPens(PaintContext& pc) {
    const double x = m_draw.borderWidth;
    const int w = std::max(1, static_cast<int>(std::trunc(x)));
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
    pc.CreatePen(PS_GEOMETRIC | PS_SOLID, 1, m_draw.printing ? 0 : kHairlineGrey, PS_ENDCAP_SQUARE, 0x2008);
}

void CExReport::LayoutScreenPage(PaintContext& pc) {
    m_draw.tableScale = m_zoom * m_printZoom;
    m_draw.pageScale = m_zoom;
    const ResolutionScale& s = m_screenScale;
    m_draw.resolution = &s;
    m_draw.paper = QSize(static_cast<int>(m_paperMm.width() * s.dotsPerMmX * m_zoom),
                         static_cast<int>(m_paperMm.height() * s.dotsPerMmY * m_zoom));
    m_draw.margins = QMargins(static_cast<int>(m_margins.left / 100.0 * s.dotsPerMmX * m_zoom),
                              static_cast<int>(m_margins.top / 100.0 * s.dotsPerMmY * m_zoom),
                              static_cast<int>(m_margins.right / 100.0 * s.dotsPerMmX * m_zoom),
                              static_cast<int>(m_margins.bottom / 100.0 * s.dotsPerMmY * m_zoom));
    pc.FillSolidRect(m_draw.client, m_viewMode == kPageView ? kPageViewBackground : fromQColor(blankColour()));
}

void CExReport::PlacePaper(PaintContext& pc) {
    const ResolutionScale& s = m_screenScale;
    if (m_viewMode != kPageView) {
        m_draw.scroll =
            QPoint(static_cast<int>(
                       std::floor(m_draw.tableScale * (m_extent.width() - m_draw.client.width() / m_draw.tableScale) *
                                  m_horizontalPosition / kScrollRange)),
                   static_cast<int>(
                       std::floor(m_draw.tableScale * (m_extent.height() - m_draw.client.height() / m_draw.tableScale) *
                                  m_verticalPosition / kScrollRange)));
        m_draw.scroll = QPoint(std::max(0, m_draw.scroll.x()), std::max(0, m_draw.scroll.y()));
        m_draw.tableOrigin = QPoint(static_cast<int>(m_sheetTableOrigin.x() * m_draw.tableScale),
                                    static_cast<int>(m_sheetTableOrigin.y() * m_draw.tableScale));
        m_draw.paperOffset = QPoint();
        m_draw.printable = m_draw.client;
        return;
    }
    const double page = m_draw.pageScale;
    m_draw.scroll =
        QPoint(std::max(0, static_cast<int>(std::floor(page * (m_extent.width() - m_draw.client.width() / page) *
                                                       m_horizontalPosition / kScrollRange))),
               std::max(0, static_cast<int>(std::floor(page * (m_extent.height() - m_draw.client.height() / page) *
                                                       m_verticalPosition / kScrollRange))));
    m_draw.paperOffset = QPoint(std::max(0, (m_draw.client.width() - m_draw.paper.width()) / 2),
                                std::max(0, (m_draw.client.height() - m_draw.paper.height()) / 2));
    const QPoint corner = m_draw.paperOffset - m_draw.scroll;
    pc.OpenPen(kCosmeticPen, kPaperOutline, 1, PS_SOLID);
    pc.OpenBrush(BRUSH_SOLID, m_dimmed ? kDimmedPaper : 0xFFFFFF);
    pc.Rectangle(corner.x(), corner.y(), corner.x() + m_draw.paper.width(), corner.y() + m_draw.paper.height());
    pc.CloseBrush();
    pc.ClosePen();
    QRect printable(QPoint(corner.x() + m_draw.margins.left(), corner.y() + m_draw.margins.top()),
                    QPoint(corner.x() + m_draw.paper.width() - m_draw.margins.right() - 1,
                           corner.y() + m_draw.paper.height() - m_draw.margins.bottom() - 1));
    // The same inset as on paper, so that the preview is the printed sheet.
    const int inset = static_cast<int>(std::trunc(kPrintableInsetMm * s.dotsPerMmX * m_draw.tableScale));
    printable.adjust(inset, inset, -inset, -inset);
    if (m_book && m_book->printPageNumber) {
        printable.setBottom(printable.bottom() - static_cast<int>(kStampBandMm * s.dotsPerMmY * page));
    }
    m_draw.printable = printable;
    m_draw.tableOrigin = printable.topLeft() - corner;
}

void CExReport::layoutPrintPage(PaintContext& pc) {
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
    QRect printable(QPoint(std::max(0, m_draw.margins.left() - m_printerPage.offsetX),
                           std::max(0, m_draw.margins.top() - m_printerPage.offsetY)),
                    QPoint(m_draw.paper.width() - m_draw.margins.right() - m_printerPage.offsetX - 1,
                           m_draw.paper.height() - m_draw.margins.bottom() - m_printerPage.offsetY - 1));
    if (m_printerPage.printableWidth > 0 && m_printerPage.printableHeight > 0) {
        printable &= QRect(0, 0, m_printerPage.printableWidth, m_printerPage.printableHeight);
    }
    const int inset = static_cast<int>(std::trunc(kPrintableInsetMm * s.dotsPerMmX * m_draw.tableScale));
    printable.adjust(inset, inset, -inset, -inset);
    if (m_book && m_book->printPageNumber) {
        printable.setBottom(printable.bottom() - static_cast<int>(kStampBandMm * s.dotsPerMmY));
    }
    m_draw.printable = printable;
    m_draw.paperOffset = QPoint();
    m_draw.scroll = QPoint();
    m_draw.tableOrigin = printable.topLeft();
    pc.SetClipRect(printable.left(), printable.top(), printable.right() + 1, printable.bottom() + 1);
}

int CExReport::sheetToDraw(const CReportBook& book, const CReportPage& page) const {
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

void CExReport::DrawSheet(PaintContext& pc, int device, const ReportPrintItem* item) {
    m_draw = DrawState{};
    m_draw.client = rect();
    m_draw.printing = device == kDrawPrinter;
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
        UpdatePrinterMetrics();
        convertSizes(*page, m_printerScale);
        layoutPrintPage(pc);
        m_printerFonts.Build(m_book->fontSlots, m_printerScale.dpiX, m_draw.tableScale, 1, true);
        InvalidateLayout();
    } else {
        const double key = pageIndex * 10000.0 + m_zoom * m_printZoom;
        if (page && key != m_layoutKey) {
            convertSizes(*page, m_screenScale);
            m_layoutKey = key;
        }
        LayoutScreenPage(pc);
        if (!page) {
            return;
        }
        m_screenFonts.Build(m_book->fontSlots, m_screenScale.dpiX, m_zoom * m_printZoom, m_zoom, false);
        PlacePaper(pc);
    }
    m_draw.page = pageIndex;
    if (m_draw.printing) {
        const bool sliced = !page->rowBreaks.empty() && !page->columnBreaks.empty() && !m_book->printedSheets.empty();
        m_draw.sheet = sliced ? item->sheet : 0;
        if (sliced && (item->sheet < 0 || item->sheet >= static_cast<int>(m_book->printedSheets.size()))) {
            return;
        }
    } else {
        m_draw.sheet = sheetToDraw(*m_book, *page);
    }
    m_draw.borderWidth = m_draw.resolution->dotsPerMmX * kBorderWidthMm * m_draw.tableScale;
    CreateBorderPens(pc);
    drawCells(pc);
    if (m_viewMode == kPageView) {
        drawStamps(pc, item);
    }
    if (!m_draw.printing && DrawsMarginOutline()) {
        const QPoint corner = m_draw.paperOffset - m_draw.scroll;
        pc.SetClipRect(m_draw.client.left(), m_draw.client.top(), m_draw.client.right() + 1,
                       m_draw.client.bottom() + 1);
        pc.OpenPen(kCosmeticPen, kMarginOutline, 1, PS_DOT);
        pc.OpenBrush(BRUSH_HOLLOW, 0);
        pc.Rectangle(corner.x() + m_draw.margins.left(), corner.y() + m_draw.margins.top(),
                     corner.x() + m_draw.paper.width() - m_draw.margins.right(),
                     corner.y() + m_draw.paper.height() - m_draw.margins.bottom());
        pc.CloseBrush();
        pc.ClosePen();
    }
}

void CExReport::paintEvent(QPaintEvent* event) {
    const std::lock_guard lock(m_bookLock);
    if (m_buffer.size() != size()) {
        resizeBuffer();
    }
    PaintContext pc(*this, event, true, &m_buffer);
    if (!m_bookAttached || m_suspended || !m_book) {
        pc.FillSolidRect(rect(), fromQColor(blankColour()));
    } else {
        DrawSheet(pc, kDrawScreen);
    }
    pc.Blit(0, 0);
    m_scrolling = false;
}

QImage CExReport::RenderView() {
    QImage image(size(), QImage::Format_RGB32);
    image.fill(blankColour());
    if (m_bookAttached && !m_suspended && m_book) {
        QPainter painter(&image);
        PaintContext pc(painter);
        DrawSheet(pc, kDrawScreen);
    }
    return image;
}

void CExReport::resizeBuffer() {
    m_buffer = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    m_buffer.fill(blankColour());
}

}  // namespace reports
