/*
 * Builds an opinion list of eight columns: number, name, opinion and five columns for sentence
 * codes, with one pupil a row from row 3. The Setup overrides work on currentPage() and take their
 * length from pupils(), so SetPupils and SetTermName come before BuildPage. The base builds the
 * page first; the title and column headings are then written over it and the page is shown. The
 * class and term beside the title come from the class context's screen header and m_termName, and
 * are written with the body.
 */
#include "support/reports/CReportChildOpinion.h"

#include "classcontext/CClassContext.h"
#include "reports/book/CReportPage.h"
#include "reports/book/ReportConstants.h"
#include "support/OpinionWorkbookImport.h"

namespace support {
namespace {

using reports::CellDescriptor;

constexpr int kChildOpinionHeadingRows = 3;
constexpr int kChildOpinionColumns = 8;
// Column of a pupil's first sentence code; columns 3 to 7 have room for five, the width of the
// merged code heading.
constexpr int kFirstCodeColumn = 3;
constexpr double kPupilRowHeight = 30.38;
constexpr int kChildOpinionAllSides =
    reports::kSideTop | reports::kSideBottom | reports::kSideLeft | reports::kSideRight;
constexpr int kChildOpinionCentred = reports::kFormatCentre | reports::kFormatMiddle;

const CellDescriptor kChildOpinionTitle{0, 0, kOpinionListTitle, kChildOpinionCentred, kReportRed, kReportWhite, 2};
const CellDescriptor kChildOpinionHeadings[] = {
    {0, 2, u"氏名", kChildOpinionCentred, kReportWhite, kReportBlack, 3},
    {2, 2, u"所見", kChildOpinionCentred, kReportWhite, kReportBlack, 3},
    {3, 2, u"所見No，", kChildOpinionCentred, kReportWhite, kReportBlack, 3},
};
const CellDescriptor kClassAndTerm{
    2, 0, nullptr, reports::kFormatRight | reports::kFormatMiddle, kReportWhite, kReportBlack, 2};
const CellDescriptor kNumber{0, -1, nullptr, kChildOpinionCentred, kReportWhite, kReportBlack, 0};
const CellDescriptor kName{1, -1, nullptr, reports::kFormatWrap | reports::kFormatMiddle, kReportWhite, kReportBlack,
                           0};
const CellDescriptor kOpinion{2, -1, nullptr, reports::kFormatWrap, kReportWhite, kReportBlack, 1};
const CellDescriptor kChildOpinionCode{-1, -1, nullptr, kChildOpinionCentred, kReportWhite, kReportBlack, 0};

}  // namespace

CReportChildOpinion::CReportChildOpinion(reports::CReportBook& book, const reports::ReportSource& source,
                                         reports::ReportView* view)
    : CReportBase(book, source, view) {}

int CReportChildOpinion::BuildPage(int page) {
    const int result = CReportBase::BuildPage(page);
    PutCell(kChildOpinionTitle);
    PutCells(kChildOpinionHeadings);
    ShowBuiltPage(page);
    return result;
}

int CReportChildOpinion::SetupFonts() {
    const int fonts[][2] = {{110, 2}, {110, 66}, {150, 5}, {120, 4}};
    for (int slot = 0; slot < 4; ++slot) {
        book()->SetFontSlot(slot, fonts[slot][0], fonts[slot][1]);
    }
    return 1;
}

int CReportChildOpinion::SetupRowHeights() {
    const double heights[kChildOpinionHeadingRows] = {7.9375, 3.175, 7.4583};
    for (int row = 0; row < kChildOpinionHeadingRows; ++row) {
        book()->SetRowHeight(currentPage(), row, heights[row]);
    }
    for (int i = 0; i < pupils(); ++i) {
        book()->SetRowHeight(currentPage(), kChildOpinionHeadingRows + i, kPupilRowHeight);
    }
    return 1;
}

int CReportChildOpinion::SetupColumnWidths() {
    const double widths[kChildOpinionColumns] = {9.525, 44.45, 166.2545, 9.525, 9.525, 9.525, 9.525, 9.525};
    for (int column = 0; column < kChildOpinionColumns; ++column) {
        book()->SetColumnWidth(currentPage(), column, widths[column]);
    }
    return 1;
}

int CReportChildOpinion::SetupBorders() {
    // Starts at heading row 2 and counts it in the height: 30 pupils give 31 rows, 2 to 32.
    book()->SetBlockBorder(currentPage(), 0, kChildOpinionHeadingRows - 1, kChildOpinionColumns, pupils() + 1,
                           kChildOpinionAllSides, reports::kBorderThin);
    return 1;
}

int CReportChildOpinion::SetupMerges() {
    const int page = currentPage();
    // In row 0 the title takes columns 0 and 1, the class and term columns 2 to 7. In row 2 the
    // name heading covers number and name, and the code heading columns 3 to 7; the opinion
    // heading keeps column 2 to itself.
    book()->MergeCells(page, 0, 0, 2, 1);
    book()->MergeCells(page, 2, 0, 6, 1);
    book()->MergeCells(page, 0, 2, 2, 1);
    book()->MergeCells(page, 3, 2, 5, 1);
    return 1;
}

int CReportChildOpinion::SetupHeadings() {
    SetPrintDateAndPageNumber(true, true);
    return 1;
}

int CReportChildOpinion::SetupExtras() {
    const int page = currentPage();
    book()->SetPrintTitles(page, 0, kChildOpinionHeadingRows);
    // Without a page the breaks are left out, and the setup still returns 1.
    if (reports::CReportPage* sheet = book()->pageAt(page)) {
        // A printed sheet may end after any pupil and at any column of the list.
        for (int i = 0; i <= pupils(); ++i) {
            // With two pupils the breaks are 3, 4 and 5, the last being the row below the list.
            sheet->rowBreaks.push_back(kChildOpinionHeadingRows + i);
        }
        // From the left edge of A: the list has no title columns, and the sheets across begin there.
        for (int column = 0; column <= kChildOpinionColumns; ++column) {
            sheet->columnBreaks.push_back(column);
        }
    }
    return 1;
}

int CReportChildOpinion::SetupBody() {
    for (int k = 0; k < pupils(); ++k) {
        const OpinionReportRow& pupil = m_rows[static_cast<size_t>(k)];
        const int row = kChildOpinionHeadingRows + k;
        PutNumber(kNumber, pupil.attendanceNo, -1, row);
        PutCellWithOffsets(kName, pupil.name, -1, row, 1.0, 0.0);
        PutCellWithOffsets(kOpinion, pupil.opinion, -1, row, 1.0, 1.0);
        // The codes end at the first slot that is not above zero: 12, 40, 0 puts 12 in column 3
        // and 40 in column 4, and a code after the zero would not be written.
        for (int slot = 0; slot < reports::kOpinionCodeSlots && pupil.codes[static_cast<size_t>(slot)] > 0; ++slot) {
            PutNumber(kChildOpinionCode, pupil.codes[static_cast<size_t>(slot)], kFirstCodeColumn + slot, row);
        }
    }
    const auto& header = classContext().screen().header;
    // Written once, outside the loop, so a list without pupils has it too.
    PutCell(kClassAndTerm, OpinionListHeading(header.gradeText, header.className, m_termName));
    return 1;
}

}  // namespace support
