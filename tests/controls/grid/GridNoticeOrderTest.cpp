/*
 * Checks which notices a grid sends its window, and in what order, when an edit ends, a cell
 * button is clicked or a selection is set. The tests call the grid directly, and the window logs
 * each notice as a line, with column and row where a cell is concerned. Most expectations compare
 * the whole log, so an extra, missing or misplaced notice fails, and setup that sends notices must
 * clear the log afterwards. Some tests hang a handler on the window to act in the middle of the
 * sequence.
 */
#include "controls/grid/GridTexts.h"
#include "tests/controls/grid/GridTestSupport.h"
#include "tests/support/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace gridtests;

namespace {

constexpr int kGridNoticeOrderNoticeStyles = kGridCurrentCellNotices | kGridSelectionNotices;

// Column 0 takes digits and column 1 plain text; the cells start with column name and row, such as
// 点0. Making (0, 0) current sends notices, so the log is cleared after it.
struct EntryGrid : GridInWindow {
    EntryGrid() : GridInWindow(kGridNoticeOrderNoticeStyles) {
        addTextColumns({u"点"_qs}, 3, kCellSelectable | kCellDigits);
        addTextColumns({u"名"_qs}, 3);
        grid->setUndoEnabled(true);
        makeCurrent(0, 0);
        window.clear();
    }
    // Ends the edit of a cell as the editor does, with the text it holds.
    void endEdit(int column, int row, const QString& text, int key = Qt::Key_Return, const QString& reading = {}) {
        grid->BeginEdit(cell(column, row));
        grid->CommitEdit(key, Qt::NoModifier, cell(column, row), text, reading);
    }
};

}  // namespace

TEST(GridNotices, EndOfADigitsEdit) {
    EntryGrid g;
    g.grid->setNumberReadBack(true);
    // The speaker belongs to the class, not to one grid, and refers to the local g, so it is taken
    // out again right after the edit. Writing to the same log shows that the number, 085 brought
    // to 85, is spoken between CELLCHANGED and UNDOCHANGED.
    CExGrid::setNumberSpeaker([&](int n) { g.window.notices << u"SPEAK %1"_qs.arg(n); });
    g.endEdit(0, 0, u"085"_qs);
    CExGrid::setNumberSpeaker({});
    EXPECT_EQ(g.window.notices, (QStringList{u"CELLCHANGED 点 0"_qs, u"SPEAK 85"_qs, u"UNDOCHANGED"_qs, u"EDITDONE"_qs,
                                             u"CURCELLCHANGED 点 1"_qs, u"CELLSELECTED 点 1"_qs}));
    EXPECT_EQ(g.cell(0, 0)->text, u"85"_qs);
    EXPECT_EQ(g.grid->editedCell(), nullptr);
}

// The typed 07 becomes 7 before it is compared with the cell, so nothing has changed: CELLSET
// replaces CELLCHANGED and no undo step is made, yet the current cell still moves down.
TEST(GridNotices, AnUnchangedDigitsEditIsSetAndMovesOn) {
    EntryGrid g;
    g.grid->GetCell(0, 0)->text = u"7"_qs;
    g.endEdit(0, 0, u"07"_qs);
    EXPECT_EQ(g.window.notices,
              (QStringList{u"CELLSET 点 0"_qs, u"EDITDONE"_qs, u"CURCELLCHANGED 点 1"_qs, u"CELLSELECTED 点 1"_qs}));
    EXPECT_EQ(g.grid->undoStepCount(), 0);
}

TEST(GridNotices, EndOfATextEditWithItsReading) {
    EntryGrid g;
    g.makeCurrent(1, 0);
    g.window.clear();
    QString readingAtFirstNotice;
    // Looks at the cell from inside the notice: a parent that reads it there must already find the
    // half-width ﾔﾏﾀﾞ stored as やまだ.
    g.window.onNotice = [&](const QString&) {
        if (readingAtFirstNotice.isEmpty()) {
            readingAtFirstNotice = g.cell(1, 0)->reading;
        }
    };
    g.endEdit(1, 0, u"山田"_qs, Qt::Key_Return, u"ﾔﾏﾀﾞ"_qs);
    EXPECT_EQ(readingAtFirstNotice, u"やまだ"_qs);
    EXPECT_EQ(g.window.notices, (QStringList{u"CELLCHANGED 名 0"_qs, u"EDITDONE"_qs, u"CURCELLCHANGED 名 1"_qs,
                                             u"CELLSELECTED 名 1"_qs}));
    // Text edits are not undone step by step.
    EXPECT_EQ(g.grid->undoStepCount(), 0);
    // Typing without a composition keeps the reading.
    g.endEdit(1, 0, u"山田２"_qs, Qt::Key_Tab);
    EXPECT_EQ(g.cell(1, 0)->reading, u"やまだ"_qs);
}

TEST(GridNotices, EscAndFocusLoss) {
    EntryGrid g;
    g.endEdit(0, 0, u"55"_qs, Qt::Key_Escape);
    EXPECT_EQ(g.cell(0, 0)->text, u"点0"_qs);
    EXPECT_TRUE(g.window.notices.isEmpty());
    EXPECT_EQ(g.grid->editedCell(), nullptr);

    g.makeCurrent(1, 0);
    g.window.clear();
    // Key_End stores the text, unlike Escape, but does not move on; Return would have made (1, 1)
    // current.
    g.endEdit(1, 0, u"佐藤"_qs, Qt::Key_End);
    EXPECT_EQ(g.window.notices, (QStringList{u"CELLCHANGED 名 0"_qs, u"EDITDONE"_qs}));
    EXPECT_EQ(g.current(), u"1,0"_qs);
}

TEST(GridNotices, AParentCanKeepTheGridFromMovingOn) {
    EntryGrid g;
    g.window.onNotice = [&](const QString& line) {
        // CELLCHANGED comes before the move, so the parent can still stop it here. The request
        // covers one move: once the handler is gone, the second edit goes on to row 1.
        if (line.startsWith(u"CELLCHANGED"_qs)) {
            g.grid->setSuppressNextMove(true);
        }
    };
    g.endEdit(0, 0, u"9"_qs);
    EXPECT_EQ(g.current(), u"0,0"_qs);
    g.window.onNotice = {};
    g.endEdit(0, 0, u"8"_qs);
    EXPECT_EQ(g.current(), u"0,1"_qs);
}

TEST(GridNotices, ARefusedEditNamesTheLimitAndStays) {
    tests::ScriptedPrompter prompter;
    prompter.answerMessage();
    EntryGrid g;
    g.endEdit(0, 0, u"8a"_qs);
    EXPECT_EQ(prompter.messageTexts(), QStringList{QString::fromUtf16(gridtext::kNotNumber)});
    EXPECT_TRUE(g.window.notices.isEmpty());
    EXPECT_EQ(g.current(), u"0,0"_qs);
}

TEST(GridNotices, ClickOnAnActiveCheckBox) {
    GridInWindow g(kGridNoticeOrderNoticeStyles);
    g.addColumn(u"可"_qs, GridCellType::CheckBox, {u"01"_qs, u"10"_qs});
    g.grid->setUndoEnabled(true);
    // The click turns 01 into 11, while 10 stays as it is and sends nothing. CELLSELECTED comes
    // before CURCELLCHANGED here, the reverse of the order after an edit.
    g.grid->ClickCellButton(g.cell(0, 0), Qt::NoModifier);
    EXPECT_EQ(g.cell(0, 0)->text, u"11"_qs);
    EXPECT_EQ(g.window.notices, (QStringList{u"CELLCHANGED 可 0"_qs, u"UNDOCHANGED"_qs, u"CELLCLICK 可 0"_qs,
                                             u"CELLSELECTED 可 0"_qs, u"CURCELLCHANGED 可 0"_qs}));
    g.window.clear();
    g.grid->ClickCellButton(g.cell(0, 1), Qt::NoModifier);
    EXPECT_EQ(g.cell(0, 1)->text, u"10"_qs);
    EXPECT_TRUE(g.window.notices.isEmpty());
}

TEST(GridNotices, APostedClickArrivesAfterTheGridIsDone) {
    GridInWindow g(kGridNoticeOrderNoticeStyles);
    // kCellPostClick holds CELLCLICK back until flushPosted, so its handler runs after the cell is
    // selected and current. Undo is not turned on here, hence no UNDOCHANGED.
    g.addColumn(u"可"_qs, GridCellType::CheckBox, {u"01"_qs}, kCellSelectable | kCellPostClick);
    g.grid->ClickCellButton(g.cell(0, 0), Qt::NoModifier);
    EXPECT_EQ(g.window.notices,
              (QStringList{u"CELLCHANGED 可 0"_qs, u"CELLSELECTED 可 0"_qs, u"CURCELLCHANGED 可 0"_qs}));
    g.window.flushPosted();
    EXPECT_EQ(g.window.notices.last(), u"CELLCLICK 可 0"_qs);
}

TEST(GridNotices, AClickWhoseHandlerRebuildsTheGridLeavesTheNewCellsAlone) {
    // A screen that reloads its grids on a button's click, as the change of every subject does, takes the clicked
    // cell with them: the grid neither selects nor makes current a cell it no longer holds.
    const std::pair<GridCellType, QString> cases[] = {{GridCellType::Button, {}}, {GridCellType::CheckBox, u"01"_qs}};
    for (const auto& [type, text] : cases) {
        SCOPED_TRACE(static_cast<int>(type));
        GridInWindow g(kGridNoticeOrderNoticeStyles);
        g.addColumn(u"押"_qs, type, {text, text});
        g.window.onNotice = [&](const QString& line) {
            if (line.startsWith(u"CELLCLICK"_qs)) {
                // This runs inside ClickCellButton, so the clicked cell in row 1 is gone when that
                // call continues. Only one row is put back, which leaves the old position empty
                // and a new cell in row 0 that must stay unselected.
                g.grid->DeleteAllRows();
                g.grid->AddCell(u"押"_qs, kAppendPosition, kRowHeight, text);
            }
        };
        g.grid->ClickCellButton(g.cell(0, 1), Qt::NoModifier);
        EXPECT_EQ(g.window.notices.filter(u"SELECTED"_qs), QStringList());
        EXPECT_EQ(g.current(), u"none"_qs);
        ASSERT_NE(g.cell(0, 0), nullptr);
        EXPECT_FALSE(g.cell(0, 0)->state & kStateSelected);
        EXPECT_EQ(g.cell(0, 1), nullptr);
    }
}

TEST(GridNotices, SelectionAndCurrentCellNoticesOnlyWithTheirStyles) {
    const std::pair<int, QStringList> cases[] = {
        {0, {}},
        {kGridCurrentCellNotices, {u"CURCELLCHANGED A 1"_qs}},
        {kGridSelectionNotices, {u"CELLDESELECTED A 0"_qs, u"CELLSELECTED A 1"_qs}},
    };
    for (const auto& [style, expected] : cases) {
        GridInWindow g(style);
        g.addTextColumns({u"A"_qs}, 2);
        g.grid->SetCellSelection(u"A"_qs, 0, 1, false);
        g.grid->SetCellSelection(u"A"_qs, 0, 2, true);
        g.grid->SetCellSelection(u"A"_qs, 1, 1, true);
        // With the selection style on, the log begins with one more notice from setting up the
        // selection, and mid(1) skips it; otherwise the list is compared from its start.
        EXPECT_EQ(g.window.notices.mid(style & kGridSelectionNotices ? 1 : 0), expected) << style;
        EXPECT_EQ(g.grid->SetCellSelection(u"A"_qs, 0, 0, false), -1);
        EXPECT_EQ(g.current(), u"none"_qs);
    }
}

TEST(GridNotices, EditsOpenOnlyOnEditableCells) {
    GridInWindow g;
    g.addTextColumns({u"A"_qs}, 4);
    g.addColumn(u"L"_qs, GridCellType::List, {u"x"_qs, u"x"_qs, u"x"_qs, u"x"_qs});
    g.cell(0, 1)->flags |= kCellLocked;
    g.cell(0, 2)->flags |= kCellDisabled;
    g.cell(0, 3)->flags |= kCellNoEditor;
    // Each of the three flags alone keeps an editor shut. They count per cell, not per row: (0, 3)
    // stays shut while the list cell (1, 3) beside it opens.
    const std::pair<GridCell*, bool> cases[] = {
        {g.cell(0, 0), true}, {g.cell(0, 1), false}, {g.cell(0, 2), false}, {g.cell(0, 3), false}, {g.cell(1, 3), true},
    };
    for (const auto& [cell, opens] : cases) {
        g.grid->BeginEdit(cell);
        EXPECT_EQ(g.grid->editedCell() == cell, opens) << cell->column->name.toStdString() << " " << cell->row;
        g.grid->ClearSelection();
    }
    g.grid->setReadOnly(true);
    // The same cell opened in the first case above, so only the read-only grid can be what keeps
    // it shut.
    g.grid->BeginEdit(g.cell(0, 0));
    EXPECT_EQ(g.grid->editedCell(), nullptr);
}
