// A paste (Ctrl+V) goes where the teacher aimed it. One chosen cell of free text takes a text of several lines as its
// editor does (an opinion that keeps lines whole, a wording kept on one line its first line) and never sends its lines
// into the pupils below; a block as a spreadsheet writes it (tabs between cells, a cell of several lines in quotes)
// starts at the chosen cell and writes no other pupil's free text; a column of names or figures goes down from one
// chosen cell; several chosen cells are the range a block fills from its top left, and nothing past them is written.
#include "controls/grid/GridTexts.h"
#include "platform/clipboard/Clipboard.h"
#include "tests/controls/grid/GridTestSupport.h"
#include "tests/support/ScriptedPrompter.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace gridtests;

namespace {

// Three pupils: a column of text (an opinion that keeps several lines, unless told otherwise), and a column of figures.
struct OpinionAndFigures : GridInWindow {
    explicit OpinionAndFigures(int textFlags = kCellFreeText) : GridInWindow(kGridMultiSelect) {
        addColumn(u"所見"_qs, GridCellType::Text, {u"一郎の所見"_qs, u"二郎の所見"_qs, u"三郎の所見"_qs},
                  kCellSelectable | textFlags);
        addColumn(u"点"_qs, GridCellType::Text, {u"1"_qs, u"2"_qs, u"3"_qs}, kCellSelectable | kCellDigits);
        grid->setUndoEnabled(true);
        showActive();
    }
    // The cells chosen as the teacher chooses them: a click on the first, Shift+click on the last of a range.
    void choose(int column, int row, int lastColumn, int lastRow) {
        QTest::mouseClick(grid, Qt::LeftButton, {}, centreOf(column, row));
        if (lastColumn != column || lastRow != row) {
            QTest::mouseClick(grid, Qt::LeftButton, Qt::ShiftModifier, centreOf(lastColumn, lastRow));
        }
    }
    // Each row as "opinion|figure".
    QStringList rows() const {
        QStringList texts;
        for (int row = 0; row < 3; ++row) {
            texts << cell(0, row)->text + u'|' + cell(1, row)->text;
        }
        return texts;
    }
};

struct AimCase {
    const char* what;
    QPoint first;  // column, row of the first chosen cell
    QPoint last;   // and of the last
    QString pasted;
    QStringList after;
    bool toldNotPasted;
    // The text column's kind: free text of several lines, of one line (a wording, a sentence), or none (names).
    int textFlags = kCellFreeText;
};

const AimCase kAimCases[] = {
    // One opinion chosen: lines of text are one opinion, whatever their line breaks.
    {"two lines from a word processor",
     {0, 0},
     {0, 0},
     u"よく頑張りました。\r\n次も期待しています。\r\n"_qs,
     {u"よく頑張りました。\r\n次も期待しています。|1"_qs, u"二郎の所見|2"_qs, u"三郎の所見|3"_qs},
     false},
    {"line feeds only, no break at the end",
     {0, 1},
     {0, 1},
     u"上の行\n\n下の行"_qs,
     {u"一郎の所見|1"_qs, u"上の行\r\n\r\n下の行|2"_qs, u"三郎の所見|3"_qs},
     false},
    {"one spreadsheet cell of two lines",
     {0, 0},
     {0, 0},
     u"\"上の行\n下の行\"\r\n"_qs,
     {u"上の行\n下の行|1"_qs, u"二郎の所見|2"_qs, u"三郎の所見|3"_qs},
     false},
    // A block from one chosen opinion: the figures spread as they always did, the other pupils' opinions are not
    // written, and the teacher is told.
    {"a block of two rows at one opinion",
     {0, 0},
     {0, 0},
     u"甲\t7\r\n乙\t8\r\n"_qs,
     {u"甲|7"_qs, u"二郎の所見|8"_qs, u"三郎の所見|3"_qs},
     true},
    {"two spreadsheet cells at one opinion",
     {0, 1},
     {0, 1},
     u"\"甲\n続き\"\r\n乙\r\n"_qs,
     {u"一郎の所見|1"_qs, u"甲\n続き|2"_qs, u"三郎の所見|3"_qs},
     true},
    // Chosen opinions are a range: each line its pupil's, nothing past the range.
    {"two lines into two chosen opinions",
     {0, 0},
     {0, 1},
     u"甲\r\n乙\r\n"_qs,
     {u"甲|1"_qs, u"乙|2"_qs, u"三郎の所見|3"_qs},
     false},
    {"three lines into two chosen opinions",
     {0, 1},
     {0, 2},
     u"甲\r\n乙\r\n丙\r\n"_qs,
     {u"一郎の所見|1"_qs, u"甲|2"_qs, u"乙|3"_qs},
     true},
    {"a quoted cell and a line into two chosen opinions",
     {0, 0},
     {0, 1},
     u"\"甲\n続き\"\r\n乙\r\n"_qs,
     {u"甲\n続き|1"_qs, u"乙|2"_qs, u"三郎の所見|3"_qs},
     false},
    // Figures: a column pasted at one cell fills down as far as the grid goes; into a chosen range it stops there.
    {"a column of figures at one cell",
     {1, 0},
     {1, 0},
     u"70\r\n80\r\n90\r\n"_qs,
     {u"一郎の所見|70"_qs, u"二郎の所見|80"_qs, u"三郎の所見|90"_qs},
     false},
    {"a column of figures into two chosen cells",
     {1, 0},
     {1, 1},
     u"70\r\n80\r\n90\r\n"_qs,
     {u"一郎の所見|70"_qs, u"二郎の所見|80"_qs, u"三郎の所見|3"_qs},
     true},
    {"a row of two cells into a chosen row",
     {0, 2},
     {1, 2},
     u"甲\t7\r\n"_qs,
     {u"一郎の所見|1"_qs, u"二郎の所見|2"_qs, u"甲|7"_qs},
     false},
    // Free text kept on one line (a viewpoint's wording, a sentence): the chosen cell takes what its editor takes of
    // the lines, the first that holds something, and the next rows keep theirs.
    {"two lines from a word processor on one wording",
     {0, 0},
     {0, 0},
     u"よく頑張りました。\r\n次も期待しています。\r\n"_qs,
     {u"よく頑張りました。|1"_qs, u"二郎の所見|2"_qs, u"三郎の所見|3"_qs},
     false,
     kCellFreeTextLine},
    {"lines after a blank one on one wording",
     {0, 1},
     {0, 1},
     u"\n下の行\n"_qs,
     {u"一郎の所見|1"_qs, u"下の行|2"_qs, u"三郎の所見|3"_qs},
     false,
     kCellFreeTextLine},
    {"a block of two rows at one wording",
     {0, 0},
     {0, 0},
     u"甲\t7\r\n乙\t8\r\n"_qs,
     {u"甲|7"_qs, u"二郎の所見|8"_qs, u"三郎の所見|3"_qs},
     true,
     kCellFreeTextLine},
    {"two lines into two chosen wordings",
     {0, 1},
     {0, 2},
     u"甲\r\n乙\r\n"_qs,
     {u"一郎の所見|1"_qs, u"甲|2"_qs, u"乙|3"_qs},
     false,
     kCellFreeTextLine},
    // Names: a column copied from a workbook goes down from the one chosen name, as figures do.
    {"a column of names at one name",
     {0, 0},
     {0, 0},
     u"甲\r\n乙\r\n"_qs,
     {u"甲|1"_qs, u"乙|2"_qs, u"三郎の所見|3"_qs},
     false,
     0},
};

}  // namespace

TEST(GridPasteAim, APasteWritesOnlyTheCellsItWasAimedAt) {
    for (const AimCase& c : kAimCases) {
        SCOPED_TRACE(c.what);
        tests::ScriptedPrompter prompter;
        if (c.toldNotPasted) {
            prompter.answerMessage();
        }
        OpinionAndFigures g(c.textFlags);
        const QStringList before = g.rows();
        g.choose(c.first.x(), c.first.y(), c.last.x(), c.last.y());
        ASSERT_TRUE(platform::clipboard::setText(c.pasted));
        pressKey(Qt::Key_V, Qt::ControlModifier);
        g.window.flushPosted();
        EXPECT_EQ(g.rows(), c.after);
        EXPECT_EQ(prompter.messageTexts(),
                  c.toldNotPasted ? QStringList{QString::fromUtf16(gridtext::kNotPasted)} : QStringList());
        // The paste is one step: one undo gives every pupil's cells back.
        EXPECT_EQ(g.grid->undoStepCount(), 1);
        g.grid->Undo();
        EXPECT_EQ(g.rows(), before);
    }
}

// What the chosen free text holds after the paste is what its open editor holds after the same text is pasted into
// it: an opinion that keeps lines, and a wording kept on one line, whose editor takes the first line that holds
// something.
TEST(GridPasteAim, OneChosenFreeTextTakesTheTextAsItsEditorDoes) {
    for (const int kind : {kCellFreeText, kCellFreeTextLine}) {
        for (const QString& pasted :
             {u"一行目\r\n二行目"_qs, u"一行目\n二行目\n"_qs, u"一行目\r\n\r\n三行目\r\n"_qs, u"\r\n二行目\r\n"_qs}) {
            SCOPED_TRACE((kind == kCellFreeText ? "several lines: " : "one line: ") + pasted.toStdString());
            OpinionAndFigures byGrid(kind);
            byGrid.choose(0, 0, 0, 0);
            ASSERT_TRUE(platform::clipboard::setText(pasted));
            pressKey(Qt::Key_V, Qt::ControlModifier);

            OpinionAndFigures byEditor(kind);
            byEditor.choose(0, 0, 0, 0);
            pressKey(Qt::Key_F2);
            ASSERT_EQ(byEditor.grid->editedCell(), byEditor.cell(0, 0));
            byEditor.grid->editor()->selectAll();
            pressKey(Qt::Key_V, Qt::ControlModifier);
            pressKey(Qt::Key_Tab);

            QString editorText = byEditor.cell(0, 0)->text;
            // The copied text's own last line break ends it; it starts no line of the opinion.
            while (editorText.endsWith(u"\r\n"_qs)) {
                editorText.chop(2);
            }
            EXPECT_EQ(byGrid.cell(0, 0)->text, editorText);
            EXPECT_EQ(byGrid.cell(0, 1)->text, u"二郎の所見"_qs);
        }
    }
}
