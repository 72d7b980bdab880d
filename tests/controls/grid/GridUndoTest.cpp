/*
 * Checks a grid's undo history: which steps it keeps, what Undo and Redo put back, and which
 * notices the window gets. Changes are gathered as records in a GridUndoList, which becomes one
 * step when it is moved into PushUndoStep. The window's notice log is cleared before a call whose
 * notices are compared, so earlier steps don't show in it.
 */
#include "tests/controls/grid/GridTestSupport.h"

#include <gtest/gtest.h>

using namespace gridtests;

namespace {

// Columns A and B with three rows; a cell starts with its column name and row as text, so B in row
// 2 holds B2.
struct UndoGrid : GridInWindow {
    explicit UndoGrid(int style = 0) : GridInWindow(style) {
        addTextColumns({u"A"_qs, u"B"_qs}, 3, kCellSelectable | kCellDigits);
        grid->setUndoEnabled(true);
    }
    // One user action: the texts stored as one step.
    void step(std::initializer_list<std::tuple<int, int, QString>> changes) {
        // The SetCellValue calls share this list, so one Undo takes all their changes back
        // together.
        GridUndoList list;
        for (const auto& [column, row, text] : changes) {
            grid->SetCellValue(cell(column, row), text, std::nullopt, false, false, false, &list);
        }
        grid->PushUndoStep(std::move(list));
    }
};

}  // namespace

TEST(GridUndo, ElevenStepsKeepTheNewestTen) {
    UndoGrid g;
    for (int i = 1; i <= 11; ++i) {
        g.step({{0, 0, QString::number(i)}});
    }
    EXPECT_EQ(g.grid->undoStepCount(), kMaxUndoSteps);
    // One call more than there are steps; the last finds nothing left to undo. The text stops at 1
    // and not at A0, because the step that wrote 1 was dropped when the eleventh came in.
    for (int i = 0; i < 11; ++i) {
        g.grid->Undo();
    }
    EXPECT_EQ(g.cell(0, 0)->text, u"1"_qs);
    EXPECT_FALSE(g.grid->canUndo());
    for (int i = 0; i < 10; ++i) {
        g.grid->Redo();
    }
    EXPECT_EQ(g.cell(0, 0)->text, u"11"_qs);
    EXPECT_FALSE(g.grid->canRedo());
}

TEST(GridUndo, UndoAndRedoRestoreEveryCellOfAStepWithTheirNotices) {
    UndoGrid g(kGridCurrentCellNotices | kGridSelectionNotices);
    g.step({{1, 2, u"50"_qs}, {0, 1, u"60"_qs}});
    g.window.clear();
    g.grid->Undo();
    EXPECT_EQ(g.cell(1, 2)->text, u"B2"_qs);
    EXPECT_EQ(g.cell(0, 1)->text, u"A1"_qs);
    // The notices follow the order in which the step was built, not its reverse. The step's first
    // cell, B 2, then becomes current and is the only one selected.
    EXPECT_EQ(g.window.notices, (QStringList{u"CELLCHANGED B 2"_qs, u"CELLCHANGED A 1"_qs, u"CURCELLCHANGED B 2"_qs,
                                             u"CELLSELECTED B 2"_qs, u"UNDOCHANGED"_qs}));
    EXPECT_EQ(g.grid->selection(), std::vector<GridCell*>{g.cell(1, 2)});
    g.window.clear();
    g.grid->Redo();
    EXPECT_EQ(g.cell(1, 2)->text, u"50"_qs);
    EXPECT_EQ(g.cell(0, 1)->text, u"60"_qs);
    // B 2 is still current from the Undo, so no second CURCELLCHANGED is sent.
    EXPECT_EQ(g.window.notices,
              (QStringList{u"CELLCHANGED B 2"_qs, u"CELLCHANGED A 1"_qs, u"CELLSELECTED B 2"_qs, u"UNDOCHANGED"_qs}));
}

TEST(GridUndo, ANewStepAfterAnUndoDropsTheUndoneSteps) {
    UndoGrid g;
    g.step({{0, 0, u"1"_qs}});
    g.step({{0, 0, u"2"_qs}});
    g.grid->Undo();
    g.step({{0, 0, u"3"_qs}});
    EXPECT_EQ(g.grid->undoStepCount(), 2);
    EXPECT_FALSE(g.grid->canRedo());
    g.grid->Undo();
    EXPECT_EQ(g.cell(0, 0)->text, u"1"_qs);
}

TEST(GridUndo, FlagsColoursAndTabStopsComeBack) {
    UndoGrid g;
    GridUndoList list;
    g.grid->SetCellFlagsAt(0, 0, kCellLocked, kFlagsAdd, &list);
    g.grid->SetCellColors(0, 0, 0xFF, kKeepColor, &list);
    g.grid->SetCellTabStop(0, 0, false, &list);
    g.grid->PushUndoStep(std::move(list));
    g.grid->Undo();
    // Compared whole: the added lock must be gone and the column's own two flags still set.
    EXPECT_EQ(g.cell(0, 0)->flags, kCellSelectable | kCellDigits);
    EXPECT_EQ(g.cell(0, 0)->backColor, kDefaultColor);
    EXPECT_TRUE(g.cell(0, 0)->tabStop);
    g.grid->Redo();
    EXPECT_TRUE(g.cell(0, 0)->hasFlag(kCellLocked));
    EXPECT_EQ(g.cell(0, 0)->backColor, 0xFFu);
    EXPECT_FALSE(g.cell(0, 0)->tabStop);
}

TEST(GridUndo, CustomRecordsGoToTheScreenPayloadsLast) {
    UndoGrid g;
    GridUndoList list;
    g.grid->AddUndoRecord(MakeCustomUndoRecord(u"old"_qs, u"new"_qs, 7), list);
    // Old value true, new value false, so Undo reports 1 and Redo reports 0.
    g.grid->AddUndoRecord(MakeFlagUndoRecord(GridUndoKind::CustomFlag, true, false, u"lock"_qs, 0), list);
    g.grid->SetCellValue(g.cell(0, 0), u"5"_qs, std::nullopt, false, false, false, &list);
    // A payload missing on one side adds no record, so the list stays at three.
    g.grid->AddUndoRecord(MakeCustomUndoRecord(u"old"_qs, std::any(), 8), list);
    EXPECT_EQ(list.size(), 3u);
    g.grid->PushUndoStep(std::move(list));
    g.window.clear();
    g.grid->Undo();
    // The payload record was added first but is reported after the flag and the cell.
    EXPECT_EQ(g.window.notices,
              (QStringList{u"UNDOCUSTOM flag 1"_qs, u"CELLCHANGED A 0"_qs, u"UNDOCUSTOM 7 old"_qs, u"UNDOCHANGED"_qs}));
    g.window.clear();
    g.grid->Redo();
    EXPECT_EQ(g.window.notices,
              (QStringList{u"REDOCUSTOM flag 0"_qs, u"CELLCHANGED A 0"_qs, u"REDOCUSTOM 7 new"_qs, u"UNDOCHANGED"_qs}));
}

TEST(GridUndo, CheckBoxesAreReportedAsClicked) {
    GridInWindow g;
    g.addColumn(u"C"_qs, GridCellType::CheckBox, {u"01"_qs});
    g.grid->setUndoEnabled(true);
    // CheckColumn pushes a step of its own, as no list is passed to it. Checking the box changes
    // the first character of the text, 01 to 11.
    g.grid->CheckColumn(u"C"_qs, true);
    EXPECT_EQ(g.cell(0, 0)->text, u"11"_qs);
    g.window.clear();
    g.grid->Undo();
    EXPECT_EQ(g.cell(0, 0)->text, u"01"_qs);
    EXPECT_EQ(g.window.notices, (QStringList{u"CELLCHANGED C 0"_qs, u"CELLCLICK C 0"_qs, u"UNDOCHANGED"_qs}));
}

TEST(GridUndo, NothingIsRecordedWhileUndoIsOff) {
    UndoGrid g;
    g.grid->setUndoEnabled(false);
    g.step({{0, 0, u"1"_qs}});
    EXPECT_EQ(g.grid->undoStepCount(), 0);
    g.grid->setUndoEnabled(true);
    g.step({{0, 0, u"2"_qs}});
    g.grid->PushUndoStep({});
    EXPECT_EQ(g.grid->undoStepCount(), 1);
    g.window.clear();
    g.grid->ClearUndo(true);
    EXPECT_EQ(g.grid->undoStepCount(), 0);
    EXPECT_EQ(g.window.notices, QStringList{u"UNDOCHANGED"_qs});
}

TEST(GridUndo, RecordMakersAnswerNullForNoChange) {
    EXPECT_EQ(MakeTextUndoRecord(u"a"_qs, u"a"_qs, u"A"_qs, 0), nullptr);
    // The trailing true asks for a record even though both texts are the same.
    EXPECT_NE(MakeTextUndoRecord(u"a"_qs, u"a"_qs, u"A"_qs, 0, true), nullptr);
    EXPECT_EQ(MakeValueUndoRecord(GridUndoKind::Flags, 3, 3, u"A"_qs, 0), nullptr);
    EXPECT_EQ(MakeFlagUndoRecord(GridUndoKind::TabStop, true, true, u"A"_qs, 0), nullptr);
    EXPECT_EQ(MakeCustomUndoRecord(std::any(), 1, 5), nullptr);
    const auto record = MakeCustomUndoRecord(1, 2, 5);
    ASSERT_NE(record, nullptr);
    // A custom record belongs to no cell, hence row -1 and an empty column name.
    EXPECT_EQ(record->row, -1);
    EXPECT_TRUE(record->column.isEmpty());
}
