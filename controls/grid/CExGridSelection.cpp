/*
 * Holds the grid's selection, current cell and drag preview. A selected cell is recorded twice, by
 * kStateSelected in its state and by its entry in m_selection, and both must change together,
 * since painting reads the state and ClearSelection walks the list. The current cell is separate
 * from the selection; SetCellSelection moves both.
 */
#include "controls/grid/CExGrid.h"
#include "controls/grid/GridMessages.h"

#include <algorithm>

namespace controls {

GridCellRef CExGrid::GetCurrentCell() const {
    if (!m_current || !m_current->column) {
        return {};
    }
    return {m_current->column, m_current->column->positionOf(m_current)};
}

void CExGrid::SetCurrentCell(GridCell* cell, bool notifyParent) {
    GridCell* previous = m_current;
    // A cell inside a merged area is replaced by the area's master, the cell that gets painted.
    m_current = cell ? cell->areaMaster() : nullptr;
    if ((m_style & kGridCurrentCellNotices) && notifyParent && m_current && m_current != previous) {
        notifyCell(WM_EXGRID_CURCELLCHANGED, m_current);
    }
    repaintCell(previous);
    repaintCell(m_current);
}

void CExGrid::SelectCell(GridCell* cell) {
    if (!cell) {
        return;
    }
    setImeFor(cell);
    if (!(m_style & kGridMultiSelect)) {
        ClearSelection();
    }
    if (!(cell->state & kStateSelected)) {
        cell->state = (cell->state | kStateSelected) & ~kStatePreview;
        m_selection.push_back(cell);
    }
    // The notice goes out after the state has changed; a false answer skips the repaint here but
    // leaves the cell selected.
    if ((m_style & kGridSelectionNotices) && !notifyCell(WM_EXGRID_CELLSELECTED, cell)) {
        return;
    }
    repaintCell(cell);
}

void CExGrid::DeselectCell(GridCell* cell) {
    if (!cell) {
        return;
    }
    setImeFor(cell);
    if (!(m_style & kGridMultiSelect)) {
        ClearSelection();
    }
    if (cell->state & kStateSelected) {
        cell->state &= ~(kStateSelected | kStatePreview);
        std::erase(m_selection, cell);
    }
    if ((m_style & kGridSelectionNotices) && !notifyCell(WM_EXGRID_CELLDESELECTED, cell)) {
        return;
    }
    repaintCell(cell);
}

void CExGrid::SelectCells(const std::vector<GridCell*>& cells) {
    if (!(m_style & kGridMultiSelect)) {
        return;
    }
    for (GridCell* cell : cells) {
        // Sends no notices; the state test keeps a cell from entering m_selection twice.
        if (!(cell->state & kStateSelected)) {
            cell->state = (cell->state | kStateSelected) & ~kStatePreview;
            m_selection.push_back(cell);
        }
        repaintCell(cell);
    }
}

void CExGrid::ClearSelection() {
    // An open edit is ended first, so selecting in a single-selection grid ends the edit too.
    endEdit();
    for (GridCell* cell : m_selection) {
        cell->state &= ~(kStateSelected | kStatePreview);
        repaintCell(cell);
    }
    m_selection.clear();
}

void CExGrid::SelectAll() {
    if (!(m_style & kGridMultiSelect) || (m_style & kGridNoSelectAll)) {
        return;
    }
    ClearSelection();
    for (GridColumn* each : m_columns) {
        if (!each) {
            continue;
        }
        for (const auto& cell : each->cells) {
            cell->state = (cell->state | kStateSelected) & ~kStatePreview;
            m_selection.push_back(cell.get());
        }
    }
    HideCellControls();
    update();
}

// Mode 0 clears all, 1 selects and 2 deselects. The result is the number of selected cells, or -1
// after mode 0 and for an unknown cell.
int CExGrid::SetCellSelection(const QString& columnName, int row, int mode, bool notifyParent) {
    if (mode == 0) {
        ClearSelection();
        SetCurrentCell(nullptr, false);
        return -1;
    }
    GridCell* cell = GetCell(columnName, row);
    if (!cell) {
        return -1;
    }
    if (mode == 1) {
        SelectCell(cell);
        SetCurrentCell(cell, notifyParent);
    } else if (mode == 2) {
        DeselectCell(cell);
        if (m_current == cell) {
            SetCurrentCell(nullptr, false);
        }
    }
    return static_cast<int>(m_selection.size());
}

void CExGrid::SetDragPreview(bool on) {
    for (GridCell* cell : m_preview) {
        if (on) {
            cell->state |= kStatePreview;
        } else {
            cell->state &= ~kStatePreview;
        }
        repaintCell(cell);
    }
    if (!on) {
        // Emptied after the bits are cleared, since the loop above needs the list.
        m_preview.clear();
    }
}

}  // namespace controls
