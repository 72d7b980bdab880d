#pragma once

#include "controls/grid/CExGrid.h"

#include <QApplication>
#include <QStringList>

#include <gtest/gtest.h>

namespace tests {

// A cell of a screen's grid written as typed: with its change notice.
inline void TypeIntoCell(controls::CExGrid& grid, int column, int row, const QString& text) {
    grid.SetCellTextAt(column, row, text, std::nullopt, false, true);
}

// The text of a cell; "?" for a cell the grid does not have.
inline QString CellText(const controls::CExGrid& grid, int column, int row) {
    return grid.GetCellTextAt(column, row).value_or(u"?"_qs);
}

// Every row of a grid, its cells' texts joined by "|".
inline QStringList GridRows(const controls::CExGrid& grid) {
    QStringList rows;
    for (int row = 0; row < grid.GetRowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < grid.columnCount(); ++column) {
            cells << CellText(grid, column, row);
        }
        rows << cells.join(u'|');
    }
    return rows;
}

// A click on the button or check box of a cell, as the mouse gives it.
inline void ClickCellButton(controls::CExGrid& grid, int column, int row) {
    controls::GridCell* cell = grid.GetCell(column, row);
    ASSERT_NE(cell, nullptr);
    grid.ClickCellButton(cell, Qt::NoModifier);
    QApplication::processEvents();
}

}  // namespace tests
