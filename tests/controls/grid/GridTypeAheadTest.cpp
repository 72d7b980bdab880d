// Keys typed faster than the grid answers: all of them queued for the widget that had the keyboard when they were
// struck, then delivered together. Each lands, in order, in the cell it was typed for.
#include "controls/CExEdit.h"
#include "tests/controls/grid/GridTestSupport.h"
#include "tests/support/TypeAhead.h"

#include <gtest/gtest.h>

using namespace gridtests;
using tests::postKeysTogether;
using tests::strokesOf;

namespace {

// Scores (digits, at most 100, moving on by themselves when no further digit fits) and names, all empty, on screen
// with the first score current.
struct ScoreSheet : GridInWindow {
    ScoreSheet() : GridInWindow(kGridCurrentCellNotices) {
        addColumn(u"点"_qs, GridCellType::Text, {{}, {}, {}}, kCellSelectable | kCellDigits);
        addColumn(u"名"_qs, GridCellType::Text, {{}, {}, {}});
        grid->setUndoEnabled(true);
        grid->setLiveText(true);
        grid->SetColumnLimit(u"点"_qs, kLimitMaxValue, 100);
        grid->SetColumnLimit(u"点"_qs, kLimitAutoAdvance, 0);
        showActive();
    }
    QStringList column(int index) const {
        QStringList texts;
        for (int row = 0; row < grid->GetRowCount(); ++row) {
            texts << cell(index, row)->text;
        }
        return texts;
    }
};

}  // namespace

// The first key opens the editor; the keys that were already on their way to the grid belong to that edit.
TEST(GridTypeAhead, KeysStruckBeforeTheEditorOpenedGoIntoIt) {
    const struct {
        const char* name;
        int column;
        QString typed;
        bool rolled;
    } cases[] = {
        {"a name", 1, u"abc"_qs, false},
        {"a name, keys rolled", 1, u"abc"_qs, true},
        {"a score below the auto-advance", 0, u"9"_qs, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScoreSheet g;
        g.makeCurrent(c.column, 0);
        postKeysTogether(g.grid, strokesOf(c.typed), c.rolled);
        ASSERT_EQ(g.grid->editedCell(), g.cell(c.column, 0));
        EXPECT_EQ(g.grid->editor()->text(), c.typed);
        pressKey(Qt::Key_Return);
        EXPECT_EQ(g.cell(c.column, 0)->text, c.typed);
        EXPECT_EQ(g.current(), u"%1,1"_qs.arg(c.column));
    }
}

// Scores typed on without a pause: the cell that is full moves on by itself, and the next digit starts the next
// cell, whether each key is let go before the next is struck or the fingers roll over them.
TEST(GridTypeAhead, DigitsPastAFullCellStartTheNextCell) {
    for (const bool rolled : {false, true}) {
        SCOPED_TRACE(rolled ? "rolled" : "one by one");
        ScoreSheet g;
        g.makeCurrent(0, 0);
        postKeysTogether(g.grid, strokesOf(u"85726"_qs), rolled);
        ASSERT_EQ(g.grid->editedCell(), g.cell(0, 2));
        EXPECT_EQ(g.grid->editor()->text(), u"6"_qs);
        pressKey(Qt::Key_Return);
        EXPECT_EQ(g.column(0), (QStringList{u"85"_qs, u"72"_qs, u"6"_qs}));
        // Each score is its own undo step.
        g.grid->Undo();
        EXPECT_EQ(g.column(0), (QStringList{u"85"_qs, u"72"_qs, QString()}));
    }
}

