/*
 * Shows the class roster as a grid, lets it be edited and writes it back. Each grid row has a
 * partner at the same index in m_rowIds, which pupil the row stands for, and in m_records, the
 * data to save, so row operations must change all three together. Opening or discarding fills them
 * through loadRows; a cell notice then goes through cellChanged or cellClicked to readRow, which
 * copies the cells into the record. Saving checks the rows, asks about pupils who would leave,
 * numbers the rows, hands the records over and reloads the roster in the class context. Printing
 * and workbook output read that reloaded roster rather than the grid, so unsaved edits must be
 * saved first.
 */
#include "settings/CChgCfgNameList.h"

#include "app/CMainFrame.h"
#include "app/ControlFonts.h"
#include "app/FrameResources.h"
#include "app/RestrictedControls.h"
#include "app/ScreenColours.h"
#include "app/ScreenProtocol.h"
#include "app/TeacherDataGuard.h"
#include "classcontext/CClassContext.h"
#include "classcontext/ClassContextLoaders.h"
#include "classcontext/ClassScreenSettings.h"
#include "classdata/CDbNameList.h"
#include "common/CConfig.h"
#include "common/MessageCaptions.h"
#include "controls/grid/GridCell.h"
#include "controls/grid/GridCellValidation.h"
#include "controls/grid/GridColumn.h"
#include "controls/grid/GridMessages.h"
#include "platform/paint/BrushSlots.h"
#include "platform/paint/PaintContext.h"
#include "platform/text/WholeCharacters.h"
#include "platform/ui/Prompts.h"
#include "settings/NameListExchange.h"
#include "settings/NameListIds.h"

#include <QAbstractButton>

#include <algorithm>
#include <map>

namespace settings {

using namespace namelist;
using platform::ui::MessageButtons;
using platform::ui::MessageIcon;

namespace {

constexpr int kColumnCount = 5;
// The order matters: code below addresses these columns by literal index too, 0 for the number, 1
// for the name, kThirdColumn and kSexColumnIndex for the next two, and treats the last one as the
// check box.
const QString kColumns[kColumnCount] = {kNumberColumn, kNameColumn, kReadingColumn, kSexColumn, kTransferredColumn};
constexpr int kThirdColumn = 2;
constexpr int kSexColumnIndex = 3;

// The record of a row without a pupil. Its identity must be kNoPupil, matching the entry AddRowAt
// puts into m_rowIds for such a row.
classcontext::_stPupilInfo blankRecord() {
    classcontext::_stPupilInfo record;
    record.pupilId = kNoPupil;
    return record;
}

void tellError(QWidget* owner, const QString& text) {
    platform::ui::messageBox(owner, text, QString::fromUtf16(common::kErrorCaption), MessageIcon::Exclamation);
}

}  // namespace

CChgCfgNameList::CChgCfgNameList(QWidget* parent)
    : Dialog(namelist::kTemplate, platform::ui::WindowKind::Screen, parent), m_capacity(namelist::kRows) {}

// Null while there is no main frame, so callers have to test the result before use.
classcontext::CClassContext* CChgCfgNameList::context() const {
    app::CMainFrame* frame = app::GetMainFrame();
    return frame ? &frame->ClassContext() : nullptr;
}

// True in either of two modes in which the roster may be looked at but not edited. Column locks,
// the check box digit and the click on the sex column all depend on it.
bool CChgCfgNameList::restricted() const {
    const common::CConfig& config = common::GetConfig();
    return config.adminMode() || config.specialTeacherMode();
}

// Prepares the controls and an empty grid only. The rows come later, when WM_SCREEN_INIT reaches
// onMessage, and until then m_loaded keeps mayClose from asking anything.
bool CChgCfgNameList::onInitDialog() {
    std::vector<app::ControlFont> fonts;
    for (const int id : kSkinnedButtons) {
        fonts.push_back({id, kButtonFontSlot});
    }
    fonts.push_back({kMoveLabel, kButtonFontSlot});
    fonts.push_back({kHelpText, kHelpFontSlot});
    fonts.push_back({kModeButton, kModeFontSlot});
    fonts.push_back({kIdLockCheck, kModeFontSlot});
    app::ApplyControlFonts(*this, fonts);
    // m_buttons and kSkinnedButtons are paired by index, so an id added to one needs a place in
    // the other.
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i].SubclassDlgItem(kSkinnedButtons[i], this);
    }
    app::FillWithFrameBrush(*this, platform::paint::kMainBackgroundBrush);

    app::CMainFrame* frame = app::GetMainFrame();
    showItem(kWorkbookButton, frame && frame->IsSpreadsheetAvailable() && frame->IsSpreadsheetXlsx());
    showItem(kIdLockCheck, false);
    showItem(kReportPlaceholder, false);
    setItemText(kModeButton, QString::fromUtf16(kReadingModeCaption));
    // Both check boxes start from the values storeCheck keeps in the class context. The lock is
    // set although it is still hidden, because ApplyIdLock reads it as soon as the ID mode is
    // switched on.
    if (const classcontext::CClassContext* ctx = context()) {
        if (auto* lock = itemAs<QAbstractButton>(kIdLockCheck)) {
            lock->setChecked(ctx->screen().values.Flag(kRowIdLock));
        }
        if (auto* output = itemAs<QAbstractButton>(kIdOutputCheck)) {
            output->setChecked(ctx->screen().values.Flag(kRowIdOutput));
        }
    }
    m_report = std::make_unique<NameListOutput>(*this);
    for (const int id : kReportButtons) {
        enableItem(id, true);
    }
    createGrid();
    return true;
}

// Without the placeholder the grid cannot be created and the setup stops here; paintEvent notices
// this by the grid's parent.
void CChgCfgNameList::createGrid() {
    if (!m_grid.Create(kGridPlaceholder, this)) {
        return;
    }
    app::CMainFrame* frame = app::GetMainFrame();
    if (frame) {
        m_grid.setStatusBar(frame->GetStatusBar());
    }
    m_grid.Setup(namelist::kRowHeight, kGridStyle);
    m_grid.setScrollingDisabled(false, true);
    const int widths[] = {kNumberWidth, kNameWidth, kReadingWidth, kSexWidth, kTransferredWidth};
    const int flags[] = {kNumberFlags, kNameFlags, kReadingFlags, kSexFlags, kTransferredFlags};
    int total = 0;
    for (int i = 0; i < kColumnCount; ++i) {
        const auto type = i == kColumnCount - 1 ? controls::GridCellType::CheckBox : controls::GridCellType::Text;
        m_grid.DefineColumn(kColumns[i], i, widths[i], type, flags[i]);
        total += widths[i];
    }
    m_grid.setExternalScrollBars(kScrollBar, 0);
    // The grid is as wide as its columns, and its scroll bar stands right against it.
    const int frameWidth = m_grid.width() - m_grid.clientRect().width();
    // The widget is wider than its client area by its frame, so that difference is added to the
    // column total. With columns totalling 500 and a frame taking 4, the grid becomes 504 wide and
    // no column is cut.
    m_grid.resize(total + frameWidth, m_grid.height());
    if (QWidget* bar = item(kScrollBar)) {
        bar->setGeometry(m_grid.geometry().right() + 1, m_grid.y(), bar->width(), m_grid.height());
    }
}

// ---- rows

void CChgCfgNameList::AddRowAt(int position, const std::optional<classcontext::_stPupilInfo>& record) {
    QString texts[kColumnCount];
    QString reading;
    if (record) {
        texts[0] = record->attendanceNo != 0 ? QString::number(record->attendanceNo) : QString();
        texts[1] = record->name;
        // The third column shares one grid column between two fields, and the mode decides which
        // is shown. The reading also travels with the name cell, set in the loop below, so it is
        // not lost while the ID is displayed.
        texts[2] = m_idMode ? record->schoolPupilNo : record->reading;
        texts[3] = SexText(record->sexCode);
        reading = record->reading;
    }
    const bool active = !restricted();
    // Two digits make up the check box text: the first is the tick, the second whether the box can
    // be used. A transferred pupil on an editable page gives "11", the text readRow looks for, and
    // a blank row there gives "01".
    texts[4] = QString(record && record->transferred ? u'1' : u'0') + QChar(active ? u'1' : u'0');
    const int gridPosition = position == kAppendAt ? controls::kAppendPosition : position;
    for (int i = 0; i < kColumnCount; ++i) {
        m_grid.AddCell(kColumns[i], gridPosition, namelist::kRowHeight, texts[i],
                       i == 1 ? std::optional<QString>(reading) : std::nullopt);
    }
    const classcontext::_stPupilInfo stored = record ? *record : blankRecord();
    const int identity = record ? record->pupilId : kNoPupil;
    // A position at or past the end appends, otherwise both lists insert at the place the grid
    // used. If only one of them moved, every row below would stand for the wrong pupil.
    if (position == kAppendAt || position >= static_cast<int>(m_rowIds.size())) {
        m_rowIds.push_back(identity);
        m_records.push_back(stored);
    } else {
        m_rowIds.insert(m_rowIds.begin() + position, identity);
        m_records.insert(m_records.begin() + position, stored);
    }
    // Any added row counts as an edit, even a blank one. Callers that only fill the page, such as
    // loadRows, must reset the flag afterwards.
    m_edited = true;
    m_grid.clearChangedCells();
    m_grid.setFocus();
}

// Grid and lists are emptied together, since a leftover entry would shift the pairing for all rows
// added next.
void CChgCfgNameList::clearRows() {
    m_grid.DeleteAllRows();
    m_rowIds.clear();
    m_records.clear();
}

// Replaces whatever is on the page with the stored roster, dropping edits and removals agreed to
// so far. If loading fails or there is no class context, the page still opens, with blank rows
// only.
void CChgCfgNameList::loadRows() {
    clearRows();
    m_agreedRemovals.clear();
    m_capacity = namelist::kRows;
    if (classcontext::CClassContext* ctx = context()) {
        classdata::CDbNameList names(ctx);
        if (names.Load() >= 0) {
            // One pupil per entry order, in that order.
            std::map<int, classcontext::_stPupilInfo> byOrder;
            for (const classcontext::_stPupilInfo& pupil : names.pupils()) {
                // The map sorts by entry order, and emplace keeps the first pupil met when two
                // share an order.
                byOrder.emplace(pupil.entryOrder, pupil);
            }
            // A roster written elsewhere may hold more pupils than the page's rows: each keeps a row, or the next
            // save would take the pupils past the last row out of the class.
            m_capacity = std::max(m_capacity, static_cast<int>(byOrder.size()));
            for (const auto& [order, pupil] : byOrder) {
                AddRowAt(kAppendAt, pupil);
            }
        }
    }
    // Blank rows fill the page up to m_capacity. InsertRow and DeleteRow keep that count, so the
    // last row is always at m_capacity - 1.
    while (static_cast<int>(m_rowIds.size()) < m_capacity) {
        AddRowAt(kAppendAt, std::nullopt);
    }
    m_grid.RecalcExtent();
    markRowGroups();
    ApplyColumnLimits();
    if (m_idMode) {
        ApplyIdLock();
    }
    // These resets must follow the filling, because AddRowAt has marked the page as edited for
    // every row. The undo steps go as well, as they would refer to the rows before the reload.
    m_edited = false;
    m_grid.clearChangedCells();
    m_grid.ClearUndo(false);
    m_grid.Refresh(1);
    m_grid.setFocus();
    m_grid.ClearSelection();
    m_grid.SetCellSelection(kNameColumn, 0, 1, false);
    m_loaded = true;
}

// Draws a divider after each group of kGroupRows rows. All insets are cleared first, since
// inserted, deleted or pasted rows leave old dividers in the wrong places.
void CChgCfgNameList::markRowGroups() {
    const int rows = m_grid.GetRowCount();
    for (int row = 0; row < rows; ++row) {
        m_grid.SetRowInsets(row, 0, 0);
    }
    // With groups of 5 the loop stops at rows 4, 9, 14 and so on, and each divider is shared by
    // that row's lower edge and the next row's upper edge. The condition on row + 1 leaves out a
    // divider below the last row.
    for (int row = kGroupRows - 1; row + 1 < rows; row += kGroupRows) {
        const controls::GridCell* cell = m_grid.GetCell(0, row);
        // The upper inset is carried over, because with groups of a single row the previous round
        // has just set it.
        m_grid.SetRowInsets(row, cell ? cell->topInset : 0, 1);
        m_grid.SetRowInsets(row + 1, 1, 0);
    }
}

// Has to run again after each row change and mode switch: the third column's byte limit depends on
// whether it holds IDs or readings.
void CChgCfgNameList::ApplyColumnLimits() {
    m_grid.SetColumnLimit(kNumberColumn, controls::kLimitMaxValue, kMaxNumber);
    m_grid.SetColumnLimit(kNameColumn, controls::kLimitMaxBytes | controls::kLimitCut, kNameUnits);
    m_grid.SetColumnLimit(kReadingColumn, controls::kLimitMaxBytes | controls::kLimitCut,
                          m_idMode ? kIdUnits : kReadingUnits);
    m_grid.SetColumnLimit(kSexColumn, controls::kLimitAllowedValues, 0, &kSexChoices);
    m_grid.SetColumnLimit(kSexColumn, controls::kLimitMaxChars, 1);
    app::CMainFrame* frame = app::GetMainFrame();
    app::DisableRestrictedControls(kRestrictedControls, common::GetConfig(), *this,
                                   frame && !frame->ClassContext().subjectButtons().empty());
    if (restricted()) {
        // Locks the four text columns by adding to their flags, so that their other flags stay.
        // The check box column is left out because its cells carry their own inactive digit from
        // AddRowAt.
        for (int i = 0; i <= kSexColumnIndex; ++i) {
            m_grid.SetColumnFlags(kColumns[i], controls::kCellLocked, controls::kFlagsAdd);
        }
    }
}

// Only meant for the ID mode, as it replaces all flags of the third column with those for IDs. The
// lock for restricted users must therefore be added here again, or the replacement would wipe out
// what ApplyColumnLimits added.
void CChgCfgNameList::ApplyIdLock() {
    const auto* lock = itemAs<QAbstractButton>(kIdLockCheck);
    const bool locked = lock && lock->isChecked();
    // Administrators and special-subject teachers never edit the roster, whatever the lock says.
    const int flags = kIdFlags | (locked || restricted() ? controls::kCellLocked : 0);
    m_grid.SetColumnFlags(kReadingColumn, flags, controls::kFlagsReplace);
    // The locked background follows the check box alone; a column locked only by the restricted
    // mode keeps the default colour.
    m_grid.SetColumnColors(kReadingColumn, locked ? kLockedBack : controls::kDefaultColor, controls::kKeepColor);
}

// Common ending of insert, delete and move. Limits, ID flags and dividers are applied afresh to
// the new row order, then the given cell is selected and scrolled into view. A negative column or
// a row outside the grid skips the selection.
void CChgCfgNameList::afterRowChange(int row, int columnIndex) {
    ApplyColumnLimits();
    if (m_idMode) {
        ApplyIdLock();
    }
    m_grid.RecalcExtent();
    markRowGroups();
    m_grid.Refresh(0);
    if (columnIndex >= 0 && row >= 0 && row < m_grid.GetRowCount()) {
        m_grid.ClearSelection();
        m_grid.SetCellSelection(kColumns[columnIndex], row, 1, false);
        if (controls::GridCell* cell = m_grid.GetCell(columnIndex, row)) {
            m_grid.ScrollCellIntoView(cell, 0);
        }
    }
    // The grid's undo steps name rows, which no longer hold what they did.
    m_grid.ClearUndo(false);
    m_edited = true;
    m_grid.setFocus();
}

void CChgCfgNameList::InsertRow() {
    const controls::GridCellRef current = m_grid.GetCurrentCell();
    if (!current.column || current.row < 0) {
        return;
    }
    const int last = m_capacity - 1;
    // Inserting pushes the last row off the page, so it must be free. An identity counts as well
    // as a name: a row whose name was emptied may still stand for a saved pupil.
    if (!cellText(kNameColumn, last).isEmpty() || m_rowIds[static_cast<std::size_t>(last)] != kNoPupil) {
        tellError(this, QString::fromUtf16(kListFullMessage));
        return;
    }
    // For a moment the grid holds one row too many. With a capacity of 40, the old last row moves
    // from index 39 to 40, which is the index deleted next, and the two lists drop their last
    // entry to match.
    AddRowAt(current.row, std::nullopt);
    m_grid.RecalcExtent();
    m_grid.DeleteRow(m_capacity);
    m_rowIds.pop_back();
    m_records.pop_back();
    afterRowChange(current.row, current.column->index);
}

void CChgCfgNameList::DeleteRow() {
    const controls::GridCellRef current = m_grid.GetCurrentCell();
    if (!current.column || current.row < 0) {
        return;
    }
    // A saved pupil whose name cell was emptied is still that pupil: he is named as saved, and asked about.
    QString name = cellText(kNameColumn, current.row);
    if (name.isEmpty()) {
        name = savedName(current.row);
    }
    // A row with neither a typed nor a saved name goes without a question.
    if (!name.isEmpty() && !app::ConfirmRemoval(this, {name}, QString::fromUtf16(kDeleteQuestion))) {
        return;
    }
    // Identities from zero up belong to saved pupils. Remembering them keeps confirmLeavingPupils
    // from asking about the same pupil a second time at the save.
    if (const int identity = m_rowIds[current.row]; identity >= 0) {
        m_agreedRemovals.insert(identity);
    }
    m_grid.DeleteRow(current.row);
    m_rowIds.erase(m_rowIds.begin() + current.row);
    m_records.erase(m_records.begin() + current.row);
    // A blank row at the end keeps the row count at m_capacity, which InsertRow relies on to find
    // the last row.
    AddRowAt(kAppendAt, std::nullopt);
    afterRowChange(current.row, current.column->index);
}

// Swaps the current row with its neighbour, step being -1 for up and 1 for down. At the first or
// last row the move has no partner and nothing happens.
void CChgCfgNameList::MoveRow(int step) {
    const controls::GridCellRef current = m_grid.GetCurrentCell();
    if (!current.column || current.row < 0) {
        return;
    }
    const int row = current.row;
    const int other = row + step;
    if (other < 0 || other >= m_grid.GetRowCount()) {
        return;
    }
    for (int i = 0; i < kColumnCount; ++i) {
        controls::GridCell* a = m_grid.GetCell(i, row);
        controls::GridCell* b = m_grid.GetCell(i, other);
        if (a && b) {
            // The reading kept with the name cell has to move along with the text, or the pupil
            // would later take over the neighbour's reading.
            std::swap(a->text, b->text);
            std::swap(a->reading, b->reading);
        }
    }
    std::swap(m_records[row], m_records[other]);
    std::swap(m_rowIds[row], m_rowIds[other]);
    afterRowChange(other, current.column->index);
}

// ---- cells

QString CChgCfgNameList::cellText(const QString& column, int row) const {
    return m_grid.GetCellText(column, row).value_or(QString());
}

// Empty cells and text that is no number count as 0, so an empty page gives 0 and the first pupil
// named gets number 1.
int CChgCfgNameList::largestNumber() const {
    int largest = 0;
    for (int row = 0; row < m_grid.GetRowCount(); ++row) {
        largest = std::max(largest, cellText(kNumberColumn, row).toInt());
    }
    return largest;
}

// Takes the cells of one row into its record. Saving hands over the records, not the cells, so
// each accepted change has to pass through here.
void CChgCfgNameList::readRow(int row) {
    if (row < 0 || row >= static_cast<int>(m_records.size())) {
        return;
    }
    // A row that changes holds a pupil to add, unless it holds one already; the record takes the identity as
    // it now is, so that a pupil typed into an empty row is never dropped at the save.
    if (m_rowIds[row] == kNoPupil) {
        m_rowIds[row] = kNewPupil;
    }
    classcontext::_stPupilInfo& record = m_records[row];
    record.attendanceNo = cellText(kNumberColumn, row).toInt();
    record.name = cellText(kNameColumn, row);
    // Only the field on display is read; the other keeps its value in the record until the mode is
    // switched back.
    if (m_idMode) {
        record.schoolPupilNo = cellText(kReadingColumn, row);
    } else {
        record.reading = cellText(kReadingColumn, row);
    }
    record.sexCode = SexCode(cellText(kSexColumn, row));
    record.transferred = cellText(kTransferredColumn, row) == u"11"_qs;
    record.pupilId = m_rowIds[row];
}

// Reacts to a changed cell by checking a number or completing a name. readRow comes last so that
// the record receives the corrected and filled-in values too.
void CChgCfgNameList::cellChanged(int row, const QString& column) {
    if (row < 0 || row >= static_cast<int>(m_records.size())) {
        return;
    }
    if (column == kNumberColumn) {
        const QString text = cellText(kNumberColumn, row);
        // toInt gives 0 both for a typed "0" and for text it cannot read, so both are refused. An
        // emptied cell is allowed here, and ValidateRows asks for the number if the row has a
        // name.
        if (!text.isEmpty() && text.toInt() == 0) {
            tellError(this, QString::fromUtf16(kBadValueMessage));
            m_grid.SetCellTextAt(0, row, QString(), std::nullopt, false, true);
            m_grid.RefuseTypedValue();
        }
    } else if (column == kNameColumn && !cellText(kNameColumn, row).isEmpty()) {
        const controls::GridCell* nameCell = m_grid.GetCell(kNameColumn, row);
        // The reading comes from the name cell and is cut to whole characters. A name entered
        // again therefore replaces the earlier reading as well.
        const QString reading =
            nameCell ? platform::text::leftWholeCharacters(nameCell->reading, kReadingChars) : QString();
        // In ID mode the third column shows IDs, so the reading goes straight into the record,
        // where readRow leaves it alone. Otherwise it goes into the visible cell, cut to the byte
        // limit, and readRow picks it up from there.
        if (m_idMode) {
            m_records[row].reading = reading;
        } else {
            m_grid.SetCellTextAt(kThirdColumn, row, controls::cutToBytes(reading, kReadingUnits), std::nullopt, false,
                                 true);
        }
        // A named pupil without a number gets the one after the largest in use: with 1, 2 and 7
        // present, the next is 8. Gaps are not filled, and a number already there stays.
        if (cellText(kNumberColumn, row).isEmpty()) {
            // Past the largest number the cell refuses quietly; the save then asks for a number.
            if (controls::GridCell* number = m_grid.GetCell(0, row)) {
                m_grid.SetCellValue(number, QString::number(largestNumber() + 1), std::nullopt, false, true, false,
                                    nullptr);
            }
        }
    }
    readRow(row);
}

void CChgCfgNameList::cellClicked(int row, const QString& column) {
    // The sex changes only on a click that leaves exactly one cell selected, so selecting a range
    // does not alter any pupil.
    if (column != kSexColumn || restricted() || row < 0 || m_grid.selection().size() != 1) {
        return;
    }
    const QString text = cellText(kSexColumn, row);
    // Each click moves one step: empty to male, male to female, female back to empty.
    QString next = QString::fromUtf16(kMale);
    if (text == QString::fromUtf16(kMale)) {
        next = QString::fromUtf16(kFemale);
    } else if (text == QString::fromUtf16(kFemale)) {
        next.clear();
    }
    m_grid.SetCellTextAt(m_grid.GetColumnIndex(kSexColumn), row, next, std::nullopt, false, true);
    m_grid.RecalcExtent();
    m_grid.Refresh(0);
    readRow(row);
}

// ---- checks and saving

bool CChgCfgNameList::ValidateRows() {
    // Set at the first row without a name. Any named row after it is a gap: names in rows 0, 1 and
    // 3 are refused at row 3. Later ordering relies on the named rows standing together at the
    // top.
    bool ended = false;
    for (int row = 0; row < m_grid.GetRowCount(); ++row) {
        const bool named = !cellText(kNameColumn, row).isEmpty();
        if (!named) {
            ended = true;
            continue;
        }
        if (ended) {
            tellError(this, QString::fromUtf16(kGapMessage));
            return false;
        }
        if (cellText(kNumberColumn, row).isEmpty()) {
            tellError(this, QString::fromUtf16(kNoNumberMessage));
            return false;
        }
    }
    // Compares each named row with those below it. Numbers in unnamed rows are ignored, as those
    // rows are not saved; the first number found twice is put into the message.
    for (int row = 0; row < m_grid.GetRowCount(); ++row) {
        if (cellText(kNameColumn, row).isEmpty()) {
            continue;
        }
        const int number = cellText(kNumberColumn, row).toInt();
        for (int below = row + 1; below < m_grid.GetRowCount(); ++below) {
            if (!cellText(kNameColumn, below).isEmpty() && cellText(kNumberColumn, below).toInt() == number) {
                tellError(this, QString::fromUtf16(kDuplicateMessage).replace(u"%d"_qs, QString::number(number)));
                return false;
            }
        }
    }
    return true;
}

// Must follow ValidateRows, which has ruled out gaps: three pupils in rows 0 to 2 get the orders
// 1, 2 and 3. A row without a name is marked kNoPupil, even if its other cells are filled in.
void CChgCfgNameList::AssignOrder() {
    for (int row = 0; row < static_cast<int>(m_records.size()); ++row) {
        if (cellText(kNameColumn, row).isEmpty()) {
            m_records[row].pupilId = kNoPupil;
        } else {
            m_records[row].entryOrder = row + 1;
        }
    }
}

// The name from the class context's roster, not from the grid. Empty for rows without a saved
// pupil.
QString CChgCfgNameList::savedName(int row) const {
    const classcontext::CClassContext* ctx = context();
    const int identity = row >= 0 && row < static_cast<int>(m_rowIds.size()) ? m_rowIds[row] : kNoPupil;
    if (!ctx || identity < 0) {
        return {};
    }
    const classcontext::_stPupilInfo& pupil = ctx->roster().FindByPupilId(identity);
    // The lookup returns a reference even when it finds nobody, so the identity is compared before
    // the name is used.
    return pupil.pupilId == identity ? pupil.name : QString();
}

// Asks once for all saved pupils who would drop out of the class with this save, including those
// whose name cell was merely emptied. False means the user refused and nothing may be written.
bool CChgCfgNameList::confirmLeavingPupils() {
    classcontext::CClassContext* ctx = context();
    if (!ctx) {
        return true;
    }
    std::vector<classcontext::_stPupilInfo> kept;
    for (int row = 0; row < static_cast<int>(m_rowIds.size()); ++row) {
        // Only a named row with a saved identity keeps its pupil. New pupils are left out, since
        // they cannot be missing from the stored class.
        if (!cellText(kNameColumn, row).isEmpty() && m_rowIds[row] >= 0) {
            kept.push_back(m_records[row]);
            kept.back().pupilId = m_rowIds[row];
        }
    }
    QStringList named;
    for (const classcontext::_stPupilInfo& pupil : classdata::CDbNameList(ctx).Leaving(kept)) {
        if (!m_agreedRemovals.contains(pupil.pupilId)) {
            named << pupil.name;
        }
    }
    return app::ConfirmRemoval(this, named, QString::fromUtf16(kDeleteQuestion));
}

// Checks and questions come before anything is changed, so a false result from them leaves the
// records as they were. A true result means that the roster is written and the class context has
// been reloaded.
bool CChgCfgNameList::SaveNameList() {
    if (!ValidateRows() || !confirmLeavingPupils()) {
        return false;
    }
    AssignOrder();
    app::CMainFrame* frame = app::GetMainFrame();
    classcontext::CClassContext* ctx = context();
    if (!frame || !ctx) {
        return false;
    }
    frame->ShowProgress(namelist::kProgressStart, QString::fromUtf16(classdata::kSavingRosterText));
    classdata::CDbNameList names(ctx);
    const bool saved = names.Save(m_records);
    // The rows now stand for the pupils as the archive holds them: after a failed save the new pupils are added
    // again by the next.
    for (std::size_t row = 0; row < m_records.size(); ++row) {
        // Taking identities back from the records also turns unnamed rows into kNoPupil, as
        // AssignOrder marked them, so they are free again for InsertRow.
        m_rowIds[row] = m_records[row].pupilId;
    }
    // Leaving here keeps the page marked as edited and the agreed removals in place, so a second
    // attempt does not ask about those again.
    if (!saved) {
        return false;
    }
    frame->ShowProgress(kProgressReload);
    if (classcontext::ClassContextLoaders* loaders = classcontext::InstalledClassContextLoaders()) {
        loaders->LoadRoster(*ctx);
        ctx->screen().values.SetFlag(classcontext::kRowEnlargeEntryFields, true);
    }
    const classcontext::CClassRoster& roster = ctx->roster();
    // The pupil selected before may be gone, so the active pupil with the lowest attendance number
    // becomes the current one: among 4, 2 and 9, the one with 2. This has to come after the
    // reload, as it uses the new roster.
    if (roster.HasActivePupils()) {
        const auto& active = roster.ActivePupils();
        const auto lowest = std::min_element(active.begin(), active.end(), [](const auto* a, const auto* b) {
            return a->attendanceNo < b->attendanceNo;
        });
        ctx->screen().values.SetNumber(classcontext::kRowCurrentPupil, (*lowest)->pupilId);
    }
    ctx->ResetPupilRange();
    frame->ShowProgress(namelist::kProgressDone);
    m_agreedRemovals.clear();
    m_edited = false;
    m_grid.clearChangedCells();
    markRowGroups();
    return true;
}

// Two sources count: m_edited for row operations, whose changed cells are cleared by AddRowAt, and
// the grid's own list for typed cells. Either one is enough.
bool CChgCfgNameList::isEdited() const {
    return m_edited || !m_grid.changedCells().empty();
}

void CChgCfgNameList::Save() {
    if (isEdited()) {
        SaveNameList();
    } else if (app::CMainFrame* frame = app::GetMainFrame()) {
        frame->RunSaveAnimation();
    }
}

// Goes back to the stored roster after a confirmation; without edits the button does nothing.
void CChgCfgNameList::Discard() {
    if (!isEdited() || platform::ui::messageBox(this, QString::fromUtf16(namelist::kDiscardQuestion),
                                                QString::fromUtf16(common::kCancelCaption), MessageIcon::Question,
                                                MessageButtons::OkCancel) != platform::ui::IDOK) {
        return;
    }
    loadRows();
}

// True when the stored roster matches the page, either because nothing was edited or because the
// save just succeeded. Declining the save also cancels the output.
bool CChgCfgNameList::ConfirmSavedBeforeOutput() {
    if (!isEdited()) {
        return true;
    }
    if (platform::ui::messageBox(this, QString::fromUtf16(kSaveQuestion), QString::fromUtf16(common::kSaveCaption),
                                 MessageIcon::Question, MessageButtons::OkCancel) != platform::ui::IDOK) {
        return false;
    }
    return SaveNameList();
}

void CChgCfgNameList::OutputNameList(bool print) {
    const classcontext::CClassContext* ctx = context();
    if (!m_report || !ctx || !ConfirmSavedBeforeOutput()) {
        return;
    }
    NameListContents contents;
    // Read only after the save question, so that the list contains what was just saved.
    contents.pupils = ctx->roster().ActiveInNumberOrder();
    contents.showStudentCode = ctx->screen().values.Flag(kRowIdOutput);
    contents.gradeText = ctx->screen().header.gradeText;
    contents.className = ctx->screen().header.className;
    if (print) {
        m_report->Preview(contents);
    } else {
        m_report->SaveWorkbook(contents,
                               QString::fromUtf16(kWorkbookNameFormat).arg(contents.gradeText, contents.className));
    }
}

// Tells the shell whether the screen may be left; -1 keeps it open. Answering No gives up the
// edits, while Cancel or a failed save stays on the page.
long CChgCfgNameList::mayClose() {
    if (!m_loaded || !isEdited()) {
        return app::kScreenMayClose;
    }
    switch (platform::ui::messageBox(this, QString::fromUtf16(kSaveQuestion), QString::fromUtf16(common::kSaveCaption),
                                     MessageIcon::Question, MessageButtons::YesNoCancel)) {
        case platform::ui::IDYES:
            return SaveNameList() ? app::kScreenMayClose : -1;
        case platform::ui::IDNO:
            return app::kScreenMayClose;
        default:
            return -1;
    }
}

// ---- display mode

void CChgCfgNameList::setThirdColumnFromRecords() {
    // Relies on the records being up to date through readRow. The text is set directly in the
    // cell, leaving the name cell's reading untouched.
    for (int row = 0; row < static_cast<int>(m_records.size()); ++row) {
        if (controls::GridCell* cell = m_grid.GetCell(kThirdColumn, row)) {
            cell->text = m_idMode ? m_records[row].schoolPupilNo : m_records[row].reading;
        }
    }
}

void CChgCfgNameList::SwitchMode() {
    // Taken before the column is refilled: switching the view is no edit, so a page without
    // changed cells must not have any afterwards. Real changes stay marked.
    const bool unchanged = m_grid.changedCells().empty();
    m_grid.HideCellControls();
    // Flipped before the steps below, since the limits and the column contents are chosen by it.
    m_idMode = !m_idMode;
    if (m_idMode) {
        setItemText(kModeButton, QString::fromUtf16(kIdModeCaption));
        showItem(kIdLockCheck, true);
        ApplyIdLock();
    } else {
        setItemText(kModeButton, QString::fromUtf16(kReadingModeCaption));
        showItem(kIdLockCheck, false);
        m_grid.SetColumnFlags(kReadingColumn, kReadingFlags, controls::kFlagsReplace);
        m_grid.SetColumnColors(kReadingColumn, controls::kDefaultColor, kBlack);
    }
    // Has to come after the flags were replaced above, as it adds the lock for restricted users
    // again and sets the byte limit for the new mode.
    ApplyColumnLimits();
    setThirdColumnFromRecords();
    if (unchanged) {
        m_grid.clearChangedCells();
    }
    m_grid.RecalcExtent();
    m_grid.Refresh(0);
    update();
}

// Here row means a row of the class context's settings, not of the grid. The value is put into the
// context at once, without waiting for the roster to be saved.
void CChgCfgNameList::storeCheck(int id, int row) {
    const auto* check = itemAs<QAbstractButton>(id);
    if (classcontext::CClassContext* ctx = context(); check && ctx) {
        ctx->screen().values.SetFlag(row, check->isChecked());
    }
}

// ---- messages

void CChgCfgNameList::onCommand(int id, int code) {
    switch (id) {
        case kInsertButton:
            InsertRow();
            break;
        case kDeleteButton:
            DeleteRow();
            break;
        case kUpButton:
            MoveRow(-1);
            break;
        case kDownButton:
            MoveRow(1);
            break;
        case kPasteButton:
            m_grid.OnPaste();
            // Pasting may touch many rows, so the group dividers are set again before the redraw.
            markRowGroups();
            m_grid.Refresh(0);
            break;
        case namelist::kSaveButton:
            Save();
            break;
        case kCsvExportButton:
            ExportCsv();
            break;
        case kCsvImportButton:
            ImportCsv();
            break;
        case kIdImportButton:
            ImportWithCodes();
            break;
        case namelist::kCancelButton:
            Discard();
            break;
        case kModeButton:
            SwitchMode();
            break;
        case kIdLockCheck:
            ApplyIdLock();
            m_grid.RecalcExtent();
            m_grid.Refresh(0);
            storeCheck(kIdLockCheck, kRowIdLock);
            break;
        case kIdOutputCheck:
            storeCheck(kIdOutputCheck, kRowIdOutput);
            break;
        case kPrintButton:
        case kWorkbookButton:
            OutputNameList(id == kPrintButton);
            break;
        default:
            Dialog::onCommand(id, code);
    }
}

long CChgCfgNameList::onMessage(int message, const std::any& payload) {
    switch (message) {
        case app::WM_SCREEN_MAYCLOSE:
            return mayClose();
        case app::WM_SCREEN_INIT:
            loadRows();
            return 0;
        case controls::WM_EXGRID_CELLCHANGED:
            // A payload of another type gives a null pointer and is ignored, though the message
            // still counts as handled.
            if (const auto* notice = std::any_cast<controls::GridCellNotice>(&payload)) {
                cellChanged(notice->row, notice->columnName);
            }
            return 0;
        case controls::WM_EXGRID_CELLCLICK:
            if (const auto* notice = std::any_cast<controls::GridCellNotice>(&payload)) {
                cellClicked(notice->row, notice->columnName);
            }
            return 0;
        default:
            return Dialog::onMessage(message, payload);
    }
}

// The page itself paints the column headings and the outline, in the band just above the grid.
// Column widths are read from the grid, so the headings follow them.
void CChgCfgNameList::paintEvent(QPaintEvent* event) {
    Dialog::paintEvent(event);
    if (m_grid.parentWidget() != this) {
        return;
    }
    platform::paint::PaintContext pc(*this, event);
    const QRect grid = m_grid.geometry();
    const QWidget* bar = item(kScrollBar);
    // The heading and outline reach across the scroll bar as well, which stands directly to the
    // right of the grid.
    const int right = bar ? std::max(grid.right(), bar->geometry().right()) : grid.right();
    const int top = grid.top() - kHeaderHeight;
    pc.OpenBrush(platform::paint::BRUSH_HOLLOW, kBlack);
    pc.OpenPen(platform::paint::kCosmeticPen, kBlack, 1, platform::paint::PS_SOLID);
    pc.Rectangle(grid.left() - 1, top - 1, right + 2, grid.bottom() + 2);
    pc.ClosePen();
    pc.CloseBrush();

    // QRect's right edge is the last pixel inside, hence the + 1: from 10 to 109 the band is 100
    // wide.
    pc.FillSolidRect(QRect(grid.left(), top, right - grid.left() + 1, kHeaderHeight), kHeaderBack);
    const app::CMainFrame* frame = app::GetMainFrame();
    const platform::paint::Font* font = frame ? frame->GetFont(kButtonFontSlot) : nullptr;
    pc.OpenPen(platform::paint::kCosmeticPen, kHeaderBorder, 1, platform::paint::PS_SOLID);
    // Starts inside the grid's left border, taken as half of the frame width, so that the
    // separators line up with the cells below.
    int x = grid.left() + (m_grid.width() - m_grid.clientRect().width()) / 2;
    for (int i = 0; i < m_grid.columnCount(); ++i) {
        const controls::GridColumn* column = m_grid.column(i);
        if (!column) {
            continue;
        }
        // Only the displayed heading changes in ID mode. The column keeps its name, because the
        // code looks it up by kReadingColumn in both modes.
        const QString caption = i == kThirdColumn && m_idMode ? QString::fromUtf16(kIdHeader) : column->name;
        if (font) {
            const QRect extent = pc.MeasureText(caption, font, kHeaderLetterSpacing, false);
            // Centres the caption: text 60 wide in a column of 100 starts 20 in.
            pc.DrawTextAt(caption, x + (column->width - extent.width()) / 2,
                          top + (kHeaderHeight - extent.height()) / 2, font, kHeaderLetterSpacing);
        }
        x += column->width;
        // The separator lies on the column's last pixel, since x has already moved on to the start
        // of the next column.
        pc.MoveTo(x - 1, top);
        pc.LineTo(x - 1, top + kHeaderHeight);
    }
    pc.MoveTo(grid.left(), top + kHeaderHeight - 1);
    pc.LineTo(right + 1, top + kHeaderHeight - 1);
    pc.ClosePen();
}

}  // namespace settings
