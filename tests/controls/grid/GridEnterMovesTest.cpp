/*
 * Checks where Enter and Shift+Enter take the current cell when the grid has an enter-move mode.
 * Each test builds a Sheet from a MoveCase, which sets the mode, the side table and the starting
 * cell, then presses Return and compares the place as column,row. The side table groups the
 * columns: a move runs through a group in one row before it goes to the next row. When the mode is
 * disarmed, side mode is off or the column belongs to no group, Enter goes one row down.
 */
#include "tests/controls/grid/GridTestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace gridtests;

namespace {

constexpr int kRows = 3;
const std::vector<int> kSheet{kSideFront, kSideFront, kSideBack};  // columns 3, 4 and 5 of a mode-1 sheet
// Equal neighbours other than 0 form a run: columns 2 and 3 belong together, column 5 stands
// alone, and the columns with 0 are in no run.
const std::vector<int> kViewpoints{0, 0, 3, 3, 0, 4};

struct MoveCase {
    const char* name;
    int mode;
    std::vector<int> table;
    bool sideMode;
    bool backUpwards;
    int column;
    int row;
    Qt::KeyboardModifiers modifiers;
    const char16_t* expected;
    // Pairs of column and row; the empty default lets cases without locked cells leave it out.
    std::vector<std::pair<int, int>> locked = {};
};

// A score sheet of kRows pupils whose columns are as many as the side table needs, with the vertical wrap of the
// score screens.
struct Sheet : GridInWindow {
    explicit Sheet(const MoveCase& c) : GridInWindow(kGridVerticalWrap) {
        // In side group mode the table starts at column 3, so kSheet with its three entries needs
        // six columns. In the other modes entry 0 is column 0.
        const int columns = static_cast<int>(c.table.size()) + (c.mode == kEnterMoveSideGroups ? 3 : 0);
        QStringList names;
        for (int i = 0; i < columns; ++i) {
            names << QString::number(i);
        }
        addTextColumns(names, kRows);
        for (const auto& [column, row] : c.locked) {
            cell(column, row)->flags |= kCellLocked;
        }
        grid->setEnterMoveMode(c.mode);
        grid->setEnterMoveArmed(true);
        grid->setSideMode(c.sideMode, c.backUpwards);
        grid->setSideTable(c.table);
        grid->setSheetRowCount(kRows);
        makeCurrent(c.column, c.row);
    }
};

}  // namespace

TEST(GridEnterMoves, MovesThroughTheSheetAsTheTeacherReads) {
    constexpr auto kBack = Qt::ShiftModifier;
    constexpr auto kFwd = Qt::NoModifier;
    // On the front side Enter goes 3,0 to 4,0 to 3,1, and after 4,2 on to column 5. With
    // backUpwards the back side is entered at 5,2 and climbs to 5,0, where it stops; Shift+Enter
    // goes the opposite way. In the viewpoint case with 3,0 locked, the run has no further cell in
    // that row and 2,0 leads to 2,1.
    const MoveCase cases[] = {
        {"front to front", 1, kSheet, true, false, 3, 0, kFwd, u"4,0"},
        {"group end to next row", 1, kSheet, true, false, 4, 0, kFwd, u"3,1"},
        {"last row wraps to the back", 1, kSheet, true, false, 4, 2, kFwd, u"5,0"},
        {"back side upwards", 1, kSheet, true, true, 5, 2, kFwd, u"5,1"},
        {"back side at the top", 1, kSheet, true, true, 5, 0, kFwd, u"5,0"},
        {"front side with the variant", 1, kSheet, true, true, 4, 1, kFwd, u"3,2"},
        {"last front row goes to the back", 1, kSheet, true, true, 4, 2, kFwd, u"5,2"},
        {"side mode off", 1, kSheet, false, false, 3, 0, kFwd, u"3,1"},
        {"outside the table", 1, kSheet, true, false, 1, 0, kFwd, u"1,1"},
        {"back within a group", 1, kSheet, true, false, 4, 1, kBack, u"3,1"},
        {"back from a group start", 1, kSheet, true, false, 3, 1, kBack, u"4,0"},
        {"back from the top of the back side", 1, kSheet, true, false, 5, 0, kBack, u"4,2"},
        {"back at the top of the first group", 1, kSheet, true, false, 3, 0, kBack, u"3,0"},
        {"back side backwards goes down", 1, kSheet, true, true, 5, 0, kBack, u"5,1"},
        {"back side backwards at the last row", 1, kSheet, true, true, 5, 2, kBack, u"4,2"},
        {"unit group right", 2, {0, 1, 1, 2, 2}, true, false, 1, 0, kFwd, u"2,0"},
        {"unit group end", 2, {0, 1, 1, 2, 2}, true, false, 2, 0, kFwd, u"1,1"},
        {"unit group no side", 2, {0, 1, 1, 2, 2}, true, false, 0, 0, kFwd, u"0,1"},
        {"unit group back", 2, {0, 1, 1, 2, 2}, true, false, 1, 1, kBack, u"2,0"},
        {"viewpoint run right", 3, kViewpoints, true, false, 2, 0, kFwd, u"3,0"},
        {"viewpoint run end", 3, kViewpoints, true, false, 3, 0, kFwd, u"2,1"},
        {"viewpoint run skips locked", 3, kViewpoints, true, false, 2, 0, kFwd, u"2,1", {{3, 0}}},
        {"viewpoint single run", 3, kViewpoints, true, false, 5, 0, kFwd, u"5,1"},
        {"viewpoint last row", 3, kViewpoints, true, false, 5, 2, kFwd, u"5,2"},
        {"viewpoint back", 3, kViewpoints, true, false, 2, 1, kBack, u"3,0"},
        {"viewpoint off", 3, kViewpoints, false, false, 2, 0, kFwd, u"2,1"},
    };
    for (const auto& c : cases) {
        Sheet g(c);
        // Sent to the grid directly, so the window need not be shown.
        QTest::keyClick(g.grid, Qt::Key_Return, c.modifiers);
        EXPECT_EQ(g.current(), QString::fromUtf16(c.expected)) << c.name;
        // The mode must stay armed after a move, or the next Enter would be a plain one.
        EXPECT_TRUE(g.grid->enterMoveArmed()) << c.name;
        EXPECT_EQ(g.grid->selection(), std::vector<GridCell*>{g.grid->currentCell()}) << c.name;
    }
}

TEST(GridEnterMoves, WalksAWholeSheetInReadingOrder) {
    const MoveCase c{"sheet", 1, kSheet, true, false, 3, 0, Qt::NoModifier, u""};
    Sheet g(c);
    QStringList visited{g.current()};
    // Two front columns and one back column of three rows make nine cells: the start and eight
    // moves.
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(g.grid, Qt::Key_Return);
        visited << g.current();
    }
    EXPECT_EQ(visited, (QStringList{u"3,0"_qs, u"4,0"_qs, u"3,1"_qs, u"4,1"_qs, u"3,2"_qs, u"4,2"_qs, u"5,0"_qs,
                                    u"5,1"_qs, u"5,2"_qs}));
}

TEST(GridEnterMoves, DisarmedModesArePlainEnter) {
    const MoveCase c{"disarmed", 1, kSheet, true, false, 3, 0, Qt::NoModifier, u""};
    Sheet g(c);
    g.grid->setEnterMoveArmed(false);
    QTest::keyClick(g.grid, Qt::Key_Return);
    // Mode and table are still set, and armed they would lead to 4,0.
    EXPECT_EQ(g.current(), u"3,1"_qs);
}

TEST(GridEnterMoves, KeyForwardingLeavesTheMoveToTheScreen) {
    // The zeros only give the sheet three columns. The cell stays current and the window receives
    // the key as NAVKEY.
    const MoveCase c{"forward", kEnterMoveForwardKeys, {0, 0, 0}, true, false, 1, 1, Qt::NoModifier, u""};
    Sheet g(c);
    g.window.clear();
    QTest::keyClick(g.grid, Qt::Key_Return);
    EXPECT_EQ(g.current(), u"1,1"_qs);
    EXPECT_EQ(g.window.cellNotices(), QStringList{u"NAVKEY %1"_qs.arg(Qt::Key_Return)});
}

TEST(GridEnterMoves, TypedScoresWalkTheSheetAsEnterDoes) {
    const MoveCase c{"typed", 1, kSheet, true, false, 3, 0, Qt::NoModifier, u""};
    Sheet g(c);
    g.showActive();
    g.makeCurrent(3, 0);
    QStringList visited;
    // Here Enter ends an edit before it moves, and the path must be the same. The fourth score,
    // 10, therefore lands in 4,1.
    for (const QString& score : {u"8"_qs, u"9"_qs, u"7"_qs, u"10"_qs}) {
        typeText(score);
        pressKey(Qt::Key_Return);
        visited << g.current();
    }
    EXPECT_EQ(visited, (QStringList{u"4,0"_qs, u"3,1"_qs, u"4,1"_qs, u"3,2"_qs}));
    EXPECT_EQ(g.cell(3, 0)->text, u"8"_qs);
    EXPECT_EQ(g.cell(4, 1)->text, u"10"_qs);
    EXPECT_EQ(g.grid->editedCell(), nullptr);
}
