/*
 * Lays out the headings of a tally whose columns are grouped by unit. The base class CScorePoint
 * is given the dialog, mode and grouping, and the overrides here supply the label places, rules,
 * row heights and heading cells. headScoreColumn fills the name row of a single column, while
 * headGroup fills and merges the rows that span a group and its total column.
 */
#include "scores/CScoreUnit.h"

#include "classcontext/CClassContext.h"
#include "reports/book/ReportConstants.h"
#include "scores/ScoreText.h"
#include "scores/TallyHeading.h"
#include "scores/ViewpointColumns.h"

namespace scores {

namespace {

// The rows of the unit tally's headings: 回数, 単元名, 表/裏, 観点名, 配点.
constexpr int kCountRow = 0;
constexpr int kUnitRow = 1;
constexpr int kNameRow = 3;

constexpr int kWrappedCentred = reports::kFormatWrap | reports::kFormatCentre;
constexpr int kLeft = 25;

}  // namespace

CScoreUnit::CScoreUnit(QWidget* parent)
    : CScorePoint(kScoreUnitDialog, kUnitTallyMode, TallyGrouping::ByUnit, parent) {}

// These must agree with placeHeadingLabels, whose labels leave one pixel free for each rule: 32 +
// 18 = 50, 51 + 45 = 96, 97 + 18 = 115, 116 + 68 = 184.
std::vector<int> CScoreUnit::headingRules() const {
    return {50, 96, 115, 184};
}

void CScoreUnit::placeHeadingLabels() {
    const std::pair<int, QRect> places[] = {
        {kCountHead, QRect(kLeft, 32, 302, 18)},       {kUnitNameHead, QRect(kLeft, 51, 302, 45)},
        {kNumberHead, QRect(kLeft, 97, 30, 105)},      {kSideHead, QRect(56, 97, 271, 18)},
        {kViewpointNameHead, QRect(56, 116, 271, 68)}, {kNamePointsHead, QRect(56, 185, 271, 17)},
    };
    for (const auto& [id, place] : places) {
        if (QWidget* label = item(id)) {
            label->setGeometry(place);
        }
    }
}

std::array<double, kHeadingRows> CScoreUnit::headingRowHeights() const {
    return {5, 12, 5, 18.4, 5};
}

void CScoreUnit::headScoreColumn(int c, const _stTallyColumn& column) {
    const classcontext::_stUnitPointEval& viewpoint = column.criteria;
    setHeadingCell(c, kNameRow, viewpoint.viewpointName, ViewpointColour(viewpoint.backColor), kVerticalCentred,
                   kHeadingFont, 0, 0);
}

// The index first serves both m_columns and the book's columns, so it must name a real column of
// the group.
QString CScoreUnit::headGroup(int first, int total) {
    const classcontext::_stClassUnit& unit = m_columns[static_cast<size_t>(first)].unit;
    setHeadingCell(first, kCountRow, unit.count, kLightCyan, kCentredBoth, kHeadingFont, kTextOffsetMm, 0);
    // The merge takes in the total column: first 4 and total 7 give 7 - 4 + 1 = 4 columns.
    m_book.MergeCells(0, first, kCountRow, total - first + 1, 1);
    setHeadingCell(first, kUnitRow, unit.unitName, kHeadingWhite, kWrappedCentred, kHeadingFont, kTextOffsetMm,
                   kTextOffsetMm);
    m_book.MergeCells(0, first, kUnitRow, total - first + 1, 1);
    setHeadingCell(total, kHeadingSideRow, text(kUnitTotalText), kLightCyan, kVerticalCentred, kHeadingFont, 0,
                   kTextOffsetMm);
    m_book.MergeCells(0, total, kHeadingSideRow, 1, 2);
    return text(kUnitTotalText);
}

}  // namespace scores
