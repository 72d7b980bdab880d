// What each kind of cell takes of a pasted text: a line break, a tab, a blank, a check mark. Pasted with Ctrl+V on
// the selected cell (the grid's range paste) and with Ctrl+V inside the cell's editor.
#include "controls/CExEdit.h"
#include "controls/grid/GridTexts.h"
#include "platform/clipboard/Clipboard.h"
#include "tests/controls/grid/GridTestSupport.h"
#include "tests/support/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace gridtests;

namespace {

// The kinds of cell the grid has: its cell types, and the text cells by what their editor keeps.
struct Kind {
    const char* name;
    GridCellType type;
    int flags;
    QString before;
};
const Kind kOneLine{"one-line text", GridCellType::Text, kCellSelectable, u"前"_qs};
const Kind kDigits{"digits", GridCellType::Text, kCellSelectable | kCellDigits, u"5"_qs};
const Kind kFreeText{"free text", GridCellType::Text, kCellSelectable | kCellFreeText, u"前"_qs};
const Kind kList{"list", GridCellType::List, kCellSelectable, u"A"_qs};
const Kind kUnchecked{"check box", GridCellType::CheckBox, kCellSelectable, u"01"_qs};
const Kind kChecked{"check box, checked", GridCellType::CheckBox, kCellSelectable, u"11"_qs};
const Kind kButton{"button", GridCellType::Button, kCellSelectable, u"x"_qs};

// One column of the kind, two rows, the first current, undo on.
struct KindGrid : GridInWindow {
    explicit KindGrid(const Kind& kind) {
        addColumn(u"K"_qs, kind.type, {kind.before, kind.before}, kind.flags);
        if (kind.type == GridCellType::List) {
            cell(0, 0)->reading = u"A;B;山田"_qs;
        }
        grid->setUndoEnabled(true);
        showActive();
        makeCurrent(0, 0);
        window.clear();
    }
    int clicks() const { return static_cast<int>(window.notices.filter(u"CELLCLICK"_qs).size()); }
};

}  // namespace

TEST(GridPasteKinds, EachKindOfCellTakesWhatWasPasted) {
    const struct {
        const Kind& kind;
        QString pasted;
        QString after;
        bool refused;
        int clicks;
    } cases[] = {
        // A text cell of one line takes the first line of a field that holds a line break.
        {kOneLine, u"山田\r\n"_qs, u"山田"_qs, false, 0},
        {kOneLine, u"\"山田\r\n花子\""_qs, u"山田"_qs, false, 0},
        {kOneLine, u"山田\t花子"_qs, u"山田"_qs, true, 0},  // the tab's next cell lies outside the grid
        // A blank field empties the cell, as the blank cell of a copied block was empty.
        {kOneLine, u" \r\n"_qs, u""_qs, false, 0},
        {kOneLine, u"\t"_qs, u""_qs, true, 0},
        {kDigits, u"\"7\n8\""_qs, u"7"_qs, false, 0},
        {kDigits, u"山田"_qs, u"5"_qs, true, 0},
        {kDigits, u"  "_qs, u""_qs, false, 0},
        {kFreeText, u"\"山田\r\n花子\""_qs, u"山田\r\n花子"_qs, false, 0},
        // A list takes one of its own values.
        {kList, u"山田\r\n"_qs, u"山田"_qs, false, 0},
        {kList, u"C"_qs, u"A"_qs, true, 0},
        {kList, u" "_qs, u""_qs, false, 0},
        // A check box takes the state pasted, told as a click only when the state changes; a blank is no state.
        {kUnchecked, u"○"_qs, u"11"_qs, false, 1},
        {kUnchecked, u"　"_qs, u"01"_qs, false, 0},
        {kUnchecked, u"\r\n"_qs, u"01"_qs, false, 0},
        {kUnchecked, u"x"_qs, u"01"_qs, true, 0},
        {kChecked, u"○"_qs, u"11"_qs, false, 0},
        {kChecked, u"　"_qs, u"01"_qs, false, 1},
        {kChecked, u" "_qs, u"11"_qs, false, 0},
        {kButton, u"○"_qs, u"x"_qs, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind.name + (u" ← "_qs + c.pasted).toStdString());
        tests::ScriptedPrompter prompter;
        if (c.refused) {
            prompter.answerMessage();
        }
        KindGrid g(c.kind);
        ASSERT_TRUE(platform::clipboard::setText(c.pasted));
        pressKey(Qt::Key_V, Qt::ControlModifier);
        g.window.flushPosted();
        EXPECT_EQ(g.cell(0, 0)->text, c.after);
        EXPECT_EQ(g.cell(0, 1)->text, c.kind.before) << "the row below stays";
        EXPECT_EQ(prompter.messageTexts(),
                  c.refused ? QStringList{QString::fromUtf16(gridtext::kNotPasted)} : QStringList());
        EXPECT_EQ(g.clicks(), c.clicks);
        EXPECT_EQ(g.grid->canUndo(), c.after != c.kind.before);
        if (g.grid->canUndo()) {
            g.grid->Undo();
            EXPECT_EQ(g.cell(0, 0)->text, c.kind.before) << "undo gives back what was there";
        }
    }
}

// Ctrl+V in the open editor: a cell of one line takes the first line, tabs as typing them does (none), a blank
// nothing; a free-text cell keeps the lines.
TEST(GridPasteKinds, TheEditorOfAOneLineCellTakesTheFirstLine) {
    const struct {
        const Kind& kind;
        QString pasted;
        QString stored;
    } cases[] = {
        {kOneLine, u"山田\r\n"_qs, u"山田"_qs},
        {kOneLine, u"\r\n山田\r\n花子"_qs, u"山田"_qs},
        {kOneLine, u"山田\t花子\r\n"_qs, u"山田花子"_qs},
        {kOneLine, u" \r\n "_qs, u"前"_qs},
        {kDigits, u"12\r\n"_qs, u"12"_qs},
        {kFreeText, u"山田\r\n花子"_qs, u"山田\r\n花子"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind.name + (u" ← "_qs + c.pasted).toStdString());
        KindGrid g(c.kind);
        pressKey(Qt::Key_F2);
        ASSERT_EQ(g.grid->editedCell(), g.cell(0, 0));
        g.grid->editor()->selectAll();
        ASSERT_TRUE(platform::clipboard::setText(c.pasted));
        pressKey(Qt::Key_V, Qt::ControlModifier);
        // Tab ends the edit of every kind (Enter stays in a free-text cell).
        pressKey(Qt::Key_Tab);
        EXPECT_EQ(g.cell(0, 0)->text, c.stored);
    }
}
