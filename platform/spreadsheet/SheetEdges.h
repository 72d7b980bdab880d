#pragma once

#include <vector>

namespace platform::spreadsheet {

class Sheet;

// The top edge of every row and the left edge of every column of a sheet, summed once: a drawing of thousands of
// anchors below a million rows of their own heights asks for far more edges than the sheet has rows, and a walk
// over the rows above each anchor never ends. The edges equal rowTop and columnLeft of SheetGeometry.h to the
// bit. The sheet's row and column formats must not change while the edges are in use.
class SheetEdges {
public:
    explicit SheetEdges(const Sheet& sheet);

    // In points from the sheet's corner.
    double rowTop(int row) const;
    double columnLeft(int column) const;

private:
    double m_defaultRowHeight;
    // The rows of a format of their own, ascending, and before each (and after the last) what the rows of their
    // own above it add to the default heights.
    std::vector<int> m_rows;
    std::vector<double> m_extraAbove;
    // Where the widths change, ascending from column 1: the first column of each run, its left edge and the width
    // of each of its columns.
    std::vector<int> m_runStarts;
    std::vector<double> m_runLefts;
    std::vector<double> m_runWidths;
};

}  // namespace platform::spreadsheet
