#include "scores/CScoreUnit.h"

#include "app/CClassContext.h"
#include "reports/engine/ReportConstants.h"
#include "scores/TallyHeading.h"
#include "scores/ViewpointColumns.h"

namespace scores {

namespace {

// The rows of the unit tally's headings (millimetres): 回数, 単元名, 表/裏, 観点名, 配点.
constexpr double kRowsMm[] = {5, 12, 5, 18.4, 5};
constexpr int kCountRow = 0;
constexpr int kUnitRow = 1;
constexpr int kSideRow = 2;
constexpr int kNameRow = 3;

constexpr int kWrappedCentred = reports::kFormatWrap | reports::kFormatCentre;
constexpr int kLeft = 25;

QString text(const char16_t* s) {
    return QString::fromUtf16(s);
}

}  // namespace

CScoreUnit::CScoreUnit(QWidget* parent)
    : CScorePoint(kScoreUnitDialog, kUnitTallyMode, TallyGrouping::ByUnit, parent) {}

void CScoreUnit::restoreDirection() {
    const app::_stApplicationState& state = context().applicationState();
    if (!state.unitScoreDirection1) {
        selectDirection(app::kMoveRightScore);
    } else if (!state.unitScoreDirection2) {
        selectDirection(app::kMoveDownScore);
    } else {
        selectDirection(state.unitScoreDirection3 ? app::kMoveDownFrontUpBack : app::kMoveDownBySide);
    }
}

void CScoreUnit::selectDirection(int buttonId) {
    app::_stApplicationState& state = context().applicationState();
    state.unitScoreDirection1 = buttonId != app::kMoveRightScore;
    state.unitScoreDirection2 = buttonId == app::kMoveDownBySide || buttonId == app::kMoveDownFrontUpBack;
    state.unitScoreDirection3 = buttonId == app::kMoveDownFrontUpBack;
    m_grid.setSideMode(state.unitScoreDirection2, state.unitScoreDirection3);
    SelectMoveOfFourByButton(buttonId);
    totalsGrid().setEnterDirection(m_grid.enterDirection());
}

void CScoreUnit::SelectMoveRight() {
    selectDirection(app::kMoveRightScore);
}

void CScoreUnit::SelectMoveDown() {
    selectDirection(app::kMoveDownScore);
}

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

void CScoreUnit::BuildHeadings() {
    for (int row = 0; row < kHeadingRows; ++row) {
        m_heading->SetRowHeight(0, row, kRowsMm[row]);
    }
    m_columnViewpointNames.clear();
    std::vector<int> totals;
    int unitFirst = 0;
    int fullMarks = 0;
    for (int c = 0; c < static_cast<int>(m_columns.size()); ++c) {
        const _stTallyColumn& column = m_columns[static_cast<size_t>(c)];
        m_heading->SetColumnWidth(0, c, kHeadingColumnMm);
        if (!column.total) {
            const app::_stUnitPointEval& viewpoint = column.criteria;
            fullMarks += viewpoint.fullMarks;
            setHeadingCell(c, kSideRow, text(viewpoint.back ? kBackText : kFrontText),
                           viewpoint.back ? kBackSideColour : kFrontSideColour, kCentredBoth, kHeadingFont,
                           kTextOffsetMm, 0);
            setHeadingCell(c, kNameRow, viewpoint.viewpointName, ViewpointColour(viewpoint.backColor), kVerticalCentred,
                           kHeadingFont, 0, 0);
            setHeadingCell(c, kHeadingPointsRow, QString::number(viewpoint.fullMarks), kLightCyan, kCentredBoth,
                           kPointsFont, kPointsOffsetMm, kPointsOffsetMm);
            m_columnViewpointNames << viewpoint.viewpointName;
            continue;
        }
        const app::_stClassUnit& unit = m_columns[static_cast<size_t>(unitFirst)].unit;
        setHeadingCell(unitFirst, kCountRow, unit.count, kLightCyan, kCentredBoth, kHeadingFont, kTextOffsetMm, 0);
        m_heading->MergeCells(0, unitFirst, kCountRow, c - unitFirst + 1, 1);
        setHeadingCell(unitFirst, kUnitRow, unit.unitName, kHeadingWhite, kWrappedCentred, kHeadingFont, kTextOffsetMm,
                       kTextOffsetMm);
        m_heading->MergeCells(0, unitFirst, kUnitRow, c - unitFirst + 1, 1);
        setHeadingCell(c, kSideRow, text(kUnitTotalText), kLightCyan, kVerticalCentred, kHeadingFont, 0, kTextOffsetMm);
        m_heading->MergeCells(0, c, kSideRow, 1, 2);
        setHeadingCell(c, kHeadingPointsRow, QString::number(fullMarks), kLightCyan, kCentredBoth, kPointsFont,
                       kPointsOffsetMm, kPointsOffsetMm);
        m_columnViewpointNames << text(kUnitTotalText);
        totals.push_back(c);
        unitFirst = c + 1;
        fullMarks = 0;
    }
    finishHeadings(totals);
}

}  // namespace scores
