#pragma once

#include "platform/paint/VerticalText.h"
#include "platform/print/DefaultPrinter.h"
#include "reports/book/BookOutput.h"
#include "reports/book/CReportBook.h"
#include "reports/book/ReportFontSet.h"
#include "reports/book/ReportOwner.h"
#include "reports/book/ReportView.h"
#include "reports/book/ResolutionScale.h"
#include "reports/engine/CellTextLayout.h"
#include "reports/engine/ReportTextMetrics.h"

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <mutex>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

namespace classcontext {
class CClassContext;
}
namespace platform::paint {
class PaintContext;
}

namespace reports {

// The device a sheet is drawn for.
inline constexpr int kDrawScreen = 1;
inline constexpr int kDrawPrinter = 2;

// Targets of CalcFitZoom.
inline constexpr int kFitScreen = 0;
inline constexpr int kFitPrinter = 1;

// A colour as a dimmed report draws it: every channel 48 lower.
ColorRef dimmedColour(ColorRef colour);

class BookPrinter;
// In the program a printer lays text out as the main frame says: its copies of the settings' line-break and
// vertical-text lists, and the class's pitch switch. Without a frame it keeps the settings' own lists and lays the
// rest out as the book says.
void UseFrameTextRules(BookPrinter& printer);

// Puts a book (not owned) on paper and into files: the printer's metrics, the margins, the print zoom and the
// pagination into printed sheets, the drawing of a sheet (the same on every device, only the device and the scale
// differ), the print run over the book's print items, and the workbook, CSV and clipboard outputs, for which its
// owner builds every output page first. It needs no window: a screen that only prints or exports, a test or a tool
// does it through a BookPrinter of its own, which is the view its report definitions bind their book to; the report
// control (CExReport) is the BookPrinter that also shows the book.
class BookPrinter : public BookOutput {
public:
    BookPrinter();
    virtual ~BookPrinter();
    BookPrinter(const BookPrinter&) = delete;
    BookPrinter& operator=(const BookPrinter&) = delete;

    // ---- binding the book
    // Attaches the book (or none) in a view mode and orientation; drops the previous book's printer settings and
    // dimming, lays out the margins again.
    void SetBook(CReportBook* book, int viewMode, int orientation) override;
    // Swaps the book only.
    void AttachBook(CReportBook* book);
    CReportBook* book() const override { return m_book; }
    bool isBookAttached() const { return m_bookAttached; }
    int viewMode() const { return m_viewMode; }
    // The paper's orientation: the book's, and the margins laid out again.
    int SetOrientation(int orientation);
    int orientation() const { return m_orientation; }
    // The book's date and page-number stamps, and the margins laid out again for them.
    int SetPrintDateAndPageNumber(bool printDate, bool pageNumber);
    // Shows the page; with relayout the window follows it (scroll bars).
    int SetCurrentPage(int page, bool relayout);
    int currentPage() const { return m_currentPage; }
    // ReportView: the built page becomes the current one; a printer has nothing to hide and no zoom of its own.
    void ShowPage(int page) override { SetCurrentPage(page, true); }
    void SetDrawingSuspended(bool suspended) override {}
    void SetZoomHint(int percent) override {}

    // ---- owner settings
    void SetOwner(ReportOwner* owner) override { m_owner = owner; }
    ReportOwner* owner() const { return m_owner; }
    void SetHost(ReportHost* host) { m_host = host; }
    ReportHost* host() const { return m_host; }
    void SetDimmed(bool dimmed);
    bool isDimmed() const { return m_dimmed; }
    // The open class, whose fixed-pitch switch (on while the name-seal screen is open) lays every text out in fixed
    // pitch; none lays text out as the book says.
    void SetClassContext(const classcontext::CClassContext* context) { m_classContext = context; }
    const classcontext::CClassContext* classContext() const { return m_classContext; }
    // The characters that must not begin a line, and those that must not end one; until they are set, the
    // settings' ([K_FONT] HEAD and END), so that a printer with no frame breaks lines as the program does.
    void SetLineBreakLists(const QString& head, const QString& end);
    // 1 for a character of the first list, 2 of the second, else 0.
    int GetLineBreakClass(const QString& character) const;
    // The lists of vertical writing its sheets are drawn with; until they are set, the settings' ([VERTICAL_FONT]).
    void SetVerticalTextLists(const platform::paint::VerticalTextLists& lists) { m_verticalLists = lists; }
    platform::paint::VerticalTextLists verticalTextLists() const;

    // ---- printing
    bool UpdatePrinterMetrics();
    // Millimetres (hundredths kept, the rest cut off), stored with the book too; all four -1 take the book's
    // margins, or lay them out automatically when it has none.
    int SetMargins(double left, double top, double right, double bottom) override;
    // Hundredths of a millimetre as laid out.
    const StoredMargins& margins() const { return m_margins; }
    bool marginsDetermined() const { return m_marginsDetermined; }
    const StoredMargins& unprintableMargins() const { return m_unprintable; }
    QSize paperMm() const { return m_paperMm; }
    int SetPrintZoom(int percent);
    double printZoom() const { return m_printZoom; }
    // The zoom percent that fits the paper into the window (target kFitScreen) or the page onto the paper
    // (kFitPrinter): mode 1 whole, 2 height, 3 width, 1000 + n a fixed n percent (printer), else 100.
    int CalcFitZoom(int target, int mode);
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
    int ExportXlsx(const QString& path) override;
    int ExportListWorkbook(const QString& path);
    // The texts of every output page as CSV (UTF-8 with a byte-order mark, CRLF).
    int ExportCsv(const QString& path);
    // The block of page 0 from the column and row on as tab-separated text; nothing when it cannot be had.
    std::optional<QString> BuildClipboardText(int firstColumn, int firstRow);
    // "A1" references; a null text for a column beyond the limit.
    static QString CellReference(int column, int row, int columnLimit);

    // ---- drawing
    // Draws the current page on the screen, or the print item's sheet on the printer, with the paint context. A
    // printer without a window draws no screen.
    virtual void DrawSheet(platform::paint::PaintContext& pc, int device, const ReportPrintItem* item = nullptr);

protected:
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

    // ---- what a window adds
    // The size of the window the book is shown in; none without one.
    virtual QSize viewSize() const { return {}; }
    // Lays out the screen's page for DrawSheet; false when nothing is drawn on it.
    virtual bool LayoutScreen(platform::paint::PaintContext& pc, int page) { return false; }
    // The page on show has changed: the window follows it.
    virtual void PageShown(int page) {}
    // Something the window shows has changed.
    virtual void Repaint() {}
    // A book was bound (SetBook).
    virtual void BookBound() {}

    virtual void CreateBorderPens(platform::paint::PaintContext& pc);
    void InvalidateLayout() { m_layoutKey = -1; }
    // The page's sizes in the device's pixels.
    static void convertSizes(CReportPage& page, const ResolutionScale& scale);
    void drawCells(platform::paint::PaintContext& pc);
    void drawStamps(platform::paint::PaintContext& pc, const ReportPrintItem* item);
    ReportFontSet& fontsFor(bool printing) { return printing ? m_printerFonts : m_screenFonts; }

    mutable std::recursive_mutex m_bookLock;
    DrawState m_draw;
    StoredMargins m_margins;
    StoredMargins m_unprintable;
    bool m_marginsDetermined = true;
    // The book was bound before any page: its margins are laid out for the first page made current.
    bool m_marginsAwaitPage = false;
    // The screen layout is kept while the page, the scale and the book's revision stay.
    double m_layoutKey = -1;
    unsigned m_layoutRevision = 0;
    int m_viewMode = kPageView;
    int m_currentPage = -1;
    QSize m_paperMm{kA4ShortMm, kA4LongMm};
    ResolutionScale m_screenScale;
    ReportFontSet m_screenFonts;
    bool m_dimmed = false;
    double m_printZoom = 1.0;
    ResolutionScale m_printerScale;
    std::optional<QString> m_lineBreakHead;

private:
    QString noBeginList() const;
    QString noEndList() const;

    // The checks every output makes before it builds anything; false when it must not go on (told).
    bool readyToExport(const QString& path);
    void resetPrinterSettings();
    void recomputeMargins() { SetMargins(-1, -1, -1, -1); }
    void layoutPrintPage(platform::paint::PaintContext& pc);
    // drawCells' phases, over where the sheet's cells are drawn.
    struct CellSheet;
    CellSheet layOutCellSheet() const;
    void drawCellContents(platform::paint::PaintContext& pc, const CellSheet& sheet);
    void drawTitleCellsInBody(platform::paint::PaintContext& pc, const CellSheet& sheet);
    void drawFloatingCells(platform::paint::PaintContext& pc, const CellSheet& sheet);
    struct PlacedFloat {
        const CReportCell* cell = nullptr;
        int row = 0;
        QRect rect;
    };
    double headingRowScale(const std::vector<PlacedFloat>& placed, int row, int printableLeft, int printableRight);
    void drawCellBorders(platform::paint::PaintContext& pc, const CellSheet& sheet);
    void drawCellContent(platform::paint::PaintContext& pc, const CReportCell& cell, const QRect& cellRect,
                         const QRect& clip);
    void drawCellText(platform::paint::PaintContext& pc, const CReportCell& cell, const QRect& cellRect,
                      const QRect& clip);
    // A cell's text laid out in its rectangle: the runs, the fonts to write them with and the text offsets.
    struct LaidOutText {
        CellTextPlacement placement;
        const platform::paint::Font* font = nullptr;
        const platform::paint::Font* verticalFont = nullptr;
        QPoint shift;
    };
    LaidOutText layOutCellText(const CReportCell& cell, const QRect& cellRect);
    // Where a cell's text inks across, left and right edges in device pixels; none for a cell without text.
    std::optional<std::pair<int, int>> cellTextSpan(const CReportCell& cell, const QRect& cellRect);
    void drawCellObject(platform::paint::PaintContext& pc, const CReportCell& cell, const QRect& cellRect);
    int sheetToDraw(const CReportBook& book, const CReportPage& page) const;
    bool classFixedPitch() const;
    // The program's printer: the shell state's, or without a shell the printer's own.
    void storeApplicationPrinter(const platform::print::DefaultPrinterPage& page);
    std::optional<platform::print::PrinterSetup> applicationPrinterSetup() const;
    platform::print::PrinterPageMetrics applicationPrinterPage() const;

protected:
    CReportBook* m_book = nullptr;
    bool m_bookAttached = false;
    int m_orientation = kPortrait;
    std::optional<QString> m_lineBreakEnd;
    std::optional<platform::paint::VerticalTextLists> m_verticalLists;
    ReportOwner* m_owner = nullptr;
    ReportHost* m_host = nullptr;
    const classcontext::CClassContext* m_classContext = nullptr;

    platform::print::PrinterPageMetrics m_printerPage;
    std::optional<platform::print::PrinterSetup> m_ownSettings;
    std::optional<platform::print::DefaultPrinterPage> m_detachedPrinter;
    int m_copies = 1;
    ReportFontSet m_printerFonts;
    TextFontCache m_textFonts;
};

}  // namespace reports
