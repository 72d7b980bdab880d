// The evaluation item editor over a logged-in class: what it shows, the threshold checks of a save, new item codes,
// row moves, the bulk row, the reset, a subject out on another computer, items beyond the editor's fourteen rows,
// a failed save and a changed subject.
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "evalscreens/CEvEdit.h"
#include "evalscreens/EvEditIds.h"
#include "program/ProgramScreens.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreFaults.h"
#include "store/XmlTableCursor.h"
#include "tests/app/menu/GridDriving.h"
#include "tests/app/menu/MenuFixture.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestOutput.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QTest>

#include <gtest/gtest.h>

using evalscreens::CEvEdit;
using namespace evalscreens::evedit;
using platform::ui::IDCANCEL;
using platform::ui::IDNO;
using platform::ui::IDOK;
using platform::ui::IDYES;

namespace tests {

namespace {

constexpr int kArithmetic = 30;
constexpr int kJapanese = 10;
const QString kSuite = u"evaluation_screens"_qs;
const QString kItems = u"評価項目"_qs;
// The same code as kArithmetic, written as text inside a condition on the subject column. The two
// must be changed together, or stored() would read the items of one subject while open() shows
// another.
const QString kArithmeticItems = u"[@教科コード=\"30\"]"_qs;

// Each test works on a class archive built afresh. SetUp writes the rows the tests rely on, then
// logs in; open() shows the editor over the logged-in context, and stored() reads class.xml again.
// A test can thus tell apart what the grids show, what the context holds and what the save has
// written.
class EvEditTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // Needed before open(), which asks MakeScreen for the editor by its template id.
        program::RegisterProgramScreens();
        m_archive = makeClass();
        store::XmlTableCursor c;
        // The document is changed and saved before login(), so the context is loaded with these
        // rows. A test that adds rows of its own has to log in again for the same reason.
        ASSERT_TRUE(classdata::OpenDocument(c, m_archive, u"class.xml"_qs));
        // Nothing is out on another computer, and 算数's unit has its attitude viewpoint's criteria.
        ASSERT_TRUE(c.Delete(u"持出し状態"_qs, {}));
        // Update takes the column, the new value, the table and the condition. These three calls
        // give unit U30-1 an attitude row of 70/50, which the editor shows as the overall
        // thresholds of 算数. 国語 gets no such row, and another test counts on that.
        ASSERT_TRUE(c.Update(u"観点名"_qs, u"関意態"_qs, u"単元観点評価"_qs, u"[@単元コード=\"U30-1\"]"_qs));
        ASSERT_TRUE(c.Update(u"A評価"_qs, u"70"_qs, u"単元観点評価"_qs, u"[@単元コード=\"U30-1\"]"_qs));
        ASSERT_TRUE(c.Update(u"B評価"_qs, u"50"_qs, u"単元観点評価"_qs, u"[@単元コード=\"U30-1\"]"_qs));
        ASSERT_TRUE(c.Save());
        c.Close();
        login(m_archive);
    }
    // m_editor is a member and would otherwise live until the fixture's destructor, which runs
    // after TearDown. It has to go first, while the menu it was made for still exists.
    void TearDown() override {
        m_editor.reset();
        MenuTest::TearDown();
    }

    // The subject is selected in the context before the editor is made, because the editor opens
    // on the context's current subject. A second call in the same test replaces m_editor and
    // destroys the earlier editor, so a reference from the earlier call must not be used
    // afterwards.
    CEvEdit& open(int subject = kArithmetic) {
        context().SelectSubject(subject);
        m_editor = app::MakeScreen(evalscreens::evedit::kTemplate, menu());
        auto* editor = dynamic_cast<CEvEdit*>(m_editor.get());
        EXPECT_NE(editor, nullptr);
        EXPECT_TRUE(editor->create());
        editor->show();
        settle();
        return *editor;
    }
    // The ASSERT leaves just this helper, not the calling test; a missing button is still recorded
    // as a failure.
    void press(CEvEdit& editor, int id) {
        auto* button = editor.itemAs<QAbstractButton>(id);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }
    // A subject chosen as the user chooses it.
    static void choose(QComboBox& combo, int index) {
        // Setting the index from code moves the combo but does not send activated, which Qt keeps
        // for a choice by the user. The signal is therefore emitted by hand, after the index is
        // set, so a slot that reads the combo finds the new subject.
        combo.setCurrentIndex(index);
        emit combo.activated(index);
        settle();
    }
    // The old selection is cleared first, so the move buttons find one selected row. The column is
    // given by its name here, while CellText and TypeIntoCell take an index.
    static void select(CEvEdit& editor, int row) {
        editor.itemGrid().ClearSelection();
        editor.itemGrid().SetCellSelection(kNameColumnName, row, 1, false);
    }
    // Reads the items as the file has them. The document is released first, so that the answer
    // does not come from a copy still in memory with unsaved changes.
    QStringList stored(const QString& condition = kArithmeticItems) const {
        store::MyXmlRWApp::ReleaseXML(m_archive, u"class.xml"_qs);
        QStringList rows;
        store::XmlTableCursor c;
        if (!classdata::OpenDocument(c, m_archive, u"class.xml"_qs) || !c.Select(kItems, condition)) {
            // A text no item row can produce, so a document that cannot be read is not mistaken
            // for a subject without items.
            return {u"unreadable"_qs};
        }
        for (; c.HasRow(); c.MoveNext()) {
            // One row reads code:name:rank:A/B, as in "3001:計算:1:80/66". The input method test
            // takes the name out as the second field between colons, so the order matters beyond
            // the plain comparisons.
            rows << c.GetString(u"評価項目コード"_qs) + u':' + c.GetString(u"評価項目"_qs) + u':' +
                        c.GetString(u"ランク"_qs) + u':' + c.GetString(u"A評価"_qs) + u'/' + c.GetString(u"B評価"_qs);
        }
        return rows;
    }

    QString m_archive;
    std::unique_ptr<platform::ui::Dialog> m_editor;
};

TEST_F(EvEditTest, ShowsTheSubjectsItemsAndTheUnitsOverallThresholds) {
    ScriptedPrompter prompter;
    CEvEdit& editor = open();
    EXPECT_EQ(editor.windowTitle(), u"評価項目の編集"_qs);
    auto* combo = editor.itemAs<QComboBox>(kSubjectCombo);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), u"算数"_qs);
    controls::CExGrid& items = editor.itemGrid();
    ASSERT_EQ(items.GetRowCount(), kItemRows);
    // The used cell holds two digits. The first is the tick; the second is 1 while the box can be
    // changed. So 計算 shows "11" and an empty row "01", and for a subject that is out they become
    // "10" and "00".
    EXPECT_EQ(CellText(items, kUsedColumn, 0), u"11"_qs);
    EXPECT_EQ(CellText(items, kNameColumn, 0), u"計算"_qs);
    EXPECT_EQ(CellText(items, kFormColumn, 0), u"ABC"_qs);
    EXPECT_EQ(CellText(items, kFirstItemMarkColumn, 0), u"80"_qs);
    EXPECT_EQ(CellText(items, kFirstItemMarkColumn + 1, 0), u"66"_qs);
    EXPECT_EQ(CellText(items, kUsedColumn, 1), u"01"_qs);
    // A row without a name has no form either; typing a name fills in ABC, as the tests of new
    // items show.
    EXPECT_EQ(CellText(items, kFormColumn, 1), QString());
    // The overall row does not come from the items. It shows the 70/50 that SetUp gave to the
    // attitude row of U30-1.
    EXPECT_EQ(CellText(editor.overallGrid(), kFirstRowMarkColumn, 0), u"70"_qs);
    EXPECT_EQ(CellText(editor.overallGrid(), kFirstRowMarkColumn + 1, 0), u"50"_qs);
    EXPECT_EQ(CellText(editor.bulkGrid(), kTitleColumn, 0), u"教科一括変更"_qs);
    EXPECT_FALSE(editor.takenOut());
    // Filling the grids on opening must not count as an edit, or closing an untouched editor would
    // ask about saving.
    EXPECT_FALSE(editor.IsEdited());
    saveTestPicture(editor.grab().toImage(), kSuite, u"item_editor"_qs);
}

// A name typed through the input method, composed in kana and converted, longer than the seven characters an item
// name has: the cell keeps the first seven, and the save stores them. The input method is on for the name cells.
TEST_F(EvEditTest, ANameComposedPastSevenCharactersKeepsTheFirstSeven) {
    ScriptedPrompter prompter;
    CEvEdit& editor = open();
    controls::CExGrid& items = editor.itemGrid();
    const int row = 1;
    ASSERT_EQ(CellText(items, kNameColumn, row), QString());
    // Item names are Japanese: the input method reaches a name cell, not a threshold cell.
    items.ClearSelection();
    // Column "A" holds a threshold. The attribute follows the selected cell, so the check selects
    // a threshold cell first and then a name cell, to see it go from off to on.
    items.SetCellSelection(u"A"_qs, row, 1, false);
    EXPECT_FALSE(items.testAttribute(Qt::WA_InputMethodEnabled));
    select(editor, row);
    EXPECT_TRUE(items.testAttribute(Qt::WA_InputMethodEnabled));
    // The input method talks to the grid, which hands the composition to the editor it opens on the cell.
    const auto compose = [&](const QString& preedit, const QString& commit) {
        // An event carries the text still being composed and the text finally committed. sendEvent
        // delivers it at once, so the grid has handled it when the lambda returns.
        QInputMethodEvent event(preedit, {});
        event.setCommitString(commit);
        QApplication::sendEvent(&items, &event);
    };
    // Ten characters, of which 計算のきまりを are the first seven. The kana composed before it are
    // fifteen, also past the limit: cutting them during composition would spoil the conversion, so
    // the limit may apply to the committed name only.
    const QString converted = u"計算のきまりを使う力"_qs;
    // The three steps of an input method: kana in composition, the converted text still in
    // composition, then an empty composition with the converted text committed.
    compose(u"けいさんのきまりをつかうちから"_qs, {});
    compose(converted, {});
    compose({}, converted);
    ASSERT_NE(items.editor(), nullptr);
    EXPECT_TRUE(items.editor()->isInputMethodOpen());
    // Return goes to the cell's editor, not to the grid. It ends the edit, and the cell's own text
    // is checked after that.
    QTest::keyClick(items.editor(), Qt::Key_Return);
    EXPECT_EQ(CellText(items, kNameColumn, row), converted.left(kNameChars));
    EXPECT_EQ(CellText(items, kFormColumn, row), u"ABC"_qs);
    // A new item starts without thresholds, and a save refuses a named item that lacks them, so
    // both are typed before the name can be stored.
    TypeIntoCell(items, kFirstItemMarkColumn, row, u"80"_qs);
    TypeIntoCell(items, kFirstItemMarkColumn + 1, row, u"60"_qs);
    prompter.answerMessage(IDYES);
    press(editor, kApplyButton);
    const QStringList rows = stored();
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const QString& r) {
        return r.section(u':', 1, 1) == converted.left(kNameChars);
    })) << rows.join(u' ').toStdString();
}

TEST_F(EvEditTest, AUnitWithoutAttitudeCriteriaShowsEmptyOverallThresholds) {
    ScriptedPrompter prompter;
    CEvEdit& editor = open(kJapanese);
    // Missing criteria show as empty cells, not as 0, which would read as a threshold someone had
    // set.
    EXPECT_EQ(CellText(editor.overallGrid(), kFirstRowMarkColumn, 0), QString());
    EXPECT_EQ(CellText(editor.overallGrid(), kFirstRowMarkColumn + 1, 0), QString());
    // In the order the class stores them.
    EXPECT_EQ(CellText(editor.itemGrid(), kNameColumn, 0), u"聞く"_qs);
    EXPECT_EQ(CellText(editor.itemGrid(), kNameColumn, 1), u"話す"_qs);
}

TEST_F(EvEditTest, ASaveRefusesThresholdsThatDoNotFall) {
    struct Case {
        // A row of -1 selects the grid of the overall thresholds, whose one row is then addressed
        // as row 0 through std::max. The column of the first threshold differs between the two
        // grids as well.
        const char* name;
        int row;  // -1: the overall row
        QString a, b;
        QString message;
    };
    // A must be strictly greater than B: 70/70 fails as 60/61 does. A missing value has its own
    // message, which does not name the item. The overall row follows the same rule and goes by the
    // name 総評価.
    const Case cases[] = {
        {"equal", 0, u"70"_qs, u"70"_qs, u"「計算」の評価基準を A > B になるように設定してください。"_qs},
        {"rising", 0, u"60"_qs, u"61"_qs, u"「計算」の評価基準を A > B になるように設定してください。"_qs},
        {"empty B", 0, u"70"_qs, QString(), u"全ての評価基準を設定してください。"_qs},
        {"overall equal", -1, u"50"_qs, u"50"_qs, u"「総評価」の評価基準を A > B になるように設定してください。"_qs},
    };
    // Read once for all four cases, which holds because a refused save writes nothing.
    const QStringList before = stored();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new prompter for each case starts the message list at zero, and a new editor starts
        // from the stored values, without the edits of the case before.
        ScriptedPrompter prompter;
        CEvEdit& editor = open();
        controls::CExGrid& grid = c.row < 0 ? editor.overallGrid() : editor.itemGrid();
        const int first = c.row < 0 ? kFirstRowMarkColumn : kFirstItemMarkColumn;
        TypeIntoCell(grid, first, std::max(c.row, 0), c.a);
        TypeIntoCell(grid, first + 1, std::max(c.row, 0), c.b);
        // Answers are used in the order they are queued, and must be there before the press that
        // raises the messages. Yes goes to the save question, OK to the error, which is why the
        // error is message 1.
        prompter.answerMessage(IDYES).answerMessage(IDOK);
        press(editor, kApplyButton);
        // An ASSERT, since the next lines index the second message.
        ASSERT_EQ(prompter.messages().size(), 2u);
        EXPECT_EQ(prompter.messages()[1].text, c.message);
        EXPECT_EQ(prompter.messages()[1].caption, u"エラー"_qs);
        EXPECT_TRUE(editor.IsEdited());
        EXPECT_EQ(stored(), before);
    }
}

TEST_F(EvEditTest, NewItemsTakeTheMasterCodeOnceThenFreeCodes) {
    ScriptedPrompter prompter;
    CEvEdit& editor = open();
    controls::CExGrid& items = editor.itemGrid();
    // Both rows get the same name. The first takes code 3002 and the second, finding it in use,
    // the free code 3050; an item's name is not required to be unique.
    for (const int row : {1, 2}) {
        TypeIntoCell(items, kNameColumn, row, u"ノート"_qs);
        EXPECT_EQ(CellText(items, kFormColumn, row), u"ABC"_qs);
        TypeIntoCell(items, kFirstItemMarkColumn, row, u"75"_qs);
        TypeIntoCell(items, kFirstItemMarkColumn + 1, row, u"55"_qs);
    }
    // Clicking the form toggles it; the used box ticks.
    ClickCellButton(items, kFormColumn, 2);
    EXPECT_EQ(CellText(items, kFormColumn, 2), u"数値"_qs);
    ClickCellButton(items, kUsedColumn, 2);
    EXPECT_EQ(CellText(items, kUsedColumn, 2), u"11"_qs);
    prompter.answerMessage(IDYES);
    press(editor, kApplyButton);
    EXPECT_FALSE(editor.IsEdited());
    // The rank is the row's position counted from one, so row 2 is stored with rank 3. 計算 keeps
    // its code and thresholds although its row was not touched.
    EXPECT_EQ(stored(), (QStringList{u"3001:計算:1:80/66"_qs, u"3002:ノート:2:75/55"_qs, u"3050:ノート:3:75/55"_qs}));
    // Apply leaves the editor open, so its own rows must carry the codes the save gave out. Format
    // 1 is the one the form cell shows as 数値.
    EXPECT_EQ(editor.rows()[2].itemCode, 3050);
    EXPECT_EQ(editor.rows()[2].inputFormat, 1);
    // The context has the saved items.
    classcontext::CEvalItemList::Items loaded;
    context().evalItems().GetItemsOfSubject(loaded, kArithmetic);
    EXPECT_EQ(loaded.size(), 3u);
}

// 計算 holds the master's code of 発言・発表. Moved down, the master's name typed above it must not take that code
// too: two items of one code would share their entered values, and a read by code would find only one of them.
TEST_F(EvEditTest, AMasterNameTypedAboveTheItemHoldingItsCodeGetsAFreeCode) {
    ScriptedPrompter prompter;
    CEvEdit& editor = open();
    controls::CExGrid& items = editor.itemGrid();
    // Moving 計算 to row 1 puts the new name in front of it. A save that gave out codes row by row,
    // looking just at the rows above, would hand 3001 out here and then meet it again one row
    // later.
    select(editor, 0);
    press(editor, kMoveDown);
    ASSERT_EQ(CellText(items, kNameColumn, 1), u"計算"_qs);
    TypeIntoCell(items, kNameColumn, 0, u"発言・発表"_qs);
    TypeIntoCell(items, kFirstItemMarkColumn, 0, u"75"_qs);
    TypeIntoCell(items, kFirstItemMarkColumn + 1, 0, u"55"_qs);
    prompter.answerMessage(IDYES);
    press(editor, kApplyButton);
    EXPECT_FALSE(editor.IsEdited());
    // The item that already exists keeps 3001 whatever its name or row; the typed name gives way
    // and takes 3050.
    EXPECT_EQ(stored(), (QStringList{u"3050:発言・発表:1:75/55"_qs, u"3001:計算:2:80/66"_qs}));
    EXPECT_EQ(editor.rows()[0].itemCode, 3050);
    classcontext::CEvalItemList::Items loaded;
    context().evalItems().GetItemsOfSubject(loaded, kArithmetic);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_NE(loaded[0]->itemCode, loaded[1]->itemCode);
}

TEST_F(EvEditTest, RowsMoveUpAndDownWithinTheFourteen) {
    ScriptedPrompter prompter;
    CEvEdit& editor = open();
    controls::CExGrid& items = editor.itemGrid();
    TypeIntoCell(items, kNameColumn, 1, u"発表"_qs);
    // Typing the name has marked cells as changed. With the marks cleared, an empty list after a
    // press shows that the move wrote to no cell.
    items.clearChangedCells();
    // The first row cannot go up and the last cannot go down; both presses leave the grid as it
    // is, with no wrapping round to the other end.
    select(editor, 0);
    press(editor, kMoveUp);
    EXPECT_EQ(CellText(items, kNameColumn, 0), u"計算"_qs);
    EXPECT_TRUE(items.changedCells().empty());
    select(editor, kItemRows - 1);
    press(editor, kMoveDown);
    EXPECT_TRUE(items.changedCells().empty());
    select(editor, 0);
    press(editor, kMoveDown);
    EXPECT_EQ(CellText(items, kNameColumn, 0), u"発表"_qs);
    EXPECT_EQ(CellText(items, kNameColumn, 1), u"計算"_qs);
    EXPECT_EQ(CellText(items, kFirstItemMarkColumn, 1), u"80"_qs);
    // The code moves with the item, not just the visible text. If it stayed behind, the entered
    // values of 計算 would pass to 発表.
    EXPECT_EQ(editor.rows()[1].itemCode, 3001);
    // The selection follows the moved item, so pressing the button again carries the same item
    // further.
    EXPECT_EQ(items.GetCurrentCell().row, 1);
    // Saved, the ranks follow the rows.
    TypeIntoCell(items, kFirstItemMarkColumn, 0, u"90"_qs);
    TypeIntoCell(items, kFirstItemMarkColumn + 1, 0, u"40"_qs);
    prompter.answerMessage(IDYES);
    press(editor, kApplyButton);
    EXPECT_EQ(stored(), (QStringList{u"3050:発表:1:90/40"_qs, u"3001:計算:2:80/66"_qs}));
}

TEST_F(EvEditTest, TheBulkRowWithAnEmptyBEmptiesEveryNamedItemAndTheSaveRefusesIt) {
    ScriptedPrompter prompter;
    CEvEdit& editor = open();
    // Typing into the bulk row and clicking its form are preparation only. The button two columns
    // after the first threshold applies the row, and from then on the editor counts as edited.
    TypeIntoCell(editor.bulkGrid(), kFirstRowMarkColumn, 0, u"85"_qs);
    TypeIntoCell(editor.bulkGrid(), kFirstRowMarkColumn + 1, 0, QString());
    ClickCellButton(editor.bulkGrid(), kRowFormColumn, 0);
    EXPECT_FALSE(editor.IsEdited());
    ClickCellButton(editor.bulkGrid(), kFirstRowMarkColumn + 2, 0);
    controls::CExGrid& items = editor.itemGrid();
    EXPECT_EQ(CellText(items, kFirstItemMarkColumn, 0), u"85"_qs);
    // An empty bulk value is applied like any other: the stored 66 is wiped, not kept. The rule
    // about missing thresholds comes in at the save.
    EXPECT_EQ(CellText(items, kFirstItemMarkColumn + 1, 0), QString());
    EXPECT_EQ(CellText(items, kFormColumn, 0), u"数値"_qs);
    // Rows without a name are passed over, but the overall row takes the bulk values too.
    EXPECT_EQ(CellText(items, kFirstItemMarkColumn, 1), QString());
    EXPECT_EQ(CellText(editor.overallGrid(), kFirstRowMarkColumn, 0), u"85"_qs);
    EXPECT_TRUE(editor.IsEdited());
    prompter.answerMessage(IDYES).answerMessage(IDOK);
    press(editor, kSaveCloseButton);
    EXPECT_EQ(prompter.messageTexts().last(), u"全ての評価基準を設定してください。"_qs);
    // A refused save keeps the editor open even from the button that saves and closes, so the
    // edits can be put right.
    EXPECT_TRUE(editor.isVisible());
}

TEST_F(EvEditTest, AResetGivenUpLeavesTheStoredItems) {
    ScriptedPrompter prompter;
    CEvEdit& editor = open();
    const QStringList before = stored();
    // OK confirms the reset, which changes the grids alone. Nothing reaches class.xml before a
    // save, so the No given on cancel brings back the stored items.
    prompter.answerMessage(IDOK);
    press(editor, kResetButton);
    EXPECT_TRUE(prompter.messages()[0].text.startsWith(u"算数の評価項目を初期値に戻します。"_qs));
    EXPECT_EQ(CellText(editor.itemGrid(), kNameColumn, 0), u"発言・発表"_qs);
    EXPECT_EQ(CellText(editor.itemGrid(), kNameColumn, 2), u"自力解決"_qs);
    EXPECT_EQ(CellText(editor.overallGrid(), kFirstRowMarkColumn, 0), u"80"_qs);
    EXPECT_TRUE(editor.IsEdited());
    prompter.answerMessage(IDNO);
    press(editor, evalscreens::evedit::kCancelButton);
    EXPECT_TRUE(prompter.messages()[1].text.startsWith(u"データが編集されています。\n"_qs));
    EXPECT_FALSE(editor.isVisible());
    // Closing reports the same result here although nothing was saved, so the result does not tell
    // a caller whether the items changed.
    EXPECT_EQ(editor.result(), kResult);
    EXPECT_EQ(stored(), before);
}

TEST_F(EvEditTest, AResetSavedReplacesTheItemsAndTheOverallThresholds) {
    ScriptedPrompter prompter;
    CEvEdit& editor = open();
    // The two presses raise one question each: OK for the reset, then Yes for the save.
    prompter.answerMessage(IDOK).answerMessage(IDYES);
    press(editor, kResetButton);
    press(editor, kSaveCloseButton);
    EXPECT_FALSE(editor.isVisible());
    const QStringList items = stored();
    ASSERT_FALSE(items.isEmpty());
    // The master's items with the default thresholds of three levels.
    EXPECT_EQ(items.first(), u"3001:発言・発表:1:80/66"_qs);
    // The overall thresholds are stored in the unit's attitude row, not among the items. The reset
    // gives that row 80/60, while a master item of three levels has 80/66.
    const classcontext::_stUnitPointEval* attitude =
        classcontext::FindCriteriaRowByName(context().criteria(), u"U30-1"_qs, u"関意態"_qs);
    ASSERT_NE(attitude, nullptr);
    EXPECT_EQ(attitude->thresholdA, 80);
    EXPECT_EQ(attitude->thresholdB, 60);
}

TEST_F(EvEditTest, ASubjectOutOnAnotherComputerIsReadOnly) {
    ScriptedPrompter prompter;
    // Put straight into the context, since SetUp emptied the stored table, and before open(),
    // because the editor looks at the state while opening.
    context().takeOutStates().push_back({kArithmetic, true, u"2019/06/01"_qs, u"/media/usb"_qs});
    CEvEdit& editor = open();
    EXPECT_TRUE(editor.takenOut());
    EXPECT_TRUE(editor.item(kTakenOutLabel)->isVisible());
    EXPECT_EQ(CellText(editor.itemGrid(), kUsedColumn, 0), u"10"_qs);
    EXPECT_EQ(CellText(editor.itemGrid(), kUsedColumn, 1), u"00"_qs);
    for (const int id : kEditingButtons) {
        EXPECT_FALSE(editor.item(id)->isEnabled()) << id;
    }
    EXPECT_TRUE(editor.itemGrid().GetCell(kNameColumn, 0)->hasFlag(controls::kCellLocked));
    // The form cell acts on a click rather than on typing, so a locked cell alone does not prove
    // it inert; the click has to leave ABC in place.
    ClickCellButton(editor.itemGrid(), kFormColumn, 0);
    EXPECT_EQ(CellText(editor.itemGrid(), kFormColumn, 0), u"ABC"_qs);
    saveTestPicture(editor.grab().toImage(), kSuite, u"item_editor_taken_out"_qs);
}

TEST_F(EvEditTest, ItemsBeyondTheFourteenRowsSurviveASave) {
    {
        store::XmlTableCursor c;
        ASSERT_TRUE(classdata::OpenDocument(c, m_archive, u"class.xml"_qs));
        // Fifteen rows, 3102 to 3116, join 計算 to make sixteen, two more than the grid has rows.
        for (int i = 2; i <= 16; ++i) {
            const QString code = QString::number(3100 + i);
            AddRow(c, kItems, {{u"評価項目コード"_qs, code}, {u"教科コード"_qs, u"30"_qs}},
                   {{u"評価項目コード"_qs, code},
                    {u"教科コード"_qs, u"30"_qs},
                    {u"使用フラグ"_qs, u"1"_qs},
                    {u"評価項目"_qs, u"項目"_qs + QString::number(i)},
                    {u"ランク"_qs, QString::number(i)},
                    {u"入力形式フラグ"_qs, u"0"_qs},
                    {u"A評価"_qs, u"80"_qs},
                    {u"B評価"_qs, u"60"_qs},
                    {u"C評価"_qs, u"0"_qs},
                    {u"D評価"_qs, u"0"_qs}});
        }
        ASSERT_TRUE(c.Save());
    }
    // The login in SetUp loaded the class before these rows existed, so the context is loaded
    // again.
    login(m_archive);
    ScriptedPrompter prompter;
    CEvEdit& editor = open();
    // The editor holds the sixteen items in rows() although the grid shows fourteen. The last two
    // reach the save from there, with their ranks 15 and 16 unchanged.
    EXPECT_EQ(editor.rows().size(), 16u);
    TypeIntoCell(editor.itemGrid(), kFirstItemMarkColumn, 0, u"90"_qs);
    prompter.answerMessage(IDYES);
    press(editor, kApplyButton);
    const QStringList items = stored();
    ASSERT_EQ(items.size(), 16);
    EXPECT_EQ(items[0], u"3001:計算:1:90/66"_qs);
    EXPECT_EQ(items[14], u"3115:項目15:15:80/60"_qs);
    EXPECT_EQ(items[15], u"3116:項目16:16:80/60"_qs);
}

TEST_F(EvEditTest, AFailedSaveKeepsTheEditsForTheNextTry) {
    ScriptedPrompter prompter;
    CEvEdit& editor = open();
    const QStringList before = stored();
    TypeIntoCell(editor.itemGrid(), kNameColumn, 1, u"発表"_qs);
    TypeIntoCell(editor.itemGrid(), kFirstItemMarkColumn, 1, u"70"_qs);
    TypeIntoCell(editor.itemGrid(), kFirstItemMarkColumn + 1, 1, u"40"_qs);
    {
        // The fault fails the insert of the new item's row in class.xml. It ends with this block,
        // so the second try below meets a working store.
        const store::ScopedStoreFault fault(Failing({store::StoreWrite::Insert, m_archive, u"class.xml"_qs}));
        prompter.answerMessage(IDYES).answerMessage(IDOK);
        press(editor, kSaveCloseButton);
    }
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(editor.IsEdited());
    EXPECT_EQ(CellText(editor.itemGrid(), kNameColumn, 1), u"発表"_qs);
    EXPECT_EQ(stored(), before);
    // Another screen's save (or the logout's) writes nothing of it.
    ASSERT_EQ(store::MyXmlRWApp::SaveXML(m_archive, u"class.xml"_qs), 0);
    EXPECT_EQ(stored(), before);
    // The second try types nothing again: the grid still holds the new item, and the edited mark
    // makes the save ask once more.
    prompter.answerMessage(IDYES);
    press(editor, kSaveCloseButton);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(stored(), (QStringList{u"3001:計算:1:80/66"_qs, u"3050:発表:2:70/40"_qs}));
}

TEST_F(EvEditTest, AnEditedSubjectAsksBeforeAnotherIsChosen) {
    ScriptedPrompter prompter;
    CEvEdit& editor = open();
    auto* combo = editor.itemAs<QComboBox>(kSubjectCombo);
    ASSERT_NE(combo, nullptr);
    // Looked up by subject code, as the position in the list depends on which subjects the class
    // has.
    const int japanese = combo->findData(kJapanese);
    ASSERT_GE(japanese, 0);
    TypeIntoCell(editor.itemGrid(), kNameColumn, 1, u"発表"_qs);
    // choose() has already moved the combo when the question comes up. On Cancel the editor must
    // set it back, or it would name 国語 above the items of 算数.
    prompter.answerMessage(IDCANCEL);
    choose(*combo, japanese);
    EXPECT_EQ(editor.subjectCode(), kArithmetic);
    EXPECT_EQ(combo->currentData().toInt(), kArithmetic);
    EXPECT_TRUE(editor.IsEdited());
    prompter.answerMessage(IDNO);
    choose(*combo, japanese);
    EXPECT_EQ(editor.subjectCode(), kJapanese);
    EXPECT_EQ(context().screen().currentSubjectCode, kJapanese);
    EXPECT_EQ(CellText(editor.itemGrid(), kNameColumn, 0), u"聞く"_qs);
    EXPECT_FALSE(editor.IsEdited());
    // Closing untouched asks nothing.
    press(editor, evalscreens::evedit::kCancelButton);
    EXPECT_FALSE(editor.isVisible());
    // One question for each of the two choices; a third message would mean that closing had asked
    // as well.
    EXPECT_EQ(prompter.messages().size(), 2u);
}

}  // namespace

}  // namespace tests
