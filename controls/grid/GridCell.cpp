#include "controls/grid/GridCell.h"

#include "controls/grid/GridColumn.h"

namespace controls {

int GetCellRow(const GridCell* cell) {
    return cell ? cell->row : -1;
}

QString cutText(const QString& text, int n) {
    if (text.size() <= n) {
        return text;
    }
    QString cut = text.left(std::max(n, 0));
    if (!cut.isEmpty() && cut.back().isHighSurrogate()) {
        cut.chop(1);
    }
    return cut;
}

int GridColumn::positionOf(const GridCell* cell) const {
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
