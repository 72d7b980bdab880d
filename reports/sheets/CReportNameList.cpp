/*
 * Lays out the name list of a class on one page of a report book: a floating title and class text,
 * a heading row and one ruled row per remaining pupil. The constructor inserts the page, and the
 * Setup methods then fill fonts, sizes, borders, merges, headings and pupils on the current page.
 * BuildPage lets the base class build first and adds the column headings afterwards. The class
 * texts, the pupils and the switch for the code column are members read during the build, so they
 * must be set before it.
 */
#include "reports/sheets/CReportNameList.h"

#include <array>

namespace reports {

namespace {

// Both size tables are shorter than the grid, and their last entry serves the rest. Column 2 and
// each column after it are 21.43125 wide; row 3 and each row after it are 5.38 high.
constexpr std::array<double, 3> kColumnWidths{9.525, 37.306, 21.43125};
constexpr std::array<double, 4> kRowHeights{7.9375, 3.175, 26.4583, 5.38};
constexpr int kLastColumn = 8;
constexpr int kLastRow = 49;
constexpr int kHeadingRow = 2;
constexpr int kFirstPupilRow = 3;
// The ruled table ends here, whatever the number of pupils.
constexpr int kLastRuledRow = 48;
// Counted from the heading row: 2 + 5 = 7 is the fifth pupil's row, since pupils start at row 3.
constexpr int kGroupRows = 5;
constexpr double kNameOffsetMm = 1.0;

constexpr int kCentred = kFormatCentre | kFormatMiddle;
constexpr int kRightMiddle = kFormatRight | kFormatMiddle;
constexpr int kWrappedCentred = kFormatWrap | kCentred;
constexpr int kNameFormat = kFormatShrink | kFormatWrap | kFormatMiddle;
constexpr ColorRef kTitleFill = 0x0000FF;
constexpr ColorRef kWhite = 0xFFFFFF;
// The title floats at the page's top left, the class at its top right.
constexpr int kTitleFloat = 9;
constexpr int kClassFloat = 10;

constexpr CellDescriptor kTitle{0, 0, u"児童名簿", kCentred, kTitleFill, kWhite, 2};
constexpr CellDescriptor kNumberHeading{0, kHeadingRow, u"Ｎｏ，", kCentred, kNoFill, 0, 4};
constexpr CellDescriptor kNameHeading{1, kHeadingRow, u"氏名", kCentred, kNoFill, 0, 3};
constexpr CellDescriptor kCodeHeading{2, kHeadingRow, u"生徒管理\r\nコード", kWrappedCentred, kNoFill, 0, 3};
// The null text is filled in by SetupBody. In the three cells below, row 0 is a placeholder too,
// because the pupil's row is passed with each put.
constexpr CellDescriptor kClassCell{7, 0, nullptr, kRightMiddle, kNoFill, 0, 2};
constexpr CellDescriptor kNumberCell{0, 0, nullptr, kCentred, kNoFill, 0, 0};
constexpr CellDescriptor kNameCell{1, 0, nullptr, kNameFormat, kNoFill, 0, 0};
constexpr CellDescriptor kCodeCell{2, 0, nullptr, kNameFormat, kNoFill, 0, 5};
constexpr char16_t kNumberHeadingText[] = u"No,";
constexpr char16_t kClassFormat[] = u"%1年　%2組";

struct SlotDefinition {
    int size;
    int style;
};
// The position in the array is the slot number, so reordering the entries changes the fonts of the
// cells.
constexpr std::array<SlotDefinition, 6> kSlots{{{110, 2}, {110, 5}, {150, 5}, {120, 4}, {130, 2}, {110, 0x42}}};

}  // namespace

CReportNameList::CReportNameList(CReportBook& book, const ReportSource& source, ReportView* view)
    : CReportBase(book, source, view) {
    // The page must exist before a Setup method addresses it.
    book.InsertPage(0, QString::fromUtf16(kNameListSheetName));
}

void CReportNameList::SetClassTexts(const QString& gradeText, const QString& className) {
    m_gradeText = gradeText;
    m_className = className;
}

int CReportNameList::BuildPage(int page) {
    const int result = CReportBase::BuildPage(page);
    PutCells(std::array{kTitle, kNumberHeading, kNameHeading});
    // Comes after PutCells, so that this text replaces the full-width one of the descriptor.
    book()->SetCellText(currentPage(), kNumberHeading.column, kNumberHeading.row,
                        QString::fromUtf16(kNumberHeadingText));
    // The same switch decides in SetupBody whether the codes are written, so heading and column
    // appear together.
    if (m_showStudentCode) {
        PutCell(kCodeHeading);
    }
    ShowBuiltPage(currentPage());
    return result;
}

int CReportNameList::SetupFonts() {
    for (size_t slot = 0; slot < kSlots.size(); ++slot) {
        book()->SetFontSlot(static_cast<int>(slot), kSlots[slot].size, kSlots[slot].style);
    }
    return 0;
}

int CReportNameList::SetupRowHeights() {
    for (int r = 0; r <= kLastRow; ++r) {
        const size_t index = static_cast<size_t>(r);
        book()->SetRowHeight(currentPage(), r, index < kRowHeights.size() ? kRowHeights[index] : kRowHeights.back());
    }
    return 0;
}

int CReportNameList::SetupColumnWidths() {
    for (int c = 0; c <= kLastColumn; ++c) {
        const size_t index = static_cast<size_t>(c);
        book()->SetColumnWidth(currentPage(), c,
                               index < kColumnWidths.size() ? kColumnWidths[index] : kColumnWidths.back());
    }
    return 0;
}

// A thin grid, thick lines under the headings, every fifth pupil and the last row, and thick sides around the
// numbers and names and at the right.
int CReportNameList::SetupBorders() {
    CReportBook& r = *book();
    const int p = currentPage();
    // A refused border ends this run, but the runs after it are still tried.
    const auto run = [&](int firstRow, int lastRow, int step, int sides, int style) {
        for (int row = firstRow; row <= lastRow; row += step) {
            for (int c = 0; c <= kLastColumn; ++c) {
                if (!r.SetCellBorder(p, c, row, sides, style)) {
                    return;
                }
            }
        }
    };
    // The thin grid goes first, because the thick lines below are set on edges it has already
    // drawn.
    run(kHeadingRow, kLastRuledRow, 1, kSideTop | kSideBottom | kSideLeft | kSideRight, kBorderThin);
    run(kHeadingRow, kHeadingRow, 1, kSideTop | kSideBottom, kBorderThick);
    // Gives rows 7, 12, 17 and so on up to 47; row 48 gets its thick line from the next run.
    run(kHeadingRow + kGroupRows, kLastRuledRow - 1, kGroupRows, kSideBottom, kBorderThick);
    run(kLastRuledRow, kLastRuledRow, 1, kSideBottom, kBorderThick);
    for (int row = kHeadingRow; row <= kLastRuledRow; ++row) {
        if (!r.SetCellBorder(p, 0, row, kSideLeft, kBorderThick) ||
            !r.SetCellBorder(p, 1, row, kSideRight, kBorderThick) ||
            !r.SetCellBorder(p, kLastColumn, row, kSideRight, kBorderThick)) {
            break;
        }
    }
    return 0;
}

int CReportNameList::SetupMerges() {
    book()->MergeCells(currentPage(), kTitle.column, kTitle.row, 2, 1);
    // Starts at column 7 and takes two columns, so it ends at the last column, 8.
    book()->MergeCells(currentPage(), kClassCell.column, kClassCell.row, 2, 1);
    return 0;
}

int CReportNameList::SetupHeadings() {
    CReportBook& r = *book();
    SetPrintDateAndPageNumber(true, false);
    LayOutMargins();
    for (const auto& [cell, flags] : {std::pair{kTitle, kTitleFloat}, std::pair{kClassCell, kClassFloat}}) {
        if (CReportCell* found = r.GetCell(currentPage(), cell.column, cell.row, true)) {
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
    for (const auto& [number, pupil] : m_pupils) {
        // A skipped pupil does not advance the row, so the list has no gaps: if the second of
        // three pupils has transferred, the others stand in rows 3 and 4. The number shown is the
        // attendance number, not the key of the map.
        if (!pupil || pupil->transferred) {
            continue;
        }
        PutNumber(kNumberCell, pupil->attendanceNo, kNumberCell.column, row);
        PutCellWithOffsets(kNameCell, pupil->name, kNameCell.column, row, kNameOffsetMm, 0);
        if (m_showStudentCode) {
            PutCellWithOffsets(kCodeCell, pupil->schoolPupilNo, kCodeCell.column, row, kNameOffsetMm, 0);
        }
        ++row;
    }
    // The two-argument form of arg replaces both places in one pass, so a percent sign in the
    // grade text is not taken for a place marker.
    PutCell(kClassCell, QString::fromUtf16(kClassFormat).arg(m_gradeText, m_className));
    return 0;
}

}  // namespace reports
