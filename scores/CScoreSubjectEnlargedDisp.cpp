/*
 * Shows the current pupil's row of the score screen's grid as one row of large cells, with the
 * screen's grid holding the scores that count. Build sets up the columns, the pupil choice and the
 * cells, and RefreshFromScreen copies the row in again; in the other direction writeThrough puts
 * an entered score into the screen's grid, and selections and movement keys are passed on to it.
 * Both grids use the same column names for the viewpoints, so a cell is matched by name, while the
 * row is 0 here and screenRow() there. m_active decides whether changes in the popup's cells reach
 * the screen, and m_locked has to be applied again whenever the columns are rebuilt.
 */
#include "scores/CScoreSubjectEnlargedDisp.h"

#include "app/CMainFrame.h"
#include "classcontext/CClassContext.h"
#include "classcontext/ClassTestList.h"
#include "controls/grid/GridMessages.h"
#include "platform/paint/PaintConstants.h"
#include "platform/sound/VoicePlayer.h"
#include "platform/ui/Notifications.h"
#include "scores/CScoreSubjectBase.h"
#include "scores/ScorePainting.h"
#include "scores/ScoreScreenIds.h"
#include "scores/ScoreText.h"
#include "scores/ViewpointColumns.h"

#include <QFontMetrics>
#include <QMetaObject>

namespace scores {

namespace {

// Controls of the popup.
constexpr int kPopupGrid = 10032;
constexpr std::array<int, 5> kPopupSideLabels = {10039, 10040, 10041, 10042, 1043};
constexpr std::array<int, 5> kPopupNameLabels = {10044, 10045, 10046, 10047, 10048};
constexpr int kPupilChoice = 10109;
constexpr int kAbsentButton = 5561;
constexpr int kZeroButton = 5562;
constexpr int kScoreSubjectEnlargedDispFullMarksKey = 5563;
constexpr int kCloseButton = 10038;
constexpr int kPreviousPupil = 10110;
constexpr int kNextPupil = 10111;

// Layout (pixels).
constexpr int kLabelLeft = 3;
// One more than the label width, which leaves a single pixel for the column rule: label 0 covers x
// 3 to 144, the rule stands at 145 and label 1 starts at 146.
constexpr int kLabelStep = 143;
constexpr int kLabelWidth = 142;
constexpr int kLastLabelWidth = 138;
constexpr int kLabelHeight = 33;
constexpr int kSideTop = 46;
constexpr int kNameTop = 80;
// These fit the label rows: the rules fall at y 45, 79 and 113, the side labels fill 46 to 78, the
// names 80 to 112, and the grid starts at 114.
constexpr int kRuleTop = 45;
constexpr int kRuleStep = 34;
constexpr int kRuleBottom = 147;
constexpr int kColumnRuleBottom = 113;
constexpr int kGridTop = 114;
constexpr int kRowHeight = 117;
constexpr int kGridStyle = 65;
constexpr int kLastColumnNarrower = 4;
constexpr int kCellFlags = 526922;
constexpr int kCellFont = 25;
constexpr int kPupilTextLength = 150;
constexpr int kRefreshFromOrigin = 1;
constexpr int kRepaintAll = 3;

QString columnName(int i) {
    return text(kViewpointColumnNames[static_cast<size_t>(i)]);
}

// The position of a viewpoint column, or -1 for any other column of the screen's grid, such as the
// pupil's number or name.
int columnOf(const QString& name) {
    for (int i = 0; i < kViewpointColumns; ++i) {
        if (name == columnName(i)) {
            return i;
        }
    }
    return -1;
}

}  // namespace

// The popup keeps a reference to the screen and reads it in nearly every operation, so it must not
// outlive the screen.
CScoreSubjectEnlargedDisp::CScoreSubjectEnlargedDisp(CScoreSubjectBase& screen)
    : Dialog(kEnlargedDialog, platform::ui::WindowKind::Panel, &screen), m_screen(screen) {}

CScoreSubjectEnlargedDisp::~CScoreSubjectEnlargedDisp() {
    // The screen's grid takes the entries again.
    m_active = false;
}

bool CScoreSubjectEnlargedDisp::onInitDialog() {
    if (!m_grid.Create(kPopupGrid, this)) {
        return false;
    }
    for (size_t i = 0; i < m_sideLabels.size(); ++i) {
        m_sideLabels[i].SubclassDlgItem(kPopupSideLabels[i], this);
        m_nameLabels[i].SubclassDlgItem(kPopupNameLabels[i], this);
        // The two labels of a column share their x and width; comparing the pointer tells which of
        // the two heights applies.
        for (controls::CExStatic* label : {&m_sideLabels[i], &m_nameLabels[i]}) {
            label->SetFormat(kCentredOneLine);
            label->setGeometry(kLabelLeft + kLabelStep * static_cast<int>(i),
                               label == &m_sideLabels[i] ? kSideTop : kNameTop,
                               i + 1 == m_sideLabels.size() ? kLastLabelWidth : kLabelWidth, kLabelHeight);
        }
    }
    m_pupils.SubclassDlgItem(kPupilChoice, this);
    setupGrid();
    return true;
}

// The columns are defined once, in viewpoint order, so position i and columnName(i) mean the same
// column everywhere below. Without a main frame the grid is set up with no font of its own and no
// status bar.
void CScoreSubjectEnlargedDisp::setupGrid() {
    const app::CMainFrame* frame = app::GetMainFrame();
    const platform::paint::Font* font = frame ? frame->GetFont(kCellFont) : nullptr;
    m_grid.Setup(kRowHeight, kGridStyle, font ? std::optional<QFont>(font->qfont()) : std::nullopt);
    const int width = kDefaultPlace.width();
    m_grid.setGeometry(0, kGridTop, width, kRowHeight);
    for (int i = 0; i < kViewpointColumns; ++i) {
        const int columnWidth = width / kViewpointColumns - (i + 1 == kViewpointColumns ? kLastColumnNarrower : 0);
        m_grid.DefineColumn(columnName(i), i, columnWidth, controls::GridCellType::Text, kCellFlags);
    }
    m_grid.setEnterMoveMode(controls::kEnterMoveForwardKeys);
    // One row of five columns fills the view: nothing to scroll.
    m_grid.setScrollingDisabled(true, true);
    // An entry is undone in the screen's grid, where writeThrough pushes the step; a second
    // history here would cover the same change twice.
    m_grid.setUndoEnabled(false);
    if (frame) {
        m_grid.setStatusBar(frame->GetStatusBar());
    }
}

// The band where the digits stand: one text line high, centred in the row and as wide as the shown
// columns, in the popup's coordinates. With cells from y 0 to 116 and a line of 37, the centre is
// 58 and the band covers 40 to 76.
QRect CScoreSubjectEnlargedDisp::DigitsPlace() const {
    const controls::GridCell* first = m_grid.GetCell(0, 0);
    const controls::GridCell* last = m_grid.GetCell(m_shownColumns - 1, 0);
    // Before the cells are added, or when the unit shows no viewpoint, there are no digits and the
    // result is an empty rectangle.
    if (m_shownColumns <= 0 || !first || !last) {
        return {};
    }
    const QRect cells = QRect(m_grid.GetCellOrigin(first), m_grid.cellRect(first).size()) |
                        QRect(m_grid.GetCellOrigin(last), m_grid.cellRect(last).size());
    const int line = QFontMetrics(m_grid.defaultColumnFont().value_or(m_grid.gridFont())).height();
    const QRect digits(cells.left(), cells.center().y() - line / 2, cells.width(), line);
    // Clipping has to come before the shift, because the client rectangle is in the grid's own
    // coordinates and the result is in the popup's.
    return (digits & m_grid.clientRect()).translated(m_grid.pos());
}

// With no current cell the first row is taken. The result is 0 for an empty grid too, so callers
// must still cope with a cell that is not there.
int CScoreSubjectEnlargedDisp::screenRow() const {
    const int row = m_screen.grid().GetCurrentCell().row;
    return row < 0 ? 0 : row;
}

// The absence column holds text, and a leading 1 means absent; a missing cell counts as present.
bool CScoreSubjectEnlargedDisp::screenRowAbsent() const {
    const std::optional<QString> box = m_screen.grid().GetCellText(text(kAbsenceColumn), screenRow());
    return box && box->startsWith(u'1');
}

// Needs the columns from setupGrid, so it must follow the dialog's initialisation.
void CScoreSubjectEnlargedDisp::Build() {
    refreshColumns();
    RefreshPupilChoice();
    RefreshFromScreen();
}

// Takes the current unit's criteria rows, lets ShownViewpoints choose the columns for the subject
// and the merge state, and dresses the grid and labels to match. With three viewpoints, columns 0
// to 2 become score columns and 3 and 4 are greyed and emptied.
void CScoreSubjectEnlargedDisp::refreshColumns() {
    classcontext::CClassContext& context = m_screen.classContext();
    const int subject = m_screen.subjectCode();
    std::vector<classcontext::_stUnitPointEval> unitRows;
    for (const classcontext::_stUnitPointEval* row :
         classcontext::FindCriteriaRowsOfUnit(context.criteria(), context.GetCurrentUnitCode())) {
        unitRows.push_back(*row);
    }
    const std::vector<classcontext::_stUnitPointEval> shown =
        ShownViewpoints(unitRows, subject, m_screen.languageMerged(), kViewpointColumns);
    m_shownColumns = static_cast<int>(shown.size());
    const bool absent = screenRowAbsent();
    for (int i = 0; i < kViewpointColumns; ++i) {
        controls::CExStatic& side = m_sideLabels[static_cast<size_t>(i)];
        controls::CExStatic& name = m_nameLabels[static_cast<size_t>(i)];
        if (i >= m_shownColumns) {
            for (controls::CExStatic* label : {&side, &name}) {
                label->setText({});
                label->SetBackColor(kHeaderGrey);
                label->SetBorder(1, kHeaderGrey);
            }
            // Columns beyond the shown ones stay defined and only change their look and flags, so
            // positions and names remain valid when another unit shows more of them.
            m_grid.SetColumnFlagsAt(i, kFlagsEmptyColumn, controls::kFlagsReplace);
            m_grid.SetColumnColors(columnName(i), kEmptyColumnColour, controls::kKeepColor);
            m_grid.SetColumnGroup(columnName(i), kEmptyColumnGroup);
            continue;
        }
        const classcontext::_stUnitPointEval& column = shown[static_cast<size_t>(i)];
        const ColorRef sideColour = column.back ? kBackSideColour : kFrontSideColour;
        side.setText(text(column.back ? kBackText : kFrontText));
        side.SetBackColor(sideColour);
        side.SetBorder(1, sideColour);
        const ColorRef nameColour = ViewpointColour(column.backColor);
        name.setText(column.viewpointName);
        name.SetBackColor(nameColour);
        name.SetBorder(1, nameColour);
        if (column.fullMarks != 0) {
            m_grid.SetColumnLimit(columnName(i), controls::kLimitMaxValue, column.fullMarks);
        }
        m_grid.SetColumnFlagsAt(i, kFlagsScoreCell, controls::kFlagsReplace);
        // The colour depends on the pupil in the current row, so the columns must be refreshed on
        // a change of pupil as well as of unit.
        m_grid.SetColumnColors(columnName(i), absent ? kAbsentRowColour : kWhite, controls::kKeepColor);
        m_grid.SetColumnGroup(columnName(i), kViewpointGroup);
    }
    // The flags were replaced in the loop above, which drops an earlier lock; it is added again
    // last, and to the empty columns too.
    if (m_locked) {
        for (int i = 0; i < kViewpointColumns; ++i) {
            m_grid.SetColumnFlagsAt(i, controls::kCellLocked, controls::kFlagsAdd);
        }
    }
    m_grid.Refresh(kRepaintAll);
}

void CScoreSubjectEnlargedDisp::RefreshFromScreen() {
    const int row = screenRow();
    // Settled before the loop, since adding the first cell already gives the grid a row and the
    // other four columns would then look for cells that do not exist yet.
    const bool haveRow = m_grid.GetRowCount() > 0;
    for (int i = 0; i < kViewpointColumns; ++i) {
        const QString value =
            m_screen.grid().GetCellText(columnName(i), row).value_or(QString()).left(kScoreTextLength);
        if (haveRow) {
            if (controls::GridCell* cell = m_grid.GetCell(columnName(i), 0)) {
                // The text is assigned straight to the cell rather than entered through the grid,
                // as this is a copy of the screen's value and not an edit.
                cell->text = value;
            }
        } else {
            m_grid.AddCell(columnName(i), controls::kAppendPosition, m_grid.rowHeight(), value);
        }
    }
    // The values just copied are the screen's own, so none of them may count as changed here.
    m_grid.clearChangedCells();
    refreshColumns();
    m_grid.RecalcExtent();
    m_grid.Refresh(kRefreshFromOrigin);
}

// Adds one entry per row of the screen's grid, in row order, so the index of an entry is the row
// number. The pupil choice and stepPupil rely on this.
void CScoreSubjectEnlargedDisp::RefreshPupilChoice() {
    const controls::CExGrid& screenGrid = m_screen.grid();
    const QString className = m_screen.classContext().screen().classSetting.className;
    m_pupils.ResetContent();
    const int rows = screenGrid.GetRowCount();
    for (int row = 0; row < rows; ++row) {
        // All three parts are filled in by one call, so a percent sign and digit inside a name are
        // not taken for a placeholder. Class 1, number 12 gives 1組 12番 followed by the name.
        const QString entry =
            u"%1組 %2番 %3"_qs.arg(className, screenGrid.GetCellText(text(kNumberColumn), row).value_or(QString()),
                                   screenGrid.GetCellText(text(kNameColumn), row).value_or(QString()));
        m_pupils.AddItem(entry.left(kPupilTextLength));
    }
    if (rows > 0) {
        m_pupils.SetCurSel(std::min(screenRow(), rows - 1));
    }
    // The score keys need an editable subject; choosing a pupil to look at needs only a row.
    const bool editable = m_screen.isEditableSubject() && rows > 0;
    for (const int id : {kAbsentButton, kZeroButton, kScoreSubjectEnlargedDispFullMarksKey}) {
        enableItem(id, editable);
    }
    enableItem(kPupilChoice, rows > 0);
    updateStepButtons();
}

// With three pupils and the first chosen, only the next button is enabled; with one pupil or none,
// both are off.
void CScoreSubjectEnlargedDisp::updateStepButtons() {
    const int rows = m_pupils.count();
    const int chosen = m_pupils.GetCurSel();
    enableItem(kPreviousPupil, rows >= 2 && chosen > 0);
    enableItem(kNextPupil, rows >= 2 && chosen < rows - 1);
}

// When the screen's current column is not a viewpoint, the selection here stays where it was.
void CScoreSubjectEnlargedDisp::FollowScreenColumn() {
    const controls::GridCellRef current = m_screen.grid().GetCurrentCell();
    if (!current.column || columnOf(current.column->name) < 0) {
        return;
    }
    m_grid.SetCellSelection(current.column->name, 0, 1, false);
}

// Goes through refreshColumns for unlocking as well: there the flags are replaced, and the lock is
// left off when m_locked is false.
void CScoreSubjectEnlargedDisp::SetLocked(bool locked) {
    m_locked = locked;
    refreshColumns();
    update();
}

// The first viewpoint cell stands for the whole row, the same test writeThrough makes. A missing
// cell leaves the popup unlocked, though writeThrough then still refuses the entry.
void CScoreSubjectEnlargedDisp::SetLockedByScreenRow() {
    const controls::GridCell* first = m_screen.grid().GetCell(columnName(0), screenRow());
    SetLocked(first && first->hasFlag(controls::kCellLocked));
}

// While this is off, changed cells and a moved selection in the popup are not passed to the
// screen. A click or mouse press in the popup's grid turns it on by itself.
void CScoreSubjectEnlargedDisp::SetActive(bool active) {
    m_active = active;
}

// ---- controls and notices

void CScoreSubjectEnlargedDisp::onCommand(int id, int code) {
    switch (id) {
        case kAbsentButton:
            if (app::CMainFrame* frame = app::GetMainFrame()) {
                frame->PlayVoiceClip(platform::sound::kAbsenceClip);
            }
            m_screen.ToggleAbsence();
            return;
        case kZeroButton:
            m_screen.SetCellInput(0, platform::sound::kFirstDigitClip);
            return;
        case kScoreSubjectEnlargedDispFullMarksKey:
            m_screen.SetCellInput(-1, platform::sound::kFullMarksClip);
            return;
        case kCloseButton: {
            // The screen switches the view off once this handler has returned: that deletes the popup.
            CScoreSubjectBase* screen = &m_screen;
            // The function holds the screen's pointer and not this, because the popup may be gone
            // by the time it runs. With the screen as context object, Qt drops the call if the
            // screen is destroyed first.
            QMetaObject::invokeMethod(
                screen, [screen] { screen->notifyCommand(kEnlargeCheck, platform::ui::BN_CLICKED); },
                Qt::QueuedConnection);
            return;
        }
        case kPupilChoice:
            if (code == platform::ui::CBN_EX_SELCHANGE || code == platform::ui::CBN_SELCHANGE) {
                const controls::GridCellRef current = m_screen.grid().GetCurrentCell();
                // The column stays the same while the pupil changes; with no current cell the
                // number column is used.
                const QString column = current.column ? current.column->name : text(kNumberColumn);
                m_screen.grid().SetCellSelection(column, m_pupils.GetCurSel(), 1, true);
            }
            return;
        case kPreviousPupil:
            stepPupil(-1);
            return;
        case kNextPupil:
            stepPupil(1);
            return;
        default:
            Dialog::onCommand(id, code);
    }
}

// Moves the choice first and then sends the screen's grid the matching arrow key, so both go one
// row the same way. A step past either end does nothing.
void CScoreSubjectEnlargedDisp::stepPupil(int step) {
    const int target = m_pupils.GetCurSel() + step;
    if (target < 0 || target >= m_pupils.count()) {
        return;
    }
    m_pupils.SetCurSel(target);
    m_screen.grid().HandleKey(step < 0 ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
    updateStepButtons();
}

long CScoreSubjectEnlargedDisp::onMessage(int message, const std::any& payload) {
    const auto* notice = platform::ui::payloadAs<controls::GridCellNotice>(payload);
    switch (message) {
        case controls::WM_EXGRID_CELLCLICK:
            m_active = true;
            if (notice) {
                // The column comes from the popup, but the row must be the screen's, since the
                // popup's own row is 0 whichever pupil is shown.
                m_screen.grid().SetCellSelection(notice->columnName, screenRow(), 1, true);
            }
            return 0;
        case controls::WM_EXGRID_CELLMOUSEDOWN:
            m_active = true;
            return 0;
        case controls::WM_EXGRID_CELLCHANGED:
            if (notice && m_active) {
                writeThrough(notice->columnName);
            }
            return 0;
        case controls::WM_EXGRID_CURCELLCHANGED:
            if (notice && m_active) {
                m_grid.HandleKey(Qt::Key_Escape, Qt::NoModifier);
                m_screen.grid().SetCellSelection(notice->columnName, screenRow(), 1, true);
            }
            return 0;
        case controls::WM_EXGRID_NAVKEY:
            if (const auto* key = platform::ui::payloadAs<controls::GridNavKeyNotice>(payload)) {
                forwardKey(key->key);
            }
            return 0;
        default:
            return Dialog::onMessage(message, payload);
    }
}

// Copies one entered score into the pupil's row of the screen's grid and records it there as one
// undo step. The text is cut to the same length as when it is read from the screen.
void CScoreSubjectEnlargedDisp::writeThrough(const QString& column) {
    controls::CExGrid& screenGrid = m_screen.grid();
    const int row = screenRow();
    const controls::GridCell* first = screenGrid.GetCell(columnName(0), row);
    // A locked or missing row takes nothing; the entry then stays in the popup's cell until the
    // next refresh.
    if (!first || first->hasFlag(controls::kCellLocked)) {
        return;
    }
    const QString value = m_grid.GetCellText(column, 0).value_or(QString()).left(kScoreTextLength);
    controls::GridUndoList undo;
    screenGrid.SetCellText(column, row, value, false, true, &undo);
    screenGrid.PushUndoStep(std::move(undo));
}

// Decides whether a movement key typed in the popup goes on to the screen's grid, and stops it at
// the edges of the shown viewpoints. The column is judged in the popup and the row in the screen's
// grid.
void CScoreSubjectEnlargedDisp::forwardKey(int key) {
    const controls::GridCellRef current = m_grid.GetCurrentCell();
    const int column = current.column ? columnOf(current.column->name) : 0;
    const int row = m_screen.grid().GetCurrentCell().row;
    const int lastRow = m_screen.grid().GetRowCount() - 1;
    switch (key) {
        case Qt::Key_Left:
            if (column <= 0) {
                return;
            }
            break;
        case Qt::Key_Right:
            // With three shown columns, Right is passed on from columns 0 and 1 and dropped at
            // column 2, so the greyed columns are not entered.
            if (column >= m_shownColumns - 1) {
                return;
            }
            break;
        case Qt::Key_Down: {
            const controls::GridCell* next = m_grid.GetCell(column + 1, 0);
            // On the last row Down is dropped only in the fifth column or when the next column is
            // locked. From column 1 with column 2 open it is still passed on. Past the fifth
            // column there is no next cell, hence the null test.
            if (row >= lastRow && (column == kViewpointColumns - 1 || (next && next->hasFlag(controls::kCellLocked)))) {
                return;
            }
            break;
        }
        case Qt::Key_Up:
            // Likewise Up on the first row is dropped only in the first column; from a later
            // column it is passed on.
            if (row <= 0 && column <= 0) {
                return;
            }
            break;
        default:
            break;
    }
    m_screen.grid().HandleKey(key, Qt::NoModifier);
}

void CScoreSubjectEnlargedDisp::paintEvent(QPaintEvent* event) {
    platform::paint::PaintContext pc(*this, event);
    pc.FillSolidRect(rect(), kLightCyan);
    pc.OpenBrush(platform::paint::BRUSH_HOLLOW, kWhite);
    pc.OpenPen(platform::paint::kCosmeticPen, kRuleGrey, 1, platform::paint::PS_SOLID);
    DrawRule(pc, 0, 0, width() - 1, 0);
    DrawRule(pc, width() - 1, 0, width() - 1, height() - 1);
    DrawRule(pc, width() - 1, height() - 1, 0, height() - 1);
    DrawRule(pc, 0, height() - 1, 0, 0);
    for (int y = kRuleTop; y < kRuleBottom; y += kRuleStep) {
        DrawRule(pc, 0, y, width(), y);
    }
    // One more rule than there are columns, to close the right side: x 2, 145, 288, 431, 574 and
    // 717. They end at the lowest horizontal rule, just above the grid.
    for (int i = 0; i <= kViewpointColumns; ++i) {
        const int x = 2 + kLabelStep * i;
        DrawRule(pc, x, kRuleTop, x, kColumnRuleBottom);
    }
    pc.ClosePen();
    pc.CloseBrush();
}

}  // namespace scores
