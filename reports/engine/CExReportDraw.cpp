// The window's drawing: the screen page laid out at the zoom, the paper placed in the window, the margins' outline,
// and the buffered paint.
#include "reports/engine/CExReport.h"

#include "platform/paint/PaintConstants.h"
#include "platform/paint/PaintContext.h"
#include "reports/engine/PrintLayout.h"

#include <QPaintEvent>

#include <cmath>

namespace reports {

using platform::paint::PaintContext;
using namespace platform::paint;

namespace {

// Fills m_draw for the screen and paints the window from it. LayoutScreen first sets scales, paper
// size and margins through LayoutScreenPage, then builds the fonts, then lets PlacePaper derive
// scroll, origin and printable area; the last step depends on the first. DrawSheet adds the margin
// outline on top of the base class's drawing, using the same m_draw values. Both the paint event
// and RenderView draw through DrawSheet, so an image shows what the window shows.
constexpr ColorRef kPageViewBackground = 0x7F7F7F;
constexpr ColorRef kPaperOutline = 0x404040;
constexpr ColorRef kDimmedPaper = 0xCFCFCF;
constexpr ColorRef kMarginOutline = 0xFF4040;

}  // namespace

void CExReport::LayoutScreenPage(PaintContext& pc) {
    // The print zoom shrinks or enlarges the table but not the paper: zoom 1.5 with print zoom 0.8
    // gives a table scale of 1.2 on paper drawn at 1.5.
    m_draw.tableScale = m_zoom * m_printZoom;
    m_draw.pageScale = m_zoom;
    const ResolutionScale& s = m_screenScale;
    m_draw.resolution = &s;
    m_draw.paper = QSize(static_cast<int>(m_paperMm.width() * s.dotsPerMmX * m_zoom),
                         static_cast<int>(m_paperMm.height() * s.dotsPerMmY * m_zoom));
    // Margins are in hundredths of a millimetre: 1000 at 4 dots per mm and zoom 1.5 is 60 pixels.
    m_draw.margins = QMargins(static_cast<int>(m_margins.left / 100.0 * s.dotsPerMmX * m_zoom),
                              static_cast<int>(m_margins.top / 100.0 * s.dotsPerMmY * m_zoom),
                              static_cast<int>(m_margins.right / 100.0 * s.dotsPerMmX * m_zoom),
                              static_cast<int>(m_margins.bottom / 100.0 * s.dotsPerMmY * m_zoom));
    pc.FillSolidRect(m_draw.client, m_viewMode == kPageView ? kPageViewBackground : fromQColor(blankColour()));
}

void CExReport::PlacePaper(PaintContext& pc) {
    const ResolutionScale& s = m_screenScale;
    if (m_viewMode != kPageView) {
        // The extent is unscaled, so the window is divided by the scale before subtracting. An
        // extent of 1000, a window of 600 and scale 1.5 leave 900 pixels to scroll; position 5000
        // of 10000 moves 450.
        m_draw.scroll =
            QPoint(static_cast<int>(
                       std::floor(m_draw.tableScale * (m_extent.width() - m_draw.client.width() / m_draw.tableScale) *
                                  m_horizontalPosition / kScrollRange)),
                   static_cast<int>(
                       std::floor(m_draw.tableScale * (m_extent.height() - m_draw.client.height() / m_draw.tableScale) *
                                  m_verticalPosition / kScrollRange)));
        // A table smaller than the window gives a negative distance, which must not shift it.
        m_draw.scroll = QPoint(std::max(0, m_draw.scroll.x()), std::max(0, m_draw.scroll.y()));
        m_draw.tableOrigin = QPoint(static_cast<int>(m_sheetTableOrigin.x() * m_draw.tableScale),
                                    static_cast<int>(m_sheetTableOrigin.y() * m_draw.tableScale));
        m_draw.paperOffset = QPoint();
        m_draw.printable = m_draw.client;
        return;
    }
    const double page = m_draw.pageScale;
    // Page view scrolls by the page scale, because the extent is then the paper's size and the
    // print zoom has no part in it.
    m_draw.scroll =
        QPoint(std::max(0, static_cast<int>(std::floor(page * (m_extent.width() - m_draw.client.width() / page) *
                                                       m_horizontalPosition / kScrollRange))),
               std::max(0, static_cast<int>(std::floor(page * (m_extent.height() - m_draw.client.height() / page) *
                                                       m_verticalPosition / kScrollRange))));
    // Paper smaller than the window is centred; larger paper starts at 0 and is moved by the
    // scroll alone.
    m_draw.paperOffset = QPoint(std::max(0, (m_draw.client.width() - m_draw.paper.width()) / 2),
                                std::max(0, (m_draw.client.height() - m_draw.paper.height()) / 2));
    const QPoint corner = m_draw.paperOffset - m_draw.scroll;
    pc.OpenPen(kCosmeticPen, kPaperOutline, 1, PS_SOLID);
    pc.OpenBrush(BRUSH_SOLID, m_dimmed ? kDimmedPaper : 0xFFFFFF);
    pc.Rectangle(corner.x(), corner.y(), corner.x() + m_draw.paper.width(), corner.y() + m_draw.paper.height());
    pc.CloseBrush();
    pc.ClosePen();
    // A QRect made of two points includes both, hence the -1: paper 600 wide at 0 with margins of
    // 60 runs from 60 to 539, which is 480 pixels.
    QRect printable(QPoint(corner.x() + m_draw.margins.left(), corner.y() + m_draw.margins.top()),
                    QPoint(corner.x() + m_draw.paper.width() - m_draw.margins.right() - 1,
                           corner.y() + m_draw.paper.height() - m_draw.margins.bottom() - 1));
    // The same inset as on paper, so that the preview is the printed sheet.
    const int inset = static_cast<int>(std::trunc(kPrintableInsetMm * s.dotsPerMmX * m_draw.tableScale));
    printable.adjust(inset, inset, -inset, -inset);
    // A printed page number takes a band off the bottom, so the table gets less height.
    if (m_book && m_book->printPageNumber) {
        printable.setBottom(printable.bottom() - static_cast<int>(kStampBandMm * s.dotsPerMmY * page));
    }
    m_draw.printable = printable;
    // The origin is relative to the paper's corner, so scrolling does not change it.
    m_draw.tableOrigin = printable.topLeft() - corner;
}

// Needs a book, since m_book is dereferenced unchecked; showsBlank keeps the painting methods away
// without one. Returns false when the page does not exist.
bool CExReport::LayoutScreen(PaintContext& pc, int pageIndex) {
    CReportPage* page = m_book->pageAt(pageIndex);
    // Page and scale share one key: page 2 at scale 1.5 is 20001.5. The book's revision is
    // compared as well, because content can change while the key stays the same.
    const double key = pageIndex * 10000.0 + m_zoom * m_printZoom;
    if (page && (key != m_layoutKey || m_book->revision() != m_layoutRevision)) {
        convertSizes(*page, m_screenScale);
        m_layoutKey = key;
        m_layoutRevision = m_book->revision();
    }
    // Runs before the page check, so the background is painted even when there is no page.
    LayoutScreenPage(pc);
    if (!page) {
        return false;
    }
    m_screenFonts.Build(m_book->fontSlots, m_screenScale.dpiX, m_zoom * m_printZoom, m_zoom, false);
    PlacePaper(pc);
    return true;
}

void CExReport::DrawSheet(PaintContext& pc, int device, const ReportPrintItem* item) {
    BookPrinter::DrawSheet(pc, device, item);
    if (device == kDrawPrinter || m_draw.page < 0 || !DrawsMarginOutline()) {
        return;
    }
    // The same corner as in PlacePaper, so the outline falls on the paper drawn there.
    const QPoint corner = m_draw.paperOffset - m_draw.scroll;
    // The outline may lie outside whatever clip the sheet's drawing left, so the whole client area
    // is opened again.
    pc.SetClipRect(m_draw.client.left(), m_draw.client.top(), m_draw.client.right() + 1, m_draw.client.bottom() + 1);
    pc.OpenPen(kCosmeticPen, kMarginOutline, 1, PS_DOT);
    pc.OpenBrush(BRUSH_HOLLOW, 0);
    pc.Rectangle(corner.x() + m_draw.margins.left(), corner.y() + m_draw.margins.top(),
                 corner.x() + m_draw.paper.width() - m_draw.margins.right(),
                 corner.y() + m_draw.paper.height() - m_draw.margins.bottom());
    pc.CloseBrush();
    pc.ClosePen();
}

void CExReport::paintEvent(QPaintEvent* event) {
    // Held for the whole paint, so code that takes the same lock cannot change the book halfway
    // through.
    const std::lock_guard lock(m_bookLock);
    if (m_buffer.size() != size()) {
        resizeBuffer();
    }
    PaintContext pc(*this, event, true, &m_buffer);
    if (showsBlank()) {
        pc.FillSolidRect(rect(), fromQColor(blankColour()));
    } else {
        DrawSheet(pc, kDrawScreen);
    }
    // The window gets the buffer only once the drawing is complete, which avoids flicker.
    pc.Blit(0, 0);
    m_scrolling = false;
}

QImage CExReport::RenderView() {
    QImage image(size(), QImage::Format_RGB32);
    image.fill(blankColour());
    if (!showsBlank()) {
        // The painter is declared before the context that uses it and so outlives it; both are
        // gone before the image is returned.
        QPainter painter(&image);
        PaintContext pc(painter);
        DrawSheet(pc, kDrawScreen);
    }
    return image;
}

void CExReport::resizeBuffer() {
    // At least one pixel each way, as a QImage of size zero is null and cannot be painted on. New
    // image memory is undefined until filled.
    m_buffer = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    m_buffer.fill(blankColour());
}

}  // namespace reports
