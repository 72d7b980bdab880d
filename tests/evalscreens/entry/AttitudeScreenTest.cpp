/*
 * Drives the attitude evaluation screen of a logged-in test class through real clicks, typed keys
 * and direct calls, then checks three views of the result: the grid cells, the screen's rows() and
 * what class.xml holds after a save. A typical test shapes an AttitudeClassData, opens the screen
 * on unit K1, edits cells and reads the outcome back. Message boxes are answered from a queue, so
 * an answer has to be queued before the step that asks. Many expected numbers follow from one
 * rule: the overall number is the average of the items that have a value, and the unit's criteria
 * turn it into a mark.
 */
#include "app/CScoreEvalBase.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "classcontext/ClassScreenSettings.h"
#include "classdata/DisplayTables.h"
#include "controls/CExComboBox.h"
#include "evalscreens/EvaluationSetIds.h"
#include "platform/ui/HeldInput.h"
#include "platform/ui/Notifications.h"
#include "scores/KeyboardIds.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreFaults.h"
#include "tests/evalscreens/entry/AttitudeScreenFixture.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/SubjectOutside.h"
#include "tests/support/TestOutput.h"
#include "tests/support/TypeAhead.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace evaluation;
using namespace evalscreens;
using platform::ui::IDCANCEL;
using platform::ui::IDNO;
using platform::ui::IDOK;
using platform::ui::IDYES;

namespace tests {

namespace {

const QString kOverall = u"総評価"_qs;
// The texts of this column and of 欠席 have two digits: the first is the state of the box, the
// second whether it can be operated. "01" is off and open, "11" on and open, "10" on but closed,
// "00" off and closed.
const QString kOverallLock = u"総評価ロック"_qs;
const QString kAbsence = u"欠席"_qs;
// The columns that rowTexts joins with "|" for comparison. Item columns are named by their
// position from 0, so "0" holds item 1001 and "3" the numeric item 1004.
const QStringList kRow = {u"番号"_qs, u"欠席"_qs, u"氏名"_qs,   u"0"_qs,           u"1"_qs,
                          u"2"_qs,    u"3"_qs,    u"総評価"_qs, u"総評価ロック"_qs};

// Of the two flags, markEntered goes with a value given as a mark and numberEntered with one given
// as a number. The numeric item 1004 is therefore stored with false, true and the mark items with
// true, false.
evaluation::_stAttitudeItemValue stored(int code, const QString& mark, int number, bool markEntered,
                                        bool numberEntered) {
    return {code, mark, number, markEntered, numberEntered};
}

// 石田 (11, first in entry order) has values in K1; 大野 (14) transferred out after being evaluated.
AttitudeClassData evaluatedClass() {
    AttitudeClassData d = TwoUnitClass();
    // The 72 of pupil 11 is neither the average of the items (100, 66 and 70 give 78) nor the
    // worth of a B (66). A test that still finds 72 knows the stored number was neither recomputed
    // nor derived again from the mark.
    d.stored = {
        {11,
         u"K1"_qs,
         u"B"_qs,
         72,
         false,
         false,
         false,
         false,
         {stored(1001, u"A"_qs, 100, true, false), stored(1002, u"B"_qs, 66, true, false),
          stored(1004, u"B"_qs, 70, false, true)}},
        {14, u"K1"_qs, u"A"_qs, 100, true, false, false, false, {stored(1001, u"A"_qs, 100, true, false)}},
    };
    return d;
}

// Adds helpers that act on the screen or grid passed to them and keep no state of their own.
class EntryScreenTest : public AttitudeScreenTest {
protected:
    // Writes the picture for a person to look at; nothing is compared with it, so a changed look
    // does not fail a test.
    static QImage savePicture(QWidget& widget, const QString& name) {
        const QImage picture = widget.grab().toImage();
        saveTestPicture(picture, u"evaluation_screens"_qs, name);
        return picture;
    }
    static bool checked(const platform::ui::Dialog& screen, int id) {
        return screen.itemAs<QAbstractButton>(id)->isChecked();
    }
    // Sends the selection change itself after moving the list, so the outcome can be checked as
    // soon as this returns. If the screen has unsaved edits, the answer to its question must be
    // queued before the call.
    static void chooseUnit(CEvaluationSetClass& screen, int index) {
        screen.itemAs<QComboBox>(app::kUnitChoice)->setCurrentIndex(index);
        screen.notifyCommand(app::kUnitChoice, platform::ui::CBN_SELCHANGE);
    }
    // Reads the lock of a single cell. A locked unit or a term without units closes the grid as a
    // whole, which the tests check through grid.readOnly() instead.
    static bool readOnlyCell(const controls::CExGrid& grid, const QString& column, int row) {
        return grid.GetCell(column, row)->hasFlag(controls::kCellLocked);
    }
};

}  // namespace

TEST_F(EntryScreenTest, ShowsTheActivePupilsWithTheirStoredValuesAndGreySpareColumns) {
    CEvaluationSetClass& screen = openAttitude(evaluatedClass());
    controls::CExGrid& grid = screen.grid();
    EXPECT_EQ(screen.currentUnitCode(), u"K1"_qs);
    // The class has five pupils, 10 to 14, and 14 has left, so four rows remain. Row 0 is pupil 11
    // and row 1 is pupil 12, who has no values in K1 and serves as the empty row in many tests.
    ASSERT_EQ(grid.GetRowCount(), 4) << "the transferred pupil is not listed";
    EXPECT_EQ(rowTexts(grid, 0, kRow), u"2|01|石田 花子|A|B||70|B|01"_qs);
    EXPECT_EQ(rowTexts(grid, 2, kRow), u"1|01|青木 一郎||||||01"_qs);
    EXPECT_EQ(grid.GetCell(u"0"_qs, 0)->textColor, classdata::EvaluationMarkColour(u"A"_qs));
    EXPECT_EQ(grid.GetCell(u"1"_qs, 0)->textColor, classdata::EvaluationMarkColour(u"B"_qs));
    // The four items fill columns 0 to 3; the columns from 4 up have no item and must be disabled.
    for (int i = 4; i < kItemColumns; ++i) {
        EXPECT_TRUE(grid.GetCell(QString::number(i), 0)->hasFlag(controls::kCellDisabled)) << i;
    }
    EXPECT_FALSE(grid.GetCell(u"3"_qs, 0)->hasFlag(controls::kCellClickable)) << "a numeric item is typed";
    EXPECT_TRUE(grid.GetCell(u"0"_qs, 0)->hasFlag(controls::kCellClickable)) << "a mark item is clicked";
    EXPECT_EQ(grid.GetCell(kOverall, 1)->backColor, kLightBlue);
    EXPECT_TRUE(screen.item(kThreeLevelMarkButtons[0])->isVisibleTo(&screen));
    EXPECT_FALSE(screen.item(kFiveLevelMarkButtons[0])->isVisibleTo(&screen));
    EXPECT_TRUE(screen.HasNoUnsavedChanges());
    // A few more marks and an absent pupil for the picture.
    evaluationPage().CloseKeyboard();
    clickCell(grid, u"0"_qs, 1);
    // Each click moves the mark on by one step, so three clicks take the empty cell through A and
    // B to C.
    clickCell(grid, u"1"_qs, 1);
    clickCell(grid, u"1"_qs, 1);
    clickCell(grid, u"1"_qs, 1);
    // ToggleAbsence works on the row of the current cell, so the cell has to be selected first.
    select(grid, u"0"_qs, 3);
    screen.ToggleAbsence();
    settle();
    savePicture(*m_frame, u"attitude-screen"_qs);
}

TEST_F(EntryScreenTest, AFiveLevelClassOffersTheMarksAToEAndTakesANumericOverallEvaluation) {
    AttitudeClassData data = evaluatedClass();
    data.levels = 5;
    // With a numeric overall evaluation the cell shows the number, and the mark derived from it is
    // found only in rows().
    data.numericOverall = true;
    CEvaluationSetClass& screen = openAttitude(data);
    controls::CExGrid& grid = screen.grid();
    EXPECT_TRUE(screen.item(kFiveLevelMarkButtons[4])->isVisibleTo(&screen));
    EXPECT_FALSE(screen.item(kThreeLevelMarkButtons[0])->isVisibleTo(&screen));
    EXPECT_FALSE(grid.GetCell(kOverall, 1)->hasFlag(controls::kCellClickable)) << "the overall number is typed";
    select(grid, u"0"_qs, 1);
    click(screen, kFiveLevelMarkButtons[3]);
    EXPECT_EQ(cell(grid, u"0"_qs, 1), u"D"_qs);
    // D is the only value in the row, so the average is 20 itself. The mark for it comes from the
    // unit's criteria 80/66/50/40 and not from the item's thresholds, which is why a D item leads
    // to an overall E.
    EXPECT_EQ(cell(grid, kOverall, 1), u"20"_qs) << "D is worth the item's threshold 20";
    EXPECT_EQ(screen.rows()[1].overallMark, u"E"_qs) << "20 is below the criteria's D 40";
    // In the numeric form a computed overall number also counts as entered, although nobody typed
    // it.
    EXPECT_TRUE(screen.rows()[1].overallNumberEntered);
    m_prompts.answerMessage();
    select(grid, kOverall, 1);
    click(screen, kFiveLevelMarkButtons[0]);
    EXPECT_EQ(messageTexts().last(), QString::fromUtf16(kMarkIntoNumberMessage));
    // 55 reaches the C limit of 50 but not the B limit of 66, so the mark is C.
    typeInto(grid, kOverall, 2, u"55"_qs);
    EXPECT_EQ(screen.rows()[2].overallMark, u"C"_qs) << "55 against the criteria 80/66/50/40";
    EXPECT_EQ(screen.rows()[2].overallNumber, 55);
    evaluationPage().CloseKeyboard();
    settle();
    savePicture(*m_frame, u"attitude-screen-five-levels"_qs);
}

TEST_F(EntryScreenTest, AClickedMarkComputesTheOverallEvaluationAndUndoPutsBothBack) {
    CEvaluationSetClass& screen = openAttitude(evaluatedClass());
    controls::CExGrid& grid = screen.grid();
    // Items without a value are left out of the average: a single A gives 100, not 100 divided by
    // four.
    clickCell(grid, u"0"_qs, 1);
    EXPECT_EQ(cell(grid, u"0"_qs, 1), u"A"_qs);
    EXPECT_EQ(cell(grid, kOverall, 1), u"A"_qs);
    EXPECT_EQ(screen.rows()[1].overallNumber, 100);
    clickCell(grid, u"0"_qs, 1);
    EXPECT_EQ(cell(grid, u"0"_qs, 1), u"B"_qs);
    EXPECT_EQ(cell(grid, kOverall, 1), u"B"_qs) << "66 against the criteria 80/66";
    EXPECT_EQ(screen.rows()[1].overallNumber, 66);
    EXPECT_FALSE(screen.HasNoUnsavedChanges());

    // One undo step takes back the item mark together with the overall evaluation computed from
    // it, both in the cells and in rows(). Splitting them into two steps would leave an overall
    // value that does not match its items.
    screen.OnUndo();
    EXPECT_EQ(cell(grid, u"0"_qs, 1), u"A"_qs);
    EXPECT_EQ(cell(grid, kOverall, 1), u"A"_qs);
    EXPECT_EQ(screen.rows()[1].items[0].mark, u"A"_qs);
    EXPECT_EQ(screen.rows()[1].overallNumber, 100);
    screen.OnRedo();
    EXPECT_EQ(cell(grid, kOverall, 1), u"B"_qs);
    EXPECT_EQ(screen.rows()[1].overallNumber, 66);
}

TEST_F(EntryScreenTest, ASaveWritesTheUnitAndKeepsTheRowsOfATransferredPupil) {
    CEvaluationSetClass& screen = openAttitude(evaluatedClass());
    controls::CExGrid& grid = screen.grid();
    // Adds an A for item 1003 to pupil 11. The overall number becomes (100 + 66 + 100 + 70) / 4 =
    // 84, which is at least 80 and so an A; this is the 11:A/84 expected after the save.
    clickCell(grid, u"2"_qs, 0);
    typeInto(grid, u"3"_qs, 1, u"95"_qs);
    EXPECT_EQ(cell(grid, kOverall, 1), u"A"_qs) << "95 of the numeric item alone";
    click(screen, app::kSaveButton);
    EXPECT_TRUE(screen.HasNoUnsavedChanges());
    // Pupils 10 and 13 were never evaluated and are still written, with an empty mark and -1 for
    // no number. Pupil 14 is not in the grid, so the save has to carry over the stored rows rather
    // than write the visible ones alone.
    EXPECT_EQ(storedOverall(u"K1"_qs),
              (QStringList{u"10:/-1"_qs, u"11:A/84"_qs, u"12:A/95"_qs, u"13:/-1"_qs, u"14:A/100"_qs}));
    const QStringList items = storedItems(u"K1"_qs);
    EXPECT_TRUE(items.contains(u"14:1001:A/100/1/0"_qs)) << items.join(u' ').toStdString();
    EXPECT_TRUE(items.contains(u"11:1003:A/100/1/0"_qs)) << items.join(u' ').toStdString();
    EXPECT_TRUE(items.contains(u"12:1004:A/95/0/1"_qs)) << items.join(u' ').toStdString();
    EXPECT_EQ(storedUnitField(u"K1"_qs, u"関意態入力フラグ"_qs), u"1"_qs);
}

TEST_F(EntryScreenTest, KeyboardEntryIsRefusedWithTheReasonWhereItDoesNotFit) {
    struct Case {
        const char* name;
        // Brings the screen into the state that must refuse the entry; left empty when the column
        // alone is the reason.
        std::function<void(CEvaluationSetClass&)> given;
        QString column;
        bool number;
        QString message;
    };
    // The entry goes to row 1, whose cells start empty, so a value that slipped through would show
    // up as text.
    const Case cases[] = {
        {"unit locked", [](CEvaluationSetClass& s) { s.itemAs<QAbstractButton>(app::kLockCheck)->setChecked(true); },
         u"0"_qs, false, QString::fromUtf16(kUnitLockedMessage)},
        {"absent", [](CEvaluationSetClass& s) { s.grid().SetCellText(u"欠席"_qs, 1, u"11"_qs, false, true); }, u"0"_qs,
         false, QString::fromUtf16(kAbsentMessage)},
        {"mark into a numeric item", {}, u"3"_qs, false, QString::fromUtf16(kMarkIntoNumberMessage)},
        {"number into a mark item", {}, u"0"_qs, true, QString::fromUtf16(kNumberIntoMarkMessage)},
        {"overall locked",
         [](CEvaluationSetClass& s) { s.grid().SetCellText(u"総評価ロック"_qs, 1, u"11"_qs, false, true); },
         u"総評価"_qs, false, QString::fromUtf16(kOverallLockedMessage)},
    };
    for (const Case& c : cases) {
        CEvaluationSetClass& screen = openAttitude(evaluatedClass());
        // Calling an empty std::function throws, so the cases without a preparation have to skip
        // it.
        if (c.given) {
            c.given(screen);
        }
        select(screen.grid(), c.column, 1);
        m_prompts.answerMessage();
        if (c.number) {
            screen.SetCellInput(50, -1);
        } else {
            screen.InputMark(u"A"_qs, 28);
        }
        EXPECT_EQ(messageTexts().last(), c.message) << c.name;
        EXPECT_EQ(cell(screen.grid(), c.column, 1), QString()) << c.name;
        // Logging out with unsaved changes asks whether to save. The No is queued only when the
        // preparation left such changes, so that no unused answer is carried into the next case.
        if (!screen.HasNoUnsavedChanges()) {
            m_prompts.answerMessage(IDNO);
        }
        menu().Logout();
        settle();
    }
}

TEST_F(EntryScreenTest, TheEvaluationKeyboardAndTheLetterKeysPutMarks) {
    AttitudeClassData data = evaluatedClass();
    CEvaluationSetClass& screen = openAttitude(data);
    controls::CExGrid& grid = screen.grid();
    // Sets the direction in which the current cell moves after an entry. It is kept in the
    // application state, and false means to the right.
    click(screen, app::kMoveRightEvaluation);
    EXPECT_FALSE(context().applicationState().attitudeDirection);
    click(screen, app::kKeyboardButton);
    platform::ui::Dialog* keyboard = evaluationPage().keyboard();
    ASSERT_NE(keyboard, nullptr);
    select(grid, u"0"_qs, 1);
    click(*keyboard, scores::kThreeLevelMarkKeys[2]);
    EXPECT_EQ(cell(grid, u"0"_qs, 1), u"C"_qs);
    EXPECT_EQ(m_played.last(), u"clip 30"_qs);
    EXPECT_EQ(grid.GetCurrentCell().column->name, u"1"_qs) << "moves on to the right";

    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_B);
    // A letter is applied a moment after the key press, so the cell has to be waited for and
    // cannot be checked right away.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cell(grid, u"1"_qs, 1) == u"B"; }));
    EXPECT_EQ(m_played.last(), u"clip 29"_qs);
    // D is no mark of a three-level class.
    select(grid, u"2"_qs, 1);
    QTest::keyClick(&grid, Qt::Key_D);
    // Shows that the key was really taken up. Without this check the wait below could end at once,
    // and the empty cell would prove nothing about D being turned down.
    ASSERT_TRUE(platform::ui::isInputHeld(&screen));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !platform::ui::isInputHeld(&screen); }));
    EXPECT_EQ(cell(grid, u"2"_qs, 1), QString());
    // A letter typed on a button still marks the grid's current cell.
    QTest::keyClick(screen.item(kLinkAllButton), Qt::Key_A);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cell(grid, u"2"_qs, 1) == u"A"; }));
    EXPECT_EQ(screen.rows()[1].items[1].mark, u"B"_qs);
    // The row now holds C, B and A: (33 + 66 + 100) / 3 is 66.3, kept as 66, which just reaches
    // the B limit.
    EXPECT_EQ(cell(grid, kOverall, 1), u"B"_qs) << "33, 66 and 100 give 66";
    // The full-marks key of the keyboard enters 100 into a numeric item and reads it out.
    select(grid, u"3"_qs, 2);
    // A first argument of -1 asks for the full marks, where an ordinary number such as 50 is
    // passed as it is.
    screen.SetCellInput(-1, -1);
    EXPECT_EQ(cell(grid, u"3"_qs, 2), u"100"_qs);
    EXPECT_EQ(m_played.last(), u"say 100"_qs);
}

// Letters typed faster than the screen applies them (each waits a moment to be seen through): every letter marks
// the cell current at its turn, in the order typed, and the save keeps all of them.
TEST_F(EntryScreenTest, LettersTypedAheadEachMarkTheirOwnCell) {
    CEvaluationSetClass& screen = openAttitude(evaluatedClass());
    controls::CExGrid& grid = screen.grid();
    // The direction is not changed here, so the cell moves down after each letter: C goes to row
    // 0, A to row 1, B to row 2, and the current cell ends on row 3.
    select(grid, u"1"_qs, 0);
    grid.setFocus();
    postKeysTogether(&grid, strokesOf(u"cab"_qs));
    // Both conditions are needed: the cell must have reached the last row and no letter may still
    // be waiting, or the save below could come too early.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return grid.GetCurrentCell().row == 3 && !platform::ui::isInputHeld(&screen); }, 1000));
    EXPECT_EQ(QStringList({cell(grid, u"1"_qs, 0), cell(grid, u"1"_qs, 1), cell(grid, u"1"_qs, 2)}),
              (QStringList{u"C"_qs, u"A"_qs, u"B"_qs}));
    EXPECT_EQ(grid.GetCurrentCell().row, 3) << "each letter moved on as after Enter";
    click(screen, app::kSaveButton);
    QStringList marks;
    for (const QString& item : storedItems(u"K1"_qs)) {
        // Cuts the mark out of the saved text: "11:1002:C/33/1/0" gives "C/33/1/0" by the colons
        // and then "C" by the slash.
        const QString mark = item.section(u':', 2, 2).section(u'/', 0, 0);
        if (item.contains(u":1002:"_qs) && !mark.isEmpty()) {
            marks << mark;
        }
    }
    // The saved rows need not come in the order of the grid's rows, so the marks are compared
    // sorted.
    marks.sort();
    EXPECT_EQ(marks, (QStringList{u"A"_qs, u"B"_qs, u"C"_qs})) << storedItems(u"K1"_qs).join(u' ').toStdString();
}

TEST_F(EntryScreenTest, AbsenceEmptiesTheRowAndItsUndoBringsItBack) {
    CEvaluationSetClass& screen = openAttitude(evaluatedClass());
    controls::CExGrid& grid = screen.grid();
    select(grid, u"0"_qs, 0);
    // Absence clears the item marks, the overall mark and its number, closes the cells and moves
    // the current cell to the next row. All of this is one undo step.
    screen.ToggleAbsence();
    EXPECT_EQ(rowTexts(grid, 0, kRow), u"2|11|石田 花子||||||01"_qs);
    EXPECT_EQ(screen.rows()[0].items[0].mark, QString());
    EXPECT_EQ(screen.rows()[0].overallNumber, -1);
    EXPECT_TRUE(screen.rows()[0].absent);
    EXPECT_EQ(grid.GetCell(u"0"_qs, 0)->backColor, kAbsentGrey);
    EXPECT_TRUE(readOnlyCell(grid, u"0"_qs, 0));
    EXPECT_EQ(grid.GetCurrentCell().row, 1);

    screen.OnUndo();
    EXPECT_EQ(rowTexts(grid, 0, kRow), u"2|01|石田 花子|A|B||70|B|01"_qs);
    EXPECT_EQ(screen.rows()[0].items[0].mark, u"A"_qs);
    // The stored number itself comes back; computing it again from the restored items would give
    // 78.
    EXPECT_EQ(screen.rows()[0].overallNumber, 72);
    EXPECT_FALSE(screen.rows()[0].absent);
    EXPECT_FALSE(readOnlyCell(grid, u"0"_qs, 0));
    EXPECT_EQ(grid.GetCell(u"0"_qs, 0)->backColor, kEvenRowWhite);
}

TEST_F(EntryScreenTest, LinkingEveryValueMarksTheUnitUnsavedWithoutChangingACell) {
    CEvaluationSetClass& screen = openAttitude(evaluatedClass());
    ASSERT_TRUE(screen.HasNoUnsavedChanges());
    // Linking brings marks and numbers into line with each other. The overall B takes its number
    // from the criteria, 66, and is not averaged from the items, which would give 78.
    click(screen, kLinkAllButton);
    EXPECT_FALSE(screen.HasNoUnsavedChanges());
    // The cells show the same texts as before, so the unsaved state cannot be read from the grid's
    // changed cells alone. The undo below must likewise work without a changed cell.
    EXPECT_TRUE(screen.grid().changedCells().empty());
    EXPECT_EQ(screen.rows()[0].overallNumber, 66) << "B by the criteria";
    EXPECT_EQ(screen.rows()[0].items[3].mark, u"B"_qs) << "the number 70 of the numeric item is a B";
    EXPECT_FALSE(screen.rows()[0].items[3].markEntered);
    screen.OnUndo();
    EXPECT_EQ(screen.rows()[0].overallNumber, 72);
}

TEST_F(EntryScreenTest, TheSameMarkAgainSetsOnlyItsMarkFlag) {
    AttitudeClassData data = evaluatedClass();
    // Item 1002 keeps its B and 66 but no longer counts as entered by mark, so giving B again
    // changes the flag and nothing else.
    data.stored[0].items[1].markEntered = false;
    CEvaluationSetClass& screen = openAttitude(data);
    select(screen.grid(), u"1"_qs, 0);
    click(screen, kThreeLevelMarkButtons[1]);
    EXPECT_TRUE(screen.rows()[0].items[1].markEntered);
    // The number flag has to stay off: the saved B/66/1/0 means a value entered as a mark, with 66
    // following from it.
    EXPECT_FALSE(screen.rows()[0].items[1].numberEntered);
    EXPECT_EQ(m_played.last(), u"clip 29"_qs);
    click(screen, app::kSaveButton);
    EXPECT_TRUE(storedItems(u"K1"_qs).contains(u"11:1002:B/66/1/0"_qs));
}

TEST_F(EntryScreenTest, AUnitWithoutAttitudeCriteriaIsToldOnceAndItsOverallEvaluationStays) {
    AttitudeClassData data = evaluatedClass();
    // The 関意態 row of a unit carries the criteria for the overall evaluation; without it K2 has
    // none, while K1 keeps its own.
    std::erase_if(data.scores.viewpoints,
                  [](const ScoreViewpoint& v) { return v.unit == u"K2" && v.name == u"関意態"; });
    CEvaluationSetClass& screen = openAttitude(data);
    m_prompts.answerMessage();
    chooseUnit(screen, 1);
    EXPECT_EQ(screen.currentUnitCode(), u"K2"_qs);
    EXPECT_EQ(messageTexts().last(), QString::fromUtf16(kNoCriteriaMessage));
    controls::CExGrid& grid = screen.grid();
    EXPECT_TRUE(readOnlyCell(grid, kOverall, 0));
    // Item marks can still be entered without criteria; only the overall evaluation stays closed
    // and empty, even when a recalculation is asked for.
    clickCell(grid, u"0"_qs, 0);
    EXPECT_EQ(cell(grid, u"0"_qs, 0), u"A"_qs);
    EXPECT_EQ(cell(grid, kOverall, 0), QString()) << "nothing to compute it by";
    click(screen, kRecalcAllButton);
    EXPECT_EQ(cell(grid, kOverall, 0), QString());
    // Saved, then back to K2: no second notice.
    m_prompts.answerMessage(IDYES);
    // Leaving K2 with the new mark asks about saving and uses the queued Yes, so the A found at
    // the end was read back from the saved unit.
    chooseUnit(screen, 0);
    chooseUnit(screen, 1);
    EXPECT_TRUE(m_prompts.allAnswersUsed());
    EXPECT_EQ(cell(grid, u"0"_qs, 0), u"A"_qs);
}

TEST_F(EntryScreenTest, AUnitChangeAnsweredCancelKeepsTheUnitAndItsEdits) {
    CEvaluationSetClass& screen = openAttitude(evaluatedClass());
    controls::CExGrid& grid = screen.grid();
    clickCell(grid, u"0"_qs, 1);
    m_prompts.answerMessage(IDCANCEL);
    chooseUnit(screen, 1);
    EXPECT_EQ(screen.currentUnitCode(), u"K1"_qs);
    // The list had already moved to K2 when the question came, so Cancel must also set it back;
    // otherwise it would name a unit other than the one in the grid.
    EXPECT_EQ(screen.itemAs<QComboBox>(app::kUnitChoice)->currentIndex(), 0);
    EXPECT_EQ(cell(grid, u"0"_qs, 1), u"A"_qs);
    EXPECT_FALSE(screen.HasNoUnsavedChanges());

    m_prompts.answerMessage(IDYES);
    // The next-unit button goes through the same question as the list. Yes writes K1 before K2 is
    // loaded.
    click(screen, app::kNextUnitButton);
    EXPECT_EQ(screen.currentUnitCode(), u"K2"_qs);
    EXPECT_TRUE(storedOverall(u"K1"_qs).contains(u"12:A/100"_qs));
    EXPECT_TRUE(screen.HasNoUnsavedChanges());
}

// A unit chosen in the list is told at once and told again when the choice settles. The question is asked once, on
// the first notice; when the second lands after the answer the screen stays on what the answer left: Cancel keeps
// the unit, its edit and the list on it; No loads the chosen unit and drops the edit unwritten.
TEST_F(EntryScreenTest, TheSettledNoticeOfAUnitChoiceLandsAfterTheSaveQuestionWithoutAskingAgain) {
    CEvaluationSetClass& screen = openAttitude(evaluatedClass());
    controls::CExGrid& grid = screen.grid();
    const QStringList stored = storedItems(u"K1"_qs);
    clickCell(grid, u"0"_qs, 1);
    ASSERT_EQ(cell(grid, u"0"_qs, 1), u"A"_qs);
    auto* units = screen.itemAs<controls::CExComboBox>(app::kUnitChoice);
    ASSERT_NE(units, nullptr);
    struct Case {
        int answer;
        QString unit;
        int listed;
        QString edited;
    };
    // The order matters: Cancel leaves K1 shown with its edit and the list on entry 0, which is
    // exactly the state the No case starts from.
    for (const Case& c : {Case{IDCANCEL, u"K1"_qs, 0, u"A"_qs}, Case{IDNO, u"K2"_qs, 1, QString()}}) {
        const qsizetype asked = messageTexts().size();
        m_prompts.answerMessage(c.answer);
        // Moves the list without chooseUnit, because the list's own immediate and delayed notices
        // are what is being tested.
        units->setCurrentIndex(1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !units->isDelayedNoticePending(); }, 5000)) << c.answer;
        settle();
        EXPECT_EQ(messageTexts().size(), asked + 1) << c.answer;
        EXPECT_EQ(screen.currentUnitCode(), c.unit) << c.answer;
        EXPECT_EQ(units->currentIndex(), c.listed) << c.answer;
        EXPECT_EQ(cell(grid, u"0"_qs, 1), c.edited) << c.answer;
        EXPECT_EQ(screen.HasNoUnsavedChanges(), c.answer == IDNO) << c.answer;
        EXPECT_EQ(storedItems(u"K1"_qs), stored) << "nothing written unasked";
    }
}

TEST_F(EntryScreenTest, ATermWithoutUnitsShowsAnEmptyClosedGrid) {
    CEvaluationSetClass& screen = openAttitude(evaluatedClass());
    auto* terms = screen.itemAs<QComboBox>(app::kTermChoice);
    // The class has units in terms 1 and 2 only, so the third entry leads to a term without any.
    terms->setCurrentIndex(2);
    screen.notifyCommand(app::kTermChoice, platform::ui::CBN_SELCHANGE);
    EXPECT_EQ(screen.currentUnitCode(), QString());
    // The pupils stay listed even though there is no unit to evaluate them in.
    EXPECT_EQ(screen.grid().GetRowCount(), 4);
    EXPECT_TRUE(screen.grid().readOnly());
    for (const int id : {app::kLockCheck, app::kSaveButton, kLockAllButton, kRecalcAllButton, kLinkAllButton,
                         kThreeLevelMarkButtons[0]}) {
        EXPECT_FALSE(screen.item(id)->isEnabled()) << id;
    }
    controls::CExStatic* caption = evaluationPage().captionLabel(0);
    // The page may have no caption label at all; if it has one, it must not keep the name of the
    // last unit.
    EXPECT_TRUE(!caption || caption->text().isEmpty());
}

TEST_F(EntryScreenTest, ASubjectOutOnAnotherComputerIsShownClosed) {
    AttitudeClassData data = evaluatedClass();
    // Makes the lock box show that a stored state stays visible while the box itself is closed,
    // the "10" checked below.
    data.stored[0].locked = true;
    // The subject is marked as out after the login and before the page opens, so the screen meets
    // this state when it is first shown.
    CEvaluationSetClass& screen = openAttitude(data, [this] { MarkSubjectOutside(context(), 10); });
    controls::CExGrid& grid = screen.grid();
    EXPECT_TRUE(screen.item(app::kExternalWorkLabel)->isVisibleTo(&screen));
    EXPECT_TRUE(readOnlyCell(grid, u"0"_qs, 0));
    EXPECT_TRUE(readOnlyCell(grid, kOverall, 0));
    EXPECT_EQ(cell(grid, kAbsence, 0), u"00"_qs);
    EXPECT_EQ(cell(grid, kOverallLock, 0), u"10"_qs);
    for (const int id : {app::kSaveButton, kRecalcAllButton, kThreeLevelMarkButtons[0], app::kKeyboardButton}) {
        EXPECT_FALSE(screen.item(id)->isEnabled()) << id;
    }
    select(grid, u"0"_qs, 0);
    // The mark buttons are disabled here, so the entry is called directly to reach the screen's
    // own handling.
    screen.InputMark(u"A"_qs, 28);
    EXPECT_EQ(cell(grid, u"0"_qs, 0), u"A"_qs) << "the stored mark stays";
    EXPECT_TRUE(screen.HasNoUnsavedChanges());
}

TEST_F(EntryScreenTest, TheUnitLockAndTheOverallLocksCloseWhatTheyLock) {
    CEvaluationSetClass& screen = openAttitude(evaluatedClass());
    controls::CExGrid& grid = screen.grid();
    click(screen, app::kLockCheck);
    // The unit lock is written as soon as the box is clicked, without the save button.
    EXPECT_EQ(storedUnitField(u"K1"_qs, u"関意態ロックフラグ"_qs), u"1"_qs);
    EXPECT_TRUE(grid.readOnly());
    select(grid, u"0"_qs, 1);
    click(screen, kThreeLevelMarkButtons[0]);
    EXPECT_EQ(cell(grid, u"0"_qs, 1), QString());
    click(screen, app::kLockCheck);
    EXPECT_EQ(storedUnitField(u"K1"_qs, u"関意態ロックフラグ"_qs), u"0"_qs);

    // These locks close the overall evaluation pupil by pupil, while the item cells stay open,
    // unlike the unit lock above.
    click(screen, kLockAllButton);
    for (int row = 0; row < grid.GetRowCount(); ++row) {
        EXPECT_EQ(cell(grid, kOverallLock, row), u"11"_qs) << row;
        EXPECT_TRUE(readOnlyCell(grid, kOverall, row)) << row;
        EXPECT_TRUE(screen.rows()[static_cast<size_t>(row)].locked) << row;
    }
    clickCell(grid, u"0"_qs, 1);
    EXPECT_EQ(cell(grid, kOverall, 1), QString()) << "a locked overall evaluation is not recomputed";
    click(screen, kUnlockAllButton);
    EXPECT_EQ(cell(grid, kOverallLock, 1), u"01"_qs);
    EXPECT_FALSE(readOnlyCell(grid, kOverall, 1));
}

TEST_F(EntryScreenTest, AFailedSaveKeepsTheEditsForAnotherTry) {
    CEvaluationSetClass& screen = openAttitude(evaluatedClass());
    clickCell(screen.grid(), u"0"_qs, 1);
    {
        // The fault lasts until the closing brace. It must be gone before the second save, which
        // is expected to succeed.
        const store::ScopedStoreFault fault(Failing({store::StoreWrite::Insert, m_archive, u"class.xml"_qs}));
        m_prompts.answerMessage();
        click(screen, app::kSaveButton);
    }
    EXPECT_FALSE(screen.HasNoUnsavedChanges());
    EXPECT_TRUE(screen.grid().canUndo());
    EXPECT_EQ(cell(screen.grid(), u"0"_qs, 1), u"A"_qs);
    // Another screen's save (or the logout's) writes nothing of it.
    ASSERT_EQ(store::MyXmlRWApp::SaveXML(m_archive, u"class.xml"_qs), 0);
    EXPECT_FALSE(storedOverall(u"K1"_qs).contains(u"12:A/100"_qs));
    click(screen, app::kSaveButton);
    EXPECT_TRUE(storedOverall(u"K1"_qs).contains(u"12:A/100"_qs));
}

TEST_F(EntryScreenTest, ThePreTestBoxAddsTheSubTestUnitsAndIsRememberedInTheScreenSettings) {
    AttitudeClassData data = evaluatedClass();
    data.scores.units.push_back({u"P1"_qs, 10, 4, 1, 4, true});
    for (const ScoreViewpoint& v : JapaneseViewpoints(u"P1"_qs)) {
        data.scores.viewpoints.push_back(v);
    }
    CEvaluationSetClass& screen = openAttitude(data);
    auto* units = screen.itemAs<QComboBox>(app::kUnitChoice);
    // The list holds the units of the chosen term, K1 and K2; P1 belongs to it too but appears
    // only once the box is checked.
    EXPECT_EQ(units->count(), 2);
    ASSERT_TRUE(screen.item(kPretestCheck)->isEnabled());
    click(screen, kPretestCheck);
    EXPECT_EQ(units->count(), 3);
    // The choice is kept in the screen settings at the click, with no save of the unit.
    EXPECT_TRUE(context().screen().values.Flag(classcontext::kRowEvaluationPreTest));
    EXPECT_TRUE(checked(screen, kPretestCheck));
}

TEST_F(EntryScreenTest, ItemsBeyondTheFourteenColumnsKeepTheirValuesThroughASave) {
    AttitudeClassData data = evaluatedClass();
    data.items.clear();
    // Sixteen items for fourteen columns: codes 1015 and 1016 get no column but still have their
    // place in rows().
    for (int i = 0; i < 16; ++i) {
        data.items.push_back({1001 + i, u"項目"_qs + QString::number(i + 1), false, 80, 66, 40, 20});
    }
    data.stored[0].items = {stored(1001, u"B"_qs, 66, true, false), stored(1016, u"A"_qs, 100, true, false)};
    CEvaluationSetClass& screen = openAttitude(data);
    controls::CExGrid& grid = screen.grid();
    ASSERT_EQ(screen.rows()[0].items.size(), 16u);
    EXPECT_FALSE(grid.GetCell(u"13"_qs, 0)->hasFlag(controls::kCellDisabled));
    clickCell(grid, u"0"_qs, 0);
    EXPECT_EQ(cell(grid, u"0"_qs, 0), u"C"_qs);
    // The hidden item counts in the average: (33 + 100) / 2 is 66.5, and the fraction is dropped.
    EXPECT_EQ(screen.rows()[0].overallNumber, 66) << "33 and the hidden 100 of item 16";
    click(screen, app::kSaveButton);
    const QStringList items = storedItems(u"K1"_qs);
    EXPECT_TRUE(items.contains(u"11:1016:A/100/1/0"_qs)) << items.join(u' ').toStdString();
    EXPECT_TRUE(items.contains(u"11:1001:C/33/1/0"_qs)) << items.join(u' ').toStdString();
}

TEST_F(EntryScreenTest, CancelGoesBackToTheSavedUnitAndTheLockEditorSavesFirstThenReloads) {
    app::ScreenEntry editor;
    // Replaces the real lock editor with a dialog that records its name in m_log, so the test can
    // tell that it was opened.
    editor.make = [this](platform::ui::Dialog&) { return std::make_unique<ClosingDialog>(m_log, u"lock editor"_qs); };
    AttitudeClassData data = evaluatedClass();
    CEvaluationSetClass& screen = openAttitude(data, [&] { app::RegisterScreen(app::kLockEditorDialog, editor); });
    controls::CExGrid& grid = screen.grid();
    clickCell(grid, u"0"_qs, 1);
    m_prompts.answerMessage(IDCANCEL);
    click(screen, app::kCancelButton);
    EXPECT_EQ(cell(grid, u"0"_qs, 1), u"A"_qs) << "Cancel keeps the edit";
    // OK confirms giving up the edits: the saved unit is loaded again and the undo history is
    // emptied, so an undo cannot bring back values from before the reload.
    m_prompts.answerMessage(IDOK);
    click(screen, app::kCancelButton);
    EXPECT_EQ(cell(grid, u"0"_qs, 1), QString());
    EXPECT_TRUE(screen.HasNoUnsavedChanges());
    EXPECT_FALSE(grid.canUndo());

    clickCell(grid, u"0"_qs, 1);
    // Opening the lock editor with unsaved edits asks first. OK saves them, so the reload after
    // the editor still shows the new mark.
    m_prompts.answerMessage(IDOK);
    click(screen, app::kLockSettingsButton);
    EXPECT_EQ(m_log.last(), u"lock editor"_qs);
    EXPECT_TRUE(storedOverall(u"K1"_qs).contains(u"12:A/100"_qs)) << "saved before the editor";
    EXPECT_EQ(cell(grid, u"0"_qs, 1), u"A"_qs) << "the unit read again";
    EXPECT_TRUE(screen.HasNoUnsavedChanges());
}

}  // namespace tests
