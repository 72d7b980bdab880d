// Layout A of the viewpoint totals: a line per pupil, the viewpoints, units and totals across the top.

#include "reports/class/definitions/CReportClsPoint.h"
#include "reports/class/definitions/ClsPointStyle.h"

#include <array>

namespace reports::classdefinitions {

using namespace clspoint;

namespace {

// The heading rows: the block names, the labels (two rows), the full marks.
constexpr int kGroupRow = 2;
// In a year table blocks() merges this row with the next for the term; otherwise it holds the
// short label and the next row the unit name.
constexpr int kLabelRow = 3;
constexpr int kNameRow = 4;
constexpr int kFullMarksRow = 5;
// The first pupil's row.
constexpr int kFirstPupilRow = 6;
// The fixed columns: number, name, subject score, rate, mark; the attitude mark.
constexpr int kFixedFirstColumn = 0;
constexpr int kSubjectMarkColumn = 4;
constexpr int kAttitudeColumn = 5;

// One height for each row from 0 to kFullMarksRow. The tall 21.4 belongs to kNameRow, where the
// unit names run vertically.
constexpr std::array<double, 6> kHeadingRowHeights = {7.0, 4.0, 4.2, 4.0, 21.4, 4.0};
// Covers columns 0 to 4; the attitude column gets its width in headingsA() when it is shown.
constexpr std::array<double, 5> kFixedColumnWidths = {7.0, 25.0, 7.0, 7.0, 7.0};

}  // namespace

// Lines are columns and places are rows here. blocks(), pupils(), footer() and body() take their
// positions, sizes and formats from this table, and footer() calls captions through its member
// pointer, so the places must agree with the rows that headingsA() lays out.
const CReportClsPoint::Layout CReportClsPoint::kLayoutA = {
    .linesAreRows = false,
    .groupPlace = kGroupRow,
    .labelPlace = kLabelRow,
    .namePlace = kNameRow,
    .fullMarksPlace = kFullMarksRow,
    .firstPupilPlace = kFirstPupilRow,
    .numberLine = kFixedFirstColumn,
    .lineSize = kCellWidth,
    .pupilSize = kLineHeight,
    .pupilNameDrop = kHeadingDrop,
    .captionColumns = kCaptionColumnsA,
    .blockSides = kSidesButTop,
    .attitudeNamesUnderlined = true,
    .fixedEndStyle = kHeavyDouble,
    .groupFormat = kCentred,
    .termFormat = kVerticalCentred,
    .unitNameFormat = kVerticalWrapCentred,
    .totalFormat = kVerticalCentred,
    .attitudeTermFormat = kVerticalCentred,
    .attitudeLabelFormat = kCentred,
    .pupilNameFormat = kShrinkWrapMiddle,
    .classFormat = kCentred,
    .headings = &CReportClsPoint::headingsA,
    .captions = &CReportClsPoint::captionsA,
};

// Lays out the titles and the fixed columns; the columns after them are left to blocks(), which
// starts where these end.
void CReportClsPoint::headingsA() {
    const bool att = m_data.attitudeShown;
    const bool year = m_data.year;
    BindView(kPortrait);
    putTitles(23);
    for (int r = 0; r < static_cast<int>(kHeadingRowHeights.size()); ++r) {
        height(r, kHeadingRowHeights[static_cast<size_t>(r)]);
    }
    for (int c = 0; c < static_cast<int>(kFixedColumnWidths.size()); ++c) {
        width(c, kFixedColumnWidths[static_cast<size_t>(c)]);
    }
    if (att) {
        width(kAttitudeColumn, kCellWidth);
    }

    // The arguments of merge() are column, row, columns and rows. A year table joins the whole
    // block name row and gives columns 0 and 1 one cell over rows 3 and 4. Otherwise columns 0 and
    // 1 are joined row by row, so that each heading row keeps its own caption.
    if (year) {
        merge(0, kGroupRow, att ? 6 : 5, 1);
        if (att) {
            merge(kAttitudeColumn, kLabelRow, 1, 3);
        }
        merge(0, 3, 2, 2);
        merge(0, 5, 2, 1);
    } else {
        merge(2, kGroupRow, att ? 4 : 3, 1);
        if (att) {
            merge(kAttitudeColumn, kLabelRow, 1, 3);
        }
        for (const int r : {2, 3, 4, 5}) {
            merge(0, r, 2, 1);
        }
    }
    // The score heading stops at row 4 because row 5 holds its full marks; rate and mark have none
    // and run down to row 5.
    merge(2, 3, 1, 2);
    merge(3, 3, 1, 3);
    merge(4, 3, 1, 3);

    const int last = att ? kAttitudeColumn : kSubjectMarkColumn;
    // The thin grid goes down before the heavy and double sides, so that it does not rule over
    // them. It is last + 1 columns wide: 6 with the attitude mark, 5 without.
    book()->SetBlockBorder(currentPage(), 0, kGroupRow, last + 1, 4, kAllSides, kThin);
    if (att) {
        border(kAttitudeColumn, 2, kSideTop, kHeavy);
        for (int r = 2; r <= 5; ++r) {
            border(kAttitudeColumn, r, kSideRight, kHeavyDouble);
        }
        border(kAttitudeColumn, 5, kSideBottom, kHeavy);
    } else {
        for (int r = 2; r <= 5; ++r) {
            border(kSubjectMarkColumn, r, kSideRight, kHeavyDouble);
        }
    }
    for (const int c : {4, 3, 2, 1}) {
        border(c, 2, kSideTop, kHeavy);
    }
    border(0, 2, kSideTop | kSideLeft, kHeavy);
    border(0, 3, kSideLeft, kHeavy);
    border(0, 4, kSideLeft, kHeavy);
    border(0, 5, kSideBottom | kSideLeft, kHeavy);
    for (const int c : {1, 2, 3, 4}) {
        border(c, 5, kSideBottom, kHeavy);
    }
    // These two columns are merged from row 3 to row 5, so the first cell of the merge gets the
    // heavy bottom as well as row 5.
    border(3, 3, kSideBottom, kHeavy);
    border(4, 3, kSideBottom, kHeavy);
    for (const int c : {2, 3, 4}) {
        offsets(c, 3, 0, kHeadingDrop);
    }

    // The order matters at column 0, row 3: in a year table the last entry replaces 回数 with 学期.
    const CellDescriptor headings[] = {
        {0, 2, u"観点", kCentred, kWhite, 0, kSlotMarkEvaluation},
        {2, 2, u"学期", kCentred, kWhite, 0, kSlotText},
        {0, 3, u"回数", kCentred, kWhite, 0, kSlotText},
        {2, 3, u"総得点", kVerticalCentred, kWhite, 0, kSlotText},
        {3, 3, u"総合到達度％", kVerticalCentred, kWhite, 0, kSlotText},
        {4, 3, u"総合評価", kVerticalCentred, kEvaluationFill, 0, kSlotText},
        {0, 4, u"単元名", kCentred, kWhite, 0, kSlotBigHeading},
        {0, 5, u"氏名＼配点", kCentred, kWhite, 0, kSlotNameHeading},
        {2, 5, u"", kRightMiddle, kWhite, 0, kSlotPlaceholder},
        {kAttitudeColumn, 3, att ? u"" : nullptr, kVerticalCentred, kEvaluationFill, 0, kSlotText},
        {0, 3, year ? u"学期" : nullptr, kCentred, kWhite, 0, kSlotBigHeading},
    };
    PutCells(headings);

    CReportPage* p = page();
    // The descriptor above gave this cell only its format and fill; the name comes from the data
    // and has to follow PutCells().
    if (att) {
        text(kAttitudeColumn, kLabelRow, attitudeName());
        offsets(kAttitudeColumn, kLabelRow, 0, kHeadingDrop);
        border(kAttitudeColumn, kLabelRow, kSideBottom, kHeavy);
    }
    // The number of fixed columns is also the index of the first block's column, so one value
    // serves both the repeated titles and the break.
    const int titleColumns = att ? 6 : 5;
    book()->SetPrintTitles(currentPage(), titleColumns, kFirstPupilRow);
    if (p) {
        p->columnBreaks.push_back(titleColumns);
        p->rowBreaks.push_back(kFirstPupilRow);
    }
    SetPrintDateAndPageNumber(true, true);
    LayOutMargins();
}

// A narrow table's second caption and footer span filler columns up to the caption's width.
void CReportClsPoint::captionsA() {
    // Needs the final m_lineEnd from blocks(), the first column after the table. If that is 10 and
    // the caption takes 14 columns, say, columns 10 to 13 become fillers.
    const int columns = m_lineEnd;
    if (columns < kCaptionColumnsA) {
        for (int c = columns; c < kCaptionColumnsA; ++c) {
            width(c, kCellWidth);
        }
        if (CReportPage* p = page()) {
            p->columnBreaks.push_back(kCaptionColumnsA);
        }
        merge(0, 1, kCaptionColumnsA, 1);
    } else {
        merge(0, 1, columns, 1);
    }
}

}  // namespace reports::classdefinitions
