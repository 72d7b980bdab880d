/*
 * Runs a popup that lists the mark thresholds of one unit in a grid, under header texts and ruled
 * lines it places itself. onInitDialog fixes the number of levels and builds the grid; after that
 * SetUnit names the unit and ShowUnitCriteria fills the rows from the open class, so a new unit
 * appears in the grid only once both have run. The level count decides the columns, header texts
 * and dividers alike, and the geometry in placeTable and paintEvent must agree for the lines to
 * meet the columns.
 */
#include "evalscreens/CCriterion.h"

#include "app/CMainFrame.h"
#include "app/ControlFonts.h"
#include "app/ProgramIcon.h"
#include "app/ScreenColours.h"
#include "classcontext/CClassContext.h"
#include "classdata/DisplayTables.h"
#include "classdata/EvaluationMarks.h"
#include "evalscreens/CriterionIds.h"
#include "evalscreens/RuledGrid.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/PaintContext.h"
#include "scores/ViewpointColumns.h"
#include "store/ClassValues.h"

#include <iterator>
#include <vector>

namespace evalscreens {

using namespace criterion;
using platform::paint::ColorRef;

namespace {

constexpr int kRefreshFromOrigin = 1;
using store::classxml::kFiveLevels;
using store::classxml::kThreeLevels;

}  // namespace

CCriterion::CCriterion(QWidget* parent) : Dialog(kTemplate, platform::ui::WindowKind::Dialog, parent) {}

// The header id lists set the number of mark columns. addRow takes one of four thresholds for
// each, so neither list may grow beyond four without widening that array.
int CCriterion::markColumns() const {
    return m_levels == kFiveLevels ? static_cast<int>(std::size(kFiveLevelHeaders))
                                   : static_cast<int>(std::size(kThreeLevelHeaders));
}

bool CCriterion::onInitDialog() {
    app::CMainFrame* frame = app::GetMainFrame();
    if (frame && frame->IsClassOpen()) {
        // Any setting other than five levels is shown as three. The choice is made once, before
        // createGrid depends on it; without an open class m_levels keeps its initial value.
        m_levels =
            frame->ClassContext().screen().classSetting.evaluationLevels == kFiveLevels ? kFiveLevels : kThreeLevels;
    }
    setWindowTitle(QString::fromUtf16(kCaption));
    app::UseProgramIcon(*this);
    showItem(kScrollBar, false);
    if (m_close.SubclassDlgItem(kCloseButton, this)) {
        m_close.SetTextColor(kBlackText);
    }
    std::vector<app::ControlFont> fonts = {
        {kCloseButton, kButtonFont}, {kUnitName, kTextFont}, {kSideHeader, kTextFont}, {kViewpointHeader, kTextFont}};
    for (const int id : kThreeLevelHeaders) {
        fonts.push_back({id, kTextFont});
    }
    for (const int id : kFiveLevelHeaders) {
        fonts.push_back({id, kTextFont});
    }
    app::ApplyControlFonts(*this, fonts);
    createGrid();
    const bool five = m_levels == kFiveLevels;
    for (const int id : kThreeLevelHeaders) {
        showItem(id, !five);
    }
    for (const int id : kFiveLevelHeaders) {
        showItem(id, five);
    }
    return true;
}

void CCriterion::createGrid() {
    if (!CreateDialogGrid(m_grid, kGrid, *this, kRowHeight, kGridStyle)) {
        return;
    }
    using controls::GridCellType;
    m_grid.DefineColumn(QString::fromUtf16(kSideColumnName), kSideColumn, kSideWidth, controls::GridCellType::Text,
                        kCellFlags);
    m_grid.DefineColumn(QString::fromUtf16(kViewpointColumnName), kViewpointColumn, kViewpointWidth,
                        controls::GridCellType::Text, kCellFlags);
    const int markWidth = m_levels == kFiveLevels ? kFiveLevelMarkWidth : kThreeLevelMarkWidth;
    // The mark columns follow the side and viewpoint columns without a gap, which placeTable
    // relies on when it pairs header i with column i.
    for (int i = 0; i < markColumns(); ++i) {
        m_grid.DefineColumn(QString::fromUtf16(kMarkColumnNames[i]), kFirstMarkColumn + i, markWidth,
                            controls::GridCellType::Text, kCellFlags);
    }
    m_grid.setExternalScrollBars(kScrollBar, 0);
    // Comes last because placeTable reads the column widths back from the grid.
    placeTable();
}

// The grid and the header texts sit in the band and frame the window draws; the dividers fall on the columns.
void CCriterion::placeTable() {
    // The extra 1 puts the last pixel of the side column on the first divider: with a divider at
    // 40 and a width of 30, left is 11 and the column covers 11 to 40.
    const int left = kFirstDivider - kSideWidth + 1;
    const int top = kBandTop + kBandHeight;
    const int width = kSideWidth + kViewpointWidth + markColumns() * m_grid.column(kFirstMarkColumn)->width;
    m_grid.setGeometry(left, top, width, kFrameBottom - kFrameWidth - top);

    std::vector<int> headers = {kSideHeader, kViewpointHeader};
    if (m_levels == kFiveLevels) {
        headers.insert(headers.end(), std::begin(kFiveLevelHeaders), std::end(kFiveLevelHeaders));
    } else {
        headers.insert(headers.end(), std::begin(kThreeLevelHeaders), std::end(kThreeLevelHeaders));
    }
    int x = left;
    for (size_t i = 0; i < headers.size(); ++i) {
        const int columnWidth = m_grid.column(static_cast<int>(i))->width;
        if (QWidget* header = item(headers[i])) {
            // One pixel narrower than the column, so the header does not cover the divider on the
            // column's last pixel.
            header->setGeometry(x, kBandTop, columnWidth - 1, kBandHeight);
            const bool mark = i >= static_cast<size_t>(kFirstMarkColumn);
            app::SetTextColour(header, mark ? classdata::EvaluationMarkColour(
                                                  QString::fromUtf16(kMarkColumnNames[i - kFirstMarkColumn]))
                                            : kBlackText);
        }
        x += columnWidth;
    }
}

void CCriterion::SetUnit(const QString& unitCode, const QString& unitName) {
    m_unitCode = unitCode;
    m_unitName = unitName;
    setItemText(kUnitName, unitName);
}

void CCriterion::addRow(const QString& side, platform::paint::ColorRef sideBack, const QString& name,
                        platform::paint::ColorRef nameBack, const int (&thresholds)[4]) {
    // Read before the cells are appended, the count is the index of the new row: with three rows
    // present it is 3.
    const int row = m_grid.GetRowCount();
    m_grid.AddCell(kSideColumn, controls::kAppendPosition, kRowHeight, side);
    m_grid.AddCell(kViewpointColumn, controls::kAppendPosition, kRowHeight, name);
    for (int i = 0; i < markColumns(); ++i) {
        m_grid.AddCell(kFirstMarkColumn + i, controls::kAppendPosition, kRowHeight, QString::number(thresholds[i]));
    }
    m_grid.SetCellColors(kSideColumn, row, sideBack, kBlackText);
    m_grid.SetCellColors(kViewpointColumn, row, nameBack, kBlackText);
}

void CCriterion::addCriteriaRow(const classcontext::_stUnitPointEval& row, const QString& side,
                                platform::paint::ColorRef sideBack) {
    const int thresholds[4] = {row.thresholdA, row.thresholdB, row.thresholdC, row.thresholdD};
    addRow(side, sideBack, row.viewpointName, scores::ViewpointColour(row.backColor), thresholds);
}

void CCriterion::ShowUnitCriteria() {
    // Emptied first, so with no open class, no unit code or an unknown unit the grid is left
    // blank, and the refresh at the end still runs.
    m_grid.DeleteAllRows();
    app::CMainFrame* frame = app::GetMainFrame();
    const classcontext::CClassContext* ctx = frame && frame->IsClassOpen() ? &frame->ClassContext() : nullptr;
    const classcontext::_stClassUnit* unit = ctx && !m_unitCode.isEmpty() ? ctx->units().FindUnit(m_unitCode) : nullptr;
    if (unit) {
        const int totals[4] = {unit->thresholdA, unit->thresholdB, unit->thresholdC, unit->thresholdD};
        addRow(QString::fromUtf16(kNoSide), kTotalRowBack, QString::fromUtf16(kTotalRowName), kTotalRowBack, totals);
        // The grid was just emptied, so the totals row is row 0.
        m_grid.SetRowColors(0, kBlackText, kTotalRowBack);
        // The rows of the unit the popup shows, whatever unit the class context remembers.
        const classcontext::_stUnitPointEval* attitude = nullptr;
        for (const classcontext::_stUnitPointEval* row :
             classcontext::FindCriteriaRowsOfUnit(ctx->criteria(), m_unitCode)) {
            // The attitude row is recognised by its subject's attitude viewpoint name and held
            // back, so that it is added last.
            if (row->viewpointName == classdata::AttitudeViewpointNameOf(row->subjectCode)) {
                attitude = row;
                continue;
            }
            addCriteriaRow(*row, QString::fromUtf16(row->back ? kBackSide : kFrontSide),
                           row->back ? kBackSideBack : kFrontBack);
        }
        if (attitude) {
            addCriteriaRow(*attitude, QString::fromUtf16(kNoSide), controls::kDefaultColor);
        }
    }
    m_grid.RecalcExtent();
    m_grid.UpdateScrollBars(true);
    m_grid.Refresh(kRefreshFromOrigin);
}

void CCriterion::onCommand(int id, int code) {
    if (id == kCloseButton) {
        // The window is only hidden, so its grid and unit stay in place for the next showing.
        hide();
        return;
    }
    Dialog::onCommand(id, code);
}

void CCriterion::paintEvent(QPaintEvent* event) {
    // The base paints first so that the frame, band and dividers lie on top of its background; the
    // grid and header texts are child widgets and are drawn over them afterwards.
    Dialog::paintEvent(event);
    platform::paint::PaintContext pc(*this, event);
    DrawOutline(pc, kFrameLeft, kFrameTop, kFrameRight, kFrameBottom, kRuleGrey, kFrameWidth);
    pc.FillSolidRect(QRect(kBandLeft, kBandTop, kBandWidth, kBandHeight), kBandBack);
    pc.OpenPen(platform::paint::kCosmeticPen, kRuleGrey, 1, platform::paint::PS_SOLID);
    std::vector<int> dividers = {kFirstDivider};
    const int markWidth = m_levels == kFiveLevels ? kFiveLevelMarkWidth : kThreeLevelMarkWidth;
    for (int i = 0; i < markColumns(); ++i) {
        // The step is the mark width createGrid gives the columns; starting at 200 with a width of
        // 50, the dividers fall at 200, 250 and 300.
        dividers.push_back(kMarkDividersFrom + i * markWidth);
    }
    for (const int x : dividers) {
        pc.MoveTo(x, kFrameTop);
        pc.LineTo(x, kDividerBottom + 1);
    }
    pc.ClosePen();
}

}  // namespace evalscreens
