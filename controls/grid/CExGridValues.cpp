/*
 * Writes values into cells for program calls, check box clicks and the clearing of a selection.
 * Text goes through SetCellValue, except in ClearColumnText: it checks the value, records undo,
 * stores the text and tells the parent, in that order. The undo list belongs to the caller, and an
 * action on several cells passes one list through all its calls and pushes it once, so that one
 * Undo takes back the whole action.
 */
#include "controls/grid/CExGrid.h"
#include "controls/grid/GridCellValidation.h"
#include "controls/grid/GridMessages.h"

#include <algorithm>

namespace controls {

bool CExGrid::SetCellValue(GridCell* cell, const QString& text, const std::optional<QString>& reading,
                           bool showMessages, bool notifyParent, bool respectLock, GridUndoList* undo) {
    if (!cell || m_readOnly) {
        return false;
    }
    if (respectLock && cell->isLockedOrDisabled()) {
        return false;
    }
    QString stored = text;
    bool cut = false;
    if (cell->type == GridCellType::Text) {
        const ValidatedText checked = ValidateCellText(*cell, text);
        if (!checked.accepted()) {
            if (showMessages) {
                showMessage(checked.refusal, platform::ui::MessageIcon::Information);
                update();
            }
            return false;
        }
        stored = *checked.text;
        cut = checked.cut;
    }
    // Cells of every type are held to kMaxCellText here, while only text cells are validated
    // above. A result shorter than its input is the sign of a cut.
    const QString held = cutText(stored, kMaxCellText);
    cut = cut || held.size() != stored.size();
    // A pasted value is not cut out of sight (the end of an opinion gone, a name become another): the paste leaves
    // the cell as it was and tells of a value it could not take.
    if (cut && m_pasteRunning) {
        return false;
    }
    stored = held;
    const std::optional<QString> newReading =
        reading ? std::optional<QString>(cutText(*reading, kMaxReading)) : std::nullopt;
    // A new reading under the same text counts as a change too. When no reading is given, the cell
    // keeps its old one.
    const bool changed = stored != cell->text || (newReading && *newReading != cell->reading);
    // The position is looked up because cell->row is only as fresh as the last numbering, and a
    // stale row would make Undo write to another cell.
    const int row = cell->column ? cell->column->positionOf(cell) : cell->row;
    if (undo && cell->column) {
        AddUndoRecord(MakeTextUndoRecord(cell->text, stored, cell->column->name, row), *undo);
    }
    cell->text = stored;
    if (newReading) {
        cell->reading = *newReading;
    }
    rememberChanged(cell);
    // The cell is not used after this notice, as the handler may remove it.
    if (notifyParent) {
        notifyCell(changed ? WM_EXGRID_CELLCHANGED : WM_EXGRID_CELLSET, cell);
    }
    ShowStatusText({});
    return true;
}

void CExGrid::rememberChanged(GridCell* cell) {
    if (!cell->column) {
        return;
    }
    const GridCellRef ref{cell->column, cell->column->positionOf(cell)};
    if (std::find(m_changedCells.begin(), m_changedCells.end(), ref) == m_changedCells.end()) {
        m_changedCells.push_back(ref);
    }
}

bool CExGrid::SetCellText(const QString& columnName, int row, const QString& text, bool noRedraw, bool notifyParent,
                          GridUndoList* undo) {
    const GridColumn* found = column(columnName);
    return found && SetCellTextAt(found->index, row, text, std::nullopt, noRedraw, notifyParent, undo);
}

bool CExGrid::SetCellTextAt(int columnIndex, int row, const QString& text, const std::optional<QString>& reading,
                            bool noRedraw, bool notifyParent, GridUndoList* undo) {
    GridCell* cell = GetCell(columnIndex, row);
    if (!cell) {
        return false;
    }
    // Refusals are shown and the lock is ignored: program code may fill a locked cell, though not
    // one of a read-only grid.
    const bool stored = SetCellValue(cell, text, reading, true, notifyParent, false, undo);
    InvalidateCell(nullptr, cell);
    if (cell->type == GridCellType::CheckBox) {
        m_redrawAll = true;
    }
    if (!noRedraw) {
        Refresh(2);
    }
    return stored;
}

bool CExGrid::SetCellInt(const QString& columnName, int row, int value, bool notifyParent) {
    return SetCellText(columnName, row, QString::number(value), true, notifyParent);
}

bool CExGrid::SetCellIntAt(int columnIndex, int row, int value, bool noRedraw, bool notifyParent, GridUndoList* undo) {
    return SetCellTextAt(columnIndex, row, QString::number(value), std::nullopt, noRedraw, notifyParent, undo);
}

// A negative index clears every column. No undo record, notice or entry in m_changedCells is made,
// and a check box is left with empty text, which counts as unchecked and fixed.
void CExGrid::ClearColumnText(int columnIndex) {
    for (GridColumn* each : m_columns) {
        if (each && (columnIndex < 0 || each->index == columnIndex)) {
            for (const auto& cell : each->cells) {
                cell->text.clear();
            }
        }
    }
}

void CExGrid::CheckColumn(const QString& columnName, bool checked) {
    const GridColumn* found = column(columnName);
    if (!found) {
        return;
    }
    GridUndoList list;
    // Neither the lock nor the fixed state holds a box back: one with "00" becomes "11" when
    // checked and can be toggled from then on.
    for (const auto& cell : found->cells) {
        if (cell->type == GridCellType::CheckBox) {
            SetCellValue(cell.get(), QString::fromUtf16(checked ? kCheckedActive : kUncheckedActive), std::nullopt,
                         true, true, false, &list);
        }
    }
    PushUndoStep(std::move(list));
}

void CExGrid::SetCellTabStop(int columnIndex, int row, bool on, GridUndoList* undo) {
    GridCell* cell = GetCell(columnIndex, row);
    if (!cell) {
        return;
    }
    if (undo) {
        AddUndoRecord(MakeFlagUndoRecord(GridUndoKind::TabStop, cell->tabStop, on, cell->column->name, row), *undo);
    }
    cell->tabStop = on;
}

void CExGrid::ClickCellButton(GridCell* cell, Qt::KeyboardModifiers modifiers) {
    if (m_readOnly || !parent() || !cell || !cell->column) {
        return;
    }
    if (cell->type != GridCellType::CheckBox && cell->type != GridCellType::Button) {
        return;
    }
    // A locked button can still be clicked, a locked check box cannot; the disabled flag stops
    // both.
    if (cell->hasFlag(kCellDisabled) || (cell->hasFlag(kCellLocked) && cell->type != GridCellType::Button)) {
        return;
    }
    if (!(m_style & kGridCtrlAlwaysHeld) &&
        !(modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier))) {
        ClearSelection();
    }
    // The parent hears of the change and the click while the grid holds the cell: a handler that rebuilds the grid
    // takes the cell with it, and the grid then leaves it alone.
    const std::uint64_t removals = m_cellRemovals;
    if (cell->type == GridCellType::CheckBox) {
        // "10" and "00" end here. "01" goes on and becomes "11", and the next click makes it "01"
        // again.
        if (!cell->isCheckActive()) {
            return;
        }
        GridUndoList list;
        SetCellValue(cell, QString::fromUtf16(cell->isChecked() ? kUncheckedActive : kCheckedActive), std::nullopt,
                     true, true, false, &list);
        PushUndoStep(std::move(list));
    }
    // The count is compared first, since a removed cell must not be read, not even for its flags.
    if (m_cellRemovals != removals || !notifyCell(WM_EXGRID_CELLCLICK, cell, cell->hasFlag(kCellPostClick))) {
        return;
    }
    SelectCell(cell);
    if (m_cellRemovals != removals) {
        return;
    }
    SetCurrentCell(cell, true);
    setFocus();
}

bool CExGrid::ClearSelectedCells() {
    m_deleteRunning = true;
    GridUndoList list;
    // A copy, as handlers called in the loop may change m_selection.
    const std::vector<GridCell*> selected = m_selection;
    for (GridCell* cell : selected) {
        if (cell->type == GridCellType::Text && !cell->isLockedOrDisabled()) {
            // An empty reading is given, not nullopt, so that the old reading goes too. The empty
            // text still meets the limits: a cell with a minimum of 2 characters refuses it and
            // keeps its text.
            SetCellValue(cell, {}, QString(), true, true, false, &list);
            InvalidateCell(nullptr, cell);
        }
    }
    PushUndoStep(std::move(list));
    notify(WM_EXGRID_EDITDONE);
    m_deleteRunning = false;
    Refresh(2);
    return true;
}

}  // namespace controls
