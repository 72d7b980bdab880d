/*
 * Adds, finds and removes the cells that columns own, while the grid itself keeps only raw
 * pointers to them in the selection, the preview and several single fields. Adding goes through
 * one routine, which stamps the column's settings on the new cell. Removal follows a fixed order:
 * the open edit ends, selection and preview are cleared, the grid's pointers are dropped, and only
 * then are the cells destroyed. Changed positions become visible through the relayout flag, which
 * adding and deleting rows both set.
 */
#include "controls/grid/CExGrid.h"
#include "controls/grid/GridTexts.h"

#include <algorithm>
#include <set>

namespace controls {

// An unknown name is reported to the user, while the overload taking an index returns null without
// a message.
GridCell* CExGrid::AddCell(const QString& columnName, int position, int height, const QString& text,
                           const std::optional<QString>& reading) {
    GridColumn* target = column(columnName);
    if (!target) {
        showMessage(QString::fromUtf16(gridtext::kColumnNameUnknown), platform::ui::MessageIcon::Stop);
        return nullptr;
    }
    return addCellTo(target, position, height, text, reading);
}

GridCell* CExGrid::AddCell(int columnIndex, int position, int height, const QString& text,
                           const std::optional<QString>& reading) {
    GridColumn* target = column(columnIndex);
    return target ? addCellTo(target, position, height, text, reading) : nullptr;
}

// Type, flags, font and limits are copied from the column at this moment. The column keeps
// ownership, so the returned pointer is good only until the cell is removed; null means the column
// is full.
GridCell* CExGrid::addCellTo(GridColumn* target, int position, int height, const QString& text,
                             const std::optional<QString>& reading) {
    if (target->cellCount() >= kMaxCellsPerColumn) {
        return nullptr;
    }
    auto cell = std::make_unique<GridCell>();
    cell->type = target->type;
    cell->flags = target->defaultFlags;
    cell->font = target->font;
    cell->column = target;
    cell->columnIndex = target->index;
    cell->limits = target->limits;
    cell->height = height;
    cell->text = cutText(text, kMaxCellText);
    cell->reading = cutText(reading.value_or(QString()), kMaxReading);
    GridCell* added = cell.get();
    auto& cells = target->cells;
    // In a column of three cells, position -1 puts the new cell first, 1 puts it before the
    // second, and 3 or 7 puts it last.
    if (position < 0) {
        cells.insert(cells.begin(), std::move(cell));
    } else if (position >= target->cellCount()) {
        cells.push_back(std::move(cell));
    } else {
        cells.insert(cells.begin() + position, std::move(cell));
    }
    m_relayout = true;
    return added;
}

GridCell* CExGrid::AppendIntCell(const QString& columnName, int value) {
    GridCell* cell = AddCell(columnName, kAppendPosition, m_rowHeight, QString::number(value));
    m_changedCells.clear();
    return cell;
}

GridCell* CExGrid::InsertIntCellAt(int columnIndex, int position, int value) {
    return InsertCellAt(columnIndex, position, QString::number(value), std::nullopt);
}

GridCell* CExGrid::InsertCellAt(int columnIndex, int position, const QString& text,
                                const std::optional<QString>& reading) {
    GridCell* cell = AddCell(columnIndex, position, m_rowHeight, text, reading);
    m_changedCells.clear();
    return cell;
}

GridCell* CExGrid::GetCell(const QString& columnName, int row) const {
    const GridColumn* found = column(columnName);
    return found ? found->cellAt(row) : nullptr;
}

GridCell* CExGrid::GetCell(int columnIndex, int row) const {
    const GridColumn* found = column(columnIndex);
    return found ? found->cellAt(row) : nullptr;
}

// No value means there is no such cell; an empty cell gives an empty string.
std::optional<QString> CExGrid::GetCellText(const QString& columnName, int row) const {
    const GridCell* cell = GetCell(columnName, row);
    return cell ? std::optional<QString>(cell->text) : std::nullopt;
}

std::optional<QString> CExGrid::GetCellTextAt(int columnIndex, int row) const {
    const GridCell* cell = GetCell(columnIndex, row);
    return cell ? std::optional<QString>(cell->text) : std::nullopt;
}

// Only the column at index 0 is counted, so an empty slot there gives 0 even if other columns hold
// cells.
int CExGrid::GetRowCount() const {
    const GridColumn* first = column(0);
    return first ? first->cellCount() : 0;
}

// Must run before the cells are destroyed. The removal counter lets endOpenEdit notice that cells
// went while an edit was ending, and so not reopen a pointer that may be dead.
void CExGrid::forgetCells(const std::vector<const GridCell*>& cells) {
    ++m_cellRemovals;
    const std::set<const GridCell*> gone(cells.begin(), cells.end());
    const auto isGone = [&gone](const GridCell* cell) { return gone.count(cell) > 0; };
    std::erase_if(m_selection, isGone);
    std::erase_if(m_preview, isGone);
    for (GridCell** kept :
         {&m_current, &m_shiftAnchor, &m_secondClick, &m_pressed, &m_editCell, &m_editorCell, &m_buttonDown}) {
        if (isGone(*kept)) {
            *kept = nullptr;
        }
    }
    // A merged area whose master goes is no longer merged.
    for (GridColumn* each : m_columns) {
        if (!each) {
            continue;
        }
        for (const auto& cell : each->cells) {
            if (cell->merge.master && !isGone(cell.get()) && isGone(cell->merge.master)) {
                cell->merge = GridMerge{};
            }
        }
    }
}

// Columns too short for the row stay as they are: with 5, 3 and 5 cells, row 4 takes one cell from
// the first and the third. False means no column reached that row.
bool CExGrid::DeleteRow(int row) {
    std::vector<const GridCell*> cells;
    for (GridColumn* each : m_columns) {
        if (const GridCell* cell = each ? each->cellAt(row) : nullptr) {
            cells.push_back(cell);
        }
    }
    if (cells.empty()) {
        return false;
    }
    // Ending the edit can store text in its cell, so it comes while the row still exists.
    endEdit();
    ClearSelection();
    SetDragPreview(false);
    forgetCells(cells);
    for (GridColumn* each : m_columns) {
        if (each && each->cellAt(row)) {
            each->cells.erase(each->cells.begin() + row);
        }
    }
    // The current cell is dropped even when it stood in another row.
    m_current = nullptr;
    m_secondClick = nullptr;
    m_relayout = true;
    m_changedCells.clear();
    return true;
}

void CExGrid::forgetAllCells() {
    ++m_cellRemovals;
    m_selection.clear();
    m_preview.clear();
    for (GridCell** kept :
         {&m_current, &m_shiftAnchor, &m_secondClick, &m_pressed, &m_editCell, &m_editorCell, &m_buttonDown}) {
        *kept = nullptr;
    }
}

// The columns stay defined, but read-only mode is lifted.
void CExGrid::DeleteAllRows() {
    endPress();
    endEdit();
    ClearSelection();
    SetDragPreview(false);
    HideCellControls();
    forgetAllCells();
    for (GridColumn* each : m_columns) {
        if (each) {
            each->cells.clear();
        }
    }
    m_relayout = true;
    m_redrawAll = true;
    m_changedCells.clear();
    m_readOnly = false;
    Refresh(1);
}

void CExGrid::RemoveAll(bool destroying) {
    endEdit();
    if (!destroying) {
        endPress();
        ClearSelection();
        SetDragPreview(false);
        HideCellControls();
    }
    forgetAllCells();
    // The index array only borrows the columns; clearing the map destroys them together with their
    // cells.
    m_columns.clear();
    m_columnsByName.clear();
    m_changedCells.clear();
    m_scrollX = 0;
    m_scrollY = 0;
    m_readOnly = false;
    m_redrawAll = false;
    m_relayout = false;
    m_contentWidth = 0;
    m_contentHeight = 0;
}

}  // namespace controls
