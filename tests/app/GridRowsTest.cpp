/*
 * Checks the helpers that place a grid in a dialog and write, read and swap its rows. SetUp
 * registers a plain widget under the grid's id, lets the setup put the grid in its place, and
 * writes eight rows numbered 0 to 7. The swap tests then read the number column back to see the
 * order.
 */
#include "app/GridRows.h"
#include "controls/grid/CExGrid.h"
#include "platform/ui/Dialog.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace app;

namespace {

constexpr int kGridId = 1001;

class GridRowsTest : public testing::Test {
protected:
    void SetUp() override {
        dialog.setItem(kGridId, new QWidget(&dialog));
        ASSERT_TRUE(SetupGridColumns(
            dialog, grid,
            {0,
             20,
             kGridId,
             {{u"番号"_qs, 40, controls::GridCellType::Text, 0}, {u"氏名"_qs, 120, controls::GridCellType::Text, 0}}}));
        for (int row = 0; row < 8; ++row) {
            WriteGridRow(grid, columns, {QString::number(row), u"児童%1"_qs.arg(row)}, row);
        }
    }
    // A missing cell becomes "?", so a gap shows up in the comparison at its own row.
    QStringList numbers() const {
        QStringList out;
        for (int row = 0; row < grid.GetRowCount(); ++row) {
            out << grid.GetCellText(u"番号"_qs, row).value_or(u"?"_qs);
        }
        return out;
    }

    // Declared before the grid and so destroyed after it: a Qt parent deletes the children it
    // still has, which must not happen to a member.
    platform::ui::Dialog dialog{0, platform::ui::WindowKind::Screen};
    controls::CExGrid grid;
    std::vector<GridRowColumn> columns = {{u"番号"_qs, 2}, {u"氏名"_qs, 10}};
};

}  // namespace

TEST_F(GridRowsTest, SetUpOnItsPlaceholderAndReadRowByRow) {
    EXPECT_EQ(dialog.item(kGridId), &grid);
    EXPECT_EQ(grid.columnCount(), 2);
    EXPECT_EQ(grid.GetColumnIndex(u"氏名"_qs), 1);
    EXPECT_EQ(ReadGridRow(grid, columns, 3), (QStringList{u"3"_qs, u"児童3"_qs}));
    EXPECT_EQ(ReadGridRow(grid, {{u"氏名"_qs, 1}}, 3), QStringList{u"児"_qs}) << "cut to the column's length";
    EXPECT_EQ(ReadGridRow(grid, columns, 8), std::nullopt) << "no cell there";
    platform::ui::Dialog empty(0, platform::ui::WindowKind::Screen);
    controls::CExGrid other;
    EXPECT_FALSE(SetupGridColumns(empty, other, {0, 20, kGridId, {}})) << "no placeholder";
}

TEST_F(GridRowsTest, SwapsNeighboursAndDistantRows) {
    ASSERT_TRUE(SwapGridRows(grid, columns, 3, 2));
    EXPECT_EQ(numbers(), (QStringList{u"0"_qs, u"1"_qs, u"3"_qs, u"2"_qs, u"4"_qs, u"5"_qs, u"6"_qs, u"7"_qs}));
    // Works on the order left by the first swap: 6 and 1 change places around the already swapped
    // 3 and 2.
    ASSERT_TRUE(SwapGridRows(grid, columns, 1, 6));
    EXPECT_EQ(numbers(), (QStringList{u"0"_qs, u"6"_qs, u"3"_qs, u"2"_qs, u"4"_qs, u"5"_qs, u"1"_qs, u"7"_qs}));
    EXPECT_EQ(grid.GetCellText(u"氏名"_qs, 6), u"児童1"_qs) << "whole rows move";
    ASSERT_TRUE(SwapGridRows(grid, columns, 4, 4));
    // A negative row counts as success, like a row swapped with itself, and moves nothing.
    ASSERT_TRUE(SwapGridRows(grid, columns, -1, 4));
    EXPECT_EQ(numbers().size(), 8);
    EXPECT_EQ(numbers()[4], u"4"_qs);
}
