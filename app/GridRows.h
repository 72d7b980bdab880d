#pragma once

#include "controls/grid/GridConstants.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace controls {
class CExGrid;
}  // namespace controls
namespace platform::ui {
class Dialog;
}

namespace app {

// A column of a grid row that screens read and write as a whole: its name and the text length it keeps.
struct GridRowColumn {
    QString name;
    int length = 0;
};

// The texts of the row's cells, each cut to its column's length; nullopt at the first column without a cell there.
std::optional<QStringList> ReadGridRow(const controls::CExGrid& grid, const std::vector<GridRowColumn>& columns,
                                       int row);
// Adds one cell per column at the row position with the text of the same position (empty when there is none).
void WriteGridRow(controls::CExGrid& grid, const std::vector<GridRowColumn>& columns, const QStringList& texts,
                  int row);
// Exchanges two rows: one move for neighbours, two otherwise; nothing for equal or negative rows.
bool SwapGridRows(controls::CExGrid& grid, const std::vector<GridRowColumn>& columns, int rowA, int rowB);

// The layout of a grid made on a dialog's placeholder.
struct GridColumnSetup {
    QString name;
    int width = 0;
    controls::GridCellType type = controls::GridCellType::Text;
    int defaultFlags = 0;
};
struct GridSetup {
    int styleFlags = 0;
    int rowHeight = 0;
    int controlId = 0;
    std::vector<GridColumnSetup> columns;
};
// Creates the grid on its placeholder, sets it up and defines its columns in order; false when there is no
// placeholder.
bool SetupGridColumns(platform::ui::Dialog& parent, controls::CExGrid& grid, const GridSetup& setup);

}  // namespace app
