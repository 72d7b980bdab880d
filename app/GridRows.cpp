/*
 * Reads, writes and swaps grid rows through a list of named columns, and builds a grid from a
 * layout description. A swap is a read, a write at the new place and a deletion of the old row, so
 * what travels is the listed columns' texts, cut to their lengths.
 */
#include "app/GridRows.h"

#include "controls/grid/CExGrid.h"
#include "platform/ui/Dialog.h"

namespace app {

std::optional<QStringList> ReadGridRow(const controls::CExGrid& grid, const std::vector<GridRowColumn>& columns,
                                       int row) {
    QStringList texts;
    for (const GridRowColumn& column : columns) {
        const std::optional<QString> text = grid.GetCellText(column.name, row);
        if (!text) {
            return std::nullopt;
        }
        // A length of 0 keeps the whole text; a length of 4 turns "abcdef" into "abcd".
        texts << (column.length > 0 ? text->left(column.length) : *text);
    }
    return texts;
}

void WriteGridRow(controls::CExGrid& grid, const std::vector<GridRowColumn>& columns, const QStringList& texts,
                  int row) {
    for (size_t i = 0; i < columns.size(); ++i) {
        const qsizetype at = static_cast<qsizetype>(i);
        grid.AddCell(columns[i].name, row, 1, at < texts.size() ? texts[at] : QString());
    }
}

bool SwapGridRows(controls::CExGrid& grid, const std::vector<GridRowColumn>& columns, int rowA, int rowB) {
    const int lo = std::min(rowA, rowB);
    const int hi = std::max(rowA, rowB);
    if (lo < 0 || lo == hi) {
        return true;
    }
    if (const auto low = ReadGridRow(grid, columns, lo)) {
        // With rows 2 and 5, old row 2 is written at 6 and then row 2 is deleted, which leaves old
        // row 5 at 4.
        WriteGridRow(grid, columns, *low, hi + 1);
        grid.DeleteRow(lo);
    }
    // Neighbours are done by now: the upper row has moved below the lower one. Otherwise, as with
    // 2 and 5, old row 5 is copied from 4 to 2, which pushes its original to 5, where it is
    // deleted.
    if (hi != lo + 1) {
        // The former row hi now stands at hi - 1.
        if (const auto high = ReadGridRow(grid, columns, hi - 1)) {
            WriteGridRow(grid, columns, *high, lo);
            grid.DeleteRow(hi);
        }
    }
    return true;
}

bool SetupGridColumns(platform::ui::Dialog& parent, controls::CExGrid& grid, const GridSetup& setup) {
    if (!grid.Create(setup.controlId, &parent)) {
        return false;
    }
    grid.Setup(setup.rowHeight, setup.styleFlags);
    int index = 0;
    for (const GridColumnSetup& column : setup.columns) {
        grid.DefineColumn(column.name, index++, column.width, column.type, column.defaultFlags);
    }
    return true;
}

}  // namespace app
