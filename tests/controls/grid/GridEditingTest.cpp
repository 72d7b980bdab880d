// Editing a grid on screen with the keyboard, as a teacher types scores and names.
#include "controls/CExEdit.h"
#include "controls/CExList.h"
#include "controls/grid/GridTexts.h"
#include "tests/controls/grid/GridTestSupport.h"
#include "tests/support/ScriptedPrompter.h"

#include <QInputMethodEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace gridtests;

namespace {

// With these styles a move of the current cell shows up among the notices as CURCELLCHANGED and
// CELLSELECTED, so tests can also prove that no move took place.
constexpr int kNoticeStyles = kGridCurrentCellNotices | kGridSelectionNotices;

// Scores in column 0 (digits), names in column 1, on screen with the first score current.
struct EntryScreen : GridInWindow {
    // The cells start with the column name and the row number, so the score column holds 点0, 点1
    // and 点2 although it takes digits from the keyboard. The window is cleared last, to keep the
    // notices of the set-up out of what a test compares.
    explicit EntryScreen(int style = kNoticeStyles) : GridInWindow(style) {
        addTextColumns({u"点"_qs}, 3, kCellSelectable | kCellDigits);
        addTextColumns({u"名"_qs}, 3);
        grid->setUndoEnabled(true);
        showActive();
        makeCurrent(0, 0);
        window.clear();
    }
    // Asks for both the visible widget and the cell it belongs to, since either one alone would
    // not show that an edit is under way.
    bool editorOpen() const { return grid->editor()->isVisible() && grid->editedCell(); }
};

// Builds the expected refusal by putting the limit into the grid's own message text, so a change
// of wording does not break the tests.
QString message(const char16_t* text, int limit) {
    return QString::fromUtf16(text).arg(limit);
}

}  // namespace

// The first key goes to the grid, which opens the editor with it; later keys go to the editor.
// Enter stores the text, closes the editor, gives the keyboard back to the grid and moves down,
// without opening the next cell.
TEST(GridEditing, TypingADigitOpensTheEditorAndEnterStoresAndMovesOn) {
    EntryScreen g;
    typeText(u"8"_qs);
    ASSERT_TRUE(g.editorOpen());
    EXPECT_EQ(keyboardTarget(), g.grid->editor());
    EXPECT_EQ(g.grid->editor()->text(), u"8"_qs) << "a typed character replaces the cell's text";
    typeText(u"5"_qs);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(g.cell(0, 0)->text, u"85"_qs);
    EXPECT_FALSE(g.grid->editor()->isVisible());
    EXPECT_EQ(keyboardTarget(), g.grid) << "the keyboard goes on in the grid";
    EXPECT_EQ(g.current(), u"0,1"_qs);
    // The order matters to the screen: the value is stored and the edit reported as done before
    // the notices of the move to the next cell arrive.
    EXPECT_EQ(g.window.cellNotices(), (QStringList{u"CELLCHANGED 点 0"_qs, u"UNDOCHANGED"_qs, u"EDITDONE"_qs,
                                                   u"CURCELLCHANGED 点 1"_qs, u"CELLSELECTED 点 1"_qs}));
    EXPECT_EQ(g.window.notices.filter(u"KEYDOWN"_qs),
              (QStringList{u"KEYDOWN %1"_qs.arg(Qt::Key_8), u"KEYDOWN %1"_qs.arg(Qt::Key_5),
                           u"KEYDOWN %1"_qs.arg(Qt::Key_Return)}))
        << "the screen hears of the keys in the grid and in its editor";
    // The next score follows at once.
    typeText(u"7"_qs);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(g.cell(0, 1)->text, u"7"_qs);
    EXPECT_EQ(g.current(), u"0,2"_qs);
}

TEST(GridEditing, TypingOnACurrentCellOutOfViewBringsItIntoViewAndKeepsTheFirstKey) {
    GridInWindow g;
    g.addTextColumns({u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs, u"E"_qs, u"F"_qs, u"G"_qs, u"H"_qs}, 40,
                     kCellSelectable | kCellDigits);
    g.showActive();
    // Made current by the program, which does not scroll: the cell lies right of and below the view.
    g.grid->SetCellSelection(u"H"_qs, 30, 1, true);
    // Guards the check further down: only from an unscrolled start does a changed scroll position
    // prove that typing brought the cell into view.
    ASSERT_EQ(g.grid->scrollPosition(), QPoint(0, 0));
    typeText(u"4"_qs);
    ASSERT_TRUE(g.grid->editor()->isVisible()) << "the editor opened on the cell";
    EXPECT_NE(g.grid->scrollPosition(), QPoint(0, 0));
    typeText(u"2"_qs);
    pressKey(Qt::Key_Return);
    // Both digits must be there: the 4 that caused the scrolling and opened the editor must not
    // get lost on the way.
    EXPECT_EQ(g.cell(7, 30)->text, u"42"_qs);
}

TEST(GridEditing, F2KeepsTheTextBackspaceEmptiesItEscLeavesTheCell) {
    EntryScreen g;
    g.makeCurrent(1, 0);
    g.window.clear();
    pressKey(Qt::Key_F2);
    ASSERT_TRUE(g.editorOpen());
    EXPECT_EQ(g.grid->editor()->text(), u"名0"_qs);
    EXPECT_EQ(g.grid->editor()->textCursor().position(), 2) << "the caret at the end";
    typeText(u"x"_qs);
    // Escape drops the typed x, sends no cell notice and leaves the current cell where it was.
    pressKey(Qt::Key_Escape);
    EXPECT_EQ(g.cell(1, 0)->text, u"名0"_qs);
    EXPECT_TRUE(g.window.cellNotices().isEmpty());
    EXPECT_EQ(g.current(), u"1,0"_qs);

    // Backspace opens the editor empty; the cell itself is emptied only when Tab ends the edit, so
    // Escape could still bring the text back.
    pressKey(Qt::Key_Backspace);
    ASSERT_TRUE(g.editorOpen());
    EXPECT_TRUE(g.grid->editor()->text().isEmpty());
    pressKey(Qt::Key_Tab);
    EXPECT_TRUE(g.cell(1, 0)->text.isEmpty());

    // A cell without an editor is emptied by Backspace alone.
    g.cell(1, 1)->flags |= kCellNoEditor;
    g.makeCurrent(1, 1);
    pressKey(Qt::Key_Backspace);
    EXPECT_FALSE(g.editorOpen());
    EXPECT_TRUE(g.cell(1, 1)->text.isEmpty());
    g.cell(1, 2)->flags |= kCellLocked;
    g.makeCurrent(1, 2);
    pressKey(Qt::Key_Backspace);
    typeText(u"a"_qs);
    EXPECT_EQ(g.cell(1, 2)->text, u"名2"_qs) << "a locked cell keeps its text";
}

// Each case types into a cell that may have a limit, then presses Enter. Some limits already hold
// back keys in the editor, the others are applied when the edit ends; a refused value leaves the
// old text in the cell and shows one message.
TEST(GridEditing, ValuesAreCheckedAsTheyLeaveTheEditor) {
    // A kind of 0 means that no limit is set, and a null allowed means that no list of values is
    // passed. An empty refusal stands for a value that is stored.
    struct Case {
        const char* name;
        int flags;
        int kind;
        int value;
        const char16_t* allowed;
        QString typed;
        QString stored;      // what the cell holds afterwards
        QString refusal;     // the message shown, if any
        QString editorHeld;  // what the editor let through, when not the typed text
    };
    const QString before = u"前"_qs;
    // The maximum of 100 works twice: the editor takes three digits, so 1000 is held as 100 and
    // stored, while 150 fits in the editor and is refused on leaving. A letter in a digit cell
    // also gets into the editor and is refused only then. Three kana count as six bytes against a
    // limit of four.
    const Case cases[] = {
        {"digits lose leading zeros", kCellDigits, 0, 0, nullptr, u"007"_qs, u"7"_qs, {}, {}},
        {"digits only", kCellDigits, 0, 0, nullptr, u"7a"_qs, before, QString::fromUtf16(gridtext::kNotNumber), {}},
        {"maximum value",
         kCellDigits,
         kLimitMaxValue,
         100,
         nullptr,
         u"150"_qs,
         before,
         message(gridtext::kAboveMaximum, 100),
         {}},
        {"the editor holds as many digits as the maximum has",
         kCellDigits,
         kLimitMaxValue,
         100,
         nullptr,
         u"1000"_qs,
         u"100"_qs,
         {},
         u"100"_qs},
        {"minimum value",
         kCellDigits,
         kLimitMinValue,
         10,
         nullptr,
         u"5"_qs,
         before,
         message(gridtext::kBelowMinimum, 10),
         {}},
        {"minimum characters", 0, kLimitMinChars, 2, nullptr, u"a"_qs, before, message(gridtext::kTooFewChars, 2), {}},
        {"maximum characters stop the typing", 0, kLimitMaxChars, 3, nullptr, u"abcdef"_qs, u"abc"_qs, {}, u"abc"_qs},
        {"maximum bytes: ASCII counts one", 0, kLimitMaxBytes, 4, nullptr, u"abcd"_qs, u"abcd"_qs, {}, {}},
        {"maximum bytes: kana count two",
         0,
         kLimitMaxBytes,
         4,
         nullptr,
         u"あいう"_qs,
         before,
         message(gridtext::kTooManyBytes, 4),
         {}},
        {"allowed values",
         0,
         kLimitAllowedValues,
         0,
         u"A;B;[null]",
         u"C"_qs,
         before,
         QString::fromUtf16(gridtext::kNotPasted),
         {}},
        {"an allowed value", 0, kLimitAllowedValues, 0, u"A;B;[null]", u"B"_qs, u"B"_qs, {}, {}},
    };
    for (const auto& c : cases) {
        tests::ScriptedPrompter prompter;
        // An answer is prepared only where a message is expected; the comparison of the message
        // texts below also catches a message that should not have come.
        if (!c.refusal.isEmpty()) {
            prompter.answerMessage();
        }
        GridInWindow g;
        g.addTextColumns({u"A"_qs}, 2, kCellSelectable | c.flags);
        GridCell* cell = g.cell(0, 0);
        // Written directly into the cell, because this text would not pass the digit cases. No
        // case types it, so finding it afterwards proves that nothing was stored.
        cell->text = before;
        if (c.kind != 0) {
            const QString allowed = c.allowed ? QString::fromUtf16(c.allowed) : QString();
            SetInputLimit(c.allowed ? &allowed : nullptr, c.kind, c.value, nullptr, cell);
        }
        g.showActive();
        g.makeCurrent(0, 0);
        typeText(c.typed);
        EXPECT_EQ(g.grid->editor()->text(), c.editorHeld.isEmpty() ? c.typed : c.editorHeld) << c.name;
        pressKey(Qt::Key_Return);
        EXPECT_EQ(cell->text, c.stored) << c.name;
        EXPECT_EQ(prompter.messageTexts(), c.refusal.isEmpty() ? QStringList() : QStringList{c.refusal}) << c.name;
        // The second row exists for this check: a stored value moves on to 0,1, a refused one
        // keeps the current cell at 0,0.
        EXPECT_EQ(g.current(), c.refusal.isEmpty() ? u"0,1"_qs : u"0,0"_qs) << c.name << ": a refusal stays";
        EXPECT_FALSE(g.grid->editor()->isVisible()) << c.name;
    }
}

// Every case types z first, so the key has an edit to end before it moves. The text must be stored
// in the starting cell even where the move leads nowhere. Places are written as column,row in a
// grid of three by three.
TEST(GridEditing, TabAndEnterEndAnEditAndMoveWithinGroupsAndAcrossWraps) {
    struct Case {
        const char* name;
        int style;
        int column;
        int row;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char16_t* expected;
    };
    const Case cases[] = {
        {"Enter goes down", 0, 1, 0, Qt::Key_Return, Qt::NoModifier, u"1,1"},
        {"Shift+Enter goes up", 0, 1, 1, Qt::Key_Return, Qt::ShiftModifier, u"1,0"},
        {"Tab goes right", 0, 0, 0, Qt::Key_Tab, Qt::NoModifier, u"1,0"},
        {"Tab keeps to the group", 0, 1, 0, Qt::Key_Tab, Qt::NoModifier, u"1,0"},
        {"Shift+Tab goes left", 0, 1, 0, Qt::Key_Backtab, Qt::ShiftModifier, u"0,0"},
        {"Enter in the last row wraps to the next column", kGridVerticalWrap, 0, 2, Qt::Key_Return, Qt::NoModifier,
         u"1,0"},
        {"Enter in the last cell goes round", kGridVerticalWrap | kGridVerticalWrapAround, 2, 2, Qt::Key_Return,
         Qt::NoModifier, u"0,0"},
        {"Enter in the last cell stays without going round", kGridVerticalWrap, 2, 2, Qt::Key_Return, Qt::NoModifier,
         u"2,2"},
        {"Tab at the row's end wraps to the next row", kGridHorizontalWrap, 1, 0, Qt::Key_Tab, Qt::NoModifier, u"0,1"},
    };
    for (const auto& c : cases) {
        GridInWindow g(c.style);
        g.addTextColumns({u"A"_qs, u"B"_qs, u"C"_qs}, 3);
        // The extra set-up hangs on the case's name, so a renamed case must be renamed here too.
        // Without the group, Tab would go from B to C.
        if (std::string_view(c.name) == "Tab keeps to the group") {
            g.grid->SetColumnGroup(u"B"_qs, 1);
        }
        // Also tied to the name. With column C not selectable, B is the last stop in the row and
        // Tab has to wrap from 1,0 to 0,1.
        if (std::string_view(c.name) == "Tab at the row's end wraps to the next row") {
            for (int row = 0; row < 3; ++row) {
                g.cell(2, row)->flags &= ~kCellSelectable;
            }
        }
        g.showActive();
        g.makeCurrent(c.column, c.row);
        typeText(u"z"_qs);
        ASSERT_TRUE(g.grid->editedCell()) << c.name;
        pressKey(c.key, c.modifiers);
        EXPECT_EQ(g.cell(c.column, c.row)->text, u"z"_qs) << c.name;
        EXPECT_EQ(g.current(), QString::fromUtf16(c.expected)) << c.name;
    }
}

TEST(GridEditing, LosingTheFocusStoresTheOpenEditWithoutMoving) {
    EntryScreen g;
    // The window is the parent and deletes this widget, so the test does not. It has to be shown
    // to be able to take the keyboard.
    auto* other = new QWidget(&g.window);
    other->setFocusPolicy(Qt::StrongFocus);
    other->show();
    g.makeCurrent(1, 0);
    g.window.clear();
    typeText(u"佐藤"_qs);
    other->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(g.cell(1, 0)->text, u"佐藤"_qs);
    EXPECT_EQ(g.window.cellNotices(), (QStringList{u"CELLCHANGED 名 0"_qs, u"EDITDONE"_qs}));
    EXPECT_EQ(g.current(), u"1,0"_qs);
    // Storing the edit must not pull the keyboard back from the widget that has just received it.
    EXPECT_EQ(keyboardTarget(), other);

    // The grid ending an edit itself (a click elsewhere, a cleared selection) stores it the same way.
    g.grid->setFocus();
    g.makeCurrent(0, 1);
    typeText(u"42"_qs);
    // Cleared after the typing, so the list below holds just what ClearSelection causes. Unlike
    // the edit ended by the focus change above, this one also reports UNDOCHANGED.
    g.window.clear();
    g.grid->ClearSelection();
    EXPECT_EQ(g.cell(0, 1)->text, u"42"_qs);
    EXPECT_EQ(g.window.cellNotices(), (QStringList{u"CELLCHANGED 点 1"_qs, u"UNDOCHANGED"_qs, u"EDITDONE"_qs}));
    EXPECT_EQ(g.grid->editedCell(), nullptr);
}

// With a maximum of 100, one more digit after 11 gives at least 110, so the edit ends by itself.
// After 10 a further 0 still gives 100, and after 5 the values 50 to 59 fit, so the editor stays
// open. 100 cannot take another digit.
TEST(GridEditing, AutoAdvanceMovesOnWhenNoFurtherDigitFits) {
    const struct {
        QString typed;
        bool movedOn;
    } cases[] = {{u"11"_qs, true}, {u"10"_qs, false}, {u"100"_qs, true}, {u"5"_qs, false}};
    for (const auto& c : cases) {
        EntryScreen g;
        g.grid->setLiveText(true);
        g.grid->SetColumnLimit(u"点"_qs, kLimitMaxValue, 100);
        g.grid->SetColumnLimit(u"点"_qs, kLimitAutoAdvance, 0);
        typeText(c.typed);
        if (c.movedOn) {
            EXPECT_EQ(g.cell(0, 0)->text, c.typed) << c.typed.toStdString();
            EXPECT_EQ(g.current(), u"0,1"_qs) << c.typed.toStdString();
            // Unlike a move by Enter, which leaves the next cell closed, the automatic move opens
            // it for editing at once.
            ASSERT_EQ(g.grid->editedCell(), g.cell(0, 1)) << "the next cell opens with its text";
            EXPECT_EQ(g.grid->editor()->text(), u"点1"_qs);
        } else {
            EXPECT_EQ(g.grid->editedCell(), g.cell(0, 0)) << c.typed.toStdString();
            EXPECT_EQ(g.grid->liveEditorText(), c.typed);
        }
        // Whether or not the edit moved on, an editor is open at this point; Escape closes it
        // before the grid goes away.
        pressKey(Qt::Key_Escape);
    }
}

// The choices come from the cell's reading, split at the semicolons. The list starts on its first
// value and not on the cell's present △, so one step down chooses ○.
TEST(GridEditing, AListCellOffersTheValuesOfItsReading) {
    GridInWindow g(kNoticeStyles);
    g.grid->DefineColumn(u"評"_qs, 0, kColumnWidth, GridCellType::List, kCellSelectable);
    g.grid->AddCell(u"評"_qs, kAppendPosition, kRowHeight, u"△"_qs, u"◎;○;△"_qs);
    g.grid->Refresh(1);
    g.showActive();
    g.makeCurrent(0, 0);
    g.window.clear();
    pressKey(Qt::Key_Space);
    CExList* list = g.grid->list();
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), u"◎"_qs);
    EXPECT_EQ(list->currentRow(), 0) << "the first value is chosen";
    EXPECT_EQ(keyboardTarget(), list);
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(g.cell(0, 0)->text, u"○"_qs);
    EXPECT_EQ(g.window.cellNotices(), (QStringList{u"CELLCHANGED 評 0"_qs, u"EDITDONE"_qs}));
    EXPECT_EQ(keyboardTarget(), g.grid);

    // The second opening is left with Escape, which must keep the ○ chosen before and end the
    // edit.
    pressKey(Qt::Key_Space);
    pressKey(Qt::Key_Escape);
    EXPECT_EQ(g.cell(0, 0)->text, u"○"_qs);
    EXPECT_EQ(g.grid->editedCell(), nullptr);
}

TEST(GridEditing, TheReadingComesFromTheComposition) {
    EntryScreen g;
    // Set before the cell becomes current, because the grid's input method attribute is checked
    // right after that.
    g.cell(1, 0)->flags |= kCellImeOn;
    g.makeCurrent(1, 0);
    EXPECT_TRUE(g.grid->testAttribute(Qt::WA_InputMethodEnabled)) << "Japanese input on for this cell";
    // Asks for the keyboard target anew on every call, so the first event reaches the grid and the
    // following ones the editor that it opened.
    const auto compose = [](const QString& preedit, const QString& commit) {
        QInputMethodEvent event(preedit, {});
        event.setCommitString(commit);
        QApplication::sendEvent(keyboardTarget(), &event);
    };
    // The composition starts on the grid and goes on in the editor that opens for it.
    compose(u"やまだ"_qs, {});
    ASSERT_EQ(g.grid->editedCell(), g.cell(1, 0));
    EXPECT_EQ(keyboardTarget(), g.grid->editor());
    // The conversion to kanji replaces the kana, and the next call commits it. The reading must
    // still be the kana typed first, not the converted text.
    compose(u"山田"_qs, {});
    compose({}, u"山田"_qs);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(g.cell(1, 0)->text, u"山田"_qs);
    EXPECT_EQ(g.cell(1, 0)->reading, u"やまだ"_qs);
}

// Two grids are linked as partners in both directions. When Enter closes the editor the focus has
// to go somewhere, and it must return to the grid being edited, which then moves on as usual.
TEST(GridEditing, AnEditEndedByItsKeyNeverLendsTheFocusToAPartnerGrid) {
    EntryScreen g;
    auto* partner = new CExGrid(&g.window);
    partner->setGeometry(0, 200, 400, 100);
    partner->Setup(kRowHeight, 0);
    partner->DefineColumn(u"X"_qs, 0, kColumnWidth, GridCellType::Text, kCellSelectable);
    partner->AddCell(u"X"_qs, kAppendPosition, kRowHeight, u"x"_qs);
    partner->Refresh(1);
    partner->show();
    partner->addFocusPartner(g.grid);
    g.grid->addFocusPartner(partner);
    g.grid->setFocus();
    g.makeCurrent(0, 1);
    typeText(u"6"_qs);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(g.cell(0, 1)->text, u"6"_qs);
    EXPECT_EQ(g.current(), u"0,2"_qs);
    EXPECT_EQ(keyboardTarget(), g.grid);
}

TEST(GridEditing, AnEmptyListClosedWithoutAChoiceEndsItsEdit) {
    GridInWindow g;
    g.grid->DefineColumn(u"評"_qs, 0, kColumnWidth, GridCellType::List, kCellSelectable);
    // Added without a reading, so the list has no values to offer. It opens all the same and must
    // be able to close without a choice.
    g.grid->AddCell(u"評"_qs, kAppendPosition, kRowHeight, u"△"_qs);
    g.grid->Refresh(1);
    g.showActive();
    g.makeCurrent(0, 0);
    pressKey(Qt::Key_Space);
    ASSERT_TRUE(g.grid->list()->isVisible());
    pressKey(Qt::Key_Escape);
    // Lets queued events run first, so that the checks see the final state. Both the grid's edited
    // cell and the cell's own editing bit have to be reset.
    QCoreApplication::processEvents();
    EXPECT_EQ(g.grid->editedCell(), nullptr);
    EXPECT_EQ(g.cell(0, 0)->state & kStateEditing, 0);
    EXPECT_EQ(g.cell(0, 0)->text, u"△"_qs);
}

TEST(GridEditing, ABandColumnPutsItsEditorOnAWhiteBand) {
    GridInWindow g;
    QFont font = g.grid->gridFont();
    g.grid->Setup(2 * kRowHeight, 0, font);
    g.grid->DefineColumn(u"帯"_qs, 0, kColumnWidth, GridCellType::Text, kCellSelectable | kColumnBandEditor);
    g.grid->AddCell(u"帯"_qs, kAppendPosition, 2 * kRowHeight, u"a"_qs);
    g.grid->Refresh(1);
    g.showActive();
    g.makeCurrent(0, 0);
    pressKey(Qt::Key_F2);
    const int h = QFontMetrics(font).height();
    // This is half of the height left over by the text line. With a row height of 20 and a font
    // height of 14, d is (40 - 14 - 2) / 2 = 12, so the editor starts at 14 and is 27 high: it
    // covers the text line and the space below it.
    const int d = (2 * kRowHeight - h - 2) / 2;
    EXPECT_EQ(g.grid->editor()->geometry(), QRect(1, d + 2, kColumnWidth - 1, h + d + 1));
    pressKey(Qt::Key_Escape);
}
