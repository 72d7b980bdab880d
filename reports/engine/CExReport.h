#pragma once

#include "platform/print/DefaultPrinter.h"
#include "reports/engine/CReportBook.h"
#include "reports/engine/ReportFontSet.h"
#include "reports/engine/ReportOwner.h"
#include "reports/engine/ReportTextMetrics.h"
#include "reports/engine/ResolutionScale.h"

#include <QImage>
#include <QPoint>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <mutex>
#include <optional>

class QScrollBar;

namespace controls {
class CExStatusBar;
}
namespace platform::paint {
class PaintContext;
}
namespace platform::ui {
class Dialog;
}

namespace reports {

// The device a sheet is drawn for.
inline constexpr int kDrawScreen = 1;
inline constexpr int kDrawPrinter = 2;

// Targets of CalcFitZoom.
inline constexpr int kFitScreen = 0;
inline constexpr int kFitPrinter = 1;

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

// A colour as a dimmed report draws it: every channel 48 lower.
ColorRef dimmedColour(ColorRef colour);

// The report control: a view that holds a book of pages of cells (not owned), builds it for a report definition,
// shows one page of it in sheet view (the table) or page view (the paper as it will print, sheet by printed
// sheet), lays it out on paper and prints it. Reports build the book through the operations below; the drawing
// of a sheet is the same on the screen and on the printer, only the device and the scale differ.
class CExReport : public QWidget {
public:
    explicit CExReport(QWidget* parent = nullptr);
    ~CExReport() override;
    CExReport(const CExReport&) = delete;
    CExReport& operator=(const CExReport&) = delete;

    // Takes over the dialog's placeholder control of the id; false when the dialog has none.
    bool Create(int controlId, platform::ui::Dialog* dialog);

    // ---- binding the book
    // Attaches the book (or none) in a view mode and orientation; drops the previous book's printer settings and
    // dimming, lays out the margins again.
    void SetBook(CReportBook* book, int viewMode, int orientation);
    // Swaps the book only.
    void AttachBook(CReportBook* book);
    CReportBook* book() const { return m_book; }
    int viewMode() const { return m_viewMode; }
    int SetOrientation(int orientation);
    int orientation() const { return m_orientation; }
    int SetPrintDateAndPageNumber(bool printDate, bool pageNumber);

    // ---- pages
    // Inserts a new page at the index (past the end: appended); its name is the given one or "未記名シート%d".
    // The index; -1 for a negative index or no book.
    int InsertPage(int index, const std::optional<QString>& name = std::nullopt);
    // Null gives "Sheet%d"; names are cut to 31 characters. The page number.
    int SetSheetName(int page, const std::optional<QString>& name);
    // Deletes the page; later pages move down, and so do the output pages and the current page that name them.
    // -1 for a page that does not exist.
    int DeletePage(int page);
    // A new empty page in place of the page (default name), the output pages and the current page untouched: how
    // a report rebuilds a page. Appends when the page does not exist yet. The page number, -1 without a book.
    int ResetPage(int page);
    // The page; a negative number gives null silently, a missing one says so.
    CReportPage* GetPage(int page);
    int SetCurrentPage(int page, bool relayout);
    int currentPage() const { return m_currentPage; }

    // ---- cells
    // The cell, made when asked; null for negative places or a missing page, and with a message beyond the page.
    CReportCell* GetCell(int page, int column, int row, bool create);
    // The same on a page record, without messages; places beyond the page give null.
    CReportCell* FindCell(CReportPage* page, int column, int row, bool create);
    // The cell at the place, made when there is none (an existing cell is returned, never replaced).
    CReportCell* CreateCell(CReportPage& page, int column, int row);
    // The building operations answer 1, or 0 when no cell could be had (the change flag is then left alone).
    int SetCellText(int page, int column, int row, const QString& text, bool fixedPitch = false);
    int SetCellFormat(int page, int column, int row, int format);
    int SetCellFont(int slot, int page, int column, int row, ColorRef textColour);
    int SetFontSlot(int slot, int size, int style, const QString& face = {});
    // Rebuilds the printer fonts of every created slot for a workbook's pictures: trunc(size in tenths of a point
    // times the scale times 0.5) pixels high, without any device resolution. A graph owner drawing an exported
    // chart with the printer fonts gets them; the next print builds the printer's own again.
    void BuildExportFonts(double scale);
    // The slot's screen font (device 0) or printer font (device 1) as last built; null otherwise.
    const platform::paint::Font* GetSlotFont(int slot, int device) const;
    int SetCellBorder(int page, int column, int row, int sides, int style, ColorRef colour = 0);
    int SetBlockBorder(int page, int column, int row, int columns, int rows, int sides, int style);
    int SetFrameBorder(int page, int firstColumn, int firstRow, int lastColumn, int lastRow, int sides, int style);
    // Merges a block; a block that would overlap another merge is refused before any cell changes.
    int MergeCells(int page, int column, int row, int columnSpan, int rowSpan);
    int AddCellGraph(int page, int column, int row, int graphId, std::unique_ptr<ReportGraphData> data);
    int AddCellImage(int page, int column, int row, const QString& path, bool keepAspect);
    int RemoveCellObject(int page, int column, int row);

    // ---- sizes, titles, breaks
    int SetRowHeight(int page, int row, double millimetres);
    int SetColumnWidth(int page, int column, double millimetres);
    int SetPrintTitles(int page, int titleColumns, int titleRows);
    int SetPageLimits(int lastBodyColumn, int lastBodyRow);
    // Recomputes the used extent and moves every shared line to one of its two cells.
    int RecalcPage(int page);
    int AddOutputPage(int page);
    int ClearOutputPages();
    int Refresh();

    // Set by every building operation that touched a cell, a merge, an object, the orientation or a page's rows;
    // owners read and clear it.
    bool isChanged() const { return m_changed; }
    void SetChanged(bool changed) { m_changed = changed; }

    // ---- owner settings
    void SetOwner(ReportOwner* owner) { m_owner = owner; }
    ReportOwner* owner() const { return m_owner; }
    void SetHost(ReportHost* host) { m_host = host; }
    ReportHost* host() const { return m_host; }
    // Border styles the workbook writers write as hairlines.
    void SetHairlineStyles(int styles) { m_hairlineStyles = styles; }
    int hairlineStyles() const { return m_hairlineStyles; }
    // The parent dialog's scroll bars the control drives (0 = none).
    void SetScrollBars(int verticalId, int horizontalId);
    void SetDrawingSuspended(bool suspended);
    bool isDrawingSuspended() const { return m_suspended; }
    void SetDimmed(bool dimmed);
    bool isDimmed() const { return m_dimmed; }
    void SetStatusBar(controls::CExStatusBar* bar) { m_statusBar = bar; }
    // The characters that must not begin a line, and those that must not end one.
    void SetLineBreakLists(const QString& head, const QString& end);
    // 1 for a character of the first list, 2 of the second, else 0.
    int GetLineBreakClass(const QString& character) const;

    // ---- zoom and scrolling
    int SetZoom(int percent);
    double zoom() const { return m_zoom; }
    // The zoom percent that fits the paper into the window (target kFitScreen) or the page onto the paper
    // (kFitPrinter): mode 1 whole, 2 height, 3 width, 1000 + n a fixed n percent (printer), else 100.
    int CalcFitZoom(int target, int mode);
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

    // ---- printing
    bool UpdatePrinterMetrics();
    // Millimetres (hundredths kept, the rest cut off); all four -1 lay the margins out automatically.
    int SetMargins(double left, double top, double right, double bottom);
    // Hundredths of a millimetre as laid out.
    const StoredMargins& margins() const { return m_margins; }
    bool marginsDetermined() const { return m_marginsDetermined; }
    const StoredMargins& unprintableMargins() const { return m_unprintable; }
    QSize paperMm() const { return m_paperMm; }
    int SetPrintZoom(int percent);
    double printZoom() const { return m_printZoom; }
    // Splits the current page into printed sheets: their number, or -1 no book, -2 bad page or break list, -3 too
    // wide, -4 too high.
    int Paginate();
    // The current page prints on one sheet (it lacks a row or a column break list).
    bool IsSingleSheetPage() const;
    bool LacksPageBreaks() const { return IsSingleSheetPage(); }
    int GetSheetCount() const;
    int FirstSheetOfPage(int page) const;
    int PageOfSheet(int sheet) const;
    void ShowPageOfSheet(int sheet);
    // The printer and page set-up dialogs; 1 when confirmed. The page is paginated again either way.
    int PrinterSetup(QWidget* parent);
    int PageSetup(QWidget* parent);
    int copies() const { return m_copies; }
    void SetCopies(int copies) { m_copies = copies; }
    // Prints the book's print items once per copy of the host; 1 when it printed.
    int PrintJob();
    // One run over the print items on the current printer: false when there was nothing to print or no printer.
    bool PrintItems();
    const ResolutionScale& printerResolution() const { return m_printerScale; }
    const ResolutionScale& screenResolution() const { return m_screenScale; }
    const std::optional<platform::print::PrinterSetup>& printerSettings() const { return m_ownSettings; }

    // ---- output (the owner builds every output page first; nothing is written unless all of it succeeded)
    // The output pages as a workbook of a template sheet copied per page, sizes by the mode (0 points, 1 pixels).
    int ExportXls(const QString& path, int mode);
    // Every output page formatted on a sheet of its own.
    int ExportXlsBySheet(const QString& path);
    // The year comparison as .xlsx, and the unit list.
    int ExportXlsx(const QString& path);
    int ExportListWorkbook(const QString& path);
    // The texts of every output page as CSV (UTF-8 with a byte-order mark, CRLF).
    int ExportCsv(const QString& path);
    // The block of page 0 from the column and row on as tab-separated text; nothing when it cannot be had.
    std::optional<QString> BuildClipboardText(int firstColumn, int firstRow);
    // Puts that text on the clipboard and shows the copied notice.
    void CopyToClipboard(int firstColumn, int firstRow);
    // "A1" references; a null text for a column beyond the limit.
    static QString CellReference(int column, int row, int columnLimit);

    // ---- drawing
    // Draws the page (screen) or the print item's sheet (printer) with the paint context.
    virtual void DrawSheet(platform::paint::PaintContext& pc, int device, const ReportPrintItem* item = nullptr);
    // The page as the window shows it, into an image of the window's size (what a paint copies to the window).
    QImage RenderView();

protected:
    virtual void CreateBorderPens(platform::paint::PaintContext& pc);
    virtual void LayoutScreenPage(platform::paint::PaintContext& pc);
    // Places the paper (page view) or the table (sheet view) in the window: the scroll offsets, the table's origin
    // and the printable area.
    virtual void PlacePaper(platform::paint::PaintContext& pc);
    // Whether the window shows the margins' outline around the page.
    virtual bool DrawsMarginOutline() const { return m_viewMode == kPageView; }
    // The window's colour while nothing is drawn, and sheet view's background.
    virtual QColor blankColour() const { return Qt::white; }
    void InvalidateLayout() { m_layoutKey = -1; }

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    // The drawing state of one DrawSheet.
    struct DrawState {
        QRect client;
        bool printing = false;
        double tableScale = 1;
        double pageScale = 1;
        const ResolutionScale* resolution = nullptr;
        QSize paper;
        QMargins margins;
        QPoint paperOffset;
        QPoint tableOrigin;
        QPoint scroll;
        QRect printable;
        int page = -1;
        int sheet = -1;
        double borderWidth = 1;  // x of the border pens: 0.18 mm in device pixels at the table scale
    };
    DrawState m_draw;
    QPoint m_scrollOffset;
    QPoint m_sheetTableOrigin{10, 10};
    StoredMargins m_margins;
    StoredMargins m_unprintable;
    bool m_marginsDetermined = true;
    double m_layoutKey = -1;
    QSize m_extent;
    int m_verticalPosition = 0;
    int m_horizontalPosition = 0;

    QScrollBar* scrollBar(Qt::Orientation orientation) const;
    void drawCells(platform::paint::PaintContext& pc);
    void drawStamps(platform::paint::PaintContext& pc, const ReportPrintItem* item);
    void convertSizes(CReportPage& page, const ResolutionScale& scale);
    ReportFontSet& fontsFor(bool printing) { return printing ? m_printerFonts : m_screenFonts; }

private:
    void reportMessage(const char16_t* text, bool stopIcon) const;
    // The checks every output makes before it builds anything; false when it must not go on (told).
    bool readyToExport(const QString& path, const char16_t* emptyMessage);
    // The cell, made when needed and marked used; null without a book or when it cannot be had.
    CReportCell* usedCell(int page, int column, int row);
    int setSize(int page, int index, double millimetres, Qt::Orientation along);
    void resetPrinterSettings();
    void recomputeMargins() { SetMargins(-1, -1, -1, -1); }
    void resizeBuffer();
    void applyScrollBar(Qt::Orientation orientation, int position);
    QSize extentOf(const CReportPage& page) const;
    void layoutPrintPage(platform::paint::PaintContext& pc);
    void drawCellContent(platform::paint::PaintContext& pc, const CReportCell& cell, const QRect& cellRect,
                         const QRect& clip);
    void drawCellText(platform::paint::PaintContext& pc, const CReportCell& cell, const QRect& cellRect,
                      const QRect& clip);
    void drawCellObject(platform::paint::PaintContext& pc, const CReportCell& cell, const QRect& cellRect);
    int sheetToDraw(const CReportBook& book, const CReportPage& page) const;
    bool classFixedPitch() const;
    // The program's printer: the shell state's, or without a shell the control's own.
    void storeApplicationPrinter(const platform::print::DefaultPrinterPage& page);
    std::optional<platform::print::PrinterSetup> applicationPrinterSetup() const;
    platform::print::PrinterPageMetrics applicationPrinterPage() const;
    void scrollStep(Qt::Orientation orientation, int code, int position);

    mutable std::recursive_mutex m_bookLock;
    CReportBook* m_book = nullptr;
    bool m_bookAttached = false;
    bool m_changed = false;
    int m_viewMode = kPageView;
    int m_orientation = kPortrait;
    QSize m_paperMm{kA4ShortMm, kA4LongMm};
    int m_currentPage = -1;
    QString m_lineBreakHead;
    QString m_lineBreakEnd;
    ReportOwner* m_owner = nullptr;
    ReportHost* m_host = nullptr;
    int m_hairlineStyles = 0;
    int m_verticalBarId = 0;
    int m_horizontalBarId = 0;
    bool m_suspended = false;
    bool m_dimmed = false;
    controls::CExStatusBar* m_statusBar = nullptr;

    double m_zoom = 1.0;
    double m_printZoom = 1.0;
    ResolutionScale m_screenScale;
    ResolutionScale m_printerScale;
    platform::print::PrinterPageMetrics m_printerPage;
    std::optional<platform::print::PrinterSetup> m_ownSettings;
    std::optional<platform::print::DefaultPrinterPage> m_detachedPrinter;
    int m_copies = 1;
    ReportFontSet m_screenFonts;
    ReportFontSet m_printerFonts;
    TextFontCache m_textFonts;

    QImage m_buffer;
    int m_dragState = 0;
    QPoint m_dragStart;
    int m_dragVertical = 0;
    int m_dragHorizontal = 0;
    bool m_scrolling = false;
    QTimer m_noticeTimer;
};

}  // namespace reports
