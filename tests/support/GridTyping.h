#pragma once

#include "controls/CExEdit.h"
#include "controls/grid/CExGrid.h"
#include "controls/grid/GridCell.h"
#include "controls/grid/GridColumn.h"

#include <QApplication>
#include <QTest>

namespace tests {

// Typing into a grid as a teacher does: a click on the cell, then key events, the first of which opens the cell's
// editor. The editor is left open: no Enter, no Tab.
inline bool typeIntoCell(controls::CExGrid& grid, const QString& column, int row, const QString& text) {
    controls::GridCell* cell = grid.GetCell(column, row);
    if (!cell || text.isEmpty()) {
        return false;
    }
    grid.EnsureCellVisibleByName(column, row);
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, grid.GetCellOrigin(cell) + QPoint(4, 4));
    for (const QChar ch : text) {
        QWidget* target = grid.editedCell() ? static_cast<QWidget*>(grid.editor()) : &grid;
        // Kana and kanji arrive as the input method commits them: key events that carry the text.
        const Qt::Key key = ch.isDigit() ? static_cast<Qt::Key>(Qt::Key_0 + ch.digitValue()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, target, key, QString(ch), Qt::NoModifier);
    }
    return grid.editedCell() == cell && grid.editor()->text() == text;
}

}  // namespace tests
