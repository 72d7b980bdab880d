/*
 * Changes flags, colours, insets and input limits of grid cells, one at a time or for a whole row
 * or column. Flag changes all pass through changeFlags, which works out the new value, records
 * undo if asked, and requests a repaint. Colours and insets are written straight into the cells,
 * while limits go through SetInputLimit. A read-only grid ignores all of these calls.
 */
#include "controls/grid/CExGrid.h"

#include <functional>

namespace controls {

namespace {

// The flags a flag operation leaves, or nothing when it changes nothing.
std::optional<int> applyFlagMode(int current, int given, int mode, int columnDefault) {
    // The reset bit wins over the mode and over any other bits given with it.
    if (given & kCellResetFlags) {
        return columnDefault;
    }
    switch (mode) {
        case kFlagsReplace:
            // Replace and add give a result even when it equals the current flags, so changeFlags
            // still records and repaints.
            return given;
        case kFlagsAdd:
            return current | given;
        case kFlagsClear:
            // Clearing 2 from 6 leaves 4; clearing 1 from 6 gives nothing, as that bit isn't set.
            if (current & given) {
                return current & ~given;
            }
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

// Empty column entries and columns without a cell in this row are skipped, so columns may differ
// in length.
void forEachCellOfRow(const std::vector<GridColumn*>& columns, int row, const std::function<void(GridCell*)>& f) {
    for (GridColumn* each : columns) {
        if (GridCell* cell = each ? each->cellAt(row) : nullptr) {
            f(cell);
        }
    }
}

// The column keeps ownership of its cells; the callback gets a plain pointer for the length of the
// call. An unknown column arrives as null and is ignored.
void forEachCellOfColumn(GridColumn* column, const std::function<void(GridCell*)>& f) {
    if (!column) {
        return;
    }
    for (const auto& cell : column->cells) {
        f(cell.get());
    }
}

}  // namespace

// A null cell is accepted, so callers can pass the result of GetCell unchecked. The cell must
// belong to a column, which supplies the default flags and the name and row for undo.
void CExGrid::changeFlags(GridCell* cell, int flags, int mode, GridUndoList* undo) {
    if (!cell || m_readOnly) {
        return;
    }
    const std::optional<int> changed = applyFlagMode(cell->flags, flags, mode, cell->column->defaultFlags);
    if (!changed) {
        return;
    }
    // Recorded before the write below, because the record needs the old flags.
    if (undo) {
        AddUndoRecord(MakeValueUndoRecord(GridUndoKind::Flags, cell->flags, *changed, cell->column->name,
                                          cell->column->positionOf(cell)),
                      *undo);
    }
    cell->flags = *changed;
    InvalidateCell(nullptr, cell);
}

void CExGrid::SetCellFlags(const QString& columnName, int row, int flags, int mode) {
    changeFlags(GetCell(columnName, row), flags, mode, nullptr);
}

void CExGrid::SetCellFlagsAt(int columnIndex, int row, int flags, int mode, GridUndoList* undo) {
    changeFlags(GetCell(columnIndex, row), flags, mode, undo);
}

void CExGrid::SetRowLocked(int row, int mode) {
    // The mode decides what happens to the lock: add sets it, clear removes it, and replace also
    // drops every other flag of the cell.
    forEachCellOfRow(m_columns, row, [&](GridCell* cell) { changeFlags(cell, kCellLocked, mode, nullptr); });
}

void CExGrid::SetColumnFlags(const QString& columnName, int flags, int mode) {
    forEachCellOfColumn(column(columnName), [&](GridCell* cell) { changeFlags(cell, flags, mode, nullptr); });
}

void CExGrid::SetColumnFlagsAt(int columnIndex, int flags, int mode) {
    forEachCellOfColumn(column(columnIndex), [&](GridCell* cell) { changeFlags(cell, flags, mode, nullptr); });
}

void CExGrid::SetCellColors(int columnIndex, int row, ColorRef back, ColorRef text, GridUndoList* undo) {
    GridCell* cell = GetCell(columnIndex, row);
    if (m_readOnly || !cell) {
        return;
    }
    // kKeepColor leaves a colour as it is, so back and text can be changed separately.
    if (back != kKeepColor) {
        if (undo) {
            AddUndoRecord(MakeValueUndoRecord(GridUndoKind::BackColor, cell->backColor, back, cell->column->name, row),
                          *undo);
        }
        cell->backColor = back;
    }
    if (text != kKeepColor) {
        cell->textColor = text;
    }
    InvalidateCell(nullptr, cell);
}

// Takes text before back, the reverse of SetCellColors and SetColumnColors. Both have the same
// type, so swapped arguments still compile.
void CExGrid::SetRowColors(int row, ColorRef text, ColorRef back) {
    if (m_readOnly) {
        return;
    }
    forEachCellOfRow(m_columns, row, [&](GridCell* cell) {
        if (back != kKeepColor) {
            cell->backColor = back;
        }
        if (text != kKeepColor) {
            cell->textColor = text;
        }
    });
}

void CExGrid::SetColumnColors(const QString& columnName, ColorRef back, ColorRef text) {
    if (m_readOnly) {
        return;
    }
    forEachCellOfColumn(column(columnName), [&](GridCell* cell) {
        // Only text honours kKeepColor here; back is stored as given.
        cell->backColor = back;
        if (text != kKeepColor) {
            cell->textColor = text;
        }
    });
}

void CExGrid::SetFirstColumnBackColor(ColorRef back) {
    if (m_readOnly) {
        return;
    }
    forEachCellOfColumn(column(0), [&](GridCell* cell) {
        cell->backColor = back;
        // The text turns black whatever colour it had before.
        cell->textColor = kBlackText;
    });
}

void CExGrid::SetRowInsets(int row, int top, int bottom) {
    if (m_readOnly) {
        return;
    }
    forEachCellOfRow(m_columns, row, [&](GridCell* cell) {
        cell->topInset = top;
        cell->bottomInset = bottom;
    });
}

void CExGrid::SetRowLimit(int row, int kind, int value) {
    if (m_readOnly) {
        return;
    }
    // A row limit carries no list of allowed values; only the column versions can pass one.
    forEachCellOfRow(m_columns, row, [&](GridCell* cell) { SetInputLimit(nullptr, kind, value, nullptr, cell); });
}

// Looks up the index by name and leaves the read-only check to SetColumnLimitAt. An unknown name
// changes nothing.
void CExGrid::SetColumnLimit(const QString& columnName, int kind, int value, const QString* allowedValues) {
    const GridColumn* found = column(columnName);
    if (found) {
        SetColumnLimitAt(found->index, kind, value, allowedValues);
    }
}

void CExGrid::SetColumnLimitAt(int columnIndex, int kind, int value, const QString* allowedValues) {
    if (m_readOnly) {
        return;
    }
    // The same list pointer goes to SetInputLimit for each cell, so it must stay valid until the
    // loop ends.
    forEachCellOfColumn(column(columnIndex),
                        [&](GridCell* cell) { SetInputLimit(allowedValues, kind, value, nullptr, cell); });
}

}  // namespace controls
