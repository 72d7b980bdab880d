// The grid under the mouse: clicks, second clicks, dragged rectangles, check boxes, the context menu, the wheel,
// the status-bar hints and copying and pasting what was selected.
#include "controls/CExEdit.h"
#include "controls/CExStatusBar.h"
#include "platform/clipboard/Clipboard.h"
#include "tests/controls/grid/GridTestSupport.h"
#include "tests/support/ScriptedPrompter.h"

#include <QClipboard>
#include <QMenu>
#include <QTest>
#include <QWheelEvent>

#include <functional>

#include <gtest/gtest.h>

using namespace gridtests;

namespace {

// Twelve text cells, A0 to C3, in a window that is shown and active, since these tests type into
// the grid as well as click. The default style allows several selected cells and reports each
// change of the current cell. A test that needs other behaviour passes its own style, as 0 for
// selecting one cell only.
struct Table : GridInWindow {
    explicit Table(int style = kGridMultiSelect | kGridCurrentCellNotices) : GridInWindow(style) {
        addTextColumns({u"A"_qs, u"B"_qs, u"C"_qs}, 4);
        showActive();
    }
    void click(int column, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mouseClick(grid, Qt::LeftButton, modifiers, centreOf(column, row));
    }
    // Names each selected cell "column,row" and sorts the names, so that a comparison does not
    // depend on the order in which the cells were selected.
    QStringList selected() const {
        QStringList names;
        for (const GridCell* cell : grid->selection()) {
            names << u"%1,%2"_qs.arg(cell->column->index).arg(cell->column->positionOf(cell));
        }
        names.sort();
        return names;
    }
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mousePress(grid, Qt::LeftButton, modifiers, from);
        // The move is built by hand because it must say that the left button is held. As Qt has it
        // for moves, the button that caused the event is none and the buttons down are listed
        // apart. One move straight to the end is enough for the grid to select the rectangle.
        QMouseEvent move(QEvent::MouseMove, to, grid->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, modifiers);
        QApplication::sendEvent(grid, &move);
        QTest::mouseRelease(grid, Qt::LeftButton, modifiers, to);
    }
};

}  // namespace

TEST(GridMouse, AClickSelectsASecondClickEditsCtrlClickToggles) {
    Table t;
    // Showing the window and filling the grid may already have left notices, and the lists below
    // are compared whole.
    t.window.clear();
    t.click(1, 2);
    EXPECT_EQ(t.current(), u"1,2"_qs);
    EXPECT_EQ(t.selected(), QStringList{u"1,2"_qs});
    EXPECT_EQ(t.window.cellNotices(), QStringList{u"CURCELLCHANGED B 2"_qs});
    EXPECT_EQ(t.grid->editedCell(), nullptr) << "the first click only selects";
    // The first click made 1,2 the only selected cell, and that is what lets this one open the
    // editor. The editor takes the keyboard and sits one pixel inside the cell's corner.
    t.click(1, 2);
    ASSERT_EQ(t.grid->editedCell(), t.cell(1, 2)) << "a second click on the only selected cell edits it";
    EXPECT_EQ(keyboardTarget(), t.grid->editor());
    EXPECT_EQ(t.grid->editor()->geometry().topLeft(), t.grid->GetCellOrigin(t.cell(1, 2)) + QPoint(1, 1));

    // A click on another cell stores the open edit as it goes.
    typeText(u"x"_qs);
    t.click(0, 0);
    // The text typed replaces B2 instead of being added to it, and the click elsewhere stores it
    // without Enter.
    EXPECT_EQ(t.cell(1, 2)->text, u"x"_qs);
    EXPECT_EQ(t.grid->editedCell(), nullptr);
    EXPECT_EQ(t.selected(), QStringList{u"0,0"_qs});

    // Ctrl changes one cell and leaves the others: 2,3 joins 0,0, then 0,0 is taken out, then 2,3.
    // The last click falls on the only selected cell, yet with Ctrl it must not open the editor.
    t.click(2, 3, Qt::ControlModifier);
    EXPECT_EQ(t.selected(), (QStringList{u"0,0"_qs, u"2,3"_qs}));
    t.click(0, 0, Qt::ControlModifier);
    EXPECT_EQ(t.selected(), QStringList{u"2,3"_qs});
    t.click(2, 3, Qt::ControlModifier);
    EXPECT_TRUE(t.selected().isEmpty()) << "Ctrl and a click takes the cell out";
    EXPECT_EQ(t.grid->editedCell(), nullptr);
}

TEST(GridMouse, DraggingAndShiftClickSelectRectangles) {
    Table t;
    t.drag(t.centreOf(0, 1), t.centreOf(1, 2));
    EXPECT_EQ(t.selected(), (QStringList{u"0,1"_qs, u"0,2"_qs, u"1,1"_qs, u"1,2"_qs}));
    // A plain click drops the dragged rectangle and sets the corner for the next one. The Shift
    // click then goes left and down from it, so the rectangle must not depend on the direction:
    // 2,0 to 1,1 covers columns 1 and 2 in rows 0 and 1.
    t.click(2, 0);
    t.click(1, 1, Qt::ShiftModifier);
    EXPECT_EQ(t.selected(), (QStringList{u"1,0"_qs, u"1,1"_qs, u"2,0"_qs, u"2,1"_qs}));
    EXPECT_EQ(t.current(), u"2,0"_qs) << "Shift keeps the current cell where the rectangle began";

    // Without multi-selection the cell where the button went down stays selected, not the one
    // where it was released.
    Table single(0);
    single.drag(single.centreOf(0, 1), single.centreOf(1, 2));
    EXPECT_EQ(single.selected(), QStringList{u"0,1"_qs}) << "without multi-selection a drag selects one cell";
}

TEST(GridMouse, ClickableCellsReportTheirPressAndClick) {
    Table t;
    t.cell(1, 1)->flags |= kCellClickable;
    t.window.clear();
    t.click(1, 1);
    // The order is part of the check: the press is reported before the cell becomes current, and
    // the click comes last, with the release.
    EXPECT_EQ(t.window.cellNotices(),
              (QStringList{u"CELLMOUSEDOWN B 1"_qs, u"CURCELLCHANGED B 1"_qs, u"CELLCLICK B 1"_qs}));
    // A disabled cell still reports the press and becomes current. Only the click is held back.
    t.cell(1, 2)->flags |= kCellClickable | kCellDisabled;
    t.window.clear();
    t.click(1, 2);
    EXPECT_EQ(t.window.cellNotices(), (QStringList{u"CELLMOUSEDOWN B 2"_qs, u"CURCELLCHANGED B 2"_qs}))
        << "a disabled cell is pressed but not clicked";
}

TEST(GridMouse, CheckBoxesAndButtonsTakeTheirClicks) {
    GridInWindow g(kGridCurrentCellNotices | kGridSelectionNotices);
    // The rows give three kinds of check box: "01" is empty and can be ticked, "10" is ticked but
    // fixed, and "11" could be changed but is locked below.
    g.addColumn(u"可"_qs, GridCellType::CheckBox, {u"01"_qs, u"10"_qs, u"11"_qs});
    g.addColumn(u"押"_qs, GridCellType::Button, {{}, {}, {}});
    g.grid->setUndoEnabled(true);
    g.cell(0, 2)->flags |= kCellLocked;
    g.showActive();
    g.window.clear();
    QTest::mouseClick(g.grid, Qt::LeftButton, {}, g.centreOf(0, 0));
    EXPECT_EQ(g.cell(0, 0)->text, u"11"_qs);
    // For a cell with a box the order differs from that of a clickable text cell: the change and
    // the click are reported first, and only then is the cell selected and made current.
    EXPECT_EQ(g.window.cellNotices(), (QStringList{u"CELLCHANGED 可 0"_qs, u"UNDOCHANGED"_qs, u"CELLCLICK 可 0"_qs,
                                                   u"CELLSELECTED 可 0"_qs, u"CURCELLCHANGED 可 0"_qs}));
    g.window.clear();
    QTest::mouseClick(g.grid, Qt::LeftButton, {}, g.centreOf(0, 1));
    EXPECT_EQ(g.cell(0, 1)->text, u"10"_qs) << "a fixed check box does not change";
    EXPECT_EQ(g.window.cellNotices().filter(u"CELLCLICK"_qs), QStringList());
    QTest::mouseClick(g.grid, Qt::LeftButton, {}, g.centreOf(0, 2));
    EXPECT_EQ(g.cell(0, 2)->text, u"11"_qs) << "a locked check box does not toggle";
    // Beside the box the click selects the cell.
    g.window.clear();
    // The box takes its clicks at the centre of the cell. Three pixels from the cell's corner is
    // beside it, so the tick stays and the cell becomes current.
    QTest::mouseClick(g.grid, Qt::LeftButton, {}, g.grid->GetCellOrigin(g.cell(0, 0)) + QPoint(3, 3));
    EXPECT_EQ(g.cell(0, 0)->text, u"11"_qs);
    EXPECT_EQ(g.current(), u"0,0"_qs);

    g.window.clear();
    QTest::mouseClick(g.grid, Qt::LeftButton, {}, g.centreOf(1, 1));
    EXPECT_EQ(g.window.cellNotices(),
              (QStringList{u"CELLCLICK 押 1"_qs, u"CELLSELECTED 押 1"_qs, u"CURCELLCHANGED 押 1"_qs}));
    EXPECT_EQ(g.current(), u"1,1"_qs);
    // A press that leaves the button before the release is no click.
    g.window.clear();
    // The button goes down on 1,2 and is released in the first column, three rows below row 0. A
    // click needs both on the same button, so CELLCLICK must be missing.
    QTest::mousePress(g.grid, Qt::LeftButton, {}, g.centreOf(1, 2));
    QTest::mouseRelease(g.grid, Qt::LeftButton, {}, g.centreOf(0, 0) + QPoint(0, 3 * kRowHeight));
    EXPECT_TRUE(g.window.cellNotices().filter(u"CELLCLICK"_qs).isEmpty());
}

TEST(GridMouse, CopyAndPasteWithTheKeysKeepQuotesLineBreaksAndCheckBoxes) {
    GridInWindow g(kGridMultiSelect);
    // A column of texts of more than one line (a one-line cell would take the first line of what is pasted).
    g.addColumn(u"文"_qs, GridCellType::Text, {u"言う\"はい\"\r\n次"_qs, u"a,b"_qs, {}, {}},
                kCellSelectable | kCellFreeText);
    g.addColumn(u"可"_qs, GridCellType::CheckBox, {u"11"_qs, u"00"_qs, u"01"_qs, u"11"_qs});
    g.grid->setUndoEnabled(true);
    g.showActive();
    // Both ends of the drag lie 20 pixels left of the centre, so that it ends beside the check box
    // of column 1 and not on the box.
    QTest::mousePress(g.grid, Qt::LeftButton, {}, g.centreOf(0, 0) - QPoint(20, 0));
    const QPoint to = g.centreOf(1, 1) - QPoint(20, 0);
    QMouseEvent move(QEvent::MouseMove, to, g.grid->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(g.grid, &move);
    QTest::mouseRelease(g.grid, Qt::LeftButton, {}, g.centreOf(1, 1) - QPoint(20, 0));
    ASSERT_EQ(g.grid->selection().size(), 4u);
    pressKey(Qt::Key_C, Qt::ControlModifier);
    // Cells are parted by a tab and every row ends with CR LF, the last one too. A text with
    // quotes and a line break is put in quotes and its own quotes are doubled, while a comma needs
    // none. A ticked box is copied as ○ and an empty one as an ideographic space.
    EXPECT_EQ(QApplication::clipboard()->text(), u"\"言う\"\"はい\"\"\r\n次\"\t○\r\na,b\t\u3000\r\n"_qs);
    EXPECT_EQ(g.grid->statusText(), u"クリップボードにデータをコピーしました。"_qs);

    // Pasted into the same shape, chosen by a drag: a cell that keeps lines is written only where chosen.
    QTest::mousePress(g.grid, Qt::LeftButton, {}, g.centreOf(0, 2) - QPoint(20, 0));
    const QPoint into = g.centreOf(1, 3) - QPoint(20, 0);
    QMouseEvent drag(QEvent::MouseMove, into, g.grid->mapToGlobal(into), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(g.grid, &drag);
    QTest::mouseRelease(g.grid, Qt::LeftButton, {}, into);
    ASSERT_EQ(g.grid->selection().size(), 4u);
    // Only the tick of a box is pasted, the second digit stays the cell's own. The empty box
    // copied was "00", but 1,3 goes from "11" to "01". In the same way ○ turns "01" in 1,2 into
    // "11".
    pressKey(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(g.cell(0, 2)->text, u"言う\"はい\"\r\n次"_qs);
    EXPECT_EQ(g.cell(1, 2)->text, u"11"_qs);
    EXPECT_EQ(g.cell(0, 3)->text, u"a,b"_qs);
    EXPECT_EQ(g.cell(1, 3)->text, u"01"_qs);
    EXPECT_EQ(g.grid->undoStepCount(), 1) << "the paste is one step";
    // One Undo takes back the whole paste, texts and ticks together.
    g.grid->Undo();
    EXPECT_TRUE(g.cell(0, 2)->text.isEmpty());
    EXPECT_EQ(g.cell(1, 2)->text, u"01"_qs);
    EXPECT_EQ(g.cell(1, 3)->text, u"11"_qs);
}

TEST(GridMouse, TheContextMenuCopiesPastesAndCallsTheScreen) {
    Table t;
    t.grid->setMenuText(u"評価をつける"_qs);
    t.click(0, 0);
    t.click(0, 1, Qt::ControlModifier);
    t.click(0, 2, Qt::ControlModifier);
    // The click falls on a cell inside the selection of three, which must survive it so that the
    // menu can act on all of them.
    QTest::mouseClick(t.grid, Qt::RightButton, {}, t.centreOf(0, 1));
    EXPECT_EQ(t.selected(), (QStringList{u"0,0"_qs, u"0,1"_qs, u"0,2"_qs})) << "a right click keeps a selection";
    // The menu is a child of the grid and is shown without blocking, so the test can look at it
    // once the click returns. It is filled anew for each right click, and the pointer found here
    // is used again below.
    auto* menu = t.grid->findChild<QMenu*>();
    ASSERT_TRUE(menu);
    const QList<QAction*> items = menu->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), u"コピー(&C)\tCtrl+C"_qs);
    EXPECT_EQ(items[1]->text(), u"貼り付け(&P)\tCtrl+V"_qs);
    EXPECT_EQ(items[2]->text(), u"評価をつける"_qs);
    menu->hide();
    items[0]->trigger();
    // Cells from one column have no tab between them, just one line each.
    EXPECT_EQ(QApplication::clipboard()->text(), u"A0\r\nA1\r\nA2\r\n"_qs);
    t.window.clear();
    items[2]->trigger();
    EXPECT_EQ(t.window.cellNotices(), QStringList{u"MENUCOMMAND"_qs});

    // With an empty text the third item goes. This right click falls outside the selection of
    // three cells and still leaves it as it is; it moves the selection only after a plain click
    // has reduced it to one cell.
    t.grid->setMenuText({});
    QTest::mouseClick(t.grid, Qt::RightButton, {}, t.centreOf(2, 3));
    EXPECT_EQ(t.selected(), (QStringList{u"0,0"_qs, u"0,1"_qs, u"0,2"_qs}));
    EXPECT_EQ(menu->actions().size(), 2) << "no third item without the screen's text";
    menu->hide();
    t.click(1, 1);
    QTest::mouseClick(t.grid, Qt::RightButton, {}, t.centreOf(2, 3));
    EXPECT_EQ(t.selected(), QStringList{u"2,3"_qs}) << "with one cell selected the right click selects as a left one";
    menu->hide();
}

TEST(GridMouse, TheWheelScrollsLinesAndPages) {
    GridInWindow g;
    QStringList names;
    for (int i = 0; i < 20; ++i) {
        names << QString::number(i);
    }
    g.addTextColumns(names, 60);
    g.showActive();
    // Builds a wheel event that carries only an angle, 120 for one step of an ordinary wheel. A
    // negative value turns towards the user and scrolls down, or to the right with Shift.
    const auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QPoint at = g.centreOf(0, 0);
        QWheelEvent event(at, g.grid->mapToGlobal(at), {}, QPoint(0, delta), Qt::NoButton, modifiers, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(g.grid, &event);
    };
    const auto y = [&] { return g.grid->scrollPosition().y(); };
    const auto x = [&] { return g.grid->scrollPosition().x(); };
    wheel(-120);
    EXPECT_GT(y(), 0);
    EXPECT_LE(y(), kRowHeight) << "one line: the next row comes in whole";
    // After a line down, the lower edge of the view meets the end of a row. The distance can
    // therefore be less than a row's height, and the upper edge may cut through a row.
    EXPECT_EQ((y() + g.grid->clientRect().height()) % kRowHeight, 0);
    const int afterLine = y();
    // Nine steps in one event scroll by a page instead of line by line.
    wheel(-1080);
    EXPECT_GT(y(), afterLine + kRowHeight * 5) << "a page";
    const int afterPage = y();
    wheel(1080);
    EXPECT_LT(y(), afterPage);
    // A page back lines up the upper edge with a row, so it need not return to the exact position
    // held before the page down.
    EXPECT_EQ(y() % kRowHeight, 0) << "a page back starts at a row";
    wheel(-120, Qt::ShiftModifier);
    EXPECT_GT(x(), 0) << "with Shift the wheel scrolls sideways";
    wheel(120, Qt::ShiftModifier);
    EXPECT_EQ(x(), 0);
}

// A touchpad's begin and end of a gesture carry no turn: they scroll nothing. An event of pixels only scrolls a line
// their way, as a step of the wheel that way does.
TEST(GridMouse, AWheelEventWithoutATurnScrollsByItsPixelsOrNotAtAll) {
    struct Case {
        const char* name;
        QPoint angle;
        QPoint pixels;
        Qt::ScrollPhase phase;
        Qt::KeyboardModifiers modifiers;
        int like;  // the turn of a wheel's step that scrolls the same, 0 for none
    };
    // The amount of pixels does not count, only the direction: -7 and 23 each scroll as far as one
    // step of the wheel. The last case is such a step itself and shows that the comparison holds
    // for it.
    const Case cases[] = {
        {"a gesture begins", {}, {}, Qt::ScrollBegin, Qt::NoModifier, 0},
        {"a gesture ends", {}, {}, Qt::ScrollEnd, Qt::NoModifier, 0},
        {"a gesture ends with Shift", {}, {}, Qt::ScrollEnd, Qt::ShiftModifier, 0},
        {"pixels towards the user", {}, {0, -7}, Qt::ScrollUpdate, Qt::NoModifier, -120},
        {"pixels away", {}, {0, 23}, Qt::ScrollUpdate, Qt::NoModifier, 120},
        {"pixels towards with Shift", {}, {0, -7}, Qt::ScrollUpdate, Qt::ShiftModifier, -120},
        {"a step of the wheel", {0, -120}, {}, Qt::NoScrollPhase, Qt::NoModifier, -120},
    };
    for (const Case& c : cases) {
        // Each measurement gets a new grid scrolled to the same place, and the answer is the
        // distance moved, not the position. That way the event under test and the wheel step it
        // should equal can be compared directly.
        const auto scrolled = [&](const QPoint& angle, const QPoint& pixels, Qt::ScrollPhase phase) {
            GridInWindow g;
            QStringList names;
            for (int i = 0; i < 20; ++i) {
                names << QString::number(i);
            }
            g.addTextColumns(names, 60);
            g.showActive();
            const QPoint at = g.centreOf(0, 0);
            const auto send = [&](const QPoint& a, const QPoint& p, Qt::ScrollPhase ph, Qt::KeyboardModifiers m) {
                QWheelEvent event(at, g.grid->mapToGlobal(at), p, a, Qt::NoButton, m, ph, false);
                QApplication::sendEvent(g.grid, &event);
            };
            // From the middle, so that either way shows.
            send({0, -1080}, {}, Qt::NoScrollPhase, Qt::NoModifier);
            send({-1080, 0}, {}, Qt::NoScrollPhase, Qt::ShiftModifier);
            const QPoint before = g.grid->scrollPosition();
            send(angle, pixels, phase, c.modifiers);
            return g.grid->scrollPosition() - before;
        };
        const QPoint moved = scrolled(c.angle, c.pixels, c.phase);
        // The comparison step uses the modifiers of the case too, since the lambda reads them from
        // c. For 0 no step is sent and the expected distance is nothing.
        const QPoint expected = c.like == 0 ? QPoint() : scrolled({0, c.like}, {}, Qt::NoScrollPhase);
        EXPECT_EQ(moved, expected) << c.name;
        // Two grids that both failed to move would pass the check above. This one demands a real
        // movement wherever a step is named.
        EXPECT_EQ(moved.isNull(), c.like == 0) << c.name;
    }
}

TEST(GridMouse, DraggingOutsideKeepsScrolling) {
    GridInWindow g(kGridMultiSelect);
    g.addTextColumns({u"A"_qs, u"B"_qs}, 60);
    g.showActive();
    QTest::mousePress(g.grid, Qt::LeftButton, {}, g.centreOf(0, 0));
    // The point lies 30 pixels below the grid's lower edge. It is sent once, and from then on the
    // mouse stands still.
    const QPoint below(10, g.grid->height() + 30);
    QMouseEvent move(QEvent::MouseMove, below, g.grid->mapToGlobal(below), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(g.grid, &move);
    ASSERT_TRUE(g.grid->isDragScrolling());
    // Waiting lets the event loop run, so the grid's own ticks can scroll it. The second wait
    // starts from the position reached and shows that scrolling goes on without another mouse
    // event.
    ASSERT_TRUE(QTest::qWaitFor([&] { return g.grid->scrollPosition().y() > 0; }));
    const int scrolled = g.grid->scrollPosition().y();
    EXPECT_TRUE(QTest::qWaitFor([&] { return g.grid->scrollPosition().y() > scrolled; })) << "every tick scrolls on";
    QTest::mouseRelease(g.grid, Qt::LeftButton, {}, below);
    EXPECT_FALSE(g.grid->isDragScrolling()) << "the release stops it";
}

TEST(GridMouse, HintsFollowTheMouseInTheStatusBar) {
    // Builds a grid with text and check boxes for each call, moves the mouse to one cell with no
    // button down and answers what the status bar's pane then shows.
    const auto hover = [](int style, int column, int row) {
        GridInWindow g(style);
        g.addTextColumns({u"A"_qs}, 2);
        g.addColumn(u"可"_qs, GridCellType::CheckBox, {u"01"_qs, u"01"_qs});
        auto* bar = new CExStatusBar(&g.window);
        const int panes[] = {ID_SEPARATOR};
        bar->SetIndicators(panes);
        g.grid->setStatusBar(bar);
        g.grid->setHintText(u"点数を入力します。"_qs);
        g.showActive();
        QTest::mouseMove(g.grid, g.centreOf(column, row));
        return bar->GetPaneText(0);
    };
    EXPECT_EQ(hover(0, 0, 1), u"A1"_qs) << "the text of a text cell";
    // A check box cell has the text "01", but its codes are not shown to the user. The grid's hint
    // appears instead.
    EXPECT_EQ(hover(0, 1, 1), u"点数を入力します。"_qs) << "the grid's hint elsewhere";
    EXPECT_EQ(hover(kGridOwnHintOnly, 0, 0), u"点数を入力します。"_qs) << "always the grid's hint with its style";
}

// A right click on a check box or a button, its menu closed unused, ends the press: afterwards a click on a cell and
// the keys do what they do without it, and the box is not toggled.
TEST(GridMouse, ARightClickOnACellButtonLeavesTheClicksAndKeysWorking) {
    // Each entry does one thing after the right click: act performs it, seen reads the result as
    // text, and expected is what the grid gives when no right click came before.
    const struct {
        const char* what;
        std::function<void(GridInWindow&)> act;
        std::function<QString(GridInWindow&)> seen;
        QString expected;
    } followUps[] = {
        {"Down", [](GridInWindow&) { pressKey(Qt::Key_Down); }, [](GridInWindow& g) { return g.current(); }, u"2,1"_qs},
        {"Delete", [](GridInWindow&) { pressKey(Qt::Key_Delete); }, [](GridInWindow& g) { return g.cell(2, 0)->text; },
         u""_qs},
        {"Ctrl+V",
         [](GridInWindow&) {
             // ASSERT_TRUE leaves only this lambda, which is possible because it returns nothing.
             // The loop still goes on to compare the result.
             ASSERT_TRUE(platform::clipboard::setText(u"7"_qs));
             QTest::keyClick(keyboardTarget(), Qt::Key_V, Qt::ControlModifier);
         },
         [](GridInWindow& g) { return g.cell(2, 0)->text; }, u"7"_qs},
        {"Esc", [](GridInWindow&) { pressKey(Qt::Key_Escape); },
         [](GridInWindow& g) { return QString::number(g.grid->selection().size()); }, u"0"_qs},
        {"a second click edits",
         [](GridInWindow& g) { QTest::mouseClick(g.grid, Qt::LeftButton, {}, g.centreOf(2, 0)); },
         [](GridInWindow& g) { return g.grid->editedCell() == g.cell(2, 0) ? u"edited"_qs : u"not edited"_qs; },
         u"edited"_qs},
        {"a click on a clickable cell is told",
         [](GridInWindow& g) {
             // The left click on 2,0 just before has fallen on a clickable cell as well. Its
             // CELLCLICK must be gone, or it would stand beside the one expected for A 1.
             g.window.clear();
             QTest::mouseClick(g.grid, Qt::LeftButton, {}, g.centreOf(2, 1));
         },
         [](GridInWindow& g) { return g.window.cellNotices().filter(u"CELLCLICK"_qs).join(u'|'); },
         u"CELLCLICK A 1"_qs},
    };
    // Six follow-ups for each of two cells, the check box at 0,0 and the button at 1,0, with a new
    // grid every time.
    for (const int rightClicked : {0, 1}) {
        for (const auto& f : followUps) {
            SCOPED_TRACE(std::string(rightClicked == 0 ? "check box, " : "button, ") + f.what);
            GridInWindow g(kGridCurrentCellNotices);
            g.addColumn(u"可"_qs, GridCellType::CheckBox, {u"01"_qs, u"01"_qs});
            g.addColumn(u"押"_qs, GridCellType::Button, {{}, {}});
            g.addColumn(u"A"_qs, GridCellType::Text, {u"1"_qs, u"2"_qs}, kCellSelectable | kCellClickable);
            g.showActive();
            QTest::mouseClick(g.grid, Qt::RightButton, {}, g.centreOf(rightClicked, 0));
            if (auto* menu = g.grid->findChild<QMenu*>()) {
                menu->hide();
            }
            EXPECT_EQ(g.cell(0, 0)->text, u"01"_qs) << "a right click toggles no box";
            QTest::mouseClick(g.grid, Qt::LeftButton, {}, g.centreOf(2, 0));
            // Every follow-up counts on starting from 2,0, as Down does to reach 2,1. If this
            // click was lost to an unfinished press, the rest would say nothing.
            ASSERT_EQ(g.current(), u"2,0"_qs);
            f.act(g);
            EXPECT_EQ(f.seen(g), f.expected);
        }
    }
}

// Emptying the grid or taking its columns away in the middle of a press leaves no press behind.
TEST(GridMouse, EmptyingTheGridEndsAPress) {
    for (const bool columnsToo : {false, true}) {
        SCOPED_TRACE(columnsToo ? "RemoveAll" : "DeleteAllRows");
        Table t;
        // The button goes down and is not released before the cells vanish, so the grid must
        // forget the pressed cell by itself.
        QTest::mousePress(t.grid, Qt::LeftButton, {}, t.centreOf(0, 0));
        if (columnsToo) {
            t.grid->RemoveAll();
        } else {
            t.grid->DeleteAllRows();
        }
        // RemoveAll took the columns, so they are added again with their cells. After
        // DeleteAllRows they are still there, the list is empty and no column is added; the loop
        // below fills in the rows.
        t.addTextColumns(columnsToo ? QStringList{u"A"_qs, u"B"_qs, u"C"_qs} : QStringList{}, 4);
        if (!columnsToo) {
            for (const QString& name : {u"A"_qs, u"B"_qs, u"C"_qs}) {
                for (int row = 0; row < 4; ++row) {
                    t.grid->AddCell(name, kAppendPosition, kRowHeight, name + QString::number(row));
                }
            }
            t.grid->Refresh(1);
        }
        t.makeCurrent(0, 0);
        pressKey(Qt::Key_Down);
        EXPECT_EQ(t.current(), u"0,1"_qs) << "the keys work without a release";
        // The release comes only now, after the keys have been checked, and ends the press that
        // was begun at the top.
        QTest::mouseRelease(t.grid, Qt::LeftButton, {}, t.centreOf(0, 1));
    }
}
