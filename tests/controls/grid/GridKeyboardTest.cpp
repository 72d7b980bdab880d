/*
 * Sends keys to a CExGrid and checks where the current cell goes, what is selected or emptied and
 * which notices reach the window. The usual course is to build a grid with the style under test,
 * put the current cell on a start position, press a key and compare current(), a "column,row"
 * text: "0,1" is the first column's second row. Tables of cases build a new grid for each case, so
 * no position, selection or style carries over. The mapping from key to direction is checked by a
 * direct call, the moves by key events, so a wrong mapping and a wrong move fail apart.
 */
#include "tests/controls/grid/GridTestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace gridtests;

namespace {

constexpr auto kNone = Qt::NoModifier;
constexpr auto kShift = Qt::ShiftModifier;
constexpr auto kCtrl = Qt::ControlModifier;

// Nine text cells in columns A to C and rows 0 to 2. The style goes to the constructor, so it is
// in force before the columns are added.
struct Grid3x3 : GridInWindow {
    explicit Grid3x3(int style = 0) : GridInWindow(style) { addTextColumns({u"A"_qs, u"B"_qs, u"C"_qs}, 3); }
    // Presses a key on the grid as the user does and answers where the current cell went.
    QString press(int key, Qt::KeyboardModifiers modifiers = kNone) {
        QTest::keyClick(grid, static_cast<Qt::Key>(key), modifiers);
        return current();
    }
};

}  // namespace

// Enter goes the set way and Shift or Alt turns it round. Tab goes across it: right for down, down
// for right, left for up, up for left, and Shift or Ctrl turns that round too. Arrows keep their
// own direction whatever is set, even with Shift.
TEST(GridKeys, DirectionsFollowTheEnterDirection) {
    struct Case {
        int enterDirection;
        int key;
        Qt::KeyboardModifiers modifiers;
        int direction;
    };
    // With the direction right, Tab means down, so Ctrl+Tab gives up. A key that moves nothing,
    // such as A, gives 0. The value 3 comes back as it is for plain Return, but gives 0 as soon as
    // it would have to be reversed or turned for Tab.
    const Case cases[] = {
        {kDirDown, Qt::Key_Return, kNone, kDirDown},
        {kDirDown, Qt::Key_Return, kShift, kDirUp},
        {kDirDown, Qt::Key_Tab, kNone, kDirRight},
        {kDirDown, Qt::Key_Tab, kShift, kDirLeft},
        {kDirRight, Qt::Key_Return, kNone, kDirRight},
        {kDirRight, Qt::Key_Tab, kNone, kDirDown},
        {kDirRight, Qt::Key_Tab, kCtrl, kDirUp},
        {kDirUp, Qt::Key_Tab, kNone, kDirLeft},
        {kDirLeft, Qt::Key_Tab, kNone, kDirUp},
        {kDirLeft, Qt::Key_Enter, Qt::AltModifier, kDirRight},
        {kDirDown, Qt::Key_Left, kShift, kDirLeft},
        {kDirDown, Qt::Key_Up, kNone, kDirUp},
        {kDirDown, Qt::Key_A, kNone, 0},
        {3, Qt::Key_Return, kNone, 3},
        {3, Qt::Key_Return, kShift, 0},
        {3, Qt::Key_Tab, kNone, 0},
    };
    for (const auto& c : cases) {
        GridInWindow g;
        g.grid->setEnterDirection(c.enterDirection);
        EXPECT_EQ(g.grid->KeyToDirection(c.key, c.modifiers), c.direction)
            << "direction " << c.enterDirection << " key " << c.key << " modifiers " << c.modifiers;
    }
    // This style counts Ctrl as held, so a bare Return is already reversed. The answer is up
    // because down is the direction in force when none is set here.
    GridInWindow ctrlAlways(kGridCtrlAlwaysHeld);
    EXPECT_EQ(ctrlAlways.grid->KeyToDirection(Qt::Key_Return, kNone), kDirUp);
}

// Each press starts from the cell the one before reached, so the steps can't be reordered: down to
// 0,1, back to 0,0, right to 1,0, back to 0,0.
TEST(GridKeys, EnterShiftEnterTabAndShiftTabMove) {
    Grid3x3 g;
    g.makeCurrent(0, 0);
    EXPECT_EQ(g.press(Qt::Key_Return), u"0,1"_qs);
    EXPECT_EQ(g.press(Qt::Key_Return, kShift), u"0,0"_qs);
    EXPECT_EQ(g.press(Qt::Key_Tab), u"1,0"_qs);
    // Qt delivers Shift+Tab as Key_Backtab, so the grid has to know this key code as well as
    // Key_Tab with Shift.
    EXPECT_EQ(g.press(Qt::Key_Backtab, kShift), u"0,0"_qs);
    g.grid->setEnterDirection(kDirRight);
    EXPECT_EQ(g.press(Qt::Key_Return), u"1,0"_qs);
    EXPECT_EQ(g.press(Qt::Key_Tab), u"1,1"_qs);
    // The selection has followed the moves and holds just the cell reached last. The size is
    // asserted first because front() on an empty vector is undefined.
    ASSERT_EQ(g.grid->selection().size(), 1u);
    EXPECT_EQ(g.grid->selection().front(), g.cell(1, 1));
}

// A wrap style carries a move past the edge into the next line: down from 0,2 goes to 1,0, and up
// from 1,0 goes to 0,2. At the grid's very last or first cell the move stays put unless the
// matching wrap-around style is added, which joins 2,2 and 0,0. Return wraps as the arrow in its
// direction does.
TEST(GridKeys, WrapsAtTheEdges) {
    struct Case {
        int style;
        int column;
        int row;
        int key;
        const char16_t* expected;
    };
    constexpr int kV = kGridVerticalWrap;
    constexpr int kH = kGridHorizontalWrap;
    const Case cases[] = {
        {0, 0, 2, Qt::Key_Down, u"0,2"},
        {kV, 0, 2, Qt::Key_Down, u"1,0"},
        {kV, 2, 2, Qt::Key_Down, u"2,2"},
        {kV | kGridVerticalWrapAround, 2, 2, Qt::Key_Down, u"0,0"},
        {kV, 1, 0, Qt::Key_Up, u"0,2"},
        {kV, 0, 0, Qt::Key_Up, u"0,0"},
        {kV | kGridVerticalWrapAround, 0, 0, Qt::Key_Up, u"2,2"},
        {0, 2, 0, Qt::Key_Right, u"2,0"},
        {kH, 2, 0, Qt::Key_Right, u"0,1"},
        {kH, 2, 2, Qt::Key_Right, u"2,2"},
        {kH | kGridHorizontalWrapAround, 2, 2, Qt::Key_Right, u"0,0"},
        {kH, 0, 1, Qt::Key_Left, u"2,0"},
        {kH, 0, 0, Qt::Key_Left, u"0,0"},
        {kH | kGridHorizontalWrapAround, 0, 0, Qt::Key_Left, u"2,2"},
        {kV, 0, 2, Qt::Key_Return, u"1,0"},
    };
    for (const auto& c : cases) {
        Grid3x3 g(c.style);
        g.makeCurrent(c.column, c.row);
        EXPECT_EQ(g.press(c.key), QString::fromUtf16(c.expected))
            << "style " << c.style << " from " << c.column << "," << c.row << " key " << c.key;
    }
}

TEST(GridKeys, TabSkipsCellsOffTheTabStopsAndOtherGroups) {
    // Column C is off the tab stops in row 0, column D is a group of its own.
    const auto tabFromB0 = [](int style, int key) {
        GridInWindow g(style);
        g.addTextColumns({u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs}, 2);
        g.grid->SetCellTabStop(2, 0, false);
        g.grid->SetColumnGroup(u"D"_qs, 1);
        g.makeCurrent(1, 0);
        QTest::keyClick(g.grid, static_cast<Qt::Key>(key));
        return g.current();
    };
    // From B0 the way right offers C0, which is no tab stop, and D, which is in another group.
    // Nothing is left in the row, so Tab stays; with horizontal wrap it goes on to the start of
    // row 1.
    EXPECT_EQ(tabFromB0(0, Qt::Key_Tab), u"1,0"_qs);
    EXPECT_EQ(tabFromB0(kGridHorizontalWrap, Qt::Key_Tab), u"0,1"_qs);
    // An arrow stops on a direct neighbour that is off the tab stops.
    EXPECT_EQ(tabFromB0(0, Qt::Key_Right), u"2,0"_qs);
}

TEST(GridKeys, MovesSkipCellsThatCannotBeSelected) {
    Grid3x3 g;
    // Clearing takes only the given bit out of A1's flags. The cell keeps its place in the column
    // but is passed over, so Down goes from row 0 to row 2 and Up comes back the same way.
    g.grid->SetCellFlags(u"A"_qs, 1, kCellSelectable, kFlagsClear);
    g.makeCurrent(0, 0);
    EXPECT_EQ(g.press(Qt::Key_Down), u"0,2"_qs);
    EXPECT_EQ(g.press(Qt::Key_Up), u"0,0"_qs);
}

// With no current cell, the move counts from 0,0 and Down lands on 0,1. The single notice names
// the cell reached; the assumed start is never announced.
TEST(GridKeys, TheFirstKeyStartsFromTheFirstCell) {
    Grid3x3 g(kGridCurrentCellNotices);
    EXPECT_EQ(g.press(Qt::Key_Down), u"0,1"_qs);
    EXPECT_EQ(g.window.cellNotices(), QStringList{u"CURCELLCHANGED A 1"_qs});
}

// In this mode Enter, Tab and the arrows become a NAVKEY notice carrying the Qt key code, one for
// each press and in the order pressed, while the current cell stays at 1,1.
TEST(GridKeys, KeyForwardingSendsTheKeyAndStays) {
    Grid3x3 g;
    g.grid->setEnterMoveMode(kEnterMoveForwardKeys);
    g.makeCurrent(1, 1);
    for (int key : {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Left, Qt::Key_Down}) {
        EXPECT_EQ(g.press(key), u"1,1"_qs) << key;
    }
    EXPECT_EQ(g.window.cellNotices(),
              (QStringList{u"NAVKEY %1"_qs.arg(Qt::Key_Return), u"NAVKEY %1"_qs.arg(Qt::Key_Tab),
                           u"NAVKEY %1"_qs.arg(Qt::Key_Left), u"NAVKEY %1"_qs.arg(Qt::Key_Down)}));
}

TEST(GridKeys, TheParentGetsACopyOfPlainKeys) {
    Grid3x3 g;
    g.makeCurrent(0, 0);
    g.press(Qt::Key_Down);
    g.press(Qt::Key_Down, kShift);
    // Only the Down without Shift is passed on. The whole list of notices is compared, because the
    // lists from cellNotices() in the other tests name no KEYDOWN.
    EXPECT_EQ(g.window.notices, QStringList{u"KEYDOWN %1"_qs.arg(Qt::Key_Down)});
}

TEST(GridKeys, CtrlASelectsAllOnlyOnMultiSelectionGrids) {
    // The second number is the count of cells selected after Ctrl+A: 3 columns by 3 rows make 9.
    // No cell is made current first, so 0 means that nothing at all was selected.
    const std::pair<int, size_t> cases[] = {{0, 0}, {kGridMultiSelect, 9}, {kGridMultiSelect | kGridNoSelectAll, 0}};
    for (const auto& [style, selected] : cases) {
        Grid3x3 g(style);
        g.press(Qt::Key_A, kCtrl);
        EXPECT_EQ(g.grid->selection().size(), selected) << style;
    }
}

TEST(GridKeys, ShiftArrowsSelectTheRectangleEvenWhenScrolled) {
    GridInWindow g(kGridMultiSelect);
    g.addTextColumns({u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs, u"E"_qs, u"F"_qs, u"G"_qs, u"H"_qs}, 40);
    g.grid->ScrollCellIntoView(g.cell(6, 30), 1);
    // Without a scrolled grid the test would pass while proving nothing about positions under a
    // scroll offset.
    ASSERT_NE(g.grid->scrollPosition(), QPoint(0, 0));
    g.makeCurrent(5, 30);
    QTest::keyClick(g.grid, Qt::Key_Right, kShift);
    QTest::keyClick(g.grid, Qt::Key_Down, kShift);
    std::vector<GridCell*> expected{g.cell(5, 30), g.cell(5, 31), g.cell(6, 30), g.cell(6, 31)};
    std::vector<GridCell*> selected = g.grid->selection();
    // The order within the selection is not under test. Sorting both lists by address lets them be
    // compared as sets.
    std::sort(selected.begin(), selected.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(selected, expected);
    // Without Shift the selection is the current cell again.
    QTest::keyClick(g.grid, Qt::Key_Down);
    // The plain Down goes on from 6,31, the corner the Shift moves had reached, and not from 5,30
    // where the rectangle began.
    EXPECT_EQ(g.grid->selection(), std::vector<GridCell*>{g.cell(6, 32)});
}

TEST(GridKeys, EscClearsAndDeleteEmptiesTheSelection) {
    GridInWindow g(kGridMultiSelect);
    g.addTextColumns({u"A"_qs, u"B"_qs}, 2);
    g.grid->setUndoEnabled(true);
    // The lock is added to the other flags, so B0 can still be selected. Delete then empties A0
    // and leaves B0, and the emptying counts as one undo step.
    g.grid->GetCell(1, 0)->flags |= kCellLocked;
    g.grid->SelectCell(g.cell(0, 0));
    g.grid->SelectCell(g.cell(1, 0));
    QTest::keyClick(g.grid, Qt::Key_Delete);
    EXPECT_EQ(g.cell(0, 0)->text, QString());
    EXPECT_EQ(g.cell(1, 0)->text, u"B0"_qs);
    EXPECT_EQ(g.grid->undoStepCount(), 1);
    EXPECT_EQ(g.window.cellNotices(), (QStringList{u"CELLCHANGED A 0"_qs, u"UNDOCHANGED"_qs, u"EDITDONE"_qs}));
    QTest::keyClick(g.grid, Qt::Key_Escape);
    EXPECT_TRUE(g.grid->selection().empty());

    g.grid->setReadOnly(true);
    g.grid->SelectCell(g.cell(0, 1));
    QTest::keyClick(g.grid, Qt::Key_Delete);
    EXPECT_EQ(g.cell(0, 1)->text, u"A1"_qs);
}

TEST(GridKeys, SpaceClicksButtonsAndActiveCheckBoxes) {
    GridInWindow g;
    g.addColumn(u"チェック"_qs, GridCellType::CheckBox, {u"01"_qs, u"10"_qs});
    g.addColumn(u"ボタン"_qs, GridCellType::Button, {u""_qs, u""_qs});
    g.addColumn(u"文"_qs, GridCellType::Text, {u"x"_qs}, kCellSelectable | kCellClickable);
    // Notices are cleared after the cell is made current, so the list returned holds only what
    // Space caused.
    const auto space = [&](int column, int row) {
        g.makeCurrent(column, row);
        g.window.clear();
        QTest::keyClick(g.grid, Qt::Key_Space);
        return g.window.cellNotices();
    };
    // The first digit of a check box is its tick, the second whether it may be changed: "01"
    // becomes "11", while "10" stays and reports no click.
    EXPECT_EQ(space(0, 0), (QStringList{u"CELLCHANGED チェック 0"_qs, u"CELLCLICK チェック 0"_qs}));
    EXPECT_EQ(g.cell(0, 0)->text, u"11"_qs);
    EXPECT_EQ(space(0, 1), QStringList{});
    EXPECT_EQ(g.cell(0, 1)->text, u"10"_qs);
    EXPECT_EQ(space(1, 1), QStringList{u"CELLCLICK ボタン 1"_qs});
    EXPECT_EQ(space(2, 0), QStringList{u"CELLCLICK 文 0"_qs});
}

TEST(GridKeys, PageDownScrollsByAPage) {
    GridInWindow g;
    g.addTextColumns({u"A"_qs}, 100);
    QTest::keyClick(g.grid, Qt::Key_PageDown);
    // The height of a page depends on the widget, so it is read back and only checked to be a
    // whole number of rows.
    const int page = g.grid->scrollPosition().y();
    EXPECT_GT(page, 0);
    EXPECT_EQ(page % kRowHeight, 0);
    QTest::keyClick(g.grid, Qt::Key_PageUp);
    EXPECT_EQ(g.grid->scrollPosition().y(), 0);
}

TEST(GridFocus, TakingTheFocusClearsThePartnersSelection) {
    NoticeRecorder window;
    auto* first = new CExGrid(&window);
    auto* second = new CExGrid(&window);
    for (CExGrid* grid : {first, second}) {
        grid->Setup(kRowHeight, 0);
        grid->DefineColumn(u"A"_qs, 0, kColumnWidth, GridCellType::Text, kCellSelectable);
        grid->AddCell(u"A"_qs, kAppendPosition, kRowHeight, u"x"_qs);
        // New cells have row -1 until RecalcExtent numbers them, so it follows AddCell and comes
        // before any cell is chosen by row.
        grid->RecalcExtent();
    }
    // The link is set on the grid that takes the focus: second clears first. The focus event is
    // sent by hand, so neither grid needs to be shown or active.
    second->addFocusPartner(first);
    first->SetCellSelection(u"A"_qs, 0, 1, false);
    ASSERT_NE(first->currentCell(), nullptr);
    QFocusEvent focusIn(QEvent::FocusIn);
    QCoreApplication::sendEvent(second, &focusIn);
    EXPECT_EQ(first->currentCell(), nullptr);
    EXPECT_TRUE(first->selection().empty());
}

// Column A merged over rows 0-2 and 3-5 (a pupil's terms), B not: a move from a merged area goes to the first cell
// past it, whichever of its rows the move starts from; a move into an area lands on its first cell.
TEST(GridKeys, AMoveFromAMergedAreaGoesToTheFirstCellPastIt) {
    const struct {
        int column;
        int row;
        int key;
        Qt::KeyboardModifiers modifiers;
        int style;
        QString expected;
    } cases[] = {
        {0, 0, Qt::Key_Down, kNone, 0, u"0,3"_qs},
        {0, 0, Qt::Key_Return, kNone, 0, u"0,3"_qs},
        {0, 1, Qt::Key_Down, kNone, 0, u"0,3"_qs},
        {0, 3, Qt::Key_Down, kNone, 0, u"0,3"_qs},  // the last area at the grid's edge
        {0, 3, Qt::Key_Down, kNone, kGridVerticalWrap, u"1,0"_qs},
        {0, 3, Qt::Key_Up, kNone, 0, u"0,0"_qs},
        {0, 3, Qt::Key_Return, kShift, 0, u"0,0"_qs},
        {0, 0, Qt::Key_Right, kNone, 0, u"1,0"_qs},
        {0, 0, Qt::Key_Tab, kNone, 0, u"1,0"_qs},
        {1, 2, Qt::Key_Left, kNone, 0, u"0,0"_qs},
        {1, 2, Qt::Key_Down, kNone, 0, u"1,3"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.column << "," << c.row << " key " << c.key);
        GridInWindow g(c.style);
        g.addTextColumns({u"A"_qs, u"B"_qs}, 6);
        // Two areas of three cells fill the six rows of column A, with their first cells at rows 0
        // and 3. From B2, Left meets a cell inside the upper area and so ends at 0,0, while Down
        // in the unmerged column B goes one row to 1,3.
        g.grid->MergeCellsDown(g.cell(0, 0), 3);
        g.grid->MergeCellsDown(g.cell(0, 3), 3);
        g.makeCurrent(c.column, c.row);
        QTest::keyClick(g.grid, static_cast<Qt::Key>(c.key), c.modifiers);
        EXPECT_EQ(g.current(), c.expected);
    }
}
