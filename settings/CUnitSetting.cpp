/*
 * Runs the screen that edits the units of one subject: one grid lists the units, a second shows
 * the viewpoints of the current unit. Changes in the unit grid go straight into the model, while
 * viewpoint changes stay in their grid until storeViewpoints copies them over, so commands that
 * reorder or save units do that first. Grid rows and model units share the same index, and
 * m_current is the unit whose viewpoints are shown. Two edited flags decide whether leaving,
 * switching subject or using a list file asks about saving. SaveUnits writes the model, reloads
 * the class and loads the model again from it; a database exception on that path ends the session.
 */
#include "settings/CUnitSetting.h"

#include "app/CMainFrame.h"
#include "app/ControlFonts.h"
#include "app/RestrictedControls.h"
#include "app/ScreenColours.h"
#include "app/ScreenGuard.h"
#include "app/ScreenProtocol.h"
#include "classcontext/CClassContext.h"
#include "classcontext/ClassContextLoaders.h"
#include "common/CConfig.h"
#include "common/MessageCaptions.h"
#include "common/Product.h"
#include "controls/grid/GridCell.h"
#include "controls/grid/GridColumn.h"
#include "controls/grid/GridMessages.h"
#include "platform/paint/BrushSlots.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/PaintContext.h"
#include "platform/text/WholeCharacters.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "settings/CDbUnitSetting.h"
#include "settings/CUnitSettingRedWrt.h"
#include "settings/TestDataNames.h"
#include "settings/TestSettingsScreenIds.h"
#include "settings/UnitOpinionUpdate.h"
#include "settings/UnitSettingIds.h"
#include "settings/UnitTables.h"
#include "settings/ViewpointKinds.h"
#include "store/CExceptionAppDb.h"
#include "store/MyXmlRWApp.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QSignalBlocker>

#include <algorithm>

namespace settings {

using namespace unitscreen;
using classcontext::_stClassUnit;
using platform::ui::MessageButtons;
using platform::ui::MessageIcon;

namespace {

// The order here is the column order of the grid. The width and flag arrays in createGrids, the
// texts in addUnitRow and the two index constants below follow it, so a column added or moved here
// has to be added or moved there too.
const QString kUnitColumnNames[kUnitColumns] = {
    kUseColumn, kSelfMadeColumn, unitscreen::kTermColumn, kCountColumn, kNameColumn, kWeightColumn, kLockColumn};
const QString kViewpointColumnNames[kViewpointColumns] = {kOrderColumn, kSideColumn, kViewpointColumn, kPointsColumn,
                                                          kExpectedColumn};
constexpr int kUseIndex = 0;
constexpr int kNameIndex = 4;
// Percentages for the frame's progress display. A successful save passes 20, 30, 50, 60, 80 and
// 100, a reset 20, 40 and 100, an update 20 and 100; a call with 0 and an empty text then follows.
constexpr int kProgressStart = 20;
constexpr int kProgressGridStored = 30;
constexpr int kProgressSaved = 50;
constexpr int kProgressReload = 60;
constexpr int kProgressReloaded = 80;
constexpr int kProgressDefaults = 40;
constexpr int kProgressDone = 100;

QString textOf(const char16_t* text) {
    return QString::fromUtf16(text);
}

// Builds the two-digit text of a check box cell: the first digit is the check, the second whether
// the box is active. A used unit in the user's own subject gives "11"; an unlocked unit in another
// teacher's subject gives "10" in the lock column, because addUnitRow passes it as checked and
// inactive.
QString checkText(bool checked, bool active) {
    return QString(checked ? u'1' : u'0') + QChar(active ? u'1' : u'0');
}

void progress(int percent, const QString& text = {}) {
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        frame->ShowProgress(percent, text);
    }
}

}  // namespace

CUnitSetting::CUnitSetting(QWidget* parent) : Dialog(unitscreen::kTemplate, platform::ui::WindowKind::Screen, parent) {}

// Null stands for both a missing main frame and a frame with no class open, so callers need one
// test for the two cases.
classcontext::CClassContext* CUnitSetting::context() const {
    app::CMainFrame* frame = app::GetMainFrame();
    return frame && frame->IsClassOpen() ? &frame->ClassContext() : nullptr;
}

// Worked out anew on each call from the class's assigned subjects and the model's subject, so the
// answer follows a change of subject. The model holds its own copy, which showSubject renews
// through SetEditable.
bool CUnitSetting::editable() const {
    const classcontext::CClassContext* ctx = context();
    return ctx && ctx->assignedSubjects().contains(m_model.subject());
}

bool CUnitSetting::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_unitGrid && event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool arrow = key->key() == Qt::Key_Left || key->key() == Qt::Key_Right;
        const int row = m_unitGrid.GetCurrentCell().row;
        // Releasing Left jumps to the use box of the current row, Right to its name. Auto-repeated
        // releases are skipped so that a held key does not jump repeatedly, and Shift is left out
        // so that the combination keeps its own meaning in the grid.
        if (arrow && !key->isAutoRepeat() && !(key->modifiers() & Qt::ShiftModifier) && row >= 0) {
            const QString& column = key->key() == Qt::Key_Left ? kUseColumn : kNameColumn;
            if (controls::GridCell* cell = m_unitGrid.GetCell(column, row)) {
                m_unitGrid.SetCurrentCell(cell, true);
            }
        }
    }
    // The event is passed on even after a jump, so the base class still decides whether it is
    // consumed.
    return Dialog::eventFilter(watched, event);
}

bool CUnitSetting::onInitDialog() {
    std::vector<app::ControlFont> fonts = {{kSubjectCombo, kSmallFont}, {kViewpointNote, kSmallFont}};
    for (const int id : kFontOneControls) {
        fonts.push_back({id, kButtonFont});
    }
    for (const int id : kUnitCaptions) {
        fonts.push_back({id, kSmallFont});
    }
    for (const int id : kViewpointCaptions) {
        fonts.push_back({id, kSmallFont});
    }
    app::ApplyControlFonts(*this, fonts);
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        // Buttons and ids are paired by index, so kSkinnedButtons needs an id for each element of
        // m_buttons.
        m_buttons[i].SubclassDlgItem(kSkinnedButtons[i], this);
        if (kSkinnedButtons[i] == kExportButton || kSkinnedButtons[i] == kImportButton) {
            m_buttons[i].SetFaceColor(kFileButtonFace);
            m_buttons[i].SetTextColor(kFileButtonText);
            m_buttons[i].SetShadow(true);
        }
    }
    app::FillWithFrameBrush(*this, platform::paint::kMainBackgroundBrush);
    app::SetTextColour(item(kExportNote), kNoteColour);
    app::SetTextColour(item(kImportNote), kNoteColour);
    app::CMainFrame* frame = app::GetMainFrame();
    app::DisableRestrictedControls(kRestrictedControls, common::GetConfig(), *this,
                                   frame && !frame->ClassContext().subjectButtons().empty());
    createGrids();
    return true;
}

void CUnitSetting::createGrids() {
    app::CMainFrame* frame = app::GetMainFrame();
    // When Create fails the whole set-up of that grid is skipped, and the other grid is still
    // tried.
    if (m_unitGrid.Create(kUnitGridId, this)) {
        if (frame) {
            m_unitGrid.setStatusBar(frame->GetStatusBar());
        }
        m_unitGrid.Setup(kRowHeight, kUnitGridStyle);
        m_unitGrid.setScrollingDisabled(false, true);
        m_unitGrid.installEventFilter(this);
        const int widths[] = {kUseWidth, kSelfMadeWidth, kTermWidth, kCountWidth, kNameWidth, kWeightWidth, kLockWidth};
        const int flags[] = {kCheckFlags, kShownFlags, kShownFlags, kShownFlags, kNameFlags, kWeightFlags, kCheckFlags};
        int total = 0;
        for (int i = 0; i < kUnitColumns; ++i) {
            // The first and the last column, use and lock, are check boxes; the others are text.
            const bool check = i == kUseIndex || i == kUnitColumns - 1;
            m_unitGrid.DefineColumn(kUnitColumnNames[i], i, widths[i],
                                    check ? controls::GridCellType::CheckBox : controls::GridCellType::Text, flags[i]);
            total += widths[i];
        }
        m_unitGrid.setExternalScrollBars(kUnitScrollBar, 0);
        // The difference between outer and client width is the grid's border. Adding it to the
        // column total makes the client area exactly as wide as the columns: columns of 500 with a
        // border of 2 give a grid of 502.
        const int frameWidth = m_unitGrid.width() - m_unitGrid.clientRect().width();
        m_unitGrid.resize(total + frameWidth, m_unitGrid.height());
        if (QWidget* bar = item(kUnitScrollBar)) {
            // This has to follow the resize, as the bar is set against the new right edge.
            // QRect::right() is the last pixel inside the rectangle, so adding 1 puts the bar
            // directly beside the grid.
            bar->setGeometry(m_unitGrid.geometry().right() + 1, m_unitGrid.y(), bar->width(), m_unitGrid.height());
        }
        // The captions take their positions from the column widths and the grid's final place, so
        // they come after both are set.
        placeCaptions(m_unitGrid, kUnitCaptions);
    }
    if (m_viewpointGrid.Create(kViewpointGridId, this)) {
        m_viewpointGrid.Setup(kRowHeight, kViewpointGridStyle);
        m_viewpointGrid.setScrollingDisabled(true, true);
        const int widths[] = {kOrderWidth, kSideWidth, kViewpointWidth, kPointsWidth, kExpectedWidth};
        const int flags[] = {kOrderFlags, kSideFlags, kViewpointLocked, kPointsLocked, kPointsLocked};
        const controls::GridCellType types[] = {controls::GridCellType::Text, controls::GridCellType::Button,
                                                controls::GridCellType::List, controls::GridCellType::Text,
                                                controls::GridCellType::Text};
        int total = 0;
        for (int i = 0; i < kViewpointColumns; ++i) {
            m_viewpointGrid.DefineColumn(kViewpointColumnNames[i], i, widths[i], types[i], flags[i]);
            total += widths[i];
        }
        const int frameWidth = m_viewpointGrid.width() - m_viewpointGrid.clientRect().width();
        const int frameHeight = m_viewpointGrid.height() - m_viewpointGrid.clientRect().height();
        // Scrolling is turned off for this grid, so its height is made to hold kViewpointGridRows
        // full rows plus the border.
        m_viewpointGrid.resize(total + frameWidth, kViewpointGridRows * kRowHeight + frameHeight);
        placeCaptions(m_viewpointGrid, kViewpointCaptions);
    }
}

// The column captions stand on the header band, one over each column.
void CUnitSetting::placeCaptions(const controls::CExGrid& grid, std::span<const int> captions) {
    // Half of the border width is taken as the left border. With the grid at 10 and a border of 2
    // in total, the first column starts at 11; if it is 40 wide, its caption covers 12 to 49 and
    // the next column starts at 51. The pixel left free at 50 is where paintHeader draws the
    // dividing line.
    int x = grid.x() + (grid.width() - grid.clientRect().width()) / 2;
    for (std::size_t i = 0; i < captions.size() && static_cast<int>(i) < grid.columnCount(); ++i) {
        const int width = grid.column(static_cast<int>(i))->width;
        if (QWidget* caption = item(captions[i])) {
            caption->setGeometry(x + 1, grid.y() - kHeaderHeight, width - 2, kHeaderHeight - 1);
        }
        x += width;
    }
}

// ---- showing a subject

void CUnitSetting::initialise() {
    classcontext::CClassContext* ctx = context();
    // Without an open class m_initialised stays false, and mayClose then lets the screen go
    // without a question.
    if (!ctx) {
        return;
    }
    const classcontext::_stClassSetting& setting = ctx->screen().classSetting;
    m_model.Configure(setting.grade, setting.evaluationLevels, setting.termDivision);
    if (auto* combo = itemAs<QComboBox>(kSubjectCombo)) {
        // Signals are held back while the box is filled, so that the selection changes this causes
        // are not taken for a choice by the user.
        const QSignalBlocker quiet(combo);
        combo->clear();
        for (const classcontext::SubjectInfo& subject : ctx->screen().classSubjects) {
            combo->addItem(subject.subjectName, subject.subjectCode);
        }
        // findData gives -1 when the current subject is not in the list, which leaves the box
        // without a selection.
        combo->setCurrentIndex(combo->findData(ctx->screen().currentSubjectCode));
    }
    // Viewpoint kinds that cannot be read become an empty list, and the screen goes on loading.
    m_model.SetKinds(ReadViewpointKinds(ctx->archivePath(), setting.grade).value_or(std::vector<_stViewpointKind>{}));
    m_previousSubject = ctx->screen().currentSubjectCode;
    m_model.Load(*ctx, m_previousSubject);
    showSubject();
    m_initialised = true;
    m_unitGrid.setFocus();
}

void CUnitSetting::showSubject() {
    // The model is loaded from the class again, so edits that exist only in the model or the grids
    // are lost here. Callers have to save them or have them given up first.
    if (classcontext::CClassContext* ctx = context()) {
        m_model.Load(*ctx, m_model.subject());
    }
    m_model.SetEditable(editable());
    fillUnitGrid();
    m_handledRow = -1;
    m_current = m_model.units().empty() ? -1 : 0;
    showViewpoints(m_current);
    // showViewpoints has already filled the second grid for row 0. Marking the row as handled
    // before selecting it makes unitRowChanged ignore a notice that the selection may send.
    if (m_current == 0) {
        m_handledRow = 0;
        m_unitGrid.SetCellSelection(kUseColumn, 0, 1, false);
    }
    applyUnitLimits();
    applyLock();
    // Cleared after the grids are filled, so that nothing done while filling them leaves the
    // subject marked as edited.
    m_unitsEdited = m_viewpointsEdited = false;
    applySubTestGroup();
    for (const int id : kEditingButtons) {
        enableItem(id, editable());
    }
    m_unitGrid.Refresh(1);
}

void CUnitSetting::applySubTestGroup() {
    const classcontext::CClassContext* ctx = context();
    QString caption;
    bool shown = false;
    // The first unit whose test is found and is itself marked as a sub-test supplies the caption;
    // later ones are not looked at. With no such unit, or no open class, the group is hidden
    // together with its two buttons.
    for (const _stClassUnit& unit : m_model.units()) {
        if (!unit.subTest || !ctx) {
            continue;
        }
        if (const classcontext::_stClassTestInfo* test = ctx->tests().FindTestByCode(unit.testCode);
            test && test->subTest) {
            caption = test->subTestName;
            shown = true;
            break;
        }
    }
    if (shown) {
        setItemText(kSubTestGroup, caption);
    }
    for (const int id : {kSubTestGroup, kSubTestAll, kSubTestNone}) {
        showItem(id, shown);
    }
}

// Rebuilds the rows in the order of the model, which keeps row number and unit index equal. The
// notice handlers index the model by row, so this has to run after an insertion, deletion or move
// before another notice is handled.
void CUnitSetting::fillUnitGrid() {
    m_unitGrid.DeleteAllRows();
    for (int i = 0; i < static_cast<int>(m_model.units().size()); ++i) {
        addUnitRow(i);
    }
    m_unitGrid.RecalcExtent();
    m_unitGrid.ClearSelection();
    m_unitGrid.clearChangedCells();
    m_unitGrid.Refresh(0);
}

void CUnitSetting::addUnitRow(int index) {
    const _stClassUnit& unit = m_model.units()[index];
    const bool active = editable();
    // Another teacher's subject is locked whole: no unit's points show open.
    const QString texts[kUnitColumns] = {checkText(unit.used, active),
                                         unit.selfMade ? kSelfMadeMark : QString(),
                                         m_model.TermLabel(index),
                                         unit.count,
                                         unit.unitName,
                                         QString::number(unit.weight),
                                         checkText(unit.pointsLocked || !active, active)};
    // Appending one cell to each column makes one new row; leaving out a column would shift its
    // later cells against the others.
    for (int i = 0; i < kUnitColumns; ++i) {
        m_unitGrid.AddCell(kUnitColumnNames[i], controls::kAppendPosition, kRowHeight, texts[i], std::nullopt);
    }
}

void CUnitSetting::selectUnit(int index, int columnIndex) {
    // An index outside the grid changes nothing, not even m_current. With an empty unit list the
    // callers therefore clear the viewpoints themselves through showViewpoints(-1).
    if (index < 0 || index >= m_unitGrid.GetRowCount()) {
        return;
    }
    // Both are set before the selection moves. Otherwise a row notice could make unitRowChanged
    // store the viewpoint rows still on the screen under an index that now belongs to a different
    // unit.
    m_current = index;
    m_handledRow = index;
    m_unitGrid.ClearSelection();
    m_unitGrid.SetCellSelection(kUnitColumnNames[std::clamp(columnIndex, 0, kUnitColumns - 1)], index, 1, false);
    if (controls::GridCell* cell = m_unitGrid.GetCell(std::clamp(columnIndex, 0, kUnitColumns - 1), index)) {
        m_unitGrid.ScrollCellIntoView(cell, 0);
    }
    showViewpoints(index);
    applyUnitLimits();
    applyLock();
    m_unitGrid.setFocus();
}

void CUnitSetting::applyUnitLimits() {
    m_unitGrid.SetColumnLimit(kWeightColumn, controls::kLimitMaxValue, kMaxWeight);
    m_unitGrid.SetColumnLimit(kNameColumn, controls::kLimitMaxChars, kNameChars);
    // The count is limited in bytes during typing, the name in characters. unitCellChanged cuts
    // the count once more by whole characters before it reaches the model.
    m_unitGrid.SetColumnLimit(kCountColumn, controls::kLimitMaxBytes, kCountBytes);
}

void CUnitSetting::applyLock() {
    const bool mine = editable();
    // No valid current unit counts as locked. In the user's own subject the lock closes name and
    // count, while the weight stays open. The flags belong to whole columns, so they reflect the
    // current unit and have to be set again when the row changes: going from an unlocked to a
    // locked unit closes both columns.
    const bool locked = m_current < 0 || m_current >= static_cast<int>(m_model.units().size()) ||
                        m_model.units()[m_current].pointsLocked;
    if (!mine) {
        m_unitGrid.SetColumnFlags(kWeightColumn, kWeightFlags | controls::kCellLocked, controls::kFlagsReplace);
        m_unitGrid.SetColumnFlags(kNameColumn, kNameLocked, controls::kFlagsReplace);
        m_unitGrid.SetColumnFlags(kCountColumn, kCountLocked, controls::kFlagsReplace);
    } else {
        m_unitGrid.SetColumnFlags(kWeightColumn, kWeightFlags, controls::kFlagsReplace);
        m_unitGrid.SetColumnFlags(kNameColumn, locked ? kNameLocked : kNameEditable, controls::kFlagsReplace);
        m_unitGrid.SetColumnFlags(kCountColumn, locked ? kCountLocked : kCountEditable, controls::kFlagsReplace);
    }
    applyViewpointLock();
    m_unitGrid.Refresh(0);
}

// ---- unit grid notices

void CUnitSetting::unitCellChanged(int row, const QString& column) {
    if (row < 0 || row >= static_cast<int>(m_model.units().size())) {
        return;
    }
    _stClassUnit& unit = m_model.units()[row];
    const QString text = cellText(m_unitGrid, column, row);
    // Set before the column is looked at, so a notice for a valid row marks the units as edited
    // even if its text is refused below.
    m_unitsEdited = true;
    if (column == kUseColumn) {
        // A text other than the two check values leaves the unit's flag as it was.
        if (text == kChecked || text == kUnchecked) {
            unit.used = text == kChecked;
        }
    } else if (column == kCountColumn) {
        unit.count = platform::text::cutCharacters(text, kUnitCountLength);
    } else if (column == kNameColumn) {
        // A name that the model refuses is reported and its cell emptied, so the refused text does
        // not stay on the screen.
        if (!m_model.SetName(row, text)) {
            platform::ui::messageBox(this, textOf(kBadValue), textOf(common::kErrorCaption), MessageIcon::Exclamation);
            m_unitGrid.SetCellTextAt(kNameIndex, row, QString(), std::nullopt, false, false);
        }
    } else if (column == kWeightColumn) {
        // An emptied cell leaves the unit's previous weight in the model.
        if (!text.isEmpty()) {
            unit.weight = text.toInt();
        }
    } else if (column == kLockColumn) {
        if (text == kChecked || text == kUnchecked) {
            unit.pointsLocked = text == kChecked;
        }
        // Column flags and the viewpoint grid depend on the current unit alone. Locking row 5
        // while row 2 is current changes the model and nothing else on the screen.
        if (row == m_current) {
            applyLock();
            m_viewpointGrid.Refresh(0);
        }
    }
}

void CUnitSetting::unitRowChanged(int row) {
    // A notice for the row already handled is dropped, which avoids refilling the viewpoint grid
    // and losing edits in it. With no units left, the viewpoint rows are removed as well.
    if (row < 0 || row == m_handledRow) {
        if (m_model.units().empty()) {
            m_viewpointGrid.DeleteAllRows();
        }
        return;
    }
    m_handledRow = row;
    const int previous = m_current;
    m_current = row;
    // The edited rows must be stored before showViewpoints, which deletes them and clears the
    // flag. After an edit in unit 2 and a click on unit 3, the rows go to unit 2 and then unit 3
    // is shown.
    if (previous != row && m_viewpointsEdited) {
        storeViewpoints(previous);
    }
    showViewpoints(row);
    applyLock();
}

// ---- viewpoints

void CUnitSetting::showViewpoints(int index) {
    m_viewpointGrid.DeleteAllRows();
    m_viewpointsEdited = false;
    // A negative index means that there is no unit to show; the grid stays empty.
    if (index < 0) {
        m_viewpointGrid.Refresh(1);
        return;
    }
    // The choices are one text with semicolons between the entries. The unused mark comes first,
    // so a row can be set back to having no viewpoint.
    QString choices = kUnused;
    for (const QString& choice : m_model.ViewpointChoices(m_model.subject())) {
        choices += u';' + choice;
    }
    choices = choices.left(256);
    const std::vector<ViewpointGridRow> rows = m_model.ShownRows(index);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const ViewpointGridRow& row = rows[r];
        // The row number shown starts at 1, and an empty name is shown as the unused mark;
        // viewpointRows turns that mark back into an empty name.
        const QString texts[kViewpointColumns] = {QString::number(r + 1), row.back ? kBack : kFront,
                                                  row.name.isEmpty() ? kUnused : row.name, row.points, row.expected};
        // The choices go with the third column, the viewpoint list; the other cells get none.
        for (int i = 0; i < kViewpointColumns; ++i) {
            m_viewpointGrid.AddCell(kViewpointColumnNames[i], controls::kAppendPosition, kRowHeight, texts[i],
                                    i == 2 ? std::optional<QString>(choices) : std::nullopt);
        }
    }
    m_viewpointGrid.SetColumnLimit(kSideColumn, controls::kLimitMaxChars, 1);
    m_viewpointGrid.SetColumnLimit(kViewpointColumn, controls::kLimitMaxChars, kViewpointNameChars);
    m_viewpointGrid.SetColumnLimit(kPointsColumn, controls::kLimitMaxValue, kMaxPoints);
    m_viewpointGrid.SetColumnLimit(kExpectedColumn, controls::kLimitMaxValue, kMaxPoints);
    m_viewpointGrid.RecalcExtent();
    m_viewpointGrid.clearChangedCells();
    // Locks are applied after the rows exist, because the points cells are opened one by one
    // according to the viewpoint in their row.
    applyViewpointLock();
    m_viewpointGrid.Refresh(1);
}

// Reads back what showViewpoints wrote. A side other than the front mark counts as back, and the
// unused mark becomes an empty name.
std::vector<ViewpointGridRow> CUnitSetting::viewpointRows() const {
    std::vector<ViewpointGridRow> rows;
    for (int r = 0; r < m_viewpointGrid.GetRowCount(); ++r) {
        const QString name = cellText(m_viewpointGrid, kViewpointColumn, r);
        rows.push_back({cellText(m_viewpointGrid, kSideColumn, r) != kFront, name == kUnused ? QString() : name,
                        cellText(m_viewpointGrid, kPointsColumn, r), cellText(m_viewpointGrid, kExpectedColumn, r)});
    }
    return rows;
}

// Copies the complete grid into the unit, whether or not it was edited. It has to run while the
// grid still shows that unit and the unit still has that index, so commands call it before they
// change the list.
void CUnitSetting::storeViewpoints(int index) {
    m_model.StoreRows(index, viewpointRows());
}

void CUnitSetting::applyViewpointLock() {
    const bool open = editable() && m_current >= 0 && m_current < static_cast<int>(m_model.units().size()) &&
                      !m_model.units()[m_current].pointsLocked;
    m_viewpointGrid.SetColumnFlags(kViewpointColumn, open ? kViewpointEditable : kViewpointLocked,
                                   controls::kFlagsReplace);
    // Both points columns are closed as a whole first. In an open unit, the cells of rows that
    // have a viewpoint are then opened one by one, so a row marked unused takes no points.
    m_viewpointGrid.SetColumnFlags(kPointsColumn, kPointsLocked, controls::kFlagsReplace);
    m_viewpointGrid.SetColumnFlags(kExpectedColumn, kPointsLocked, controls::kFlagsReplace);
    if (!open) {
        return;
    }
    for (int r = 0; r < m_viewpointGrid.GetRowCount(); ++r) {
        if (cellText(m_viewpointGrid, kViewpointColumn, r) != kUnused) {
            m_viewpointGrid.SetCellFlags(kPointsColumn, r, kPointsEditable, controls::kFlagsReplace);
            m_viewpointGrid.SetCellFlags(kExpectedColumn, r, kPointsEditable, controls::kFlagsReplace);
        }
    }
}

// Asks before the first viewpoint change in the unit shown, if the model requires it, and returns
// whether the change may stand. Once m_viewpointsEdited is set there is no further question;
// showViewpoints clears the flag, so it can come again for the next unit.
bool CUnitSetting::confirmViewpointChange(bool cellChange) {
    if (m_viewpointsEdited) {
        return true;
    }
    if (m_model.DeleteNeedsConfirmation(m_current) &&
        platform::ui::messageBox(this, textOf(kViewpointQuestion), textOf(common::kChangeCaption),
                                 MessageIcon::Question, MessageButtons::OkCancel) != platform::ui::IDOK) {
        // A typed change is already in the cell when the user declines. m_undoing makes
        // viewpointCellChanged ignore notices until the posted message has shown the unit again
        // from the model. Posting it lets the current notice finish before the grid's rows are
        // deleted. A click on a side has changed nothing yet and needs no undo.
        if (cellChange) {
            m_undoing = true;
            post(kUndoViewpointMessage, m_current);
        }
        return false;
    }
    m_viewpointsEdited = m_unitsEdited = true;
    m_model.MarkViewpointsChanged(m_current);
    return true;
}

// Keeps the front rows above the back rows. With five rows on the front, a click on row index 2
// turns 2, 3 and 4 to the back; a click on row 3 then brings 0 to 3 to the front and leaves 4 on
// the back. The confirmation is the last condition, so it is asked only when the click can take
// effect.
void CUnitSetting::sideClicked(int row) {
    // A unit whose points are locked, or a subject that is not the user's, keeps its sides.
    if (m_current < 0 || m_current >= static_cast<int>(m_model.units().size()) ||
        m_model.units()[m_current].pointsLocked || !editable() || !confirmViewpointChange(false)) {
        return;
    }
    const int column = m_viewpointGrid.GetColumnIndex(kSideColumn);
    if (cellText(m_viewpointGrid, kSideColumn, row) == kFront) {
        for (int r = row; r < m_viewpointGrid.GetRowCount(); ++r) {
            m_viewpointGrid.SetCellTextAt(column, r, kBack, std::nullopt, false, false);
        }
    } else {
        for (int r = 0; r <= row; ++r) {
            m_viewpointGrid.SetCellTextAt(column, r, kFront, std::nullopt, false, false);
        }
    }
    m_viewpointGrid.Refresh(0);
}

void CUnitSetting::viewpointCellChanged(int row, const QString& column) {
    if (m_undoing || m_current < 0 || !confirmViewpointChange(true)) {
        return;
    }
    if (column == kViewpointColumn) {
        // A row set to unused loses its points and expected points and has both cells locked;
        // choosing a viewpoint opens them. This keeps the rule that applyViewpointLock applies
        // when a unit is shown.
        const bool unused = cellText(m_viewpointGrid, kViewpointColumn, row) == kUnused;
        for (const QString& points : {kPointsColumn, kExpectedColumn}) {
            m_viewpointGrid.SetCellFlags(points, row, unused ? kPointsLocked : kPointsEditable,
                                         controls::kFlagsReplace);
            if (unused) {
                m_viewpointGrid.SetCellTextAt(m_viewpointGrid.GetColumnIndex(points), row, QString(), std::nullopt,
                                              false, false);
            }
        }
        m_viewpointGrid.Refresh(0);
    } else if (column == kPointsColumn || column == kExpectedColumn) {
        const QString points = cellText(m_viewpointGrid, kPointsColumn, row);
        const QString expected = cellText(m_viewpointGrid, kExpectedColumn, row);
        // The expected points may equal the points but not exceed them, and the test waits until
        // both are filled. Points 10 with expected 12 typed empties the expected cell; expected 8
        // with points then changed to 5 empties the points cell, as it is the changed column that
        // gives way.
        if (!points.isEmpty() && !expected.isEmpty() && expected.toInt() > points.toInt()) {
            // A paste tells once what it did not take; its refused cells are emptied in silence.
            if (!m_viewpointGrid.pasteRunning()) {
                platform::ui::messageBox(this, textOf(kBadValue), textOf(common::kErrorCaption),
                                         MessageIcon::Exclamation);
                m_viewpointGrid.RefuseTypedValue();
            }
            m_viewpointGrid.SetCellTextAt(m_viewpointGrid.GetColumnIndex(column), row, QString(), std::nullopt, false,
                                          false);
        }
    }
}

// ---- commands

void CUnitSetting::InsertUnit() {
    // Stored first, because refilling the grids and selecting the new unit replaces the viewpoint
    // rows on the screen.
    storeViewpoints(m_current);
    if (m_model.units().size() >= kMaxUnitsPerSubject) {
        platform::ui::messageBox(this, textOf(kTooManyUnits), common::productTitle());
        return;
    }
    const controls::GridCellRef current = m_unitGrid.GetCurrentCell();
    // A current cell is needed to say where the unit goes, except in an empty list, where index 0
    // is used.
    if (!m_model.units().empty() && (!current.column || current.row < 0)) {
        return;
    }
    const std::optional<int> added = m_model.Insert(m_model.units().empty() ? 0 : current.row);
    if (!added) {
        return;
    }
    fillUnitGrid();
    selectUnit(*added, current.column ? current.column->index : kUseIndex);
    // Set after selectUnit, whose showViewpoints call clears m_viewpointsEdited.
    m_unitsEdited = m_viewpointsEdited = true;
}

void CUnitSetting::DeleteUnit() {
    storeViewpoints(m_current);
    const controls::GridCellRef current = m_unitGrid.GetCurrentCell();
    if (!current.column || current.row < 0 || current.row >= static_cast<int>(m_model.units().size())) {
        return;
    }
    // The maker's own units are refused before the question is asked, so the user is not asked
    // about a deletion that cannot happen.
    if (m_model.IsMakerUnit(current.row)) {
        platform::ui::messageBox(this, textOf(kMakerUnitMessage), textOf(common::kErrorCaption),
                                 MessageIcon::Exclamation);
        return;
    }
    if (m_model.DeleteNeedsConfirmation(current.row) &&
        platform::ui::messageBox(this, textOf(kDeleteQuestion), textOf(common::kDeleteCaption), MessageIcon::Question,
                                 MessageButtons::OkCancel) != platform::ui::IDOK) {
        return;
    }
    const int next = m_model.Delete(current.row);
    fillUnitGrid();
    // The old index may now mean another unit or none. If the list is empty selectUnit returns at
    // once, and m_current has to stay at -1.
    m_current = -1;
    selectUnit(next, current.column->index);
    if (m_model.units().empty()) {
        showViewpoints(-1);
    }
    m_unitsEdited = true;
    // The viewpoint rows now on the screen came from the model, so there is nothing in them to
    // store; the deletion itself is recorded in m_unitsEdited.
    m_viewpointsEdited = false;
}

// A step of -1 moves the unit up and 1 moves it down. When the model returns no new index, grid,
// selection and edited flag stay as they are.
void CUnitSetting::MoveUnit(int step) {
    storeViewpoints(m_current);
    const controls::GridCellRef current = m_unitGrid.GetCurrentCell();
    if (!current.column || current.row < 0) {
        return;
    }
    if (const std::optional<int> moved = m_model.MoveWithinTerm(current.row, step)) {
        fillUnitGrid();
        selectUnit(*moved, current.column->index);
        m_unitsEdited = true;
    }
}

void CUnitSetting::MoveUnitToTerm(int step) {
    storeViewpoints(m_current);
    const controls::GridCellRef current = m_unitGrid.GetCurrentCell();
    if (!current.column || current.row < 0) {
        return;
    }
    // The new index can lie some rows away from the old one, so the selection follows the index
    // that the model returns and keeps the column.
    if (const std::optional<int> moved = m_model.MoveToTerm(current.row, step)) {
        fillUnitGrid();
        selectUnit(*moved, current.column->index);
        m_unitsEdited = true;
    }
}

// Sets the cells and leaves the model alone: the units follow through the change notices, which
// end in unitCellChanged. The last argument of SetCellTextAt differs here from the calls that
// correct a cell quietly.
void CUnitSetting::CheckColumn(const QString& column, bool on, bool subTestsOnly) {
    const int index = m_unitGrid.GetColumnIndex(column);
    for (int row = 0; row < static_cast<int>(m_model.units().size()); ++row) {
        if (!subTestsOnly || m_model.units()[row].subTest) {
            m_unitGrid.SetCellTextAt(index, row, on ? kChecked : kUnchecked, std::nullopt, false, true);
        }
    }
    m_unitGrid.Refresh(0);
}

bool CUnitSetting::SaveUnits() {
    classcontext::CClassContext* ctx = context();
    // A subject the user does not handle is never written.
    if (!ctx || !editable()) {
        return false;
    }
    progress(kProgressStart, textOf(screen::kSavingProgress));
    // Viewpoint edits of the current unit may still be only in the grid, and the save reads the
    // model, so they are stored first.
    storeViewpoints(m_current);
    progress(kProgressGridStored);
    try {
        CDbUnitSetting service(ctx);
        if (!SaveUnitSettings(m_model.subject(), m_model.lists(), service, m_model.units(), m_model.deletedCodes())) {
            // The edits stay on the screen for another try; the save left nothing of them in the loaded class.
            progress(0, QString());
            return false;
        }
        progress(kProgressSaved);
        // The pending mark is cleared only when the update succeeds. If it fails, the save still
        // goes on.
        if (m_model.opinionUpdatePending() &&
            UpdateStandardSentences(*ctx, m_model.subject(), m_model.replacedCodes())) {
            m_model.SetOpinionUpdatePending(false);
        }
        // The deleted codes have been passed to the save by now; kept any longer, they would be
        // handed over again with the next one.
        m_model.DropDeletions();
        progress(kProgressReload);
        if (classcontext::ClassContextLoaders* loaders = classcontext::InstalledClassContextLoaders()) {
            // A reload that fails is turned into the exception handled below, because the loaded
            // class could no longer be relied on to match what was written.
            if (!loaders->LoadClassUnits(*ctx) || !loaders->LoadUnitViewpointCriteria(*ctx)) {
                throw store::CExceptionAppDb{};
            }
        }
        progress(kProgressReloaded);
        // The model is filled from the reloaded class, so it holds what was stored, and the flags
        // are cleared only after that has worked.
        m_model.Load(*ctx, m_model.subject());
        m_unitsEdited = m_viewpointsEdited = false;
        m_unitGrid.clearChangedCells();
        progress(kProgressDone, textOf(screen::kSavingProgress));
        progress(0, QString());
        return true;
    } catch (const store::CExceptionAppDb&) {
        progress(0, QString());
        // Unlike a save that returns false, a database exception does not leave the edits for
        // another try: it ends the session.
        logout();
        return false;
    }
}

void CUnitSetting::Discard() {
    if (!isEdited() ||
        platform::ui::messageBox(this, textOf(screen::kDiscardQuestion), textOf(common::kCancelCaption),
                                 MessageIcon::Question, MessageButtons::OkCancel) != platform::ui::IDOK) {
        return;
    }
    // The recorded deletions go together with the other edits, so a later save does not carry out
    // a deletion the user has taken back.
    m_model.DropDeletions();
    showSubject();
}

void CUnitSetting::ReloadUnits() {
    m_model.DropDeletions();
    showSubject();
}

// Returns whether the caller may go on. Yes gives the result of the save, so a failed save stops
// the export or import; No gives up the edits and goes on; Cancel stops and keeps them.
bool CUnitSetting::settleEditsFor(const QString& question) {
    if (!isEdited()) {
        return true;
    }
    switch (platform::ui::messageBox(this, question, textOf(common::kSaveCaption), MessageIcon::Question,
                                     MessageButtons::YesNoCancel)) {
        case platform::ui::IDYES:
            return SaveUnits();
        case platform::ui::IDNO:
            ReloadUnits();
            return true;
        default:
            return false;
    }
}

void CUnitSetting::ExportUnitList() {
    if (settleEditsFor(textOf(kEditedBeforeFile) + textOf(kNotInTheFile))) {
        RunUnitListExport(this);
    }
}

void CUnitSetting::ImportUnitList() {
    // The import starts only once the edits are settled, and the screen is reloaded only after it
    // reports success.
    if (settleEditsFor(textOf(kEditedBeforeFile)) && RunUnitListImport(this)) {
        ReloadUnits();
    }
}

// Shows a list that has been replaced or updated in the model. The old current index is dropped
// before the first unit is selected, and the flags are set last because showing the unit clears
// one of them. Nothing is written to the class until the user saves.
void CUnitSetting::afterDefaults() {
    fillUnitGrid();
    m_current = -1;
    selectUnit(0, kUseIndex);
    if (m_model.units().empty()) {
        showViewpoints(-1);
    }
    m_unitsEdited = m_viewpointsEdited = true;
}

void CUnitSetting::ResetUnits() {
    classcontext::CClassContext* ctx = context();
    if (!ctx || !editable() ||
        platform::ui::messageBox(this, ctx->GetSubjectName(m_model.subject()) + textOf(kResetQuestion),
                                 textOf(common::kResetCaption), MessageIcon::Question,
                                 MessageButtons::OkCancel) != platform::ui::IDOK) {
        return;
    }
    progress(kProgressStart, textOf(screen::kLoadingProgress));
    std::vector<_stClassUnit> defaults;
    std::vector<UnitViewpointList> lists;
    CDbUnitSetting service(ctx);
    // Without the masters the subject stays as it is.
    if (!LoadMasterUnits(lists, service, m_model.subject(), defaults)) {
        progress(0, QString());
        return;
    }
    progress(kProgressDefaults);
    m_model.ResetToDefaults(std::move(defaults), lists);
    afterDefaults();
    progress(kProgressDone);
    progress(0, QString());
}

void CUnitSetting::UpdateUnits() {
    classcontext::CClassContext* ctx = context();
    if (!ctx || !editable() ||
        platform::ui::messageBox(this, textOf(kUpdateQuestion), textOf(kUpdateCaption), MessageIcon::Question,
                                 MessageButtons::OkCancel) != platform::ui::IDOK) {
        return;
    }
    progress(kProgressStart, textOf(screen::kLoadingProgress));
    // The update works on the units already in the model, so pending viewpoint edits have to be
    // there first. ResetUnits needs no such step, as it replaces the units.
    storeViewpoints(m_current);
    std::vector<_stClassUnit> defaults;
    std::vector<UnitViewpointList> lists;
    CDbUnitSetting service(ctx);
    if (!LoadMasterUnits(lists, service, m_model.subject(), defaults)) {
        progress(0, QString());
        return;
    }
    // Only a changed list refills the grids and marks the subject as edited. The other outcomes
    // clear the progress display before their message box opens and leave the grids alone.
    switch (m_model.UpdateToLatest(defaults, lists)) {
        case UnitUpdateOutcome::Changed:
            afterDefaults();
            break;
        case UnitUpdateOutcome::Unchanged:
            progress(0, QString());
            platform::ui::messageBox(this, ctx->GetSubjectName(m_model.subject()) + textOf(kUpToDate),
                                     textOf(kUpdateCaption), MessageIcon::Exclamation);
            return;
        case UnitUpdateOutcome::TooManyUnits:
            progress(0, QString());
            platform::ui::messageBox(this, textOf(kTooManyUnits), common::productTitle());
            return;
        case UnitUpdateOutcome::NoFreeCode:
            progress(0, QString());
            platform::ui::messageBox(this, textOf(kNoFreeCode), textOf(common::kErrorCaption),
                                     MessageIcon::Exclamation);
            return;
    }
    progress(kProgressDone);
    progress(0, QString());
}

void CUnitSetting::subjectChanged() {
    auto* combo = itemAs<QComboBox>(kSubjectCombo);
    classcontext::CClassContext* ctx = context();
    if (!combo || !ctx) {
        return;
    }
    // Remembered here because saving or declining clears the flags, and the test further down
    // still needs to know that there were edits.
    const bool edited = isEdited();
    if (edited) {
        switch (platform::ui::messageBox(this, textOf(screen::kEditedQuestion), textOf(common::kSaveCaption),
                                         MessageIcon::Question, MessageButtons::YesNoCancel)) {
            case platform::ui::IDYES:
                if (SaveUnits()) {
                    break;
                }
                // A save that fails is treated like Cancel: the box returns to the class's current
                // subject, which is still the old one because SelectSubject has not run. Signals
                // are blocked so that this does not start another change of subject.
                [[fallthrough]];
            case platform::ui::IDCANCEL: {
                const QSignalBlocker quiet(combo);
                combo->setCurrentIndex(combo->findData(ctx->screen().currentSubjectCode));
                return;
            }
            default:
                // After No, the edits are dropped here; the load below then replaces the units in
                // the model.
                m_model.DropDeletions();
                m_unitsEdited = m_viewpointsEdited = false;
                break;
        }
    }
    const int subject = combo->currentData().toInt();
    ctx->SelectSubject(subject);
    if (subject != m_previousSubject || edited) {
        // This load gives the model its new subject. showSubject asks the model for its subject,
        // so without this step it would show the old one again. After edits it runs even when the
        // same subject was chosen.
        m_model.Load(*ctx, subject);
        showSubject();
    }
    m_previousSubject = subject;
}

long CUnitSetting::mayClose() {
    if (!m_initialised || !isEdited()) {
        return app::kScreenMayClose;
    }
    switch (platform::ui::messageBox(this, textOf(screen::kEditedQuestion), textOf(common::kSaveCaption),
                                     MessageIcon::Question, MessageButtons::YesNoCancel)) {
        case platform::ui::IDYES:
            // -1 keeps the screen open, so a failed save leaves the user with the edits.
            return SaveUnits() ? app::kScreenMayClose : -1;
        case platform::ui::IDNO:
            // With the flags cleared, a second request to close does not ask again.
            m_unitsEdited = m_viewpointsEdited = false;
            return app::kScreenMayClose;
        default:
            return -1;
    }
}

void CUnitSetting::logout() {
    // Nothing is left to save when the logout asks this screen.
    m_unitsEdited = m_viewpointsEdited = false;
    app::EndSession(false, textOf(screen::kFatalError));
}

QString CUnitSetting::cellText(const controls::CExGrid& grid, const QString& column, int row) const {
    // A missing cell reads as empty text. Callers that compare with a mark therefore see it as
    // neither front nor unused.
    return grid.GetCellText(column, row).value_or(QString());
}

void CUnitSetting::onCommand(int id, int code) {
    switch (id) {
        case kSubjectCombo:
            if (code == platform::ui::CBN_SELCHANGE) {
                subjectChanged();
            }
            break;
        case kInsertButton:
            InsertUnit();
            break;
        case kDeleteButton:
            DeleteUnit();
            break;
        case kMoveUp:
        case kMoveDown:
            // The two directions share one branch, and the id decides the step. The pairs below
            // work alike, with the id deciding between on and off.
            MoveUnit(id == kMoveUp ? -1 : 1);
            break;
        case kTermUp:
        case kTermDown:
            MoveUnitToTerm(id == kTermUp ? -1 : 1);
            break;
        case kUseAll:
        case kUseNone:
            CheckColumn(kUseColumn, id == kUseAll, false);
            break;
        case kLockAll:
        case kLockNone:
            CheckColumn(kLockColumn, id == kLockAll, false);
            break;
        case kSubTestAll:
        case kSubTestNone:
            CheckColumn(kUseColumn, id == kSubTestAll, true);
            break;
        case kSaveButton:
            SaveUnits();
            break;
        case unitscreen::kCancelButton:
            Discard();
            break;
        case kResetButton:
            ResetUnits();
            break;
        case kUpdateButton:
            UpdateUnits();
            break;
        case kExportButton:
            ExportUnitList();
            break;
        case kImportButton:
            ImportUnitList();
            break;
        default:
            Dialog::onCommand(id, code);
    }
}

long CUnitSetting::onMessage(int message, const std::any& payload) {
    const auto* notice = std::any_cast<controls::GridCellNotice>(&payload);
    // Both grids send the same messages. The sender is told by looking up the column name in the
    // unit grid and comparing the column pointers; a notice whose column is not found there is
    // handled as one from the viewpoint grid.
    const bool fromUnits = notice && notice->column && m_unitGrid.column(notice->columnName) == notice->column;
    switch (message) {
        case app::WM_SCREEN_MAYCLOSE:
            return mayClose();
        case app::WM_SCREEN_INIT:
            initialise();
            return 1;
        case screen::kLogoutAfterErrorMessage:
            logout();
            return 0;
        case kUndoViewpointMessage:
            // The payload is the unit index posted by confirmViewpointChange. Showing that unit
            // again from the model removes the declined text, and from here on cell changes are
            // handled again.
            m_undoing = false;
            if (const int* row = std::any_cast<int>(&payload)) {
                showViewpoints(*row);
            }
            return 0;
        case controls::WM_EXGRID_CELLCHANGED:
            if (notice) {
                fromUnits ? unitCellChanged(notice->row, notice->columnName)
                          : viewpointCellChanged(notice->row, notice->columnName);
            }
            return 0;
        case controls::WM_EXGRID_CELLCLICK:
            // Of the clicks on cells, those in the side column of the viewpoint grid are acted on;
            // the others are accepted without effect.
            if (notice && !fromUnits && notice->columnName == kSideColumn) {
                sideClicked(notice->row);
            }
            return 0;
        case controls::WM_EXGRID_CURCELLCHANGED:
            if (notice && fromUnits) {
                unitRowChanged(notice->row);
            }
            return 0;
        default:
            return Dialog::onMessage(message, payload);
    }
}

// ---- painting

void CUnitSetting::paintHeader(platform::paint::PaintContext& pc, const controls::CExGrid& grid, int right) const {
    const QRect area = grid.geometry();
    const int top = area.top() - kHeaderHeight;
    // The right edge is included in the band, hence the added 1: from 10 to 109 the width is 100.
    pc.FillSolidRect(QRect(area.left(), top, right - area.left() + 1, kHeaderHeight), kHeaderBack);
    // The hollow brush draws the frame as an outline, so the band just filled and the grid area
    // inside it are not painted over.
    pc.OpenBrush(platform::paint::BRUSH_HOLLOW, kBlack);
    pc.OpenPen(platform::paint::kCosmeticPen, kBlack, 1, platform::paint::PS_SOLID);
    pc.Rectangle(area.left() - 1, top - 1, right + 2, area.bottom() + 2);
    pc.ClosePen();
    pc.CloseBrush();
    pc.OpenPen(platform::paint::kCosmeticPen, kHeaderLine, 1, platform::paint::PS_SOLID);
    // Starts from the same offset as placeCaptions, which puts each line in the free pixel between
    // two captions. The loop ends before the last column, which needs no line on its right.
    int x = area.left() + (grid.width() - grid.clientRect().width()) / 2;
    for (int i = 0; i + 1 < grid.columnCount(); ++i) {
        x += grid.column(i)->width;
        pc.MoveTo(x - 1, top);
        pc.LineTo(x - 1, area.top());
    }
    pc.MoveTo(area.left(), area.top() - 1);
    pc.LineTo(right + 1, area.top() - 1);
    pc.ClosePen();
}

void CUnitSetting::paintEvent(QPaintEvent* event) {
    Dialog::paintEvent(event);
    // A paint request can come before the grids are created, and a grid whose Create failed has no
    // usable place either, so no header is drawn until both belong to this window.
    if (m_unitGrid.parentWidget() != this || m_viewpointGrid.parentWidget() != this) {
        return;
    }
    platform::paint::PaintContext pc(*this, event);
    const QWidget* bar = item(kUnitScrollBar);
    // The unit header reaches over the scroll bar beside the grid, so the two look like one framed
    // table; the viewpoint grid has no such bar and ends at its own edge.
    paintHeader(pc, m_unitGrid,
                bar ? std::max(m_unitGrid.geometry().right(), bar->geometry().right()) : m_unitGrid.geometry().right());
    paintHeader(pc, m_viewpointGrid, m_viewpointGrid.geometry().right());
}

}  // namespace settings
