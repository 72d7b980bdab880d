// Layout B of the viewpoint totals: the table of layout A transposed, a column per pupil.

#include "reports/class/definitions/CReportClsPoint.h"
#include "reports/class/definitions/ClsPointStyle.h"

#include <array>

namespace reports::classdefinitions {

using namespace clspoint;

namespace {

// The heading columns: block names, labels (two columns), full marks.
constexpr int kGroupColumn = 0;
constexpr int kLabelColumn = 1;
constexpr int kNameColumn = 2;
constexpr int kFullMarksColumn = 3;
// The first pupil's column.
constexpr int kFirstPupilColumn = 4;
// The rows of the number and name of a pupil, and of the subject's mark and the attitude mark.
constexpr int kHeadingRow = 2;
constexpr int kSubjectMarkRow = 6;
constexpr int kAttitudeRow = 7;
// The first block row with the attitude row.
constexpr int kFirstBlockRow = 8;

constexpr std::array<double, 4> kHeadingColumnWidths = {7.0, 4.0, 25.0, 7.0};
constexpr std::array<double, 8> kReportClsPointLayoutBHeadingRowHeights = {7.0, 4.0, 4.0, 23.0, 4.0, 4.0, 4.0, 4.0};
constexpr double kTotalsDrop = 0.5;
constexpr double kNameDrop = 0.25;

}  // namespace

const CReportClsPoint::Layout CReportClsPoint::kLayoutB = {
    .linesAreRows = true,
    .groupPlace = kGroupColumn,
    .labelPlace = kLabelColumn,
    .namePlace = kNameColumn,
    .fullMarksPlace = kFullMarksColumn,
    .firstPupilPlace = kFirstPupilColumn,
    .numberLine = kHeadingRow,
    .lineSize = kBlockRowHeight,
    .pupilSize = kCellWidth,
    .pupilNameDrop = kNameDrop,
    .captionColumns = kCaptionColumnsB,
    .blockSides = kAllSides,
    .attitudeNamesUnderlined = false,
    .fixedEndStyle = kHeavy,
    .groupFormat = kVerticalCentredMiddle,
    .termFormat = kMiddle,
    .unitNameFormat = kWrapMiddle,
    .totalFormat = kCentred,
    .attitudeTermFormat = kWrapMiddle,
    .attitudeLabelFormat = kCentredWrapped,
    .pupilNameFormat = kVerticalShrinkCentred,
    .classFormat = kVerticalCentredMiddle,
    .headings = &CReportClsPoint::headingsB,
    .captions = &CReportClsPoint::captionsB,
};

void CReportClsPoint::headingsB() {
    const bool att = m_data.attitudeShown;
    const bool year = m_data.year;
    const int lastFixed = att ? kAttitudeRow : kSubjectMarkRow;
    BindView(kPortrait);
    putTitles(17);
    for (int c = 0; c < static_cast<int>(kHeadingColumnWidths.size()); ++c) {
        width(c, kHeadingColumnWidths[static_cast<size_t>(c)]);
    }
    for (int r = 0; r < static_cast<int>(kReportClsPointLayoutBHeadingRowHeights.size()); ++r) {
        height(r, kReportClsPointLayoutBHeadingRowHeights[static_cast<size_t>(r)]);
    }

    if (year) {
        merge(0, 2, 1, att ? 6 : 5);
        merge(1, 2, 2, 2);
        merge(3, 2, 1, 2);
    } else {
        merge(0, 4, 1, att ? 4 : 3);
        for (const int c : {0, 1, 2, 3}) {
            merge(c, 2, 1, 2);
        }
    }
    merge(1, 4, 2, 1);
    merge(1, 5, 3, 1);
    merge(1, 6, 3, 1);
    if (att) {
        merge(1, 7, 3, 1);
    }

    const int fixedRows = lastFixed - kHeadingRow + 1;
    book()->SetBlockBorder(currentPage(), 0, kHeadingRow, 4, fixedRows, kAllSides, kThin);
    book()->SetBlockBorder(currentPage(), 0, kHeadingRow, 4, 1, kSideTop, kHeavy);
    book()->SetBlockBorder(currentPage(), 0, kHeadingRow, 1, fixedRows, kSideLeft, kHeavy);
    book()->SetBlockBorder(currentPage(), 3, kHeadingRow, 1, fixedRows, kSideRight, kHeavy);
    book()->SetBlockBorder(currentPage(), 0, lastFixed, 4, 1, kSideBottom, kHeavy);

    const CellDescriptor headings[] = {
        {0, 2, u"観点", kVerticalCentredMiddle, kWhite, 0, kSlotMarkEvaluation},
        {0, 4, u"学期", kVerticalCentredMiddle, kWhite, 0, kSlotText},
        {1, 2, u"回数", kVerticalCentredMiddle, kWhite, 0, kSlotText},
        {1, 4, u"総得点", kCentreOnly, kWhite, 0, kSlotText},
        {1, 5, u"総合到達度％", kCentreOnly, kWhite, 0, kSlotText},
        {1, 6, u"総合評価", kCentreOnly, kEvaluationFill, 0, kSlotText},
        {2, 2, u"単元名", kCentred, kWhite, 0, kSlotMarkEvaluation},
        {3, 2, u"氏名＼配点", kVerticalCentredMiddle, kWhite, 0, kSlotMarkEvaluation},
        {1, 7, att ? u"" : nullptr, kCentreOnly, kEvaluationFill, 0, kSlotText},
    };
    PutCells(headings);

    CReportPage* p = page();
    int titleRows = kAttitudeRow;
    if (att) {
        text(1, kAttitudeRow, attitudeName());
        titleRows = kFirstBlockRow;
        offsets(1, kAttitudeRow, 0, kTotalsDrop);
    }
    book()->SetPrintTitles(currentPage(), kFirstPupilColumn, titleRows);
    for (const int r : {4, 5, 6}) {
        offsets(1, r, 0, kTotalsDrop);
    }
    if (year) {
        PutCell({1, 2, u"学期", kCentred, kWhite, 0, kSlotMarkEvaluation});
    } else {
        PutCell({1, 2, u"回数", kVerticalCentredMiddle, kWhite, 0, kSlotText});
        offsets(1, 2, kNameDrop, 0);
    }
    if (p) {
        p->rowBreaks.push_back(titleRows);
        p->columnBreaks.push_back(kFirstPupilColumn);
    }
    SetPrintDateAndPageNumber(true, true);
    LayOutMargins();
}

// The pupils' columns end after the class; a narrow table's second caption and footer span filler columns, each a
// block of its own like a pupil's, up to the caption's width.
void CReportClsPoint::captionsB() {
    CReportPage* p = page();
    const int classColumn = m_pupilEnd - 1;
    if (p) {
        p->columnBreaks.push_back(m_pupilEnd);
    }
    if (classColumn <= kCaptionColumnsB) {
        // On paper the fillers stand beside the class's last columns as far as its last sheet has room and never
        // begin a sheet of their own.
        if (p) {
            p->firstFillerColumn = m_pupilEnd;
        }
        for (int c = classColumn; c <= kCaptionColumnsB; ++c) {
            width(c, kCellWidth);
            if (p) {
                p->columnBreaks.push_back(c);
            }
        }
        merge(0, 1, kCaptionColumnsB, 1);
    } else {
        merge(0, 1, classColumn, 1);
    }
    // The pupils' columns were filled from the top row: the title rows go back to white, the title to red.
    for (int row = 0; row <= 1; ++row) {
        for (int c = 0; c <= classColumn; ++c) {
            fill(c, row, kWhite);
        }
    }
    fill(0, 0, kRed);
}

}  // namespace reports::classdefinitions
