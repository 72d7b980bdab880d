#pragma once

#include "platform/spreadsheet/Limits.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace platform::spreadsheet {

// A block of cells, 1-based and inclusive. Whole rows span every column, whole columns every row.
struct CellRange {
    int top = 1;
    int left = 1;
    int bottom = 1;
    int right = 1;

    int rows() const { return bottom - top + 1; }
    int columns() const { return right - left + 1; }
    bool contains(int row, int column) const {
        return row >= top && row <= bottom && column >= left && column <= right;
    }
    bool intersects(const CellRange& other) const {
        return top <= other.bottom && other.top <= bottom && left <= other.right && other.left <= right;
    }
    bool wholeRows() const { return left == 1 && right == kMaxColumns; }
    bool wholeColumns() const { return top == 1 && bottom == kMaxRows; }
    qint64 cellCount() const { return qint64(rows()) * columns(); }
    bool operator==(const CellRange&) const = default;

    static CellRange cell(int row, int column) { return {row, column, row, column}; }
};

// Column letters: 1 is A, 26 Z, 27 AA, 16384 XFD; an empty text outside that.
QString columnLetters(int column);
// The column of letters (case ignored), 0 when they name none.
int columnFromLetters(QStringView letters);

// "B3" for a cell; "B3:D7" for a block, "B3" for a single cell.
QString cellReference(int row, int column);
QString rangeReference(const CellRange& range);

// Reads "B3", "B3:D7", "$B$3", whole rows "3:5" and whole columns "A:C"; nullopt for anything else or a
// reference outside the grid.
std::optional<CellRange> parseRange(QStringView text);

}  // namespace platform::spreadsheet
