// Layout B of the viewpoint totals: the table of layout A transposed, a column per pupil.

#include "classcontext/CClassContext.h"
#include "reports/class/achievement/CClsRepAchievementBean.h"
#include "reports/class/definitions/CReportClsPoint.h"
#include "reports/class/definitions/ClsPointStyle.h"

#include <algorithm>

namespace reports::classdefinitions {

using namespace clspoint;

namespace {

// The heading columns: block names, labels (two columns), full marks.
constexpr int kGroupColumn = 0;
constexpr int kLabelColumn = 1;
constexpr int kNameColumn = 2;
constexpr int kFullMarksColumn = 3;
// The first pupil's column, and the first row of the bean's cells.
constexpr int kFirstPupilColumn = 4;
constexpr int kFirstCellRow = 4;
// The rows of the number and name of a pupil, and of the subject's mark and the attitude mark.
constexpr int kHeadingRow = 2;
constexpr int kNameRow = 3;
constexpr int kSubjectMarkRow = 6;
constexpr int kAttitudeRow = 7;
// The first block row with the attitude row.
constexpr int kFirstBlockRow = 8;

constexpr std::array<double, 4> kHeadingColumnWidths = {7.0, 4.0, 25.0, 7.0};
constexpr std::array<double, 8> kHeadingRowHeights = {7.0, 4.0, 4.0, 23.0, 4.0, 4.0, 4.0, 4.0};
constexpr double kTotalsDrop = 0.5;
constexpr double kNameDrop = 0.25;

}  // namespace

void CReportClsPoint::headingsB() {
    const bool att = m_data.attitudeShown;
    const bool year = m_data.year;
    const int lastFixed = att ? kAttitudeRow : kSubjectMarkRow;
    BindView(kPortrait);
    putTitles(17);
    for (int c = 0; c < static_cast<int>(kHeadingColumnWidths.size()); ++c) {
        width(c, kHeadingColumnWidths[static_cast<size_t>(c)]);
    }
    for (int r = 0; r < static_cast<int>(kHeadingRowHeights.size()); ++r) {
        height(r, kHeadingRowHeights[static_cast<size_t>(r)]);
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
        m_blockEndsB = {kSubjectMarkRow, kAttitudeRow};
        titleRows = kFirstBlockRow;
        offsets(1, kAttitudeRow, 0, kTotalsDrop);
    } else {
        m_blockEndsB = {kSubjectMarkRow};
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

void CReportClsPoint::blocksB() {
    const bool att = m_data.attitudeShown;
    const bool year = m_data.year;
    const bool u = m_data.unitScoresShown;
    const bool t = m_data.totalsShown;
    const bool r = m_data.ratesShown;
    const bool e = m_data.marksShown;
    CReportPage* p = page();
    int r0 = att ? kFirstBlockRow : kAttitudeRow;

    for (const _stPointColumnGroup& group : m_data.viewpointGroups) {
        const int k = static_cast<int>(group.labels.size());
        for (int j = 0; j < k; ++j) {
            const int row = r0 + j;
            const _stPointColumnLabel& label = group.labels[static_cast<size_t>(j)];
            height(row, kBlockRowHeight);
            if (year) {
                merge(kLabelColumn, row, 2, 1);
                put(kLabelColumn, row, kSlotText, kMiddle, label.shortLabel);
                offsets(kLabelColumn, row, kHeadingDrop, 0);
            } else {
                put(kLabelColumn, row, kSlotLabel, kCentred, label.shortLabel);
                put(kNameColumn, row, kSlotLabel, kWrapMiddle, label.name);
                offsets(kNameColumn, row, kHeadingDrop, 0);
            }
            style(kFullMarksColumn, row, kSlotNumberCell, kCentred);
        }
        int x = 0;
        const auto total = [&](const char16_t* heading, int columns, bool evaluation) {
            const int row = r0 + k + x;
            height(row, kBlockRowHeight);
            merge(kLabelColumn, row, columns, 1);
            put(kLabelColumn, row, kSlotText, kCentred, QString::fromUtf16(heading));
            offsets(kLabelColumn, row, kHeadingDrop, 0);
            if (evaluation) {
                fill(kLabelColumn, row, kEvaluationFill);
            }
            if (columns == 3) {
                border(kLabelColumn, row, kSideBottom, kHeavy);
            }
            ++x;
        };
        if (t) {
            total(kTotalHeading, 2, false);
        }
        if (r) {
            total(kRateHeading, 3, false);
        }
        if (e) {
            total(kMarkHeading, 3, true);
        }
        if (u || t || r || e) {
            merge(kGroupColumn, r0, 1, k + x);
            put(kGroupColumn, r0, kSlotText, kVerticalCentredMiddle, group.name);
        }
        m_blockEndsB.push_back(r0 + k + x - 1);
        book()->SetBlockBorder(currentPage(), 0, r0, 4, k + x, kAllSides, kThin);
        r0 += k + x;
        if (p) {
            p->rowBreaks.push_back(r0);
        }
    }

    m_firstAttitudeB = r0;
    if (att) {
        const int m = u ? static_cast<int>(m_data.attitudeGroup.labels.size()) : 0;
        for (int j = 0; j < m; ++j) {
            const int row = r0 + j;
            const _stPointColumnLabel& label = m_data.attitudeGroup.labels[static_cast<size_t>(j)];
            height(row, kBlockRowHeight);
            if (year) {
                merge(kLabelColumn, row, 3, 1);
                put(kLabelColumn, row, kSlotText, kWrapMiddle, label.shortLabel);
                offsets(kLabelColumn, row, kHeadingDrop, 0);
            } else {
                put(kLabelColumn, row, kSlotLabel, kCentredWrapped, label.shortLabel);
                merge(kNameColumn, row, 2, 1);
                put(kNameColumn, row, kSlotLabel, kWrapMiddle, label.name);
                offsets(kNameColumn, row, kHeadingDrop, 0);
            }
        }
        height(r0 + m, kBlockRowHeight);
        const int count = m + (e ? 1 : 0);
        if (e || m > 0) {
            merge(kGroupColumn, r0, 1, count);
            put(kGroupColumn, r0, kSlotText, kVerticalCentredMiddle, m_data.attitudeGroup.name);
        }
        int last = r0 + m - 1;
        if (e) {
            merge(kLabelColumn, r0 + m, 3, 1);
            put(kLabelColumn, r0 + m, kSlotText, kCentred, QString::fromUtf16(kMarkHeading));
            fill(kLabelColumn, r0 + m, kEvaluationFill);
            offsets(kLabelColumn, r0 + m, kHeadingDrop, 0);
            last = r0 + m;
        }
        m_blockEndsB.push_back(last);
        book()->SetBlockBorder(currentPage(), 0, r0, 4, count, kAllSides, kThin);
        r0 += count;
        if (p) {
            p->rowBreaks.push_back(r0);
        }
    }
    // The number of table rows.
    m_spacerRowB = r0;
}

bool CReportClsPoint::isEvaluationRow(int row) const {
    for (const int end : m_blockEndsB) {
        if (end >= row) {
            return end == row &&
                   (row == kSubjectMarkRow || (m_data.attitudeShown && row == kAttitudeRow) || m_data.marksShown);
        }
    }
    return false;
}

void CReportClsPoint::pupilColumnsB() {
    CReportPage* p = page();
    const int tableRows = m_spacerRowB;
    const int n = pupilCount();
    for (int i = 0; i < n; ++i) {
        const int c = kFirstPupilColumn + i;
        const PupilIdentity& pupil = (*m_data.pupils)[static_cast<size_t>(i)].identity;
        width(c, kCellWidth);
        put(c, kHeadingRow, kSlotShortNumber, kCentred, QString::number(pupil.attendanceNumber));
        put(c, kNameRow, kSlotText, kVerticalShrinkCentred, pupil.name);
        offsets(c, kNameRow, 0, kNameDrop);
        for (int row = kFirstCellRow; row <= kAttitudeRow; ++row) {
            style(c, row, kSlotNumberCell, kCentred);
        }
        for (int row = 0; row < tableRows; ++row) {
            fill(c, row, isEvaluationRow(row) ? kEvaluationFill : (i % 2 == 0 ? kAlternateFill : kWhite));
        }
        if (p) {
            p->columnBreaks.push_back(c);
        }
    }
}

void CReportClsPoint::footerB() {
    CReportPage* p = page();
    const int n = pupilCount();
    const int tableRows = m_spacerRowB;
    const int classColumn = n + kFirstPupilColumn;
    const int lastFixed = m_data.attitudeShown ? kAttitudeRow : kSubjectMarkRow;

    width(classColumn, kCellWidth);
    merge(classColumn, kHeadingRow, 1, 2);
    put(classColumn, kHeadingRow, kSlotText, kVerticalCentredMiddle, QString::fromUtf16(kClassAverage));
    for (int row = kFirstCellRow; row <= kAttitudeRow; ++row) {
        style(classColumn, row, kSlotNumberCell, kCentred);
    }
    for (int row = 0; row < tableRows; ++row) {
        const bool beforeAttitude = row < m_firstAttitudeB;
        if ((beforeAttitude && isEvaluationRow(row)) ||
            (!beforeAttitude && (m_data.unitScoresShown || row == tableRows - 1))) {
            fill(classColumn, row, kNoValueFill);
        }
    }

    m_columnCountB = n + 5;
    height(tableRows, kSpacerHeight);
    height(tableRows + 1, kLineHeight);
    merge(0, tableRows + 1, kCaptionColumnsB, 1);
    put(0, tableRows + 1, kSlotText, kMiddle, footerText());
    book()->SetBlockBorder(currentPage(), kFirstPupilColumn, kHeadingRow, n + 1, tableRows - kHeadingRow, kSidesButTop,
                           kThin);
    if (p) {
        p->rowBreaks.push_back(tableRows + 2);
        p->columnBreaks.push_back(n + 5);
    }

    // Heavy frames: the fixed rows, every block, and the pupils in runs of five.
    const int page0 = currentPage();
    book()->SetFrameBorder(page0, 0, kHeadingRow, 3, lastFixed, kAllSides, kHeavy);
    book()->SetFrameBorder(page0, kFirstPupilColumn, kHeadingRow, classColumn, lastFixed, kAllSides, kHeavy);
    int previous = lastFixed;
    for (const int end : m_blockEndsB) {
        if (end >= kFirstBlockRow) {
            book()->SetFrameBorder(page0, 0, previous + 1, 3, end, kAllSides, kHeavy);
            book()->SetFrameBorder(page0, kFirstPupilColumn, previous + 1, classColumn - 1, end, kAllSides, kHeavy);
            book()->SetFrameBorder(page0, classColumn, previous + 1, classColumn, end, kAllSides, kHeavy);
            previous = end;
        }
    }
    // Every run of five pupils is framed, the last (shorter) one too.
    for (int first = kFirstPupilColumn; first < classColumn; first += kPupilRun) {
        const int last = std::min(first + kPupilRun, classColumn) - 1;
        book()->SetFrameBorder(page0, first, kHeadingRow, last, tableRows - 1, kAllSides, kHeavy);
    }

    if (classColumn <= kCaptionColumnsB) {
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
    for (int row = 0; row <= 1; ++row) {
        for (int c = 0; c <= n + kFirstPupilColumn; ++c) {
            fill(c, row, kWhite);
        }
    }
    fill(0, 0, kRed);
}

void CReportClsPoint::bodyB() {
    if (m_columnCountB > kFullMarksColumn) {
        putRows(kFullMarksColumn, m_columnCountB, kFirstCellRow, m_spacerRowB, true);
    }
}

}  // namespace reports::classdefinitions
