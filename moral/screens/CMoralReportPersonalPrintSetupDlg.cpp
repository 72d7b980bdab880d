/*
 * Runs the print dialog for the per-pupil sheet: a choice of target, a list of active pupils and
 * the printer set-up, ending in a vector of pupil ids for the caller. The target number ties the
 * parts together: the radio buttons set it, it greys or opens the list, it decides whether
 * printing is allowed, and OnPrint turns it into ids. The grid and m_rowPupils are filled side by
 * side, so a grid row leads back to a pupil id. Selection notices from the grid come back through
 * onMessage and only refresh the print button. The copies are kept here between visits to the
 * printer set-up.
 */
#include "moral/screens/CMoralReportPersonalPrintSetupDlg.h"

#include "app/ControlFonts.h"
#include "app/ScreenColours.h"
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "controls/grid/GridMessages.h"
#include "moral/screens/MoralScreenIds.h"
#include "platform/paint/BrushSlots.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "reports/engine/CExReport.h"

#include <QAbstractButton>
#include <QPainter>

namespace moral::screens {

using namespace personalprint;

namespace {

constexpr int kPupilRowHeight = 21;
constexpr int kPupilGridStyle = controls::kGridBanded | controls::kGridMultiSelect | controls::kGridCurrentCellNotices |
                                controls::kGridSelectionNotices;
constexpr int kNumberFlags = 0x4049;
constexpr int kNameFlags = 0x4863;
constexpr int kNumberWidth = 50;
constexpr int kNameWidth = 349;
// The column whose selection counts as choosing a pupil; a selected number cell alone chooses
// nobody.
constexpr int kPupilNameColumn = 1;
constexpr controls::ColorRef kDisabledRows = 0xD3D3D3;
const QString kNumberHeading = u"出席番号"_qs;
const QString kNameHeading = u"名前"_qs;
constexpr int kHeadingHeight = 25;

// The list and the choice of every pupil both take their pupils from here, so a full run prints in
// the order the list shows.
std::vector<const classcontext::_stPupilInfo*> activeByNumber() {
    return classdata::OpenClassContext()->roster().ActiveInNumberOrder();
}

}  // namespace

CMoralReportPersonalPrintSetupDlg::CMoralReportPersonalPrintSetupDlg(reports::CExReport& report, int shownPupilId,
                                                                     QWidget* parent)
    : Dialog(personalprint::kTemplate, platform::ui::WindowKind::Dialog, parent),
      m_report(report),
      m_shownPupilId(shownPupilId) {}

bool CMoralReportPersonalPrintSetupDlg::onInitDialog() {
    app::FillWithFrameBrush(*this, platform::paint::kDialogBackgroundBrush);
    app::ApplyControlFonts(*this, {{personalprint::kPrint, 1},
                                   {personalprint::kClose, 1},
                                   {personalprint::kPrinterSetup, 1},
                                   {kListHeading, 1},
                                   {personalprint::kTargetGroup, 1},
                                   {kNumberLabel, 0},
                                   {kNameLabel, 0},
                                   {kShownPupil, 0},
                                   {kEveryPupil, 0},
                                   {kChosenPupils, 0}});
    // Everything below works on the grid, so a failed creation ends the set-up here.
    if (!m_grid.Create(kGrid, this)) {
        return false;
    }
    m_grid.Setup(kPupilRowHeight, kPupilGridStyle);
    m_grid.DefineColumn(kNumberHeading, 0, kNumberWidth, controls::GridCellType::Text, kNumberFlags);
    m_grid.DefineColumn(kNameHeading, 1, kNameWidth, controls::GridCellType::Text, kNameFlags);
    m_grid.setExternalScrollBars(kGridBar, 0);
    int row = 0;
    // Row n of the grid belongs to m_rowPupils[n]. Both are filled in the one loop below and must
    // stay the same length and order, because selectedPupils finds the id by row number.
    m_rowPupils.clear();
    for (const classcontext::_stPupilInfo* pupil : activeByNumber()) {
        m_rowPupils.push_back(pupil->pupilId);
        m_grid.AddCell(0, row, kPupilRowHeight, QString::number(pupil->attendanceNo));
        m_grid.AddCell(1, row, kPupilRowHeight, pupil->name);
        ++row;
    }
    m_grid.Refresh(1);
    if (QWidget* label = item(kNumberLabel)) {
        label->move(307, 52);
    }
    if (QWidget* label = item(kNameLabel)) {
        label->move(488, 52);
    }
    // Comes after the rows are in, since enableGrid colours only the rows that exist at the time.
    setTarget(0);
    return true;
}

// The target is the position in the radios array and also the case number in OnPrint: 0 for the
// pupil shown, 1 for every pupil, 2 for the chosen ones. A new choice has to be added in both
// places.
void CMoralReportPersonalPrintSetupDlg::setTarget(int target) {
    m_target = target;
    const int radios[] = {kShownPupil, kEveryPupil, kChosenPupils};
    for (int i = 0; i < 3; ++i) {
        if (auto* radio = itemAs<QAbstractButton>(radios[i])) {
            radio->setChecked(i == target);
        }
    }
    enableGrid(target == 2);
    updatePrintButton();
}

// Greys or restores each row as well as switching the grid itself. When the list opens with no
// current cell, the name cell of row 0 is selected, so that the choice starts with one pupil and
// the print button is enabled at once.
void CMoralReportPersonalPrintSetupDlg::enableGrid(bool on) {
    for (int row = 0; row < m_grid.GetRowCount(); ++row) {
        m_grid.SetRowColors(row, controls::kDefaultColor, on ? controls::kDefaultColor : kDisabledRows);
    }
    m_grid.setEnabled(on);
    if (on) {
        if (!m_grid.currentCell() && m_grid.GetRowCount() > 0) {
            m_grid.SetCellSelection(kNameHeading, 0, 1, true);
        }
        m_grid.setFocus();
    }
    m_grid.Refresh(3);
}

// Walks the rows from the top, so the ids come out in list order whatever order the cells were
// selected in. Looking at one column only gives each row at most one id.
std::vector<int> CMoralReportPersonalPrintSetupDlg::selectedPupils() const {
    // A row stands for the pupil it was filled with: his number may be another's too.
    std::vector<int> ids;
    for (int row = 0; row < m_grid.GetRowCount() && row < static_cast<int>(m_rowPupils.size()); ++row) {
        const controls::GridCell* cell = m_grid.GetCell(kPupilNameColumn, row);
        if (cell && std::find(m_grid.selection().begin(), m_grid.selection().end(), cell) != m_grid.selection().end()) {
            ids.push_back(m_rowPupils[static_cast<size_t>(row)]);
        }
    }
    return ids;
}

void CMoralReportPersonalPrintSetupDlg::updatePrintButton() {
    enableItem(personalprint::kPrint, m_target != 2 || !selectedPupils().empty());
}

// The ids are built afresh from the current target. With an empty result the dialog stays open, so
// a caller that receives IDOK has at least one id.
void CMoralReportPersonalPrintSetupDlg::OnPrint() {
    m_chosen.clear();
    switch (m_target) {
        case 0:
            m_chosen.push_back(m_shownPupilId);
            break;
        case 1:
            for (const classcontext::_stPupilInfo* pupil : activeByNumber()) {
                m_chosen.push_back(pupil->pupilId);
            }
            break;
        default:
            m_chosen = selectedPupils();
            break;
    }
    if (!m_chosen.empty()) {
        endDialog(platform::ui::IDOK);
    }
}

// Any of these three notices can mean another selection, and the print button depends on whether
// the selection is empty, so it is worked out again each time.
long CMoralReportPersonalPrintSetupDlg::onMessage(int message, const std::any& payload) {
    if (message == controls::WM_EXGRID_CELLSELECTED || message == controls::WM_EXGRID_CELLDESELECTED ||
        message == controls::WM_EXGRID_CURCELLCHANGED) {
        updatePrintButton();
        return 0;
    }
    return Dialog::onMessage(message, payload);
}

void CMoralReportPersonalPrintSetupDlg::onCommand(int id, int code) {
    if (code != platform::ui::BN_CLICKED) {
        return;
    }
    switch (id) {
        case kShownPupil:
        case kEveryPupil:
        case kChosenPupils:
            // Relies on the three radio ids being consecutive in the order of the cases above: the
            // second id minus the first gives target 1, the third gives 2.
            setTarget(id - kShownPupil);
            return;
        case personalprint::kPrinterSetup:
            // The report gets the dialog's own count first, so the set-up opens with the copies
            // chosen last time. The count is taken back only when PrinterSetup returns non-zero,
            // and never falls below 1: a report count of 0 becomes 1.
            m_report.SetCopies(m_copies);
            if (m_report.PrinterSetup(this) != 0) {
                m_report.Refresh();
                m_copies = std::max(1, m_report.copies());
            }
            return;
        case personalprint::kPrint:
            OnPrint();
            return;
        case personalprint::kClose:
            endDialog(platform::ui::IDCANCEL);
            return;
        default:
            return;
    }
}

void CMoralReportPersonalPrintSetupDlg::paintEvent(QPaintEvent* event) {
    Dialog::paintEvent(event);
    QPainter painter(this);
    const QRect grid = m_grid.geometry();
    // The heading strip is placed from the grid's geometry and ends directly above it: with the
    // grid's top at 80 it covers 55 to 79. The labels on it are moved by fixed coordinates in
    // onInitDialog, so moving the grid means moving them too.
    const QRect strip(grid.left(), grid.top() - kHeadingHeight, grid.width(), kHeadingHeight);
    painter.fillRect(strip, QColor(255, 255, 224));
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(strip.topLeft(), strip.topRight());
    painter.drawLine(strip.bottomLeft(), strip.bottomRight());
    painter.drawLine(strip.topLeft(), strip.bottomLeft());
    painter.drawLine(strip.left() + kNumberWidth, strip.top(), strip.left() + kNumberWidth, strip.bottom());
    // Runs on past the strip down to the grid's bottom, closing the right side of strip and list
    // together.
    painter.drawLine(strip.right(), strip.top(), strip.right(), grid.bottom());
    painter.drawLine(grid.left(), grid.bottom(), grid.right(), grid.bottom());
}

}  // namespace moral::screens
