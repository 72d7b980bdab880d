// Layout A of the viewpoint totals: a line per pupil, the viewpoints, units and totals across the top.

#include "classcontext/CClassContext.h"
#include "reports/class/achievement/CClsRepAchievementBean.h"
#include "reports/class/definitions/CReportClsPoint.h"
#include "reports/class/definitions/ClsPointStyle.h"

#include <algorithm>

namespace reports::classdefinitions {

using namespace clspoint;

namespace {

// The heading rows: the block names, the labels (two rows), the full marks.
constexpr int kGroupRow = 2;
constexpr int kLabelRow = 3;
constexpr int kNameRow = 4;
constexpr int kFullMarksRow = 5;
// The first pupil's row, and the first column of the bean's cells.
constexpr int kFirstPupilRow = 6;
constexpr int kFirstCellColumn = 2;
// The fixed columns: number, name, subject score, rate, mark; the attitude mark.
constexpr int kSubjectMarkColumn = 4;
constexpr int kAttitudeColumn = 5;
// Viewpoint blocks start after the fixed columns, at this column at the latest.
constexpr int kFirstBlockColumn = 6;

constexpr std::array<double, 6> kHeadingRowHeights = {7.0, 4.0, 4.2, 4.0, 21.4, 4.0};
constexpr std::array<double, 5> kFixedColumnWidths = {7.0, 25.0, 7.0, 7.0, 7.0};

}  // namespace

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
    merge(2, 3, 1, 2);
    merge(3, 3, 1, 3);
    merge(4, 3, 1, 3);

    const int last = att ? kAttitudeColumn : kSubjectMarkColumn;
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
    border(3, 3, kSideBottom, kHeavy);
    border(4, 3, kSideBottom, kHeavy);
    for (const int c : {2, 3, 4}) {
        offsets(c, 3, 0, kHeadingDrop);
    }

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
    if (att) {
        text(kAttitudeColumn, kLabelRow, attitudeName());
        offsets(kAttitudeColumn, kLabelRow, 0, kHeadingDrop);
        border(kAttitudeColumn, kLabelRow, kSideBottom, kHeavy);
        m_blockEndsA = {kSubjectMarkColumn, kAttitudeColumn};
    } else {
        m_blockEndsA = {kSubjectMarkColumn};
    }
    const int titleColumns = att ? 6 : 5;
    book()->SetPrintTitles(currentPage(), titleColumns, kFirstPupilRow);
    if (p) {
        p->columnBreaks.push_back(titleColumns);
        p->rowBreaks.push_back(kFirstPupilRow);
    }
    SetPrintDateAndPageNumber(true, true);
    LayOutMargins();
}

void CReportClsPoint::blocksA() {
    const bool att = m_data.attitudeShown;
    const bool year = m_data.year;
    const bool u = m_data.unitScoresShown;
    const bool t = m_data.totalsShown;
    const bool r = m_data.ratesShown;
    const bool e = m_data.marksShown;
    CReportPage* p = page();
    int c0 = att ? kFirstBlockColumn : kFirstBlockColumn - 1;

    for (const _stPointColumnGroup& group : m_data.viewpointGroups) {
        const int k = static_cast<int>(group.labels.size());
        for (int j = 0; j < k; ++j) {
            const int c = c0 + j;
            const _stPointColumnLabel& label = group.labels[static_cast<size_t>(j)];
            width(c, kCellWidth);
            if (year) {
                merge(c, kLabelRow, 1, 2);
                put(c, kLabelRow, kSlotText, kVerticalCentred, label.shortLabel);
                offsets(c, kLabelRow, 0, kHeadingDrop);
            } else {
                put(c, kLabelRow, kSlotLabel, kCentred, label.shortLabel);
                put(c, kNameRow, kSlotLabel, kVerticalWrapCentred, label.name);
                offsets(c, kNameRow, 0, kHeadingDrop);
            }
            style(c, kFullMarksRow, kSlotNumberCell, kCentred);
        }
        int x = 0;
        const auto total = [&](const char16_t* heading, int rows, bool evaluation) {
            const int c = c0 + k + x;
            width(c, kCellWidth);
            merge(c, kLabelRow, 1, rows);
            put(c, kLabelRow, kSlotText, kVerticalCentred, QString::fromUtf16(heading));
            offsets(c, kLabelRow, 0, kHeadingDrop);
            if (evaluation) {
                fill(c, kLabelRow, kEvaluationFill);
            }
            if (rows == 3) {
                border(c, kLabelRow, kSideBottom, kHeavy);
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
            merge(c0, kGroupRow, k + x, 1);
            put(c0, kGroupRow, kSlotText, kCentred, group.name);
        }
        m_blockEndsA.push_back(c0 + k + x - 1);
        book()->SetBlockBorder(currentPage(), c0, kGroupRow, k + x, 4, kSidesButTop, kThin);
        c0 += k + x;
        if (p) {
            p->columnBreaks.push_back(c0);
        }
    }

    m_firstAttitudeA = c0;
    if (att) {
        const int m = u ? static_cast<int>(m_data.attitudeGroup.labels.size()) : 0;
        for (int j = 0; j < m; ++j) {
            const int c = c0 + j;
            const _stPointColumnLabel& label = m_data.attitudeGroup.labels[static_cast<size_t>(j)];
            width(c, kCellWidth);
            if (year) {
                merge(c, kLabelRow, 1, 3);
                put(c, kLabelRow, kSlotText, kVerticalCentred, label.shortLabel);
                offsets(c, kLabelRow, 0, kHeadingDrop);
            } else {
                put(c, kLabelRow, kSlotLabel, kCentred, label.shortLabel);
                merge(c, kNameRow, 1, 2);
                put(c, kNameRow, kSlotLabel, kVerticalWrapCentred, label.name);
                offsets(c, kNameRow, 0, kHeadingDrop);
                border(c, kNameRow, kSideBottom, kHeavy);
            }
        }
        width(c0 + m, kCellWidth);
        const int count = m + (e ? 1 : 0);
        if (e || m > 0) {
            merge(c0, kGroupRow, count, 1);
            put(c0, kGroupRow, kSlotText, kCentred, m_data.attitudeGroup.name);
        }
        int last = c0 + m - 1;
        if (e) {
            merge(c0 + m, kLabelRow, 1, 3);
            put(c0 + m, kLabelRow, kSlotText, kVerticalCentred, QString::fromUtf16(kMarkHeading));
            fill(c0 + m, kLabelRow, kEvaluationFill);
            offsets(c0 + m, kLabelRow, 0, kHeadingDrop);
            last = c0 + m;
        }
        m_blockEndsA.push_back(last);
        book()->SetBlockBorder(currentPage(), c0, kGroupRow, count, 4, kSidesButTop, kThin);
        c0 += count;
        if (p) {
            p->columnBreaks.push_back(c0);
        }
    }
    m_columnCountA = c0;
}

bool CReportClsPoint::isEvaluationColumn(int column) const {
    for (size_t i = 0; i < m_blockEndsA.size(); ++i) {
        if (m_blockEndsA[i] >= column) {
            return m_blockEndsA[i] == column && (i == 0 || (m_data.attitudeShown && i == 1) || m_data.marksShown);
        }
    }
    return false;
}

void CReportClsPoint::pupilRowsA() {
    CReportPage* p = page();
    const int columns = m_columnCountA;
    const int n = pupilCount();
    for (int i = 0; i < n; ++i) {
        const int row = kFirstPupilRow + i;
        const PupilIdentity& pupil = (*m_data.pupils)[static_cast<size_t>(i)].identity;
        height(row, kLineHeight);
        put(0, row, kSlotShortNumber, kCentred, QString::number(pupil.attendanceNumber));
        put(1, row, kSlotText, kShrinkWrapMiddle, pupil.name);
        offsets(1, row, kHeadingDrop, 0);
        for (int c = kFirstCellColumn; c <= kAttitudeColumn; ++c) {
            style(c, row, kSlotNumberCell, kCentred);
        }
        for (int c = 0; c < columns; ++c) {
            fill(c, row, isEvaluationColumn(c) ? kEvaluationFill : (i % 2 == 0 ? kAlternateFill : kWhite));
        }
        if (p) {
            p->rowBreaks.push_back(row);
        }
    }
}

void CReportClsPoint::footerA() {
    CReportPage* p = page();
    const int n = pupilCount();
    const int columns = m_columnCountA;
    const int classRow = n + kFirstPupilRow;
    const int spacer = classRow + 1;

    height(classRow, kLineHeight);
    merge(0, classRow, 2, 1);
    put(0, classRow, kSlotText, kCentred, QString::fromUtf16(kClassAverage));
    for (int c = kFirstCellColumn; c <= kAttitudeColumn; ++c) {
        style(c, classRow, kSlotNumberCell, kCentred);
    }
    for (int c = 0; c < columns; ++c) {
        const bool beforeAttitude = c < m_firstAttitudeA;
        if ((beforeAttitude && isEvaluationColumn(c)) ||
            (!beforeAttitude && (m_data.unitScoresShown || c == columns - 1))) {
            fill(c, classRow, kNoValueFill);
        }
    }

    m_spacerRowA = spacer;
    height(spacer, kSpacerHeight);
    height(spacer + 1, kLineHeight);
    merge(0, spacer + 1, kCaptionColumnsA, 1);
    put(0, spacer + 1, kSlotText, kMiddle, footerText());
    book()->SetBlockBorder(currentPage(), 0, kFirstPupilRow, columns, n + 1, kSidesButTop, kThin);
    if (p) {
        p->rowBreaks.push_back(spacer + 2);
    }

    // Heavy frames: the fixed block, every viewpoint block, the pupils in runs of five, a double line after the
    // fixed columns.
    const int fixedLast = m_data.attitudeShown ? kAttitudeColumn : kSubjectMarkColumn;
    const auto frameRows = [&](int first, int last, int sides, int lineStyle) {
        book()->SetFrameBorder(currentPage(), first, kGroupRow, last, kFullMarksRow, sides, lineStyle);
        book()->SetFrameBorder(currentPage(), first, kFirstPupilRow, last, classRow - 1, sides, lineStyle);
        book()->SetFrameBorder(currentPage(), first, classRow, last, classRow, sides, lineStyle);
    };
    frameRows(0, fixedLast, kSidesButRight, kHeavy);
    int previous = fixedLast;
    for (const int end : m_blockEndsA) {
        if (end >= kFirstBlockColumn) {
            frameRows(previous + 1, end, kAllSides, kHeavy);
            previous = end;
        }
    }
    for (int first = 0; first < n; first += kPupilRun) {
        const int last = std::min(first + kPupilRun, n) - 1;
        book()->SetFrameBorder(currentPage(), 0, kFirstPupilRow + first, columns - 1, kFirstPupilRow + last, kAllSides,
                               kHeavy);
    }
    frameRows(0, fixedLast, kSideRight, kHeavyDouble);

    if (columns < kCaptionColumnsA) {
        for (int c = columns; c < kCaptionColumnsA; ++c) {
            width(c, kCellWidth);
        }
        if (p) {
            p->columnBreaks.push_back(kCaptionColumnsA);
        }
        merge(0, 1, kCaptionColumnsA, 1);
    } else {
        merge(0, 1, columns, 1);
    }
}

void CReportClsPoint::bodyA() {
    if (m_spacerRowA > kFullMarksRow) {
        putRows(kFullMarksRow, m_spacerRowA, kFirstCellColumn, m_columnCountA, false);
    }
}

}  // namespace reports::classdefinitions
