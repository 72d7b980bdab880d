// The edges of a sheet summed once give every row's top and every column's left edge exactly as the walks over the
// formats before them give it.

#include "platform/spreadsheet/SheetEdges.h"
#include "platform/spreadsheet/SheetGeometry.h"
#include "platform/spreadsheet/Workbook.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform::spreadsheet;

namespace {

struct Case {
    const char* what;
    std::function<void(Sheet&)> shape;
};

TEST(SheetEdges, EveryEdgeIsTheOneTheWalkGives) {
    const std::vector<Case> cases = {
        {"no format of its own", [](Sheet&) {}},
        {"heights that are no binary fraction, a hidden row, runs of widths",
         [](Sheet& sheet) {
             sheet.setDefaultRowHeight(14.4);
             sheet.rows()[1].height = 30.1;
             sheet.rows()[2].hidden = true;
             sheet.rows()[7].height = 0.3;
             sheet.rows()[8].height = 409.5;
             sheet.rows()[40].height = 12.7;
             sheet.setColumns(1, 1, [](ColumnFormat& c) { c.width = 3.71; });
             sheet.setColumns(3, 5, [](ColumnFormat& c) { c.width = 11.3; });
             sheet.setColumns(6, 6, [](ColumnFormat& c) { c.hidden = true; });
             sheet.setColumns(30, kMaxColumns, [](ColumnFormat& c) { c.width = 0.7; });
         }},
        {"the first run not at the first column, the last row of the grid",
         [](Sheet& sheet) {
             sheet.setColumns(4, 4, [](ColumnFormat& c) { c.width = 20.14; });
             sheet.rows()[kMaxRows].height = 99.9;
         }},
    };
    const std::vector<int> far = {100, 1000, 16383, kMaxColumns, kMaxColumns + 1, 1'000'000, kMaxRows, kMaxRows + 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Workbook workbook;
        Sheet& sheet = workbook.sheet(0);
        c.shape(sheet);
        const SheetEdges edges(sheet);
        std::vector<int> rows = far;
        std::vector<int> columns = {far.begin(), far.begin() + 5};
        for (int n = 1; n <= 50; ++n) {
            rows.push_back(n);
            columns.push_back(n);
        }
        for (const int row : rows) {
            // Equal to the bit: a picture read back lands on the point a single walk would give it.
            EXPECT_EQ(edges.rowTop(row), rowTop(sheet, row)) << "row " << row;
        }
        for (const int column : columns) {
            EXPECT_EQ(edges.columnLeft(column), columnLeft(sheet, column)) << "column " << column;
        }
    }
}

// A second computation from the sizes alone: the default height for every row, what a row of its own differs by,
// nothing for a hidden one; widths from the file's characters.
TEST(SheetEdges, TheEdgesAddTheRowsAndColumnsBeforeThem) {
    Workbook workbook;
    Sheet& sheet = workbook.sheet(0);
    sheet.setDefaultRowHeight(15);
    sheet.rows()[2].height = 30;
    sheet.rows()[3].hidden = true;
    sheet.setColumns(2, 3, [](ColumnFormat& c) { c.width = 10; });
    const SheetEdges edges(sheet);
    EXPECT_EQ(edges.rowTop(1), 0);
    EXPECT_EQ(edges.rowTop(2), 15);
    EXPECT_EQ(edges.rowTop(3), 15 + 30);
    EXPECT_EQ(edges.rowTop(4), 15 + 30 + 0);
    EXPECT_EQ(edges.rowTop(1'000'000), 15 + 30 + 0 + (1'000'000 - 4) * 15.0);
    const double standard = pointsFromFileWidth(sheet.defaultColumnWidth());
    const double ten = pointsFromFileWidth(10);
    EXPECT_EQ(edges.columnLeft(2), standard);
    EXPECT_EQ(edges.columnLeft(4), standard + 2 * ten);
    EXPECT_EQ(edges.columnLeft(10), standard + 2 * ten + 6 * standard);
}

}  // namespace
