#include "support/reports/CReportChildOpinion.h"

#include "classcontext/CClassContext.h"
#include "reports/engine/CReportPage.h"
#include "reports/engine/ReportConstants.h"
#include "support/OpinionWorkbookImport.h"

namespace support {
namespace {

using reports::CellDescriptor;

constexpr int kHeadingRows = 3;
constexpr int kColumns = 8;
constexpr int kFirstCodeColumn = 3;
constexpr double kPupilRowHeight = 30.38;
constexpr int kAllSides = reports::kSideTop | reports::kSideBottom | reports::kSideLeft | reports::kSideRight;
constexpr int kCentred = reports::kFormatCentre | reports::kFormatMiddle;

const CellDescriptor kTitle{0, 0, kOpinionListTitle, kCentred, kReportRed, kReportWhite, 2};
const CellDescriptor kHeadings[] = {
    {0, 2, u"氏名", kCentred, kReportWhite, kReportBlack, 3},
    {2, 2, u"所見", kCentred, kReportWhite, kReportBlack, 3},
    {3, 2, u"所見No，", kCentred, kReportWhite, kReportBlack, 3},
};
const CellDescriptor kClassAndTerm{
    2, 0, nullptr, reports::kFormatRight | reports::kFormatMiddle, kReportWhite, kReportBlack, 2};
const CellDescriptor kNumber{0, -1, nullptr, kCentred, kReportWhite, kReportBlack, 0};
const CellDescriptor kName{1, -1, nullptr, reports::kFormatWrap | reports::kFormatMiddle, kReportWhite, kReportBlack,
                           0};
const CellDescriptor kOpinion{2, -1, nullptr, reports::kFormatWrap, kReportWhite, kReportBlack, 1};
const CellDescriptor kCode{-1, -1, nullptr, kCentred, kReportWhite, kReportBlack, 0};

}  // namespace

CReportChildOpinion::CReportChildOpinion(reports::CReportBook& book, const reports::ReportSource& source,
                                         reports::ReportView* view)
    : CReportBase(book, source, view) {}

int CReportChildOpinion::BuildPage(int page) {
    const int result = CReportBase::BuildPage(page);
    PutCell(kTitle);
    PutCells(kHeadings);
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
    const double heights[kHeadingRows] = {7.9375, 3.175, 7.4583};
    for (int row = 0; row < kHeadingRows; ++row) {
        book()->SetRowHeight(currentPage(), row, heights[row]);
    }
    for (int i = 0; i < pupils(); ++i) {
        book()->SetRowHeight(currentPage(), kHeadingRows + i, kPupilRowHeight);
    }
    return 1;
}

int CReportChildOpinion::SetupColumnWidths() {
    const double widths[kColumns] = {9.525, 44.45, 166.2545, 9.525, 9.525, 9.525, 9.525, 9.525};
    for (int column = 0; column < kColumns; ++column) {
        book()->SetColumnWidth(currentPage(), column, widths[column]);
    }
    return 1;
}

int CReportChildOpinion::SetupBorders() {
    book()->SetBlockBorder(currentPage(), 0, kHeadingRows - 1, kColumns, pupils() + 1, kAllSides, reports::kBorderThin);
    return 1;
}

int CReportChildOpinion::SetupMerges() {
    const int page = currentPage();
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
    book()->SetPrintTitles(page, 0, kHeadingRows);
    if (reports::CReportPage* sheet = book()->pageAt(page)) {
        // A printed sheet may end after any pupil and at any column of the list.
        for (int i = 0; i <= pupils(); ++i) {
            sheet->rowBreaks.push_back(kHeadingRows + i);
        }
        for (int column = 1; column <= kColumns; ++column) {
            sheet->columnBreaks.push_back(column);
        }
    }
    return 1;
}

int CReportChildOpinion::SetupBody() {
    for (int k = 0; k < pupils(); ++k) {
        const OpinionReportRow& pupil = m_rows[static_cast<size_t>(k)];
        const int row = kHeadingRows + k;
        PutNumber(kNumber, pupil.attendanceNo, -1, row);
        PutCellWithOffsets(kName, pupil.name, -1, row, 1.0, 0.0);
        PutCellWithOffsets(kOpinion, pupil.opinion, -1, row, 1.0, 1.0);
        for (int slot = 0; slot < reports::kOpinionCodeSlots && pupil.codes[static_cast<size_t>(slot)] > 0; ++slot) {
            PutNumber(kCode, pupil.codes[static_cast<size_t>(slot)], kFirstCodeColumn + slot, row);
        }
    }
    const auto& header = classContext().screen().header;
    PutCell(kClassAndTerm, OpinionListHeading(header.gradeText, header.className, m_termName));
    return 1;
}

}  // namespace support
