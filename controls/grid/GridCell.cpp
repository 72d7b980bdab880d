/*
 * Finds the row of a cell and cuts texts for the grid without parting a character.
 */
#include "controls/grid/GridCell.h"

#include "controls/grid/GridColumn.h"
#include "platform/text/WholeCharacters.h"

namespace controls {

int GetCellRow(const GridCell* cell) {
    return cell ? cell->row : -1;
}

QString cutText(const QString& text, int n) {
    return platform::text::cutCharacters(text, n);
}

int GridColumn::positionOf(const GridCell* cell) const {
    // The stored row is tried first and used only if the cell really stands there; otherwise the
    // column is searched.
    if (cell && cell->row >= 0 && cell->row < cellCount() && cells[static_cast<size_t>(cell->row)].get() == cell) {
        return cell->row;
    }
    for (size_t i = 0; i < cells.size(); ++i) {
        if (cells[i].get() == cell) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace controls
