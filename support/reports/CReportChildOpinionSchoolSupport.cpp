/*
 * Writes one term's opinions as a table of six columns, with the headings in row 0 and one pupil
 * in each row after it. The class adds no title, merges or borders and has no BuildPage of its
 * own: SetupHeadings and SetupBody put the cells while the base builds the page. The pupils have
 * to be set before that, since row heights and body run over pupils(). Grade and class come from
 * the class context's screen header and repeat in each pupil's row.
 */
#include "support/reports/CReportChildOpinionSchoolSupport.h"

#include "classcontext/CClassContext.h"
#include "reports/book/ReportConstants.h"

namespace support {
namespace {

using reports::CellDescriptor;

constexpr int kChildOpinionSchoolSupportColumns = 6;
constexpr double kRowHeight = 5;
constexpr int kMiddle = reports::kFormatMiddle;

const CellDescriptor kChildOpinionSchoolSupportHeadings[] = {
    {0, 0, u"生徒管理コード", kMiddle, kReportWhite, kReportBlack, 2},
    {1, 0, u"学年", kMiddle, kReportWhite, kReportBlack, 2},
    {2, 0, u"組", kMiddle, kReportWhite, kReportBlack, 2},
    {3, 0, u"番号", kMiddle, kReportWhite, kReportBlack, 2},
    {4, 0, u"氏名", kMiddle, kReportWhite, kReportBlack, 2},
    {5, 0, u"所見", kMiddle, kReportWhite, kReportBlack, 2},
};
// Column and row are both left open, because five of the six columns share this one descriptor.
const CellDescriptor kText{-1, -1, nullptr, kMiddle, kReportWhite, kReportBlack, 2};
const CellDescriptor kChildOpinionSchoolSupportNumber{
    3, -1, nullptr, reports::kFormatRight | kMiddle, kReportWhite, kReportBlack, 1};

}  // namespace

CReportChildOpinionSchoolSupport::CReportChildOpinionSchoolSupport(reports::CReportBook& book,
                                                                   const reports::ReportSource& source,
                                                                   reports::ReportView* view)
    : CReportBase(book, source, view) {}

int CReportChildOpinionSchoolSupport::SetupFonts() {
    book()->SetFontSlot(0, 150, 5);
    book()->SetFontSlot(1, 110, 4);
    book()->SetFontSlot(2, 110, 68);
    return 1;
}

int CReportChildOpinionSchoolSupport::SetupRowHeights() {
    // The bound is inclusive to take in the heading row: 30 pupils give rows 0 to 30.
    for (int row = 0; row <= pupils(); ++row) {
        book()->SetRowHeight(currentPage(), row, kRowHeight);
    }
    return 1;
}

int CReportChildOpinionSchoolSupport::SetupColumnWidths() {
    const double widths[kChildOpinionSchoolSupportColumns] = {20, 10, 30, 10, 20, 40};
    for (int column = 0; column < kChildOpinionSchoolSupportColumns; ++column) {
        book()->SetColumnWidth(currentPage(), column, widths[column]);
    }
    return 1;
}

int CReportChildOpinionSchoolSupport::SetupHeadings() {
    PutCells(kChildOpinionSchoolSupportHeadings);
    return 1;
}

int CReportChildOpinionSchoolSupport::SetupBody() {
    const auto& header = classContext().screen().header;
    for (int k = 0; k < pupils(); ++k) {
        const OpinionReportRow& pupil = m_rows[static_cast<size_t>(k)];
        const int row = 1 + k;
        PutCell(kText, pupil.schoolPupilNo, 0, row);
        // Grade and class are texts with their suffix, so grade 2 reads 2年; the attendance number
        // below goes in as a number.
        PutCell(kText, QString::number(header.grade) + u'年', 1, row);
        PutCell(kText, header.className + u'組', 2, row);
        PutNumber(kChildOpinionSchoolSupportNumber, pupil.attendanceNo, -1, row);
        PutCell(kText, pupil.name, 4, row);
        PutCell(kText, pupil.opinion, 5, row);
    }
    return 1;
}

}  // namespace support
