#include "reports/engine/CExTextReport.h"

#include "platform/paint/PaintConstants.h"
#include "platform/paint/PaintContext.h"

#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace reports {

using namespace platform::paint;

CExTextReport::CExTextReport(QWidget* parent) : CExReport(parent) {
    m_margins = {0, 0, 0, 0};
    m_unprintable = {0, 0, 0, 0};
    m_marginsDetermined = false;
    m_scrollOffset = QPoint();
    m_sheetTableOrigin = QPoint();
    setFocusPolicy(Qt::NoFocus);
}

void CExTextReport::CreateBorderPens(PaintContext& pc) {
    const double x = m_draw.borderWidth;
    const int w = std::max(1, static_cast<int>(std::trunc(x)));
    constexpr int kThickPixels = 3;
    struct PenRow {
        int id;
        int style;
        int width;
    };
    // The headings are ruled in grey; their hairline pen is the thin one.
    const PenRow pens[] = {{0x2000, PS_NULL, w},
                           {0x2001, PS_SOLID, w},
                           {0x2002, PS_DOT, w},
                           {0x2003, PS_SOLID, kThickPixels},
                           {0x2004, PS_SOLID, std::max(1, static_cast<int>(std::trunc(2 * x)))},
                           {0x2005, PS_DASH, w},
                           {0x2006, PS_DASHDOT, w},
                           {0x2007, PS_DASHDOTDOT, w},
                           {0x2008, PS_SOLID, w}};
    for (const PenRow& p : pens) {
        pc.CreatePen(PS_GEOMETRIC | p.style, p.width, kBackground, PS_ENDCAP_SQUARE, p.id);
    }
}

void CExTextReport::PlacePaper(PaintContext&) {
    m_draw.scroll = m_scrollOffset;
    m_draw.paperOffset = QPoint();
    m_draw.tableOrigin = m_sheetTableOrigin;
    m_draw.printable = m_draw.client;
}

void CExTextReport::DrawSheet(PaintContext& pc, int device, const ReportPrintItem* item) {
    if (device == kDrawPrinter) {
        InvalidateLayout();
        return;
    }
    CExReport::DrawSheet(pc, device, item);
}

void CExTextReport::OnHScroll(int code, int position) {
    const QScrollBar* bar = scrollBar(Qt::Horizontal);
    if (!book() || !bar || bar->maximum() < 2) {
        return;
    }
    const int limit = bar->maximum();
    if (code > kScrollBottom) {
        return;
    }
    // A thumb position is scaled from the bar's limit.
    int next = scrolledPosition(code, m_horizontalPosition)
                   .value_or(static_cast<int>(std::ceil(static_cast<double>(position) * kScrollRange / (limit - 1))));
    if (m_extent.width() < 1) {
        return;
    }
    next = std::clamp(next, 0, kScrollRange);
    if (next != m_horizontalPosition) {
        m_horizontalPosition = next;
        recomputeOffsets();
        update();
    }
}

void CExTextReport::recomputeOffsets() {
    const double scale = zoom() * printZoom();
    const auto offset = [&](int extent, int window, int position) {
        return static_cast<int>(std::floor(scale * (extent - window / scale) * position / kScrollRange));
    };
    m_scrollOffset = QPoint(offset(m_extent.width(), width(), m_horizontalPosition),
                            offset(m_extent.height(), height(), m_verticalPosition));
}

void CExTextReport::OnMouseWheel(int, Qt::KeyboardModifiers) {}

void CExTextReport::wheelEvent(QWheelEvent* event) {
    event->ignore();  // the owner's window scrolls
}

void CExTextReport::mousePressEvent(QMouseEvent*) {}
void CExTextReport::mouseMoveEvent(QMouseEvent*) {}
void CExTextReport::mouseReleaseEvent(QMouseEvent*) {}

void CExTextReport::resizeEvent(QResizeEvent* event) {
    CExReport::resizeEvent(event);
    // The table's right edge never moves left of the window's.
    m_scrollOffset.setX(std::clamp(m_scrollOffset.x(), 0, std::max(0, m_extent.width() - width())));
}

}  // namespace reports
