/*
 * Lays out one pupil's questionnaire sheet as cells, borders, merges and pictures in the report
 * book. The master texts are loaded on construction and the pupil's record before a build; the
 * Setup methods then turn both into a table with a heading row per viewpoint and a row per content
 * item. SetupRowHeights must run before the borders, merges, headings and body, because it fills
 * the item counts from which headingRowOf, rowOfItem and lastRow derive the row positions.
 * SetupBody computes the scores that PutItemTendency reads.
 */
#include "moral/reports/CReportMoralPersonal.h"

#include "classcontext/CClassContext.h"
#include "classdata/DisplayTables.h"
#include "moral/reports/MoralReportColours.h"
#include "reports/book/ReportConstants.h"

namespace moral {
namespace {

using reports::CellDescriptor;

constexpr int kColumns = 6;
// Rows 0 and 1 hold the title block, so the table starts at row 2. lastRow() relies on this: 2
// rows above, 4 headings and the items end at row total + 5.
constexpr int kFirstTableRow = 2;

const char16_t* const kGroupTitles[4] = {u"　　Ａ　主として自分自身に関すること",
                                         u"　　Ｂ　主として人との関わりに関すること",
                                         u"　　Ｃ　主として集団や社会との関わりに関すること",
                                         u"　　Ｄ　主として生命や自然,崇高なものとの関わりに関すること"};

}  // namespace

QString MoralPersonalTitle(int grade, const QString& className, int attendanceNo, const QString& name) {
    // Each arg() fills the lowest-numbered marker still left, so the calls must follow the order
    // of the markers.
    return QStringLiteral("%1年 %2組 %3番　%4").arg(grade).arg(className).arg(attendanceNo).arg(name);
}

QString MoralPersonalSheetName(int grade, const QString& className, int attendanceNo, const QString& name) {
    return QStringLiteral("%1年%2組%3番 %4").arg(grade).arg(className).arg(attendanceNo).arg(name);
}

QString MoralPersonalWorkbookName(const QString& sheetName) {
    return u"個人票("_qs + sheetName + u").xls"_qs;
}

CReportMoralPersonal::CReportMoralPersonal(reports::CReportBook& book, const reports::ReportSource& source,
                                           reports::ReportView* view)
    : CReportBase(book, source, view), m_context(source.context) {
    LoadMasterData();
    m_record.ClearAnswers();
}

// The grade is taken from the screen at this moment, while SetupRowHeights reads it again at every
// build. After a change of grade this has to run again, or the item texts and the row counts come
// from different grades.
void CReportMoralPersonal::LoadMasterData() {
    m_masters = LoadPersonalSheetMasters(m_context.screen().header.grade,
                                         m_context.screen().values.Number(classcontext::kRowMoralTextbook));
}

void CReportMoralPersonal::LoadPupilRecord(int pupilId) {
    // The qualifier is needed: unqualified, the name would find this member instead of the free
    // function.
    m_record = moral::LoadPupilRecord(m_context, pupilId);
}

int CReportMoralPersonal::headingRowOf(int viewpoint) const {
    const int sizes[4] = {m_counts.a, m_counts.b, m_counts.c, m_counts.d};
    // With a = 4 and b = 5 items the first three headings fall on rows 2, 7 (2 + 4 + 1) and 13 (7
    // + 5 + 1).
    int row = kFirstTableRow;
    for (int v = 0; v < viewpoint; ++v) {
        row += sizes[v] + 1;
    }
    return row;
}

// Takes an index from 0 that runs through all four viewpoints and finds the band it falls in. With
// a = 4 and b = 5, index 5 passes the first band, lies below 4 + 5 in the second, and gives 7 + 1
// + 5 - 4 = row 9. An index at or past the total gives -1, so the loops here stop at total().
int CReportMoralPersonal::rowOfItem(int itemIndex) const {
    const int sizes[4] = {m_counts.a, m_counts.b, m_counts.c, m_counts.d};
    int first = 0;
    for (int v = 0; v < 4; ++v) {
        if (itemIndex < first + sizes[v]) {
            return headingRowOf(v) + 1 + itemIndex - first;
        }
        first += sizes[v];
    }
    return -1;
}

int CReportMoralPersonal::SetupFonts() {
    const int sizes[] = {40, 65, 70, 90, 140, 70, 80, 90};
    for (int slot = 0; slot < 8; ++slot) {
        book()->SetFontSlot(slot, sizes[slot], slot < 5 ? 5 : 4);
    }
    return 1;
}

int CReportMoralPersonal::SetupRowHeights() {
    m_counts = MoralViewpointCountsOfGrade(m_context.screen().header.grade);
    const int page = currentPage();
    book()->SetRowHeight(page, 0, 4.4);
    book()->SetRowHeight(page, 1, 4.4);
    for (int v = 0; v < 4; ++v) {
        book()->SetRowHeight(page, headingRowOf(v), 3.4);
    }
    for (int i = 0; i < m_counts.total(); ++i) {
        book()->SetRowHeight(page, rowOfItem(i), 8);
    }
    return 1;
}

int CReportMoralPersonal::SetupColumnWidths() {
    const double widths[kColumns] = {40, 90, 15, 50, 40, 60};
    for (int column = 0; column < kColumns; ++column) {
        book()->SetColumnWidth(currentPage(), column, widths[column]);
    }
    return 1;
}

int CReportMoralPersonal::SetupBorders() {
    using namespace reports;
    const int page = currentPage();
    const int rows = lastRow() - kFirstTableRow + 1;
    book()->SetBlockBorder(page, 0, kFirstTableRow, kColumns, rows, kSideTop | kSideBottom | kSideLeft | kSideRight,
                           kBorderHairline);
    for (int column = 0; column < kColumns; ++column) {
        book()->SetFrameBorder(page, column, kFirstTableRow, column, lastRow(), kSideLeft | kSideRight, kBorderThin);
    }
    book()->SetFrameBorder(page, 0, kFirstTableRow, kColumns - 1, lastRow(), kSideTop | kSideBottom, kBorderThin);
    for (int v = 0; v < 4; ++v) {
        book()->SetFrameBorder(page, 0, headingRowOf(v), kColumns - 1, headingRowOf(v), kSideTop | kSideBottom,
                               kBorderThin);
    }
    return 1;
}

int CReportMoralPersonal::SetupMerges() {
    const int page = currentPage();
    book()->MergeCells(page, 0, 0, 1, 2);
    book()->MergeCells(page, 1, 0, 1, 2);
    book()->MergeCells(page, 2, 0, 4, 2);
    for (int v = 0; v < 4; ++v) {
        // MergeCells takes a start cell and a size, unlike SetFrameBorder, which takes two corner
        // cells. Headings span columns 0-1 and 2-4, hence their texts at columns 0, 2 and 5.
        book()->MergeCells(page, 0, headingRowOf(v), 2, 1);
        book()->MergeCells(page, 2, headingRowOf(v), 3, 1);
    }
    for (int i = 0; i < m_counts.total(); ++i) {
        book()->MergeCells(page, 3, rowOfItem(i), 2, 1);
    }
    return 1;
}

int CReportMoralPersonal::SetupHeadings() {
    const int page = currentPage();
    PutCell(CellDescriptor{0, 0, u"個人票", 0x14, kMoralRed, kMoralWhite, 4});
    book()->AddCellImage(page, 1, 0, classdata::MoralImagePath(u"heartcheckTitle.jpg"_qs), true);
    const auto& header = m_context.screen().header;
    PutCell(CellDescriptor{2, 0, nullptr, 0x24, kMoralWhite, kMoralBlack, 3},
            MoralPersonalTitle(header.grade, header.className, m_record.attendanceNo, m_record.name));
    for (int v = 0; v < 4; ++v) {
        const int row = headingRowOf(v);
        PutCell(CellDescriptor{0, row, kGroupTitles[v], 4, MoralRgb(218, 238, 243), kMoralBlack, 6});
        PutCell(CellDescriptor{2, row, u"あなたの傾向", 0x14, MoralRgb(102, 255, 102), kMoralBlack, 6});
        PutCell(CellDescriptor{5, row, u"道徳の教科書との関連", 0x14, MoralRgb(255, 153, 204), kMoralBlack, 6});
    }
    return 1;
}

void CReportMoralPersonal::PutItemTendency(int row, int itemIndex) {
    const MoralContentItem& item = m_masters.items[static_cast<size_t>(itemIndex)];
    const std::optional<ItemTendency> tendency =
        FindItemTendency(m_scores, item, itemIndex, m_counts, m_masters.wording);
    // Without a tendency both cells stay empty.
    if (!tendency) {
        return;
    }
    book()->AddCellImage(currentPage(), 2, row, classdata::MoralImagePath(tendency->picture), false);
    PutCell(CellDescriptor{3, row, nullptr, 6, kMoralWhite, kMoralBlack, 5}, item.gradeText + tendency->comment);
}

int CReportMoralPersonal::SetupBody() {
    // Scores are computed afresh at each build, since the record or the masters may have been
    // replaced, and before the loop, since PutItemTendency reads them.
    m_scores = ComputeItemScores(m_record, m_masters.points);
    // A band list shorter than the grade's counts fills the rows it has; a longer one stops at them.
    const int items = std::min(static_cast<int>(m_masters.items.size()), m_counts.total());
    for (int i = 0; i < items; ++i) {
        const MoralContentItem& item = m_masters.items[static_cast<size_t>(i)];
        const int row = rowOfItem(i);
        PutCell(CellDescriptor{0, row, nullptr, 6, MoralRgb(255, 255, 153), kMoralBlack, 2}, item.name);
        PutCell(CellDescriptor{1, row, nullptr, 6, kMoralWhite, kMoralBlack, 5}, item.bandText);
        PutItemTendency(row, i);
        // Lessons are looked up by the item's own number, not by its place in the list.
        PutCell(CellDescriptor{5, row, nullptr, 6, kMoralWhite, kMoralBlack, 5}, m_masters.LessonTextOf(item.number));
    }
    return 1;
}

}  // namespace moral
