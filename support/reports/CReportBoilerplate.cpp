/*
 * Lays the sentence records out as a three-column sheet: the title in row 0, a narrow row 1, the
 * column headings in row 2 and one record a row from row 3. The Setup overrides fill the page that
 * currentPage() names, and BuildPage lets the base build it before it writes the title and
 * headings and shows the result. Row heights, border and body take their length from count(), so
 * the records have to be set before a page is built.
 */
#include "support/reports/CReportBoilerplate.h"

#include "reports/book/ReportConstants.h"
#include "support/reports/OpinionReportRows.h"

namespace support {
namespace {

using reports::CellDescriptor;

constexpr int kHeadingRows = 3;
constexpr int kColumns = 3;
constexpr double kRecordRowHeight = 7.4583;
constexpr int kAllSides = reports::kSideTop | reports::kSideBottom | reports::kSideLeft | reports::kSideRight;
constexpr int kCentred = reports::kFormatCentre | reports::kFormatMiddle;

const CellDescriptor kTitle{0, 0, u"所見文一覧", kCentred, kReportRed, kReportWhite, 2};
const CellDescriptor kHeadings[] = {
    {0, 2, u"所見No,", kCentred, kReportWhite, kReportBlack, 3},
    {1, 2, u"項目名", kCentred, kReportWhite, kReportBlack, 3},
    {2, 2, u"所見文", kCentred, kReportWhite, kReportBlack, 3},
};
// A row or column of -1 is left open here and given in the call: SetupBody passes the row and, in
// turn, -1 for the column the descriptor already fixes.
const CellDescriptor kCode{0, -1, nullptr, kCentred, kReportWhite, kReportBlack, 0};
const CellDescriptor kItem{1, -1, nullptr, kCentred, kReportWhite, kReportBlack, 1};
const CellDescriptor kSentence{2, -1, nullptr, reports::kFormatWrap, kReportWhite, kReportBlack, 1};

}  // namespace

CReportBoilerplate::CReportBoilerplate(reports::CReportBook& book, const reports::ReportSource& source,
                                       reports::ReportView* view)
    : CReportBase(book, source, view) {}

int CReportBoilerplate::BuildPage(int page) {
    const int result = CReportBase::BuildPage(page);
    // The headings go over the body's cells.
    PutCell(kTitle);
    PutCells(kHeadings);
    // Comes last, so that the page is shown with its title and headings in place.
    ShowBuiltPage(page);
    return result;
}

int CReportBoilerplate::SetupFonts() {
    const int fonts[][2] = {{110, 2}, {110, 66}, {150, 5}, {130, 4}};
    for (int slot = 0; slot < 4; ++slot) {
        book()->SetFontSlot(slot, fonts[slot][0], fonts[slot][1]);
    }
    return 1;
}

int CReportBoilerplate::SetupRowHeights() {
    const double heights[kHeadingRows] = {7.9375, 3.175, 7.4583};
    for (int row = 0; row < kHeadingRows; ++row) {
        book()->SetRowHeight(currentPage(), row, heights[row]);
    }
    for (int i = 0; i < count(); ++i) {
        book()->SetRowHeight(currentPage(), kHeadingRows + i, kRecordRowHeight);
    }
    return 1;
}

int CReportBoilerplate::SetupColumnWidths() {
    const double widths[kColumns] = {18.653, 37.306, 193.124};
    for (int column = 0; column < kColumns; ++column) {
        book()->SetColumnWidth(currentPage(), column, widths[column]);
    }
    return 1;
}

int CReportBoilerplate::SetupBorders() {
    // The block starts at the column headings in row 2, and the + 1 counts that row: 10 records
    // give 11 rows, 2 to 12. The title and the row below it stay outside the border.
    book()->SetBlockBorder(currentPage(), 0, kHeadingRows - 1, kColumns, count() + 1, kAllSides, reports::kBorderThin);
    return 1;
}

int CReportBoilerplate::SetupMerges() {
    book()->MergeCells(currentPage(), 0, 0, kColumns, 1);
    return 1;
}

int CReportBoilerplate::SetupHeadings() {
    SetPrintDateAndPageNumber(true, true);
    // A list of a hundred sentences runs over many pages: each shows the column headings again.
    book()->SetPrintTitles(currentPage(), 0, kHeadingRows);
    return 1;
}

int CReportBoilerplate::SetupBody() {
    for (int i = 0; i < count(); ++i) {
        const BoilerplateExportRecord& r = m_records[static_cast<size_t>(i)];
        const int row = kHeadingRows + i;
        PutNumber(kCode, r.code, -1, row);
        PutCellWithOffsets(kItem, r.itemName, -1, row, 1.0, 0.0);
        PutCellWithOffsets(kSentence, r.sentence, -1, row, 1.0, 0.0);
    }
    return 1;
}

}  // namespace support
