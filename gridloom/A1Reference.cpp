#include "gridloom/A1Reference.h"

#include "platform/spreadsheet/CellRange.h"

namespace gridloom {

bool ColumnToLetters(unsigned column, unsigned row, QString& text) {
    text.clear();
    if (column > kMaxNamedColumn) {
        return false;
    }
    if (column > 0) {
        text = platform::spreadsheet::columnLetters(static_cast<int>(column));
    }
    if (row > 0) {
        text += QString::number(row);
    }
    return true;
}

bool MakeA1Range(unsigned firstRow, unsigned firstColumn, unsigned lastRow, unsigned lastColumn, QString& text) {
    if (!ColumnToLetters(firstColumn, firstRow, text)) {
        return false;
    }
    if (lastRow == 0 && lastColumn == 0) {
        return true;
    }
    QString second;
    if (!ColumnToLetters(lastColumn, lastRow, second)) {
        text.clear();
        return false;
    }
    text += u':' + second;
    return true;
}

}  // namespace gridloom
