#pragma once

#include "reports/book/CReportPage.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace reports {

// A font slot of the book: the drawing side builds its fonts from this definition.
struct ReportFontSlot {
    int size = 0;  // tenths of a point
    bool created = false;
    int style = 0;  // kSlotBold, kSlotFirstFace
    QString face;   // empty: a face from the settings
};

// One printed sheet of the current page: its body block (end exclusive); titles and tail rows come with it.
struct ReportSheetSlice {
    int firstColumn = 0;
    int firstRow = 0;
    int endColumn = 0;
    int endRow = 0;
    // The heading rows the sheet shows again below the title rows, where it goes on with their block (none when
    // equal).
    int repeatFirst = 0;
    int repeatEnd = 0;

    bool operator==(const ReportSheetSlice&) const = default;
};

// One sheet of a print job.
struct ReportPrintItem {
    int page = 0;           // in the book's page array
    int sheet = 0;          // in that page's printed sheets
    int sheetCount = 0;     // sheets of the job
    int runningNumber = 0;  // from 1

    bool operator==(const ReportPrintItem&) const = default;
};

// Margins in hundredths of a millimetre; all -1 = not set.
struct StoredMargins {
    int left = -1;
    int top = -1;
    int right = -1;
    int bottom = -1;

    bool isSet() const { return left != -1 && top != -1 && right != -1 && bottom != -1; }
    bool operator==(const StoredMargins&) const = default;
};

// A report: its pages of cells, shared font slots, page set-up and the lists printing and export work from. A
// report definition (or a screen) fills it through the operations below, with no window: the book is the model,
// and the report control (CExReport) or a BookPrinter only shows, prints and exports it. Whoever fills a book owns
// it; a view never does.
//
// The building operations address pages by their place in the page array and cells by page, column and row
// (0-based); lengths are millimetres, font sizes tenths of a point. They answer 1, or 0 when no cell could be had;
// what they cannot do they tell through the notices.
struct CReportBook {
    CReportBook();
    ~CReportBook();
    CReportBook(const CReportBook&) = delete;
    CReportBook& operator=(const CReportBook&) = delete;

    // ---- pages
    // Inserts a new page at the index (past the end: appended); its name is the given one or "未記名シート%d".
    // The index; -1 for a negative index.
    int InsertPage(int index, const std::optional<QString>& name = std::nullopt);
    // Null gives "Sheet%d"; names are cut to 31 characters. The page number.
    int SetSheetName(int page, const std::optional<QString>& name);
    // Deletes the page; later pages move down, and so do the output pages and the current page that name them.
    // -1 for a page that does not exist.
    int DeletePage(int page);
    // A new empty page in place of the page (default name), the output pages and the current page untouched: how
    // a report rebuilds a page. Appends when the page does not exist yet.
    int ResetPage(int page);
    // The page; a negative number gives null silently, a missing one says so.
    CReportPage* GetPage(int page);
    // The page views show first (the print preview starts there).
    void SetCurrentPage(int page) { currentPage = page; }

    // ---- cells
    // The cell, made when asked; null for negative places or a missing page, and with a message beyond the page.
    CReportCell* GetCell(int page, int column, int row, bool create);
    // The same on a page record, without messages; places beyond the page give null.
    CReportCell* FindCell(CReportPage* page, int column, int row, bool create);
    // The cell at the place, made when there is none (an existing cell is returned, never replaced).
    CReportCell* CreateCell(CReportPage& page, int column, int row);
    int SetCellText(int page, int column, int row, const QString& text, bool fixedPitch = false);
    int SetCellFormat(int page, int column, int row, int format);
    int SetCellFont(int slot, int page, int column, int row, ColorRef textColour);
    int SetFontSlot(int slot, int size, int style, const QString& face = {});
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
    // The working values of pagination on the current page.
    int SetPageLimits(int lastBodyColumn, int lastBodyRow);
    // Recomputes the used extent and moves every shared line to one of its two cells.
    int RecalcPage(int page);

    // ---- output pages: preview, printing and export take these pages, in this order
    int AddOutputPage(int page);
    int ClearOutputPages();

    // ---- page set-up: what the views lay the paper out from when the book is attached
    int SetOrientation(int orientation);
    int SetPrintDateAndPageNumber(bool printDate, bool pageNumber);
    // Millimetres (hundredths kept, the rest cut off) stored with the book; all four -1 keep what is stored, and
    // a book with none stored gets the views' automatic margins.
    int SetMargins(double left, double top, double right, double bottom);

    // Set by every building operation that touched a cell, a merge, an object, the orientation or a page's rows;
    // owners read and clear it.
    bool isChanged() const { return changed; }
    void SetChanged(bool value) { changed = value; }
    // Counts the changes of pages, sizes and font slots: a view lays its page out again when it has moved.
    unsigned revision() const { return m_revision; }

    int pageCount() const { return static_cast<int>(pages.size()); }
    CReportPage* pageAt(int page) const;
    // The date is printed: the report asks for it and the preview lets it.
    bool datePrinted() const { return printDate && printDateNow; }

    std::vector<std::unique_ptr<CReportPage>> pages;
    StoredMargins margins;
    int sheetsAcross = 0;  // of the last pagination; -1 while it runs or after it failed
    int sheetsDown = 0;
    int orientation = kPortrait;
    bool printDate = false;  // the report asks for the print date
    bool printPageNumber = false;
    bool centre = false;
    int currentPage = 0;
    std::array<ReportFontSlot, kFontSlots> fontSlots{};
    int exportDefaultSlot = 0;  // the workbook writers' default font slot
    // Border styles the workbook writers write as hairlines.
    int hairlineStyles = 0;
    bool changed = false;
    std::vector<ReportSheetSlice> printedSheets;
    std::vector<int> outputPages;
    std::vector<ReportPrintItem> printItems;

    // The print preview's choice for the date a report asks for (its check box); on outside a preview.
    bool printDateNow = true;

private:
    // The cell, made when needed and marked used; null when it cannot be had.
    CReportCell* usedCell(int page, int column, int row);
    int setSize(int page, int index, double millimetres, bool rows);
    void moved() { ++m_revision; }

    unsigned m_revision = 0;
};

}  // namespace reports
