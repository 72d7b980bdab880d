/*
 * Checks the grid's columns and cells through calls on the grid itself, without keys or mouse:
 * defining and deleting, numbering, lengths of text, limits, flags, colours, merging and taking a
 * place in a dialog. Each test fills its own grid and reads the cells back, since many setters
 * return nothing. Where a call is expected to show a message, a ScriptedPrompter is given its
 * answers first and asked afterwards what was shown. Calls that must do nothing are checked by
 * unchanged cells and by an empty list of notices in the window.
 */
#include "controls/grid/GridTexts.h"
#include "platform/ui/Dialog.h"
#include "tests/controls/grid/GridTestSupport.h"
#include "tests/support/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace gridtests;
using platform::ui::MessageIcon;

namespace {

QString text(const char16_t* s) {
    return QString::fromUtf16(s);
}

// Reads down the column until GetCell answers null, which it does past the last row. It needs no
// row count and also works on cells that have not been numbered yet.
QStringList columnTexts(const CExGrid& grid, int column) {
    QStringList texts;
    for (int row = 0; grid.GetCell(column, row); ++row) {
        texts << grid.GetCell(column, row)->text;
    }
    return texts;
}

}  // namespace

TEST(GridColumns, NamesUpToSixteenCharactersAndNoTwice) {
    tests::ScriptedPrompter prompter;
    // One answer is queued for each message expected, and it has to be there before the calls that
    // show them.
    prompter.answerMessage().answerMessage();
    GridInWindow g;
    g.grid->DefineColumn(u"ABCDEFGHIJKLMNOP"_qs, 0, 40, GridCellType::Text, 0);
    g.grid->DefineColumn(u"ABCDEFGHIJKLMNOPQ"_qs, 1, 40, GridCellType::Text, 0);
    // Index 1 is still free, since the name of 17 characters before it was refused. What stops
    // this call is the name alone, already taken by column 0.
    g.grid->DefineColumn(u"ABCDEFGHIJKLMNOP"_qs, 1, 40, GridCellType::Text, 0);
    EXPECT_EQ(g.grid->columnCount(), 1);
    ASSERT_EQ(prompter.messages().size(), 2u);
    EXPECT_EQ(prompter.messages()[0].text, text(gridtext::kColumnNameTooLong));
    EXPECT_EQ(prompter.messages()[0].icon, MessageIcon::None);
    EXPECT_EQ(prompter.messages()[1].text, text(gridtext::kColumnNameDefined));
    EXPECT_EQ(prompter.messages()[1].icon, MessageIcon::Stop);
}

TEST(GridColumns, LimitsAreFiveHundredNinetyNineColumnsAndNineHundredNinetyNineCells) {
    GridInWindow g;
    // The indexes 0 to 598 are accepted, which makes 599 columns, and the last call is dropped.
    // The cells go the same way: of 1000 appended to column "0", 999 stay.
    for (int i = 0; i < 600; ++i) {
        g.grid->DefineNumberedColumn(i, i, 10, 0);
    }
    EXPECT_EQ(g.grid->columnCount(), 599);
    EXPECT_EQ(g.grid->GetColumnIndex(u"598"_qs), 598);
    EXPECT_EQ(g.grid->GetColumnIndex(u"599"_qs), -1);
    for (int i = 0; i < 1000; ++i) {
        g.grid->AppendIntCell(u"0"_qs, i);
    }
    EXPECT_EQ(g.grid->GetRowCount(), 999);
}

// A numbered column is a text column whose name is its number, so 7 is found as "7". It takes
// index 0 here and A, B and C follow as 1 to 3. Deleting A moves B to 1 and C to 2, and deleting
// an unknown name changes nothing.
TEST(GridColumns, NumberedColumnsAndDeletingRenumbers) {
    GridInWindow g;
    g.grid->DefineNumberedColumn(7, 0, 30, kCellSelectable);
    ASSERT_NE(g.grid->column(u"7"_qs), nullptr);
    EXPECT_EQ(g.grid->column(u"7"_qs)->type, GridCellType::Text);
    g.addTextColumns({u"A"_qs, u"B"_qs, u"C"_qs}, 2);
    g.grid->DeleteColumn(u"A"_qs);
    g.grid->DeleteColumn(u"missing"_qs);
    EXPECT_EQ(g.grid->GetColumnIndex(u"B"_qs), 1);
    EXPECT_EQ(g.grid->GetColumnIndex(u"C"_qs), 2);
    g.grid->DeleteColumn(u"B"_qs);
    EXPECT_EQ(g.grid->GetColumnIndex(u"C"_qs), 1);
    // Access by index follows the renumbering: with only "7" and C left, index 1 reads C's text
    // and index 2 is past the end.
    EXPECT_EQ(g.grid->GetCellTextAt(1, 1), u"C1"_qs);
    EXPECT_EQ(g.grid->GetCellTextAt(2, 1), std::nullopt);
}

TEST(GridCells, PositionsAndNumbering) {
    GridInWindow g;
    g.grid->DefineColumn(u"名前"_qs, 0, 60, GridCellType::Text, kCellSelectable);
    g.grid->AddCell(u"名前"_qs, kAppendPosition, kRowHeight, u"b"_qs);
    // A position below zero inserts at the top, one past the end appends, and one within the
    // column inserts before the cell there. The column grows from b to a,b, then a,b,d, then
    // a,b,c,d.
    g.grid->AddCell(u"名前"_qs, -1, kRowHeight, u"a"_qs);
    g.grid->AddCell(u"名前"_qs, 7, kRowHeight, u"d"_qs);
    g.grid->AddCell(u"名前"_qs, 2, kRowHeight, u"c"_qs);
    EXPECT_EQ(columnTexts(*g.grid, 0), (QStringList{u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs}));
    // Adding a cell does not number it. Its row stays -1 until RecalcExtent runs, which also works
    // out the content size: one column 60 wide, four rows high.
    EXPECT_EQ(g.grid->GetCell(0, 3)->row, -1);
    g.grid->RecalcExtent();
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(GetCellRow(g.grid->GetCell(0, row)), row);
    }
    EXPECT_EQ(g.grid->contentSize(), QSize(60, 4 * kRowHeight));
    EXPECT_EQ(g.grid->GetCell(0, 4), nullptr);
    EXPECT_EQ(g.grid->GetCell(0, -1), nullptr);
    EXPECT_EQ(g.grid->GetCell(u"名前"_qs, 2)->text, u"c"_qs);
    EXPECT_EQ(GetCellRow(nullptr), -1);
}

TEST(GridCells, TextsAreCutWithoutSplittingACharacter) {
    GridInWindow g;
    g.grid->DefineColumn(u"T"_qs, 0, 60, GridCellType::Text, 0);
    // A cell holds 512 characters as the teacher sees them: 𠮷 is the 512th, and 葛󠄀 keeps its selector.
    const QString longText = QString(511, u'x') + u"𠮷"_qs + u"y"_qs;
    // 𠮷 takes two UTF-16 units, so the stored text is 513 units long but 512 characters. A cut by
    // units would leave half of the pair. The reading has its own limit and is cut to kMaxReading.
    g.grid->AddCell(u"T"_qs, kAppendPosition, kRowHeight, longText, QString(300, u'か'));
    EXPECT_EQ(g.grid->GetCell(0, 0)->text, QString(511, u'x') + u"𠮷"_qs);
    EXPECT_EQ(g.grid->GetCell(0, 0)->reading.size(), kMaxReading);
    // The variation selector is a code point of its own but belongs to the character before it.
    // 510 x, 𠮷 and 葛 with its selector make 512 characters, so only the y is dropped.
    const QString kuzu = QStringLiteral("葛\U000E0100");
    g.grid->AddCell(u"T"_qs, kAppendPosition, kRowHeight, QString(510, u'x') + u"𠮷"_qs + kuzu + u"y"_qs);
    EXPECT_EQ(g.grid->GetCell(0, 1)->text, QString(510, u'x') + u"𠮷"_qs + kuzu);
}

TEST(GridCells, UnknownColumnsAndRowsAreRefused) {
    tests::ScriptedPrompter prompter;
    // The one answer is for AddCell with an unknown column name, which shows a message and returns
    // null.
    prompter.answerMessage();
    GridInWindow g;
    EXPECT_EQ(g.grid->GetRowCount(), 0);
    EXPECT_EQ(g.grid->AddCell(u"none"_qs, 0, kRowHeight, u"x"_qs), nullptr);
    EXPECT_EQ(prompter.messageTexts(), QStringList{text(gridtext::kColumnNameUnknown)});
    g.addTextColumns({u"A"_qs, u"B"_qs}, 2);
    EXPECT_EQ(g.grid->AddCell(5, 0, kRowHeight, u"x"_qs), nullptr);
    EXPECT_EQ(g.grid->AddCell(-1, 0, kRowHeight, u"x"_qs), nullptr);
    EXPECT_EQ(g.grid->GetCellTextAt(2, 0), std::nullopt);
    EXPECT_EQ(g.grid->GetCellTextAt(-1, 0), std::nullopt);
    EXPECT_EQ(g.grid->GetCellText(u"A"_qs, 2), std::nullopt);
    EXPECT_EQ(g.grid->GetCellText(u"A"_qs, 1), u"A1"_qs);
    EXPECT_FALSE(g.grid->SetCellIntAt(9, 0, 1, true, true));
    EXPECT_FALSE(g.grid->SetCellText(u"A"_qs, -4, u"x"_qs, true, true));
    // These setters return nothing. That they ignored an index out of range shows below, where A0
    // still has only its first flag and the window has received no notice.
    g.grid->SetColumnFlagsAt(-1, kCellLocked, kFlagsAdd);
    g.grid->SetColumnFlagsAt(2, kCellLocked, kFlagsAdd);
    g.grid->SetCellFlagsAt(0, 5, kCellLocked, kFlagsAdd);
    g.grid->SetCellColors(4, 0, 0xFF, 0xFF);
    g.grid->SetCellTabStop(0, 9, false);
    EXPECT_FALSE(g.grid->DeleteRow(2));
    EXPECT_FALSE(g.grid->DeleteRow(-1));
    EXPECT_EQ(g.grid->GetCell(0, 0)->flags, kCellSelectable);
    // A repeated index would leave a column unreachable.
    g.grid->DefineColumn(u"C"_qs, 1, 40, GridCellType::Text, 0);
    EXPECT_EQ(g.grid->column(u"C"_qs), nullptr);
    EXPECT_TRUE(g.window.notices.isEmpty());
}

// Deleting the row of the current cell leaves no current cell and no selection. It also empties
// the list of changed cells, although the changed cell A0 is in a row that stays.
TEST(GridCells, DeleteRowAndRemoveAll) {
    GridInWindow g;
    g.addTextColumns({u"A"_qs, u"B"_qs}, 3);
    g.makeCurrent(1, 1);
    g.grid->SetCellText(u"A"_qs, 0, u"new"_qs, true, false);
    EXPECT_EQ(g.grid->changedCells().size(), 1u);
    EXPECT_TRUE(g.grid->DeleteRow(1));
    EXPECT_EQ(columnTexts(*g.grid, 1), (QStringList{u"B0"_qs, u"B2"_qs}));
    EXPECT_EQ(g.current(), u"none"_qs);
    EXPECT_TRUE(g.grid->selection().empty());
    EXPECT_TRUE(g.grid->changedCells().empty());
    // DeleteAllRows works on a read-only grid and leaves it writable. It keeps the columns, while
    // RemoveAll takes them away too.
    g.grid->setReadOnly(true);
    g.grid->DeleteAllRows();
    EXPECT_EQ(g.grid->columnCount(), 2);
    EXPECT_EQ(g.grid->GetRowCount(), 0);
    EXPECT_FALSE(g.grid->readOnly());
    g.grid->RemoveAll();
    EXPECT_EQ(g.grid->columnCount(), 0);
    EXPECT_EQ(g.grid->GetColumnIndex(u"A"_qs), -1);
}

TEST(GridLimits, ColumnLimitsAreHeldToTheirRange) {
    struct Case {
        int kind;
        int value;
        int maxChars;
        int flags;
    };
    // The number of characters is held to 0 to 512: 600 becomes 512 and -3 becomes 0. The kinds
    // are bits, and both remain in the flags when given together.
    const Case cases[] = {
        {kLimitMaxChars, 600, 512, kLimitMaxChars},
        {kLimitMaxChars, -3, 0, kLimitMaxChars},
        {kLimitMaxChars | kLimitCut, 52, 52, kLimitMaxChars | kLimitCut},
    };
    for (const auto& c : cases) {
        GridInWindow g;
        g.addTextColumns({u"A"_qs}, 1);
        g.grid->SetColumnLimit(u"A"_qs, c.kind, c.value);
        const GridCell* cell = g.grid->GetCell(0, 0);
        EXPECT_EQ(cell->limits.maxChars, c.maxChars) << c.kind << " " << c.value;
        EXPECT_EQ(cell->limits.flags, c.flags) << c.kind << " " << c.value;
    }
}

// A column's own limit is handed to cells as they are added, so the cell already there stays
// without one. SetColumnLimit in the test above does reach a cell that exists.
TEST(GridLimits, ColumnOwnLimitsReachOnlyLaterCells) {
    GridInWindow g;
    g.addTextColumns({u"A"_qs}, 1);
    g.grid->LimitColumnTo52Chars(u"A"_qs);
    g.grid->AddCell(u"A"_qs, kAppendPosition, kRowHeight, {});
    EXPECT_EQ(g.grid->GetCell(0, 0)->limits.flags, 0);
    EXPECT_EQ(g.grid->GetCell(0, 1)->limits.flags, kLimitMaxChars | kLimitCut);
    EXPECT_EQ(g.grid->GetCell(0, 1)->limits.maxChars, 52);

    const QString allowed = u"A;B"_qs;
    // The calls add up on one cell: the allowed values are still there after the byte limit is
    // set. The list is passed by pointer, null for kinds that need none. 900 bytes are held to
    // kMaxCellText, and kLimitNone then clears the flags of both column and cell.
    SetInputLimit(&allowed, kLimitAllowedValues, 0, g.grid->column(0), g.grid->GetCell(0, 0));
    SetInputLimit(nullptr, kLimitMaxBytes, 900, g.grid->column(0), g.grid->GetCell(0, 0));
    EXPECT_EQ(g.grid->GetCell(0, 0)->allowedValues, allowed);
    EXPECT_EQ(g.grid->GetCell(0, 0)->maxBytes, kMaxCellText);
    SetInputLimit(nullptr, kLimitNone, 0, g.grid->column(0), g.grid->GetCell(0, 0));
    EXPECT_EQ(g.grid->column(0)->limits.flags, 0);
    EXPECT_EQ(g.grid->GetCell(0, 0)->limits.flags, 0);
}

TEST(GridFlags, ModesReplaceAddClearAndReset) {
    struct Case {
        int mode;
        int given;
        int before;
        int after;
    };
    constexpr int kDefault = kCellSelectable | kCellCentred;
    // Clearing touches only the bits given, so taking 0x1 from 0x2 leaves 0x2. An unknown mode
    // such as 5 changes nothing. The reset bit outweighs the rest: the cell gets back the flags
    // its column was defined with, and the lock given along with it is not set.
    const Case cases[] = {
        {kFlagsClear, 0x3, 0x2, 0x0},
        {kFlagsClear, 0x1, 0x2, 0x2},
        {kFlagsReplace, kCellDigits, 0x3, kCellDigits},
        {kFlagsAdd, kCellLocked, 0x2, 0x3},
        {5, kCellLocked, 0x2, 0x2},
        {kFlagsAdd, kCellResetFlags | kCellLocked, 0x3, kDefault},
    };
    for (const auto& c : cases) {
        GridInWindow g;
        g.addTextColumns({u"A"_qs}, 1, kDefault);
        g.grid->GetCell(0, 0)->flags = c.before;
        g.grid->SetCellFlags(u"A"_qs, 0, c.given, c.mode);
        EXPECT_EQ(g.grid->GetCell(0, 0)->flags, c.after) << "mode " << c.mode << " bits " << c.given;
    }
}

// Read-only holds against calls from the program as well as against keys. SetCellText says so by
// returning false; for the calls without an answer the cell itself is read.
TEST(GridFlags, ReadOnlyChangesNothing) {
    GridInWindow g;
    g.addTextColumns({u"A"_qs}, 2);
    g.grid->setReadOnly(true);
    EXPECT_FALSE(g.grid->SetCellText(u"A"_qs, 0, u"x"_qs, true, true));
    g.grid->SetRowLocked(0, kFlagsAdd);
    g.grid->SetColumnColors(u"A"_qs, 0xFF, 0xFF);
    g.grid->SetColumnLimit(u"A"_qs, kLimitMaxChars, 3);
    EXPECT_EQ(g.grid->GetCell(0, 0)->text, u"A0"_qs);
    EXPECT_EQ(g.grid->GetCell(0, 0)->flags, kCellSelectable);
    EXPECT_EQ(g.grid->GetCell(0, 0)->backColor, kDefaultColor);
    EXPECT_EQ(g.grid->GetCell(0, 0)->limits.flags, 0);
    EXPECT_TRUE(g.window.notices.isEmpty());
}

TEST(GridColours, KeepColourLeavesAColour) {
    GridInWindow g;
    g.addTextColumns({u"A"_qs, u"B"_qs}, 2);
    g.grid->SetCellColors(0, 0, 0xFF, kKeepColor);
    // The colours come in a different order in the two calls. The first one here is the text
    // colour, while in SetCellColors above it is not: A0's text stays black there.
    g.grid->SetRowColors(1, 0x00FF00, kKeepColor);
    // This comes last and replaces the back colour A0 was given before, which is why 0xEEEEEE is
    // expected.
    g.grid->SetFirstColumnBackColor(0xEEEEEE);
    EXPECT_EQ(g.cell(0, 0)->backColor, 0xEEEEEEu);
    EXPECT_EQ(g.cell(0, 0)->textColor, kBlackText);
    EXPECT_EQ(g.cell(1, 1)->textColor, 0x00FF00u);
    EXPECT_EQ(g.cell(1, 1)->backColor, kDefaultColor);
}

TEST(GridMerge, MergesDownAndRefusesMergedCells) {
    tests::ScriptedPrompter prompter;
    GridInWindow g;
    g.addTextColumns({u"A"_qs}, 7);
    // Three cells from row 2 on make an area of rows 2 to 4. The top one is joined only below, the
    // middle one on both sides, the bottom one only above, and the lower cells point to the top
    // one as master.
    g.grid->MergeCellsDown(g.cell(0, 2), 3);
    EXPECT_EQ(g.cell(0, 2)->merge.edges, GridMerge::kMergedBelow);
    EXPECT_EQ(g.cell(0, 3)->merge.edges, GridMerge::kMergedAbove | GridMerge::kMergedBelow);
    EXPECT_EQ(g.cell(0, 4)->merge.edges, GridMerge::kMergedAbove);
    EXPECT_EQ(g.cell(0, 4)->merge.master, g.cell(0, 2));
    EXPECT_TRUE(g.cell(0, 2)->merge.isMaster);
    // A cell inside the area answers with the rectangle of the whole area: asked for row 3, it
    // starts at row 2 and is three rows high.
    EXPECT_EQ(g.grid->cellRect(g.cell(0, 3)), QRect(0, 2 * kRowHeight, kColumnWidth, 3 * kRowHeight));

    // Rows 3 and 4 belong to the first area: each is named, and the first area stays whole.
    prompter.answerMessage().answerMessage();
    // Rows 3 to 5 are asked for. Rows 3 and 4 are taken, which gives two messages, and then
    // nothing is merged, so the free row 5 stays single.
    g.grid->MergeCellsDown(g.cell(0, 3), 3);
    EXPECT_EQ(prompter.messageTexts(), (QStringList{text(gridtext::kAlreadyMerged), text(gridtext::kAlreadyMerged)}));
    EXPECT_EQ(prompter.messages()[0].icon, MessageIcon::Stop);
    EXPECT_EQ(g.cell(0, 3)->merge.master, g.cell(0, 2));
    EXPECT_EQ(g.cell(0, 5)->merge.master, nullptr);
}

TEST(GridMerge, DeletingTheMasterRowUnmergesTheArea) {
    GridInWindow g;
    g.addTextColumns({u"A"_qs}, 4);
    g.grid->MergeCellsDown(g.cell(0, 1), 2);
    // Row 1 holds the master of rows 1 and 2. When it goes, A2 moves up to row 1 and must lose its
    // pointer, or it would refer to a cell of the deleted row.
    g.grid->DeleteRow(1);
    EXPECT_EQ(g.cell(0, 1)->text, u"A2"_qs);
    EXPECT_EQ(g.cell(0, 1)->merge.master, nullptr);
    EXPECT_EQ(g.cell(0, 1)->merge.edges, 0);
}

TEST(GridCreate, TakesThePlaceOfTheDialogsPlaceholder) {
    platform::ui::Dialog dialog(0, platform::ui::WindowKind::Screen);
    auto* placeholder = new QWidget(&dialog);
    placeholder->setGeometry(10, 20, 300, 200);
    constexpr int kGridId = 1001;
    dialog.setItem(kGridId, placeholder);
    // The grid is declared after the dialog so that it is destroyed first. Qt deletes the children
    // of a widget, and the dialog must not delete an object on the stack.
    CExGrid grid;
    // Create fails on an id the dialog has no item for, and the same grid can still be created
    // with the right one. It then takes over the placeholder's geometry, its id and its entry in
    // the dialog.
    EXPECT_FALSE(grid.Create(kGridId + 1, &dialog));
    ASSERT_TRUE(grid.Create(kGridId, &dialog));
    EXPECT_EQ(grid.geometry(), QRect(10, 20, 300, 200));
    EXPECT_EQ(dialog.item(kGridId), &grid);
    EXPECT_EQ(grid.parent(), &dialog);
    EXPECT_EQ(grid.controlId(), kGridId);
}
