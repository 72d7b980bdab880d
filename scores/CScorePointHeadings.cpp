/*
 * Builds the heading table that goes with the score grid, on page 0 of m_book, using the same
 * column numbers as m_columns. BuildHeadings walks the columns once, heading each score as it
 * comes and closing a group with merged cells when it reaches the total; finishHeadings then draws
 * the borders and updates the view. The columns and page 0 have to be in place before it runs.
 */
#include "reports/book/CReportCell.h"
#include "reports/book/ReportConstants.h"
#include "scores/CScorePoint.h"
#include "scores/ScoreText.h"
#include "scores/TallyHeading.h"
#include "scores/ViewpointColumns.h"

namespace scores {

namespace {

// The rows of the viewpoint tally's headings: 観点名, 回数, 表/裏, 単元名, 配点.
constexpr int kNameRow = 0;
constexpr int kCountRow = 1;
constexpr int kUnitRow = 3;

constexpr int kVerticalWrapped = reports::kFormatVertical | reports::kFormatWrap | reports::kFormatCentre;
constexpr int kAllSides = reports::kSideTop | reports::kSideBottom | reports::kSideLeft | reports::kSideRight;

}  // namespace

void CScorePoint::setHeadingCell(int column, int row, const QString& value, ColorRef background, int format,
                                 int fontSlot, double offsetLeft, double offsetTop) {
    m_book.SetCellText(0, column, row, value);
    m_book.SetCellFormat(0, column, row, format);
    m_book.SetCellFont(fontSlot, 0, column, row, kBlack);
    if (reports::CReportCell* cell = m_book.GetCell(0, column, row, true)) {
        // The engine leaves a white background unfilled; a viewpoint coloured white is filled white all the same.
        cell->background = background == kWhite ? kHeadingWhite : background;
        cell->textOffsetLeft = offsetLeft;
        cell->textOffsetTop = offsetTop;
    }
}

void CScorePoint::BuildHeadings() {
    const std::array<double, kHeadingRows> heights = headingRowHeights();
    for (int row = 0; row < kHeadingRows; ++row) {
        m_book.SetRowHeight(0, row, heights[static_cast<size_t>(row)]);
    }
    // Gets one entry per column, totals included, so an index into it is also a grid column.
    m_columnViewpointNames.clear();
    std::vector<int> totals;
    // groupFirst and fullMarks describe the group being walked and start over after each total.
    // Scores with 10, 10 and 20 full marks put 40 in the points row under their total.
    int groupFirst = 0;
    int fullMarks = 0;
    for (int c = 0; c < static_cast<int>(m_columns.size()); ++c) {
        const _stTallyColumn& column = m_columns[static_cast<size_t>(c)];
        m_book.SetColumnWidth(0, c, kHeadingColumnMm);
        if (!column.total) {
            const classcontext::_stUnitPointEval& viewpoint = column.criteria;
            fullMarks += viewpoint.fullMarks;
            setHeadingCell(c, kHeadingSideRow, text(viewpoint.back ? kBackText : kFrontText),
                           viewpoint.back ? kBackSideColour : kFrontSideColour, kCentredBoth, kHeadingFont,
                           kTextOffsetMm, 0);
            headScoreColumn(c, column);
            setHeadingCell(c, kHeadingPointsRow, QString::number(viewpoint.fullMarks), kLightCyan, kCentredBoth,
                           kPointsFont, kPointsOffsetMm, kPointsOffsetMm);
            m_columnViewpointNames << viewpoint.viewpointName;
            continue;
        }
        // A group is headed when its total is reached, because the width of the merged name cell
        // is not known before.
        m_columnViewpointNames << headGroup(groupFirst, c);
        setHeadingCell(c, kHeadingPointsRow, QString::number(fullMarks), kLightCyan, kCentredBoth, kPointsFont,
                       kPointsOffsetMm, kPointsOffsetMm);
        totals.push_back(c);
        groupFirst = c + 1;
        fullMarks = 0;
    }
    finishHeadings(totals);
}

std::array<double, kHeadingRows> CScorePoint::headingRowHeights() const {
    // The fourth row is the tall one: it holds the unit names, which are written vertically and
    // wrapped.
    return {5, 5, 5, 25.4, 5};
}

void CScorePoint::headScoreColumn(int c, const _stTallyColumn& column) {
    setHeadingCell(c, kCountRow, column.unit.count, kLightCyan, kCentredBoth, kHeadingFont, kTextOffsetMm, 0);
    setHeadingCell(c, kUnitRow, column.unit.unitName, kHeadingWhite, kVerticalWrapped, kHeadingFont, 0, 0);
}

// The name goes into the group's first cell and is merged across the scores and the total: first 0
// and total 3 make it 4 columns wide. The total's label is merged down to just above the points
// row, which stays free for the sum BuildHeadings writes there. The label is returned to serve as
// the column's name.
QString CScorePoint::headGroup(int first, int total) {
    const classcontext::_stUnitPointEval& viewpoint = m_columns[static_cast<size_t>(first)].criteria;
    setHeadingCell(first, kNameRow, viewpoint.viewpointName, ViewpointColour(viewpoint.backColor), kCentredBoth,
                   kHeadingFont, kTextOffsetMm, 0);
    m_book.MergeCells(0, first, kNameRow, total - first + 1, 1);
    setHeadingCell(total, kCountRow, text(kViewpointTotalText), kLightCyan, kVerticalCentred, kHeadingFont, 0,
                   kTextOffsetMm);
    m_book.MergeCells(0, total, kCountRow, 1, kHeadingPointsRow - kCountRow);
    return text(kViewpointTotalText);
}

void CScorePoint::finishHeadings(const std::vector<int>& totalColumns) {
    const int count = static_cast<int>(m_columns.size());
    for (int c = 0; c < count; ++c) {
        // Starts at row 1 because row 0 holds the merged group names. That row gets its left edge
        // at column 0 and a right side at each total, so no lines are drawn between the columns of
        // one group.
        for (int row = 1; row < kHeadingRows; ++row) {
            m_book.SetCellBorder(0, c, row, kAllSides, reports::kBorderThin);
        }
    }
    if (count > 0) {
        m_book.SetCellBorder(0, 0, 0, reports::kSideLeft, reports::kBorderThin);
    }
    // Comes after the thin borders so that the thick line between groups takes the place of the
    // thin right side. The last total closes the table with a thin line.
    for (const int t : totalColumns) {
        const int style = t == totalColumns.back() ? reports::kBorderThin : reports::kBorderThick;
        for (int row = 0; row < kHeadingRows; ++row) {
            m_book.SetCellBorder(0, t, row, reports::kSideRight, style);
        }
    }
    m_heading->SetCurrentPage(0, true);
    m_heading->UpdateScrollBars(0);
    m_book.RecalcPage(0);
}

}  // namespace scores
