/*
 * Joins a run of cells in one column into a merged area by giving them a common master and span,
 * which cellRect reads to measure the run as one block.
 */
#include "controls/grid/CExGrid.h"
#include "controls/grid/GridTexts.h"

namespace controls {

void CExGrid::MergeCellsDown(GridCell* master, int rows) {
    if (!master || !master->column || rows < 1) {
        return;
    }
    GridColumn* own = master->column;
    const int first = own->positionOf(master);
    const auto alreadyMerged = [this] {
        showMessage(QString::fromUtf16(gridtext::kAlreadyMerged), platform::ui::MessageIcon::Stop);
    };
    // A cell inside another area cannot start one: that would tear the other area apart.
    if (master->merge.edges != 0) {
        for (int i = 0; i < rows; ++i) {
            if (const GridCell* cell = own->cellAt(first + i); cell && cell->merge.edges != 0) {
                alreadyMerged();
            }
        }
        return;
    }
    master->merge.columnSpan = 1;
    master->merge.rowSpan = rows;
    master->merge.isMaster = true;
    master->merge.master = master;
    for (int i = 0; i < rows; ++i) {
        GridCell* cell = own->cellAt(first + i);
        if (!cell) {
            continue;
        }
        if (cell->merge.edges != 0) {
            alreadyMerged();
            continue;
        }
        cell->merge.master = master;
        // The edge flags tell which neighbours belong to the same area. For three rows the first
        // gets kMergedBelow, the middle one both and the last kMergedAbove; a single row gets 0
        // and so does not count as merged above.
        cell->merge.edges = (i > 0 ? GridMerge::kMergedAbove : 0) | (i < rows - 1 ? GridMerge::kMergedBelow : 0);
        cell->merge.columnSpan = 1;
        cell->merge.rowSpan = rows;
    }
    InvalidateCell(nullptr, master);
}

}  // namespace controls
