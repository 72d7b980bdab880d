/*
 * Checks the grid's clipboard text in both directions: what selected cells give as copied text,
 * how pasted text is split into fields, and what those fields do to the cells they land on. Paste
 * tests either call PasteText and read its result, the cell texts and the window's notices, or go
 * through the clipboard and OnPaste when the message counts. Fields are laid out from the current
 * cell, so tests that expect a change call makeCurrent first.
 */
#include "controls/grid/GridClipboardText.h"
#include "controls/grid/GridTexts.h"
#include "platform/clipboard/Clipboard.h"
#include "tests/controls/grid/GridTestSupport.h"
#include "tests/support/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace gridtests;

namespace {

// Joins the parsed fields into one string, so that a single comparison covers place, order and
// value; text without fields gives an empty string. The value is filled in last, so a percent sign
// in it is not taken for a place marker.
QString fieldsOf(const QString& text) {
    QStringList parts;
    for (const auto& f : ParsePasteText(text)) {
        parts << u"%1,%2=%3"_qs.arg(f.row).arg(f.column).arg(f.value);
    }
    return parts.join(u'|');
}

}  // namespace

// The cells are chosen from right to left, yet the text follows rows and columns. B is the
// leftmost chosen column, so C1 gets one leading tab, and no tabs follow a row's last chosen cell.
TEST(GridCopy, CellsKeepTheirColumnsFromTheLeftmostSelected) {
    GridInWindow g(kGridMultiSelect);
    g.addTextColumns({u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs}, 2);
    g.grid->SelectCell(g.cell(3, 0));
    g.grid->SelectCell(g.cell(2, 1));
    g.grid->SelectCell(g.cell(1, 0));
    EXPECT_EQ(g.grid->CopyText(), u"B0\t\tD0\r\n\tC1\r\n"_qs);
}

// A check box copies as a circle when its text starts with 1 and as a full-width space when it
// starts with 0. A button gives an empty field even when it has a text. The text with a line break
// is quoted and its quotes doubled, while a"b goes out as it is.
TEST(GridCopy, CheckBoxesButtonsAndQuotedTexts) {
    GridInWindow g(kGridMultiSelect);
    g.addColumn(u"C"_qs, GridCellType::CheckBox, {u"11"_qs, u"10"_qs, u"01"_qs, u"00"_qs});
    g.addColumn(u"B"_qs, GridCellType::Button, {u"x"_qs, u""_qs, u""_qs, u""_qs});
    g.addColumn(u"T"_qs, GridCellType::Text, {u"一行"_qs, u"前\"引用\"\n後"_qs, u"a\"b"_qs, u""_qs});
    g.grid->SelectAll();
    EXPECT_EQ(g.grid->CopyText(), u"○\t\t一行\r\n○\t\t\"前\"\"引用\"\"\n後\"\r\n　\t\ta\"b\r\n　\t\t\r\n"_qs);
    GridInWindow empty(kGridMultiSelect);
    EXPECT_FALSE(empty.grid->OnCopy());
}

TEST(GridPaste, ReadsFieldsQuotesAndLineEnds) {
    // Quotes around a field are taken off when a line break stands inside them, but "plain" keeps
    // its own. A doubled quote becomes one even in an unquoted field, and an unclosed quote does
    // not stop a tab from separating. A final tab adds an empty field, a final line end adds no
    // row, and a null character ends the text.
    const std::pair<QString, QString> cases[] = {
        {u"a\tb\r\nc"_qs, u"0,0=a|0,1=b|1,0=c"_qs},
        {u"a\t"_qs, u"0,0=a|0,1="_qs},
        {u"a\r\n"_qs, u"0,0=a"_qs},
        {u"\"x\ny\"\tz"_qs, u"0,0=x\ny|0,1=z"_qs},
        {u"\"x\r\ny\r\"\r\nz"_qs, u"0,0=x\r\ny|1,0=z"_qs},
        {u"\"q\"\"r\nline\""_qs, u"0,0=q\"r\nline"_qs},
        {u"\"plain\"\r\nb"_qs, u"0,0=\"plain\"|1,0=b"_qs},
        {u"a\"\"b\"c"_qs, u"0,0=a\"b\"c"_qs},
        {u"\"open\ttab"_qs, u"0,0=open|0,1=tab"_qs},
        {u"x\0ignored"_qs, u"0,0=x"_qs},
        {u""_qs, u""_qs},
        {u"𠮷\t𠮷"_qs, u"0,0=𠮷|0,1=𠮷"_qs},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(fieldsOf(text), expected) << text.toStdString();
    }
    const auto longField = ParsePasteText(QString(1030, u'x') + u"𠮷"_qs);
    ASSERT_EQ(longField.size(), 1u);
    EXPECT_EQ(longField[0].value, QString(kMaxPasteField, u'x'));
    EXPECT_TRUE(longField[0].cut);
    // The last character takes two UTF-16 units and only one is left, so it is dropped whole and
    // the value ends one unit short of the limit. The "a" after it does not fill the gap.
    const auto pairAtTheEdge = ParsePasteText(QString(kMaxPasteField - 1, u'x') + u"𠮷a"_qs);
    EXPECT_EQ(pairAtTheEdge[0].value, QString(kMaxPasteField - 1, u'x'));
    EXPECT_TRUE(pairAtTheEdge[0].cut);
    EXPECT_FALSE(ParsePasteText(QString(kMaxPasteField, u'x'))[0].cut);
}

TEST(GridPaste, CopyAndPasteGiveTheSameTexts) {
    GridInWindow g(kGridMultiSelect);
    // The line break forces quoting, so with n for kMaxCellText the copied field has 2(n - 1)
    // doubled quotes, one line break and two outer quotes: 2n + 1 units.
    const QString quotes = QString(kMaxCellText - 1, u'"') + u"\n"_qs;
    // Cells that hold more than one line: a cell of one line takes the first line of what is pasted.
    g.addColumn(u"A"_qs, GridCellType::Text, {u"前\"引用\"\n後"_qs, quotes, u""_qs, u""_qs},
                kCellSelectable | kCellFreeText);
    g.addColumn(u"B"_qs, GridCellType::Text, {u"𠮷野家"_qs, u"tab\tless"_qs, u""_qs, u""_qs});
    g.grid->SelectCell(g.cell(0, 0));
    g.grid->SelectCell(g.cell(0, 1));
    g.grid->SelectCell(g.cell(1, 0));
    const QString copied = g.grid->CopyText();
    // A cell of quotes takes twice its size and more on the clipboard.
    EXPECT_GT(copied.size(), 2 * kMaxCellText);
    // Into the same shape, chosen: cells that keep lines are written only where chosen.
    g.makeCurrent(0, 2);
    g.grid->SelectCell(g.cell(1, 2));
    g.grid->SelectCell(g.cell(0, 3));
    EXPECT_EQ(g.grid->PasteText(copied), 0);
    EXPECT_EQ(g.cell(0, 2)->text, u"前\"引用\"\n後"_qs);
    EXPECT_EQ(g.cell(0, 3)->text, quotes);
    EXPECT_EQ(g.cell(1, 2)->text, u"𠮷野家"_qs);
}

// The first character of a check box's text is the mark, the second says whether it takes a paste.
// So 01 becomes 11, 10 stays without a notice or a refusal, and 11 becomes 01. The clicks are
// posted and arrive only with flushPosted.
TEST(GridPaste, CheckBoxesTakeOnlyWhenActive) {
    GridInWindow g;
    g.addColumn(u"C"_qs, GridCellType::CheckBox, {u"01"_qs, u"10"_qs, u"11"_qs}, kCellSelectable | kCellPostClick);
    g.makeCurrent(0, 0);
    EXPECT_EQ(g.grid->PasteText(u"○\r\n○\r\n　"_qs), 0);
    EXPECT_EQ(g.cell(0, 0)->text, u"11"_qs);
    EXPECT_EQ(g.cell(0, 1)->text, u"10"_qs);
    EXPECT_EQ(g.cell(0, 2)->text, u"01"_qs);
    EXPECT_EQ(g.window.notices, (QStringList{u"CELLCHANGED C 0"_qs, u"CELLCHANGED C 2"_qs, u"EDITDONE"_qs}));
    g.window.flushPosted();
    EXPECT_EQ(g.window.notices.mid(3), (QStringList{u"CELLCLICK C 0"_qs, u"CELLCLICK C 2"_qs}));
}

TEST(GridPaste, ValuesThatDoNotFitAreNamedOnce) {
    tests::ScriptedPrompter prompter;
    prompter.answerMessage();
    GridInWindow g;
    g.addTextColumns({u"A"_qs, u"B"_qs, u"C"_qs}, 2);
    // Starting at column 1, the three values aim at columns 1, 2 and 3, and the grid ends at 2.
    // The third is left out with one message, and OnPaste still returns true.
    g.makeCurrent(1, 0);
    ASSERT_TRUE(platform::clipboard::setText(u"1\t2\t3"_qs));
    EXPECT_TRUE(g.grid->OnPaste());
    EXPECT_EQ(g.cell(1, 0)->text, u"1"_qs);
    EXPECT_EQ(g.cell(2, 0)->text, u"2"_qs);
    EXPECT_EQ(prompter.messageTexts(), QStringList{QString::fromUtf16(gridtext::kNotPasted)});
    EXPECT_EQ(prompter.messages()[0].icon, platform::ui::MessageIcon::Information);
}

TEST(GridPaste, RefusalsByPlaceLockAndCheck) {
    GridInWindow g;
    g.addTextColumns({u"A"_qs, u"B"_qs}, 2);
    g.cell(1, 0)->flags |= kCellLocked;
    SetInputLimit(nullptr, kLimitMaxChars, 1, nullptr, g.cell(0, 1));
    g.makeCurrent(0, 0);
    // Each field is judged alone: y meets the locked cell, "long" exceeds one character and is not
    // shortened to fit, and "below" has no row, while x and z are stored.
    EXPECT_EQ(g.grid->PasteText(u"x\ty\r\nlong\tz\r\nbelow"_qs), 0x3);
    EXPECT_EQ(g.cell(0, 0)->text, u"x"_qs);
    EXPECT_EQ(g.cell(1, 0)->text, u"B0"_qs);
    EXPECT_EQ(g.cell(0, 1)->text, u"A1"_qs);
    EXPECT_EQ(g.cell(1, 1)->text, u"z"_qs);
}

TEST(GridPaste, APasteThatChangesNothingLeavesNoStep) {
    GridInWindow g;
    g.addTextColumns({u"A"_qs}, 2);
    g.grid->setUndoEnabled(true);
    g.makeCurrent(0, 0);
    // Each cell gets the text it already holds, which the window hears as CELLSET instead of
    // CELLCHANGED.
    EXPECT_EQ(g.grid->PasteText(u"A0\r\nA1"_qs), 0);
    EXPECT_EQ(g.grid->undoStepCount(), 0);
    EXPECT_EQ(g.window.notices, (QStringList{u"CELLSET A 0"_qs, u"CELLSET A 1"_qs, u"EDITDONE"_qs}));
}

// A paste that changes nothing (the texts the cells hold, or only locked cells) is no step: the oldest of ten
// edits can still be undone, and an undone edit can still be redone.
TEST(GridPaste, APasteThatChangesNothingKeepsTheUndoAndRedoSteps) {
    struct Case {
        const char* name;
        int column;  // where the paste lands: A holds the edits, B is locked
        bool refused;
    };
    const Case cases[] = {
        {"the text the cell holds", 0, false},
        {"a locked cell", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tests::ScriptedPrompter prompter;
        GridInWindow g;
        g.addTextColumns({u"A"_qs, u"B"_qs}, 1);
        g.cell(1, 0)->flags |= kCellLocked;
        g.grid->setUndoEnabled(true);
        const auto edit = [&](const QString& text) {
            GridUndoList step;
            g.grid->SetCellValue(g.cell(0, 0), text, std::nullopt, false, false, false, &step);
            g.grid->PushUndoStep(std::move(step));
        };
        const auto paste = [&] {
            if (c.refused) {
                prompter.answerMessage();
            }
            g.makeCurrent(c.column, 0);
            ASSERT_TRUE(platform::clipboard::setText(c.refused ? u"x"_qs : g.cell(0, 0)->text));
            EXPECT_TRUE(g.grid->OnPaste());
        };
        // Fills the undo list to its limit. Had the paste added a step, the first edit would have
        // dropped out and undoing everything would end at "1" instead of "A0".
        for (int i = 1; i <= kMaxUndoSteps; ++i) {
            edit(QString::number(i));
        }
        paste();
        EXPECT_EQ(g.grid->undoStepCount(), kMaxUndoSteps);
        for (int i = 0; i < kMaxUndoSteps; ++i) {
            g.grid->Undo();
        }
        EXPECT_EQ(g.cell(0, 0)->text, u"A0"_qs) << "the first edit undone";
        EXPECT_FALSE(g.grid->canUndo());

        g.grid->ClearUndo(false);
        edit(u"new"_qs);
        g.grid->Undo();
        // Between Undo and Redo, a paste counted as an edit would discard the redo step.
        paste();
        EXPECT_TRUE(g.grid->canRedo());
        g.grid->Redo();
        EXPECT_EQ(g.cell(0, 0)->text, u"new"_qs) << "the undone edit redone";
        EXPECT_EQ(prompter.messageTexts().size(), c.refused ? 2 : 0);
    }
}

// No cell is current or selected here, so there is no place to start: the result is 0 and not even
// EDITDONE is sent.
TEST(GridPaste, NothingSelectedPastesNothing) {
    GridInWindow g;
    g.addTextColumns({u"A"_qs}, 1);
    EXPECT_EQ(g.grid->PasteText(u"x"_qs), 0);
    EXPECT_EQ(g.cell(0, 0)->text, u"A0"_qs);
    EXPECT_TRUE(g.window.notices.isEmpty());
}
