// A block copied with Ctrl+C and pasted with Ctrl+V at the first cell of a grid of the same shape gives back exactly
// the block, blank cells included, for every kind of cell; a block copied from a spreadsheet (every row ended by
// CR LF) lands the same way, and an empty clipboard changes nothing.
#include "platform/clipboard/Clipboard.h"
#include "tests/controls/grid/GridTestSupport.h"
#include "tests/support/ScriptedPrompter.h"

#include <QTest>

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

using namespace gridtests;

namespace {

constexpr int kBlockRows = 3;

// Ctrl and the key as the user presses them, Ctrl let go of afterwards: the application's modifier state is at rest
// again for whatever runs next.
void pressCtrl(Qt::Key key) {
    QTest::keyClick(keyboardTarget(), key, Qt::ControlModifier);
    QTest::keyRelease(keyboardTarget(), Qt::Key_Control);
}

// A kind of cell: what a filled and a blank cell hold in the copied grid, and what the grid pasted into holds
// before (a check box: the other state).
struct BlockKind {
    const char* name;
    GridCellType type;
    int flags;
    QString filled;
    QString blank;
    QString before;
};
const BlockKind kBlockKinds[] = {
    {"one-line text", GridCellType::Text, kCellSelectable, u"山田"_qs, u""_qs, u"前"_qs},
    {"digits", GridCellType::Text, kCellSelectable | kCellDigits, u"80"_qs, u""_qs, u"5"_qs},
    {"free text", GridCellType::Text, kCellSelectable | kCellFreeText, u"一\n二"_qs, u""_qs, u"前"_qs},
    {"list", GridCellType::List, kCellSelectable, u"A"_qs, u""_qs, u"B"_qs},
    {"check box", GridCellType::CheckBox, kCellSelectable, u"11"_qs, u"01"_qs, {}},
    {"button", GridCellType::Button, kCellSelectable, u"x"_qs, u""_qs, u"y"_qs},
};

using Layout = std::vector<const BlockKind*>;

// A grid of one column per kind of the layout, kBlockRows rows; 'x' in the pattern marks a filled row.
struct BlockGrid : GridInWindow {
    BlockGrid(const Layout& layout, const QString& pattern, bool copied) : GridInWindow(kGridMultiSelect) {
        for (const BlockKind* kind : layout) {
            QStringList texts;
            for (int row = 0; row < kBlockRows; ++row) {
                const QString source = pattern[row] == u'x' ? kind->filled : kind->blank;
                if (copied) {
                    texts << source;
                } else if (kind->type == GridCellType::CheckBox) {
                    texts << (source == kind->filled ? kind->blank : kind->filled);
                } else {
                    texts << kind->before;
                }
            }
            addColumn(QString::fromUtf8(kind->name), kind->type, texts, kind->flags);
            for (int row = 0; row < kBlockRows; ++row) {
                cell(grid->columnCount() - 1, row)->reading = u"A;B;C"_qs;
            }
        }
    }
    QStringList columns() const {
        QStringList texts;
        for (int index = 0; index < grid->columnCount(); ++index) {
            for (int row = 0; row < kBlockRows; ++row) {
                texts << cell(index, row)->text;
            }
        }
        return texts;
    }
};

// Each kind in a grid of its own (a column whose last rows are blank), and all kinds side by side.
std::vector<Layout> layouts() {
    std::vector<Layout> all(1);
    for (const BlockKind& kind : kBlockKinds) {
        all.push_back({&kind});
        all.front().push_back(&kind);
    }
    return all;
}

}  // namespace

TEST(GridBlockPaste, ACopiedBlockPastedIntoTheSameShapeGivesItBackBlanksIncluded) {
    for (const Layout& layout : layouts()) {
        for (const QString& pattern : {u"x__"_qs, u"___"_qs, u"__x"_qs, u"x_x"_qs, u"xxx"_qs}) {
            SCOPED_TRACE(testing::Message()
                         << (layout.size() == 1 ? layout.front()->name : "all kinds") << ", " << pattern.toStdString());
            tests::ScriptedPrompter prompter;
            BlockGrid from(layout, pattern, true);
            from.showActive();
            from.grid->SelectAll();
            pressCtrl(Qt::Key_C);

            // Pasted at the first cell, or into the same shape chosen. A cell that keeps lines is written only where
            // chosen: a block spreads from the first cell only over grids without such cells.
            const bool keepsLines = std::any_of(
                layout.begin(), layout.end(), [](const BlockKind* kind) { return (kind->flags & kCellFreeText) != 0; });
            for (const bool wholeChosen : {false, true}) {
                if (!wholeChosen && keepsLines) {
                    continue;
                }
                SCOPED_TRACE(wholeChosen ? "into the block chosen" : "at the first cell");
                BlockGrid into(layout, pattern, false);
                into.grid->setUndoEnabled(true);
                into.showActive();
                into.makeCurrent(0, 0);
                if (wholeChosen) {
                    into.grid->SelectAll();
                }
                const QStringList before = into.columns();
                pressCtrl(Qt::Key_V);
                into.window.flushPosted();
                // A button is no value: it copies nothing and keeps its own caption.
                QStringList expected = from.columns();
                for (int index = 0; index < static_cast<int>(layout.size()); ++index) {
                    if (layout[static_cast<size_t>(index)]->type == GridCellType::Button) {
                        for (int row = 0; row < kBlockRows; ++row) {
                            expected[index * kBlockRows + row] = before[index * kBlockRows + row];
                        }
                    }
                }
                EXPECT_EQ(into.columns(), expected);
                EXPECT_TRUE(prompter.messages().empty());
                // One undo gives back the grid as it was.
                into.grid->Undo();
                EXPECT_EQ(into.columns(), before);
            }
        }
    }
}

// Two digit columns holding 1|2|3 and 4|5|6, pasted into at the first cell.
TEST(GridBlockPaste, SpreadsheetRowsLandBlankCellsIncludedAndAnEmptyClipboardChangesNothing) {
    const struct {
        const char* what;
        QString pasted;
        QString after;  // the rows, each "first,second"
    } cases[] = {
        {"a score above two blanks", u"80\r\n\r\n\r\n"_qs, u"80,4|,5|,6"_qs},
        {"three blank rows", u"\r\n\r\n\r\n"_qs, u",4|,5|,6"_qs},
        {"one blank cell", u"\r\n"_qs, u",4|2,5|3,6"_qs},
        {"a blank 2x2 block", u"\t\r\n\t\r\n"_qs, u",|,|3,6"_qs},
        {"two rows of three", u"80\t\r\n\t\r\n"_qs, u"80,|,|3,6"_qs},
        {"a last row without its line break", u"7\t8\r\n\t9"_qs, u"7,8|,9|3,6"_qs},
        {"an empty clipboard", u""_qs, u"1,4|2,5|3,6"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GridInWindow g;
        g.addColumn(u"一"_qs, GridCellType::Text, {u"1"_qs, u"2"_qs, u"3"_qs}, kCellSelectable | kCellDigits);
        g.addColumn(u"二"_qs, GridCellType::Text, {u"4"_qs, u"5"_qs, u"6"_qs}, kCellSelectable | kCellDigits);
        g.showActive();
        g.makeCurrent(0, 0);
        ASSERT_TRUE(platform::clipboard::setText(c.pasted));
        pressCtrl(Qt::Key_V);
        QStringList rows;
        for (int row = 0; row < kBlockRows; ++row) {
            rows << g.cell(0, row)->text + u',' + g.cell(1, row)->text;
        }
        EXPECT_EQ(rows.join(u'|'), c.after);
    }
}
