#pragma once

#include "controls/grid/GridCell.h"
#include "controls/grid/GridConstants.h"
#include "controls/grid/GridInputLimit.h"

#include <QFont>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace controls {

struct GridColumn {
    QString name;  // at most kMaxColumnName
    int index = 0;
    int defaultFlags = 0;
    GridCellType type = GridCellType::Text;
    std::optional<QFont> font;  // none: the grid's default column font
    int width = kDefaultColumnWidth;
    int leftMargin = kDefaultTextMargin;
    int topMargin = kDefaultTextMargin;
    int group = -1;  // Tab and Enter keep to one group; -1: none
    GridLimits limits;
    std::vector<std::unique_ptr<GridCell>> cells;  // row 0 first
    int leftInset = 0;
    int rightInset = 0;

    int cellCount() const { return static_cast<int>(cells.size()); }
    // Null for a row outside the column.
    GridCell* cellAt(int row) const {
        return row >= 0 && row < cellCount() ? cells[static_cast<size_t>(row)].get() : nullptr;
    }
    // The cell's position in the column, -1 when it is not there.
    int positionOf(const GridCell* cell) const;
};

}  // namespace controls
