/*
 * Builds report pages in a book the caller owns, optionally shown through a view. BuildPage
 * empties one page and makes it current, then runs the building steps a definition overrides; the
 * cell helpers they call write to that current page, so it must be set first. Formatted cells all
 * pass through PutCell, which combines a static descriptor with the caller's overrides.
 * ShowBuiltPage belongs after the building, since it works out the page's extent from the cells
 * already there. Without a view the book is filled just the same.
 */
#include "reports/book/CReportBase.h"

#include "common/HundredthsText.h"
#include "common/PathNames.h"
#include "reports/book/ReportView.h"

#include <cmath>

namespace reports {

namespace {

// Rows shaded by ShadeAlternateRows start at this row and take every second one.
constexpr int kFirstShadedRow = 6;

}  // namespace

CReportBase::CReportBase(CReportBook& book, const ReportSource& source, ReportView* view)
    : m_book(book), m_source(source), m_view(view) {
    // This also overwrites the orientation the book had before, with or without a view.
    BindView(kPortrait);
}

CReportBase::~CReportBase() {
    // The view may have been bound to another book since, and that binding must survive. The test
    // reads m_book, so the book has to outlive the definition.
    if (m_view && m_view->book() == &m_book) {
        m_view->SetBook(nullptr, kSheetView, kPortrait);
    }
    ClearTemplateSheets();
}

int CReportBase::BuildPage(int page) {
    m_currentPage = page;
    // ResetPage appends when the page does not exist yet, so new pages are built in order without
    // gaps: page 5 of a book with 2 pages would land at index 2 while m_currentPage stayed 5.
    m_book.ResetPage(page);
    SetupFonts();
    SetupRowHeights();
    SetupColumnWidths();
    SetupBorders();
    SetupMerges();
    SetupHeadings();
    SetupNotes();
    SetupExtras();
    // Only the body's result reaches the caller; those of the other steps are dropped.
    return SetupBody();
}

void CReportBase::SetLandscape() {
    m_landscape = true;
    BindView(kLandscape);
}

void CReportBase::SetPortrait() {
    m_landscape = false;
    BindView(kPortrait);
}

void CReportBase::BindView(int orientation) {
    // Set directly rather than through SetOrientation, so binding does not mark the book as
    // changed.
    m_book.orientation = orientation;
    if (m_view) {
        m_view->SetBook(&m_book, kSheetView, orientation);
    }
}

void CReportBase::ShowBuiltPage(int page) {
    m_book.SetCurrentPage(page);
    m_book.RecalcPage(page);
    if (m_view) {
        m_view->ShowPage(page);
    }
}

void CReportBase::ShowBlank(bool blank) {
    if (m_view) {
        m_view->SetDrawingSuspended(blank);
    }
}

void CReportBase::LayOutMargins() {
    if (m_view) {
        m_view->SetMargins(-1, -1, -1, -1);
    }
}

void CReportBase::SetPrintDateAndPageNumber(bool printDate, bool pageNumber) {
    m_book.SetPrintDateAndPageNumber(printDate, pageNumber);
    LayOutMargins();
}

// Creates the cell if needed. Null means the place cannot be had, so every caller tests the
// result.
CReportCell* CReportBase::touchedCell(int column, int row) {
    CReportCell* cell = m_book.GetCell(m_currentPage, column, row, true);
    if (cell) {
        cell->used = true;
        m_book.SetChanged(true);
    }
    return cell;
}

int CReportBase::PutCell(const CellDescriptor& d, const std::optional<QString>& text, int column, int row,
                         ColorRef textColour, bool fixedPitch) {
    // Column and row fall back separately: a descriptor at column 3, row 5 called with only row 8
    // writes to column 3, row 8.
    const int c = column == -1 ? d.column : column;
    const int r = row == -1 ? d.row : row;
    // An empty string counts as given and replaces the descriptor's text; only nullopt falls back
    // to it.
    const QString written = text ? *text : (d.text ? QString::fromUtf16(d.text) : QString());
    if (CReportCell* cell = touchedCell(c, r)) {
        cell->background = d.background;
    }
    m_book.SetCellFont(d.fontSlot, m_currentPage, c, r, textColour == 0 ? d.textColour : textColour);
    if (CReportCell* cell = touchedCell(c, r)) {
        // Assigned whole, so format flags the cell had before are lost.
        cell->format = d.format;
    }
    return m_book.SetCellText(m_currentPage, c, r, written, fixedPitch);
}

int CReportBase::PutCellWithOffsets(const CellDescriptor& d, const std::optional<QString>& text, int column, int row,
                                    double offsetLeft, double offsetTop, bool fixedPitch, ColorRef textColour) {
    const int result = PutCell(d, text, column, row, textColour, fixedPitch);
    // Resolves the place by the same rule as PutCell, so the offsets land on the cell just
    // written.
    if (CReportCell* cell = touchedCell(column == -1 ? d.column : column, row == -1 ? d.row : row)) {
        cell->textOffsetLeft = offsetLeft;
        cell->textOffsetTop = offsetTop;
    }
    return result;
}

int CReportBase::PutNumber(const CellDescriptor& d, int value, int column, int row) {
    return PutCell(d, QString::number(value), column, row, 0, false);
}

int CReportBase::PutHundredths(const CellDescriptor& d, long long hundredths, int column, int row) {
    return PutCell(d, common::HundredthsText(hundredths), column, row, 0, false);
}

int CReportBase::PutNumberWithOffsets(const CellDescriptor& d, int value, int column, int row, double offsetLeft,
                                      double offsetTop) {
    return PutCellWithOffsets(d, QString::number(value), column, row, offsetLeft, offsetTop);
}

int CReportBase::PutPercent(const CellDescriptor& d, int column, int row, double numerator, double denominator) {
    // Zero is tested first because converting an infinite or NaN quotient to int is undefined. 2
    // of 3 gives 66, not 67.
    const int percent = denominator == 0 ? 0 : static_cast<int>(std::trunc(numerator * 100 / denominator));
    return PutNumber(d, percent, column, row);
}

void CReportBase::PutCells(std::span<const CellDescriptor> descriptors) {
    for (const CellDescriptor& d : descriptors) {
        // Descriptors lacking a place or text are left for callers that supply the missing part
        // through PutCell.
        if (d.column != -1 && d.row != -1 && d.text) {
            PutCell(d);
        }
    }
}

int CReportBase::PutPlainNumber(int page, int column, int row, int value) {
    return m_book.SetCellText(page, column, row, QString::number(value));
}

int CReportBase::ShadeAlternateRows(int rows, int columns) {
    for (int r = kFirstShadedRow; r < rows; r += 2) {
        for (int c = 0; c < columns; ++c) {
            if (CReportCell* cell = touchedCell(c, r)) {
                // Replaces only the background, creating blank cells where needed. Shade after
                // writing the cells, since PutCell sets the background again from its descriptor.
                cell->background = kAlternateRowColour;
            }
        }
    }
    return 1;
}

QString FileNamePart(const QString& text) {
    QString part;
    part.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            continue;
        }
        // The full-width form of each character a file name cannot hold.
        if (const int at = QStringView(common::kForbiddenFileNameCharacters).indexOf(c); at >= 0) {
            // Printable ASCII and the full-width forms lie 0xFEE0 apart: "/" is 0x2F and becomes
            // 0xFF0F. This holds only for 0x21 to 0x7E, so the forbidden list must stay within
            // that range.
            part += QChar(c.unicode() + 0xFEE0);
            continue;
        }
        part += c;
    }
    return part;
}

}  // namespace reports
