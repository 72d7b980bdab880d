/*
 * Prints a class as a one-sheet ruled table: a title and the class text at the top, one heading
 * row, then a row for each pupil not transferred out. The table's size comes from the pupil vector
 * through tableRows(), which row heights and borders share, while SetupBody walks the same vector
 * with the same filter, so the grid has a row for each pupil written. The owner has to fill the
 * pupils and class texts before BuildPage, and keep the pupil records alive, because the report
 * holds pointers to them.
 */
#include "settings/CReportNameList.h"

#include <algorithm>
#include <array>

namespace settings {

namespace {

// Columns 0 to 2 have an entry each; columns 3 to 8 reuse the last one, so changing it also
// resizes the six columns to its right.
constexpr std::array<double, 3> kColumnWidths{9.525, 37.306, 21.43125};
// One height per row above the first pupil. The number of entries has to equal kFirstPupilRow,
// since SetupRowHeights gives each row past this array the pupil height.
constexpr std::array<double, 3> kHeadRowHeights{7.9375, 3.175, 26.4583};
constexpr double kPupilRowHeight = 5.38;
// An inclusive index, so loops over the columns run with <=. The class cell starts at column 7 and
// spans two columns to end exactly here.
constexpr int kReportNameListLastColumn = 8;
constexpr int kHeadingRow = 2;
constexpr int kFirstPupilRow = 3;
// The ruled table has this many rows however few the pupils; a larger class gets a row per pupil, all of them as much
// lower as the table stays as high, so that the list is one sheet at any size.
constexpr int kTableRows = 46;
constexpr int kGroupRows = 5;
constexpr double kNameOffsetMm = 1.0;

constexpr int kReportNameListCentred = reports::kFormatCentre | reports::kFormatMiddle;
constexpr int kRightMiddle = reports::kFormatRight | reports::kFormatMiddle;
constexpr int kWrappedCentred = reports::kFormatWrap | kReportNameListCentred;
constexpr int kNameFormat = reports::kFormatShrink | reports::kFormatWrap | reports::kFormatMiddle;
constexpr reports::ColorRef kTitleFill = 0x0000FF;
constexpr reports::ColorRef kReportNameListWhite = 0xFFFFFF;
// The title floats at the page's top left, the class at its top right.
constexpr int kTitleFloat = 9;
constexpr int kClassFloat = 10;

constexpr reports::CellDescriptor kReportNameListTitle{
    0, 0, u"児童名簿", kReportNameListCentred, kTitleFill, kReportNameListWhite, 2};
constexpr reports::CellDescriptor kNumberHeading{0, kHeadingRow, u"Ｎｏ，", kReportNameListCentred, reports::kNoFill, 0,
                                                 4};
constexpr reports::CellDescriptor kNameHeading{1, kHeadingRow, u"氏名", kReportNameListCentred, reports::kNoFill, 0, 3};
constexpr reports::CellDescriptor kCodeHeading{
    2, kHeadingRow, u"生徒管理\r\nコード", kWrappedCentred, reports::kNoFill, 0, 3};
constexpr reports::CellDescriptor kClassCell{7, 0, nullptr, kRightMiddle, reports::kNoFill, 0, 2};
constexpr reports::CellDescriptor kNumberCell{0, 0, nullptr, kReportNameListCentred, reports::kNoFill, 0, 0};
constexpr reports::CellDescriptor kNameCell{1, 0, nullptr, kNameFormat, reports::kNoFill, 0, 0};
constexpr reports::CellDescriptor kCodeCell{2, 0, nullptr, kNameFormat, reports::kNoFill, 0, 5};
constexpr char16_t kNumberHeadingText[] = u"No,";
constexpr char16_t kClassFormat[] = u"%1年　%2組";

struct SlotDefinition {
    int size;
    int style;
};
// The position in this array is the slot number handed to SetFontSlot, so inserting an entry in
// the middle renumbers the slots after it.
constexpr std::array<SlotDefinition, 6> kReportNameListSlots{
    {{110, 2}, {110, 5}, {150, 5}, {120, 4}, {130, 2}, {110, 0x42}}};

}  // namespace

CReportNameList::CReportNameList(reports::CReportBook& book, const reports::ReportSource& source,
                                 reports::ReportView* view)
    : reports::CReportBase(book, source, view) {
    // Constructing the report already changes the book: the sheet is inserted at position 0 before
    // anything is built.
    book.InsertPage(0, QString::fromUtf16(kNameListSheetName));
}

void CReportNameList::SetClassTexts(const QString& gradeText, const QString& className) {
    m_gradeText = gradeText;
    m_className = className;
}

int CReportNameList::BuildPage(int page) {
    const int result = reports::CReportBase::BuildPage(page);
    PutCells(std::array{kReportNameListTitle, kNumberHeading, kNameHeading});
    // Replaces the full-width text that the descriptor has just put in this cell, so editing the
    // descriptor's text alone does not change what the sheet shows.
    book()->SetCellText(currentPage(), kNumberHeading.column, kNumberHeading.row,
                        QString::fromUtf16(kNumberHeadingText));
    // SetupBody tests the same switch for the pupils' codes. Without it column 2 keeps its width
    // and grid but stays without heading and codes.
    if (m_showStudentCode) {
        PutCell(kCodeHeading);
    }
    ShowBuiltPage(currentPage());
    return result;
}

int CReportNameList::SetupFonts() {
    for (size_t slot = 0; slot < kReportNameListSlots.size(); ++slot) {
        book()->SetFontSlot(static_cast<int>(slot), kReportNameListSlots[slot].size, kReportNameListSlots[slot].style);
    }
    return 0;
}

int CReportNameList::tableRows() const {
    // This filter has to stay the same as the one in SetupBody; if it counted fewer pupils, the
    // last ones would be written below the ruled table.
    const auto listed =
        std::count_if(m_pupils.begin(), m_pupils.end(), [](const auto* pupil) { return pupil && !pupil->transferred; });
    return std::max(kTableRows, static_cast<int>(listed));
}

// The index of the last row inside the grid, inclusive: 3 + 46 - 1 = 48 for a class of up to 46
// pupils, and 52 for 50 pupils.
int CReportNameList::lastRuledRow() const {
    return kFirstPupilRow + tableRows() - 1;
}

int CReportNameList::SetupRowHeights() {
    // Shares the height of 46 standard rows among the actual ones. With 50 listed pupils that is
    // 5.38 * 46 / 50, about 4.95 instead of 5.38. The divisor is at least 46, so an empty class is
    // no special case.
    const double pupilRow = kPupilRowHeight * kTableRows / tableRows();
    // The heading rows, the table and one row below it.
    for (int r = 0; r <= lastRuledRow() + 1; ++r) {
        const size_t index = static_cast<size_t>(r);
        book()->SetRowHeight(currentPage(), r, index < kHeadRowHeights.size() ? kHeadRowHeights[index] : pupilRow);
    }
    return 0;
}

int CReportNameList::SetupColumnWidths() {
    for (int c = 0; c <= kReportNameListLastColumn; ++c) {
        const size_t index = static_cast<size_t>(c);
        book()->SetColumnWidth(currentPage(), c,
                               index < kColumnWidths.size() ? kColumnWidths[index] : kColumnWidths.back());
    }
    return 0;
}

// A thin grid, thick lines under the headings, every fifth pupil and the last row, and thick sides around the
// numbers and names and at the right.
int CReportNameList::SetupBorders() {
    reports::CReportBook& r = *book();
    const int p = currentPage();
    // Sets the given sides on every step-th row across all columns. A refused cell ends this run
    // only; the runs after it are still tried.
    const auto run = [&](int firstRow, int lastRow, int step, int sides, int style) {
        for (int row = firstRow; row <= lastRow; row += step) {
            for (int c = 0; c <= kReportNameListLastColumn; ++c) {
                if (!r.SetCellBorder(p, c, row, sides, style)) {
                    return;
                }
            }
        }
    };
    const int last = lastRuledRow();
    // The thin grid goes first, because the thick lines below are set on cells that already have
    // it.
    run(kHeadingRow, last, 1, reports::kSideTop | reports::kSideBottom | reports::kSideLeft | reports::kSideRight,
        reports::kBorderThin);
    run(kHeadingRow, kHeadingRow, 1, reports::kSideTop | reports::kSideBottom, reports::kBorderThick);
    // Pupils start at row 3, so rows 7, 12, 17 and so on close each group of five. The last row is
    // left to the next run, which draws its line whether or not the group is full.
    run(kHeadingRow + kGroupRows, last - 1, kGroupRows, reports::kSideBottom, reports::kBorderThick);
    run(last, last, 1, reports::kSideBottom, reports::kBorderThick);
    for (int row = kHeadingRow; row <= last; ++row) {
        if (!r.SetCellBorder(p, 0, row, reports::kSideLeft, reports::kBorderThick) ||
            !r.SetCellBorder(p, 1, row, reports::kSideRight, reports::kBorderThick) ||
            !r.SetCellBorder(p, kReportNameListLastColumn, row, reports::kSideRight, reports::kBorderThick)) {
            break;
        }
    }
    return 0;
}

int CReportNameList::SetupMerges() {
    book()->MergeCells(currentPage(), kReportNameListTitle.column, kReportNameListTitle.row, 2, 1);
    book()->MergeCells(currentPage(), kClassCell.column, kClassCell.row, 2, 1);
    return 0;
}

int CReportNameList::SetupHeadings() {
    reports::CReportBook& r = *book();
    SetPrintDateAndPageNumber(true, false);
    LayOutMargins();
    // Both cells are marked as used here, because the class cell gets its text later, in
    // SetupBody.
    for (const auto& [cell, flags] :
         {std::pair{kReportNameListTitle, kTitleFloat}, std::pair{kClassCell, kClassFloat}}) {
        if (reports::CReportCell* found = r.GetCell(currentPage(), cell.column, cell.row, true)) {
            found->used = true;
            found->floatFlags = flags;
            found->floatPosition = 0;
        }
    }
    return 0;
}

int CReportNameList::SetupBody() {
    ShowBuiltPage(currentPage());
    int row = kFirstPupilRow;
    // The row advances only for a pupil who is written, so null entries and transferred pupils
    // leave no gap. The sheet keeps the order of the vector; nothing is sorted here.
    for (const classcontext::_stPupilInfo* pupil : m_pupils) {
        if (!pupil || pupil->transferred) {
            continue;
        }
        // This is the pupil's own attendance number, not a running count, so the printed numbers
        // can skip where a pupil has been transferred.
        PutNumber(kNumberCell, pupil->attendanceNo, kNumberCell.column, row);
        PutCellWithOffsets(kNameCell, pupil->name, kNameCell.column, row, kNameOffsetMm, 0);
        if (m_showStudentCode) {
            PutCellWithOffsets(kCodeCell, pupil->schoolPupilNo, kCodeCell.column, row, kNameOffsetMm, 0);
        }
        ++row;
    }
    PutCell(kClassCell, QString::fromUtf16(kClassFormat).arg(m_gradeText, m_className));
    return 0;
}

}  // namespace settings
