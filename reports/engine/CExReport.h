#pragma once

#include "reports/engine/BookPrinter.h"

#include <QImage>
#include <QPoint>
#include <QTimer>
#include <QWidget>

#include <optional>

class QScrollBar;

namespace controls {
class CExStatusBar;
}
namespace platform::ui {
class Dialog;
}

namespace reports {

// Scroll codes of the scroll bars, the mouse wheel and dragging.
enum ScrollCode {
    kScrollLineUp = 0,
    kScrollLineDown = 1,
    kScrollPageUp = 2,
    kScrollPageDown = 3,
    kScrollThumbPosition = 4,
    kScrollThumbTrack = 5,
    kScrollTop = 6,
    kScrollBottom = 7,
};

// Scroll positions are ten-thousandths of the scrollable range; the parent's scroll bars run to 12000 with a page
// of 2000.
inline constexpr int kScrollRange = 10000;
inline constexpr int kScrollBarMaximum = 12000;
inline constexpr int kScrollBarPage = 2000;
inline constexpr int kScrollLine = 500;
inline constexpr int kScrollPage = 2500;
// The position a scroll code moves to from the current one; nullopt for the thumb and unknown codes.
std::optional<int> scrolledPosition(int code, int current);

// The copied notice's timer.
inline constexpr int kCopiedNoticeTimer = 7777;
inline constexpr int kCopiedNoticeMs = 5000;

// The report control: the view and printer of a book (not owned). It shows one page of the book in sheet view (the
// table) or page view (the paper as it will print, sheet by printed sheet), zoomed and scrolled in its window, and
// prints and exports the book as its BookPrinter. The book is filled elsewhere (a report definition, a screen);
// after filling it, the screen shows the page again (ShowPage or Refresh).
class CExReport : public QWidget, public BookPrinter {
public:
    explicit CExReport(QWidget* parent = nullptr);
    ~CExReport() override;
    CExReport(const CExReport&) = delete;
    CExReport& operator=(const CExReport&) = delete;

    // Takes over the dialog's placeholder control of the id; false when the dialog has none.
    bool Create(int controlId, platform::ui::Dialog* dialog);

    // ReportView: shows the page afresh after its book was built: laid out, scroll bars and drawing updated.
    void ShowPage(int page) override;
    // Lays the current page out again and draws it.
    int Refresh();

    // The parent dialog's scroll bars the control drives (0 = none).
    void SetScrollBars(int verticalId, int horizontalId);
    void SetDrawingSuspended(bool suspended) override;
    bool isDrawingSuspended() const { return m_suspended; }
    // Draws its blank area: drawing is suspended, or the book has nothing to show.
    bool showsBlank() const;
    void SetStatusBar(controls::CExStatusBar* bar) { m_statusBar = bar; }

    // ---- zoom and scrolling
    int SetZoom(int percent);
    // The definition's zoom becomes the control's.
    void SetZoomHint(int percent) override { SetZoom(percent); }
    double zoom() const { return m_zoom; }
    void UpdateScrollBars(int page = -1);
    bool SetScrollPositions(int vertical, int horizontal);
    int verticalPosition() const { return m_verticalPosition; }
    int horizontalPosition() const { return m_horizontalPosition; }
    QSize extent() const { return m_extent; }
    QPoint scrollOffset() const { return m_scrollOffset; }
    void ShowCopiedNotice();
    // A scroll bar message of the parent's bars.
    void OnVScroll(int code, int position);
    virtual void OnHScroll(int code, int position);
    // A wheel turn: plain scrolls, Shift zooms, Ctrl scrolls sideways.
    virtual void OnMouseWheel(int delta, Qt::KeyboardModifiers modifiers);

    // Puts the clipboard text of page 0 (BuildClipboardText) on the clipboard and shows the copied notice; false when
    // there was nothing to copy or the clipboard refused it.
    bool CopyToClipboard(int firstColumn, int firstRow);

    // ---- drawing
    void DrawSheet(platform::paint::PaintContext& pc, int device, const ReportPrintItem* item = nullptr) override;
    // The page as the window shows it, into an image of the window's size (what a paint copies to the window).
    QImage RenderView();

protected:
    QSize viewSize() const override { return size(); }
    bool LayoutScreen(platform::paint::PaintContext& pc, int page) override;
    void PageShown(int page) override { UpdateScrollBars(page); }
    void Repaint() override { update(); }
    void BookBound() override { resizeBuffer(); }

    virtual void LayoutScreenPage(platform::paint::PaintContext& pc);
    // Places the paper (page view) or the table (sheet view) in the window: the scroll offsets, the table's origin
    // and the printable area.
    virtual void PlacePaper(platform::paint::PaintContext& pc);
    // Whether the window shows the margins' outline around the page.
    virtual bool DrawsMarginOutline() const { return m_viewMode == kPageView; }
    // The window's colour while nothing is drawn, and sheet view's background.
    virtual QColor blankColour() const { return Qt::white; }

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    QScrollBar* scrollBar(Qt::Orientation orientation) const;

    QPoint m_scrollOffset;
    QPoint m_sheetTableOrigin{10, 10};
    QSize m_extent;
    int m_verticalPosition = 0;
    int m_horizontalPosition = 0;

private:
    void resizeBuffer();
    void applyScrollBar(Qt::Orientation orientation, int position);
    QSize extentOf(const CReportPage& page) const;
    void scrollStep(Qt::Orientation orientation, int code, int position);

    int m_verticalBarId = 0;
    int m_horizontalBarId = 0;
    bool m_suspended = false;
    controls::CExStatusBar* m_statusBar = nullptr;
    double m_zoom = 1.0;

    QImage m_buffer;
    int m_dragState = 0;
    QPoint m_dragStart;
    int m_dragVertical = 0;
    int m_dragHorizontal = 0;
    bool m_scrolling = false;
    QTimer m_noticeTimer;
};

}  // namespace reports
