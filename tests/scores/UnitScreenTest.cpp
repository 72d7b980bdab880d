/*
 * Drives the unit score screen as a teacher would, with simulated clicks, keys and a paste, and
 * checks the grid, the labels, the messages and what reaches the class file. An entry comes from
 * the grid's editor, the number keyboard, the enlarged view or a button and ends in the screen's
 * grid, subject to full marks, absence and lock; a save carries it into the pupil list and the
 * archive. Answers to message boxes are queued in m_prompts before the step that raises them,
 * because the box asks while that step is still running.
 */
#include "app/CScoreEvalBase.h"
#include "app/CScoreEvalSetBase.h"
#include "app/MainMenuIds.h"
#include "app/ScreenProtocol.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "scores/CScorePoint.h"
#include "scores/CScoreSubjectEnlargedDisp.h"
#include "scores/CScoreSubjectKeyBoardDlg.h"
#include "scores/KeyboardIds.h"
#include "scores/ScoreScreenIds.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreFaults.h"
#include "store/StoreMessages.h"
#include "store/StoreState.h"
#include "tests/scores/ScoreScreenFixture.h"
#include "tests/support/FailingWrites.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace scores;
using platform::ui::IDCANCEL;
using platform::ui::IDNO;
using platform::ui::IDOK;
using platform::ui::IDYES;

namespace tests {

namespace {

const QString kUnitScreenUnit = u"K1"_qs;
// Rows are compared as one text in this order. In 2|01|石田 花子|8|4|11|||23 the 2 is 番号, 01 is 欠席,
// five score columns follow with the last two empty, and 23 is 8 + 4 + 11. The first digit of 欠席
// is 1 for an absent pupil, the second is 1 while the unit is not locked, so a locked unit shows
// 00 or 10.
const QStringList kRow = QStringList{u"番号"_qs, u"欠席"_qs, u"氏名"_qs} + kScoreColumns + QStringList{u"合計"_qs};

// Two 国語 units of term 1; 石田 (the first in entry order) has scores in K1, 青木 (the third) is absent.
ScoreClassData japaneseUnit() {
    ScoreClassData d;
    d.pupils = FivePupils();
    d.units = {{kUnitScreenUnit, 10, 1}, {u"K2"_qs, 10, 2}};
    d.viewpoints = JapaneseViewpoints(kUnitScreenUnit);
    // K2 has the same columns but no scores, so moving there shows empty cells.
    for (const ScoreViewpoint& v : JapaneseViewpoints(u"K2"_qs)) {
        d.viewpoints.push_back(v);
    }
    // 言語 is stored as 11 although its parts 漢字 and 言葉 make 4 + 6 = 10. The merged and the split
    // view therefore give different totals, which tells which of them was summed.
    d.scores = {{11, kUnitScreenUnit, 102, 2, 8},
                {11, kUnitScreenUnit, 103, 3, 4},
                {11, kUnitScreenUnit, 105, 4, 11},
                {11, kUnitScreenUnit, 151, 5, 4},
                {11, kUnitScreenUnit, 152, 6, 6}};
    d.absences = {{10, kUnitScreenUnit}};
    d.soundOn = true;
    return d;
}

class UnitScreenTest : public ScoreScreenTest {
protected:
    CScoreSubject& open(const ScoreClassData& data = japaneseUnit()) {
        openScorePage(data);
        return unitScreen();
    }
    // Asks the page anew on each call, because the keyboard may have been closed or opened again
    // since. Null when no keyboard of this type is there.
    CScoreSubjectKeyBoardDlg* keyboard() const {
        return dynamic_cast<CScoreSubjectKeyBoardDlg*>(scorePage().keyboard());
    }
    QString label(CScoreSubject& screen, int id) { return screen.itemText(id); }
    bool checked(CScoreSubject& screen, int id) { return screen.itemAs<QAbstractButton>(id)->isChecked(); }
    QStringList messageTexts() const { return m_prompts.messageTexts(); }
};

}  // namespace

TEST_F(UnitScreenTest, ShowsTheUnitsPupilsAndItsScoreColumnsWithoutTheAttitudeViewpoint) {
    struct Case {
        const char* name;
        bool merged;
        QStringList names;
        QStringList sides;
        QStringList points;
        QString total;
        QString firstRow;
    };
    const Case cases[] = {
        {"言語 merged",
         true,
         {u"話・聞"_qs, u"書く"_qs, u"言語"_qs, {}, {}},
         {u"表"_qs, u"裏"_qs, u"表"_qs, {}, {}},
         {u"10"_qs, u"10"_qs, u"20"_qs, {}, {}},
         u"40"_qs,
         u"2|01|石田 花子|8|4|11|||23"_qs},
        {"漢字 and 言葉 apart",
         false,
         {u"話・聞"_qs, u"書く"_qs, u"漢字"_qs, u"言葉"_qs, {}},
         {u"表"_qs, u"裏"_qs, u"表"_qs, u"表"_qs, {}},
         {u"10"_qs, u"10"_qs, u"10"_qs, u"10"_qs, {}},
         u"40"_qs,
         u"2|01|石田 花子|8|4|4|6||22"_qs},
    };
    // The stored scores are the same in both turns. Merged, the row adds 8 + 4 + 11 = 23; split,
    // it adds 8 + 4 + 4 + 6 = 22 and leaves the stored 言語 out. The full marks come to 40 either
    // way, as 10 + 10 + 20 or as four times 10.
    for (const Case& c : cases) {
        ScoreClassData d = japaneseUnit();
        d.languageMerged = c.merged;
        CScoreSubject& screen = open(d);
        controls::CExGrid& grid = screen.grid();
        for (int i = 0; i < kViewpointColumns; ++i) {
            EXPECT_EQ(label(screen, kNameLabels[i]), c.names[i]) << c.name << " " << i;
            EXPECT_EQ(label(screen, kSideLabels[i]), c.sides[i]) << c.name << " " << i;
            EXPECT_EQ(label(screen, kPointsLabels[i]), c.points[i]) << c.name << " " << i;
        }
        EXPECT_EQ(label(screen, kTotalPointsLabel), c.total) << c.name;
        ASSERT_EQ(grid.GetRowCount(), 4) << c.name << ": the transferred pupil is not listed";
        EXPECT_EQ(rowTexts(grid, 0, kRow), c.firstRow) << c.name;
        // Ten characters reach just to the end of the name, so this covers number, absence and
        // name only.
        EXPECT_EQ(rowTexts(grid, 2, kRow).left(10), u"1|11|青木 一郎"_qs) << c.name << ": absent";
        EXPECT_EQ(grid.GetCell(u"観点1"_qs, 2)->backColor, kAbsentRowColour) << c.name;
        EXPECT_TRUE(grid.GetCell(u"観点1"_qs, 2)->hasFlag(controls::kCellLocked)) << c.name;
        EXPECT_EQ(grid.GetCell(u"観点5"_qs, 0)->backColor, kEmptyColumnColour) << c.name;
        EXPECT_TRUE(checked(screen, kLanguageCheck) == c.merged) << c.name;
        if (c.merged) {
            savePicture(*m_frame, u"unit-screen"_qs);
        }
        // Ends the login, so that the next turn opens its class from the start with the other
        // setting.
        menu().Logout();
        settle();
    }
}

}  // namespace tests

namespace tests {

// K1's 話・聞 stored a second time (other full marks) is the one column it was: its first row's full marks, the
// unit's 40 marks, 石田's 23 points.
TEST_F(UnitScreenTest, APartStoredTwiceIsOneColumn) {
    ScoreClassData d = japaneseUnit();
    // Counted as a column of its own, the repeated row would make 40 + 30 = 70 marks and add 石田's
    // 8 again for 31 points.
    d.viewpoints.push_back({kUnitScreenUnit, 102, 2, u"話・聞"_qs, 30, false, 10, 0xC0FFC0});
    CScoreSubject& screen = open(d);
    const QStringList names = {u"話・聞"_qs, u"書く"_qs, u"言語"_qs, {}, {}};
    const QStringList points = {u"10"_qs, u"10"_qs, u"20"_qs, {}, {}};
    for (int i = 0; i < kViewpointColumns; ++i) {
        EXPECT_EQ(label(screen, kNameLabels[i]), names[i]) << i;
        EXPECT_EQ(label(screen, kPointsLabels[i]), points[i]) << i;
    }
    EXPECT_EQ(label(screen, kTotalPointsLabel), u"40"_qs);
    EXPECT_EQ(rowTexts(screen.grid(), 0, kRow), u"2|01|石田 花子|8|4|11|||23"_qs);
}

TEST_F(UnitScreenTest, TypedScoresKeepTheRowTotalAndTheGridRefusesMoreThanTheFullMarks) {
    CScoreSubject& screen = open();
    controls::CExGrid& grid = screen.grid();
    typeInto(grid, u"観点1"_qs, 1, u"7"_qs);
    typeInto(grid, u"観点3"_qs, 1, u"15"_qs);
    EXPECT_EQ(rowTexts(grid, 1, kRow), u"3|01|上野 次郎|7||15|||22"_qs);
    m_prompts.answerMessage();
    // The 15 above was accepted because merged 言語 has 20 full marks; 11 is one over the 10 of this
    // column. The refused cell ends up empty rather than cut down to 10, and the two accepted
    // scores still count as unsaved.
    typeInto(grid, u"観点2"_qs, 1, u"11"_qs);
    EXPECT_EQ(messageTexts().size(), 1) << "書く has 10 full marks";
    EXPECT_EQ(cell(grid, u"観点2"_qs, 1), QString());
    EXPECT_FALSE(screen.HasNoUnsavedChanges());
}

TEST_F(UnitScreenTest, TheNumberKeyboardGathersDigitsAndEntersThemThroughTheScreen) {
    CScoreSubject& screen = open();
    controls::CExGrid& grid = screen.grid();
    CScoreSubjectKeyBoardDlg* board = keyboard();
    ASSERT_NE(board, nullptr) << "the page opens its keyboard again after the page switch";
    EXPECT_EQ(board->target(), &screen);
    select(grid, u"観点1"_qs, 1);
    m_played.clear();

    struct Step {
        int key;
        int value;  // the pending value after the key
    };
    // A digit key's id is 6001 plus its digit, and a digit turns the value v into v * 10 + digit:
    // 1, then 12. Back drops the last place to 1, the 0 key makes 10, Clear gives 0, and 1 and 5
    // end at 15, which is above the 10 marks of 観点1.
    for (const Step s : {Step{6002, 1}, {6003, 12}, {kBackKey, 1}, {6001, 10}, {kClearKey, 0}, {6002, 1}, {6006, 15}}) {
        click(*board, s.key);
        EXPECT_EQ(board->value(), s.value) << s.key;
        EXPECT_EQ(board->itemText(kValueDisplay), QString::number(s.value)) << s.key;
    }
    m_prompts.answerMessage();
    click(*board, kEnterKey);
    EXPECT_EQ(m_prompts.messages().back().text, u"得点が配点を超えています。"_qs);
    EXPECT_EQ(m_prompts.messages().back().caption, u"エラー"_qs);
    EXPECT_EQ(board->value(), 0) << "入力 empties the pending value whatever the screen did with it";
    EXPECT_EQ(cell(grid, u"観点1"_qs, 1), QString());

    // The 9 goes in and the cursor moves on. Row 2 is the absent 青木, so the next stop is row 3,
    // where the quick key then writes its 5.
    click(*board, 6010);
    click(*board, kEnterKey);
    EXPECT_EQ(cell(grid, u"観点1"_qs, 1), u"9"_qs);
    EXPECT_EQ(grid.GetCurrentCell().row, 3) << "down past the absent pupil";
    click(*board, kFirstQuickKey + 1);
    EXPECT_EQ(cell(grid, u"観点1"_qs, 3), u"5"_qs);
    EXPECT_EQ(board->value(), 0) << "a quick value leaves the pending value alone";
    select(grid, u"観点3"_qs, 1);
    // Takes the full marks of the current column, 20 for merged 言語, which with the 9 gives a total
    // of 29.
    click(*board, kFullMarksKey);
    EXPECT_EQ(cell(grid, u"観点3"_qs, 1), u"20"_qs);
    EXPECT_EQ(cell(grid, u"合計"_qs, 1), u"29"_qs);
    // Digit keys play the clip of their digit, an accepted number is spoken, and the full marks
    // key plays clip 34. Back, Clear and the refused 15 leave nothing in the list.
    EXPECT_EQ(m_played, (QStringList{u"clip 1"_qs, u"clip 2"_qs, u"clip 0"_qs, u"clip 1"_qs, u"clip 5"_qs, u"clip 9"_qs,
                                     u"say 9"_qs, u"say 5"_qs, u"clip 34"_qs}));

    // From 0, the eighth 9 gives 99999999 and the ninth changes nothing.
    for (int i = 0; i < 9; ++i) {
        click(*board, 6010);
    }
    EXPECT_EQ(board->value(), 99999999) << "no ninth place";

    // Sound off: the keys are pressed, nothing plays.
    click(*board, kSoundKeyRight);
    EXPECT_FALSE(screen.classContext().applicationState().soundOn);
    // The key stays pressed while the sound is off, the reverse of soundOn.
    EXPECT_TRUE(board->itemAs<QAbstractButton>(kSoundKeyRight)->isChecked());
    m_played.clear();
    // The pending value still holds eight nines and would take no further digit, so it is emptied
    // first.
    click(*board, kClearKey);
    click(*board, 6004);
    select(grid, u"観点2"_qs, 3);
    click(*board, kEnterKey);
    EXPECT_EQ(cell(grid, u"観点2"_qs, 3), u"3"_qs);
    EXPECT_TRUE(m_played.isEmpty());
}

TEST_F(UnitScreenTest, TheKeyboardHidesOneAreaAtATimeAndKeepsItsEdges) {
    open();
    CScoreSubjectKeyBoardDlg* board = keyboard();
    ASSERT_NE(board, nullptr);
    const int full = board->width();
    EXPECT_EQ(full, 2 * kKeyboardFrame + kFullWidth);
    // Both edges are noted because hiding the quick keys must hold the left one and hiding the
    // number pad the right one; the keys that remain then stay where they were on the desktop.
    const int left = board->x();
    const int right = board->x() + board->width();

    click(*board, kQuickToggleKey);
    EXPECT_EQ(board->width(), 2 * kKeyboardFrame + kNumberPadWidth);
    EXPECT_EQ(board->x(), left) << "the left edge stays";
    EXPECT_EQ(board->itemText(kQuickToggleKey), u"開く→"_qs);
    // The key that brings an area back sits in the other area. Hiding an area takes the other
    // one's toggle along, so the two cannot both be hidden.
    EXPECT_TRUE(board->item(kFirstQuickKey)->isHidden() && board->item(kPadToggleKey)->isHidden());
    EXPECT_FALSE(board->item(kSoundKeyLeft)->isHidden());
    EXPECT_TRUE(board->item(kSoundKeyRight)->isHidden());
    EXPECT_EQ(context().applicationState().softKeyboard, kQuickKeysHidden);
    click(*board, kQuickToggleKey);
    EXPECT_EQ(board->width(), full);

    const int quickKeyX = board->item(kFirstQuickKey)->x();
    click(*board, kPadToggleKey);
    EXPECT_EQ(board->width(), 2 * kKeyboardFrame + kQuickAreaWidth);
    EXPECT_EQ(board->x() + board->width(), right) << "the right edge stays";
    // Positions count from the keyboard's own corner. The quick keys move left in it by the pad's
    // width while the window's left edge moves right by as much.
    EXPECT_EQ(board->item(kFirstQuickKey)->x(), quickKeyX - kNumberPadWidth);
    EXPECT_TRUE(board->item(kFirstDigitKey)->isHidden() && board->item(kValueDisplay)->isHidden());
    EXPECT_TRUE(board->item(kQuickToggleKey)->isHidden()) << "it belongs to the hidden area";
    EXPECT_EQ(board->itemText(kPadToggleKey), u"←開く"_qs);
    EXPECT_EQ(context().applicationState().softKeyboard, kNumberPadHidden);
    click(*board, kPadToggleKey);
    EXPECT_EQ(board->width(), full);
    EXPECT_EQ(board->x() + board->width(), right);
    EXPECT_EQ(board->item(kFirstQuickKey)->x(), quickKeyX);
    EXPECT_EQ(context().applicationState().softKeyboard, kPanelsShown);

    // Its place is remembered until the next login.
    board->move(40, 50);
    click(*dynamic_cast<platform::ui::Dialog*>(&unitScreen()), app::kKeyboardButton);
    scorePage().CloseKeyboard();
    // The place has reached the application state once the keyboard is closed, and the keyboard
    // opened next takes it from there.
    EXPECT_EQ(context().applicationState().scoreKeyboardX, 40);
    EXPECT_EQ(context().applicationState().scoreKeyboardY, 50);
    click(unitScreen(), app::kKeyboardButton);
    settle();
    ASSERT_NE(keyboard(), nullptr);
    EXPECT_EQ(keyboard()->pos(), QPoint(40, 50));
}

}  // namespace tests

namespace tests {

TEST_F(UnitScreenTest, AbsenceEmptiesTheScoresAndGreysTheRowAndIsUndoneAsOneStep) {
    CScoreSubject& screen = open();
    controls::CExGrid& grid = screen.grid();
    // A click on the box.
    clickCell(grid, u"欠席"_qs, 1);
    // From 01 to 11: absent now, with the unit still unlocked.
    EXPECT_EQ(cell(grid, u"欠席"_qs, 1), u"11"_qs);
    EXPECT_EQ(grid.GetCell(u"観点2"_qs, 1)->backColor, kAbsentRowColour);
    EXPECT_TRUE(grid.GetCell(u"観点2"_qs, 1)->hasFlag(controls::kCellLocked));
    m_prompts.answerMessage();
    select(grid, u"観点1"_qs, 1);
    // This score does not come through the grid's editor, so the locked cell alone would not
    // explain the refusal; the screen checks the absence itself and says so.
    screen.SetCellInput(5, -1);
    EXPECT_EQ(messageTexts(), QStringList{u"欠席しています。"_qs});

    // The keyboard's key on a row with scores: they go, and the cursor moves down.
    m_played.clear();
    select(grid, u"観点2"_qs, 0);
    // 石田 loses 8, 4, 11 and the total at once. The emptied scores, the grey and the absence mark
    // have to form one undo step, or a single undo would bring back only part of the row.
    click(*keyboard(), kAbsentKeyLeft);
    EXPECT_EQ(rowTexts(grid, 0, kRow), u"2|11|石田 花子||||||"_qs);
    EXPECT_EQ(grid.GetCurrentCell().row, 1);
    EXPECT_EQ(m_played, QStringList{u"clip 33"_qs});
    click(screen, app::kUndoButton);
    EXPECT_EQ(rowTexts(grid, 0, kRow), u"2|01|石田 花子|8|4|11|||23"_qs) << "one step gives everything back";
    EXPECT_NE(grid.GetCell(u"観点2"_qs, 0)->backColor, kAbsentRowColour);
    EXPECT_FALSE(grid.GetCell(u"観点2"_qs, 0)->hasFlag(controls::kCellLocked));

    // Marking present again restores the look, not the scores.
    select(grid, u"観点1"_qs, 1);
    screen.ToggleAbsence();
    EXPECT_EQ(rowTexts(grid, 1, kRow), u"3|01|上野 次郎||||||"_qs);
    EXPECT_FALSE(grid.GetCell(u"観点1"_qs, 1)->hasFlag(controls::kCellLocked));

    click(screen, app::kSaveButton);
    // The pupil list is looked at after the save. Index 2 is 青木, absent from the start; index 1 is
    // 上野, whose absence was set and taken back.
    EXPECT_TRUE(screen.data().pupils()[2].absent);
    EXPECT_FALSE(screen.data().pupils()[1].absent);
}

TEST_F(UnitScreenTest, ALockedUnitRefusesEveryEntryAndALockWithEditsSavesFirst) {
    CScoreSubject& screen = open();
    controls::CExGrid& grid = screen.grid();
    typeInto(grid, u"観点1"_qs, 1, u"6"_qs);
    m_prompts.answerMessage(IDCANCEL);
    click(screen, app::kLockCheck);
    EXPECT_EQ(m_prompts.messages().back().text, u"データが変更されています。保存してからロックします。"_qs);
    EXPECT_FALSE(checked(screen, app::kLockCheck)) << "Cancel sets the box back";
    EXPECT_EQ(cell(grid, u"観点1"_qs, 1), u"6"_qs) << "and keeps the edit";

    m_prompts.answerMessage(IDOK);
    click(screen, app::kLockCheck);
    EXPECT_TRUE(checked(screen, app::kLockCheck));
    EXPECT_TRUE(screen.HasNoUnsavedChanges());
    // Locking changes the cell flags and turns the second digit of 欠席 to 0, from 01 to 00 and from
    // 11 to 10. None of this may become an undo step, as an undo could then open the cells of a
    // locked unit.
    EXPECT_TRUE(grid.GetCell(u"観点1"_qs, 0)->hasFlag(controls::kCellLocked));
    EXPECT_EQ(cell(grid, u"欠席"_qs, 0), u"00"_qs);
    EXPECT_EQ(cell(grid, u"欠席"_qs, 2), u"10"_qs);
    EXPECT_EQ(grid.undoStepCount(), 0) << "a lock is no edit";
    EXPECT_TRUE(context().units().FindUnit(kUnitScreenUnit)->scoreLocked);

    m_prompts.answerMessage().answerMessage();
    select(grid, u"観点2"_qs, 1);
    screen.SetCellInput(3, -1);
    click(*keyboard(), kAbsentKeyRight);
    // The first two texts are the questions answered with Cancel and OK; the score and the absence
    // key add one refusal each.
    EXPECT_EQ(messageTexts().mid(2), (QStringList{u"単元がロックされています。"_qs, u"単元がロックされています。"_qs}));
    EXPECT_EQ(cell(grid, u"観点2"_qs, 1), QString());

    click(screen, app::kLockCheck);
    EXPECT_FALSE(grid.GetCell(u"観点1"_qs, 0)->hasFlag(controls::kCellLocked));
    EXPECT_EQ(cell(grid, u"欠席"_qs, 2), u"11"_qs);
}

TEST_F(UnitScreenTest, FullMarksFillEveryPresentPupilInOneStep) {
    CScoreSubject& screen = open();
    controls::CExGrid& grid = screen.grid();
    // The answers are used in turn: Cancel for the first click, OK for the second.
    m_prompts.answerMessage(IDCANCEL).answerMessage(IDOK);
    click(screen, kFullMarksButton);
    EXPECT_EQ(cell(grid, u"観点1"_qs, 1), QString()) << "Cancel";
    click(screen, kFullMarksButton);
    EXPECT_EQ(m_prompts.messages().back().caption, u"一括満点入力確認"_qs);
    // 石田's 8, 4 and 11 are overwritten too, and each of the three rows adds 10 + 10 + 20 = 40.
    for (const int row : {0, 1, 3}) {
        EXPECT_EQ(rowTexts(grid, row, kScoreColumns + QStringList{u"合計"_qs}), u"10|10|20|||40"_qs) << row;
    }
    EXPECT_EQ(rowTexts(grid, 2, kScoreColumns), u"||||"_qs) << "the absent pupil";
    EXPECT_EQ(grid.GetCurrentCell().row, 0);
    EXPECT_EQ(grid.GetCurrentCell().column->name, u"番号"_qs);
    // A single undo takes back all three rows, so 上野 is empty again and 石田 has his earlier scores.
    click(screen, app::kUndoButton);
    EXPECT_EQ(rowTexts(grid, 1, kScoreColumns), u"||||"_qs);
    EXPECT_EQ(rowTexts(grid, 0, kScoreColumns), u"8|4|11||"_qs);
}

// 国語: what is saved of 言語 and its parts 漢字 and 言葉 after entries in the merged and in the split view.
TEST_F(UnitScreenTest, JapaneseKeepsLanguageTheSumOfItsParts) {
    ScoreClassData d = japaneseUnit();
    // Without the absence 青木's row can be edited as well. Three pupils start with 言語 10 over the
    // parts 4 and 6; 江口 in row 3 has no scores.
    d.absences.clear();
    d.scores = {{11, kUnitScreenUnit, 105, 4, 10}, {11, kUnitScreenUnit, 151, 5, 4}, {11, kUnitScreenUnit, 152, 6, 6},
                {12, kUnitScreenUnit, 105, 4, 10}, {12, kUnitScreenUnit, 151, 5, 4}, {12, kUnitScreenUnit, 152, 6, 6},
                {10, kUnitScreenUnit, 105, 4, 10}, {10, kUnitScreenUnit, 151, 5, 4}, {10, kUnitScreenUnit, 152, 6, 6}};
    CScoreSubject& screen = open(d);
    controls::CExGrid& grid = screen.grid();
    // Merged: 言語 is the third column.
    typeInto(grid, u"観点3"_qs, 0, u"11"_qs);
    typeInto(grid, u"観点3"_qs, 1, u"10"_qs);
    select(grid, u"観点3"_qs, 2);
    pressKey(grid, Qt::Key_Delete);
    typeInto(grid, u"観点3"_qs, 3, u"7"_qs);

    // Split: the collected parts show, and 漢字 and 言葉 are entered.
    m_prompts.answerMessage(IDOK);
    click(screen, kLanguageCheck);
    EXPECT_EQ(m_prompts.messages().back().caption, u"適用確認"_qs);
    EXPECT_EQ(label(screen, kNameLabels[2]), u"漢字"_qs);
    // A sum that the stored parts do not make is divided anew, with the odd point going to 漢字: 11
    // becomes 6 and 5, 7 becomes 4 and 3. In row 1 the typed 10 equals 4 + 6, so those parts stay
    // and do not become 5 and 5.
    EXPECT_EQ(rowTexts(grid, 0, kScoreColumns), u"||6|5|"_qs);
    EXPECT_EQ(rowTexts(grid, 3, kScoreColumns), u"||4|3|"_qs);
    select(grid, u"観点3"_qs, 0);
    pressKey(grid, Qt::Key_Delete);
    typeInto(grid, u"観点4"_qs, 0, u"3"_qs);
    click(screen, app::kSaveButton);

    struct Expected {
        const char* name;
        int row;
        int language, kanji, words;
    };
    // In row 0 an emptied 漢字 counts as nothing, so 言語 is 3 and not -1 + 3 = 2. In row 2, where
    // nothing is entered, all three are -1 and not 0.
    const Expected expected[] = {
        {"言語 11 over parts 4 and 6, then 漢字 emptied and 言葉 3", 0, 3, -1, 3},
        {"言語 10 with parts 4 and 6", 1, 10, 4, 6},
        {"言語 emptied", 2, -1, -1, -1},
        {"言語 7 over no parts", 3, 7, 4, 3},
    };
    for (const Expected& e : expected) {
        const _stUnitScorePupil& p = screen.data().pupils()[static_cast<size_t>(e.row)];
        // Gives -99 when no entry has the code, which keeps a missing entry apart from one that
        // holds -1.
        const auto score = [&](int code) {
            for (const _stUnitScoreEntry& entry : p.entries) {
                if (entry.viewpointCode == code) {
                    return entry.score;
                }
            }
            return -99;
        };
        EXPECT_EQ(score(105), e.language) << e.name;
        EXPECT_EQ(score(151), e.kanji) << e.name;
        EXPECT_EQ(score(152), e.words) << e.name;
    }

    // The switch is undone as a step of its own: the merged view comes back with its box.
    typeInto(grid, u"観点4"_qs, 1, u"2"_qs);
    m_prompts.answerMessage(IDOK);
    click(screen, kLanguageCheck);
    EXPECT_TRUE(checked(screen, kLanguageCheck));
    EXPECT_EQ(rowTexts(grid, 1, kScoreColumns), u"||6||"_qs);
    click(screen, app::kUndoButton);
    EXPECT_FALSE(checked(screen, kLanguageCheck));
    EXPECT_EQ(label(screen, kNameLabels[3]), u"言葉"_qs);
    EXPECT_EQ(rowTexts(grid, 1, kScoreColumns), u"||4|2|"_qs);
}

}  // namespace tests

namespace tests {

TEST_F(UnitScreenTest, AnotherUnitAsksAboutTheEditsAndCancelKeepsThem) {
    CScoreSubject& screen = open();
    controls::CExGrid& grid = screen.grid();
    auto* units = screen.itemAs<QComboBox>(app::kUnitChoice);
    ASSERT_EQ(units->count(), 2);
    // The first unit has none before it and the second none after it, so the button of that
    // direction is disabled.
    EXPECT_FALSE(screen.item(app::kPreviousUnitButton)->isEnabled());
    EXPECT_TRUE(screen.item(app::kNextUnitButton)->isEnabled());

    typeInto(grid, u"観点1"_qs, 1, u"6"_qs);
    m_prompts.answerMessage(IDCANCEL);
    // The key moves the list box to K2 before the question is answered, so Cancel has to set the
    // box back as well as keep the unit and the edit.
    pressKey(*units, Qt::Key_Down);
    EXPECT_EQ(m_prompts.messages().back().text, u"データが編集されています。保存しますか？"_qs);
    EXPECT_EQ(units->currentIndex(), 0);
    EXPECT_EQ(screen.currentUnitCode(), kUnitScreenUnit);
    EXPECT_EQ(cell(grid, u"観点1"_qs, 1), u"6"_qs);

    m_prompts.answerMessage(IDYES);
    click(screen, app::kNextUnitButton);
    EXPECT_EQ(screen.currentUnitCode(), u"K2"_qs);
    EXPECT_EQ(context().GetCurrentUnitCode(), u"K2"_qs);
    EXPECT_EQ(cell(grid, u"観点1"_qs, 1), QString());
    EXPECT_FALSE(screen.item(app::kNextUnitButton)->isEnabled());
    // Undo steps belong to the unit they were made in; one carried over could put K1's values into
    // K2's rows.
    EXPECT_EQ(grid.undoStepCount(), 0);

    m_prompts.answerMessage(IDNO);
    // This 2 is typed in K2 and dropped by No. Each move reads the saved state again, so K1 shows
    // the 6 kept by Yes and K2 comes back empty.
    typeInto(grid, u"観点1"_qs, 1, u"2"_qs);
    click(screen, app::kPreviousUnitButton);
    EXPECT_EQ(cell(grid, u"観点1"_qs, 1), u"6"_qs) << "the first unit was saved with Yes";
    click(screen, app::kNextUnitButton);
    EXPECT_EQ(cell(grid, u"観点1"_qs, 1), QString()) << "No dropped the edit";
}

TEST_F(UnitScreenTest, EachDirectionButtonStoresItsDirections) {
    CScoreSubject& screen = open();
    struct Case {
        int button;
        bool d1, d2, d3;
        int enterDirection;
    };
    // The flags build on one another: the first means down instead of right, the second goes by
    // side, the third turns the back side upward. The grid's own direction is plain down in the
    // last three cases, so it does not tell them apart; the flags do.
    for (const Case& c : {Case{app::kMoveRightScore, false, false, false, controls::kDirRight},
                          Case{app::kMoveDownScore, true, false, false, controls::kDirDown},
                          Case{app::kMoveDownBySide, true, true, false, controls::kDirDown},
                          Case{app::kMoveDownFrontUpBack, true, true, true, controls::kDirDown}}) {
        click(screen, c.button);
        const classcontext::_stApplicationState& state = context().applicationState();
        EXPECT_EQ(state.unitScoreDirection1, c.d1) << c.button;
        EXPECT_EQ(state.unitScoreDirection2, c.d2) << c.button;
        EXPECT_EQ(state.unitScoreDirection3, c.d3) << c.button;
        EXPECT_EQ(screen.grid().enterDirection(), c.enterDirection) << c.button;
        EXPECT_TRUE(checked(screen, c.button)) << c.button;
    }
    // Down on the front side, up on the back: 書く (the second column) lies on the back.
    controls::CExGrid& grid = screen.grid();
    select(grid, u"観点2"_qs, 3);
    screen.SetCellInput(1, -1);
    EXPECT_EQ(grid.GetCurrentCell().row, 1) << "up past the absent pupil";
    EXPECT_EQ(grid.GetCurrentCell().column->name, u"観点2"_qs);
    click(screen, app::kMoveRightScore);
    select(grid, u"観点1"_qs, 1);
    screen.SetCellInput(1, -1);
    EXPECT_EQ(grid.GetCurrentCell().column->name, u"観点2"_qs);
}

TEST_F(UnitScreenTest, TheFirstBuildAfterALoginGoesBackToTheCellOfTheLastLogout) {
    ScoreClassData d = japaneseUnit();
    d.currentCellColumn = u"観点2"_qs;
    d.currentCellRow = 3;
    CScoreSubject& screen = open(d);
    EXPECT_EQ(screen.grid().GetCurrentCell().column->name, u"観点2"_qs);
    EXPECT_EQ(screen.grid().GetCurrentCell().row, 3);
    // The stored cell counts once. Moving to K2 builds the grid again, and now the cursor starts
    // at 番号 in row 0.
    click(screen, app::kNextUnitButton);
    EXPECT_EQ(screen.grid().GetCurrentCell().column->name, u"番号"_qs);
    EXPECT_EQ(screen.grid().GetCurrentCell().row, 0);
}

TEST_F(UnitScreenTest, ASubjectWithoutUnitsInTheTermOffersNothingToEdit) {
    ScoreClassData d = japaneseUnit();
    // With both units moved out of the term shown, the subject has pupils but no unit: the four
    // rows still appear, with neither scores nor full marks.
    for (ScoreUnit& unit : d.units) {
        unit.term = 2;
        unit.half = 5;
    }
    CScoreSubject& screen = open(d);
    EXPECT_EQ(screen.itemAs<QComboBox>(app::kUnitChoice)->count(), 0);
    for (const int id : {app::kSaveButton, app::kCancelButton, kPasteButton, app::kLockCheck, kFullMarksButton}) {
        EXPECT_FALSE(screen.item(id)->isEnabled()) << id;
    }
    EXPECT_EQ(screen.grid().GetRowCount(), 4);
    EXPECT_EQ(rowTexts(screen.grid(), 0, kScoreColumns + QStringList{u"合計"_qs}), u"|||||"_qs);
    EXPECT_EQ(label(screen, kTotalPointsLabel), QString());
    select(screen.grid(), u"観点1"_qs, 0);
    click(*keyboard(), kFullMarksKey);
    EXPECT_EQ(cell(screen.grid(), u"観点1"_qs, 0), QString()) << "ignored without a message";
}

TEST_F(UnitScreenTest, AUnitOfMoreThanFiveViewpointsShowsFiveAndKeepsTheOthers) {
    ScoreClassData d;
    d.pupils = FivePupils();
    d.units = {{u"S1"_qs, 60, 1}};
    // Seven viewpoints of 10 marks, of which the grid has room for five. The stored scores belong
    // to the sixth and seventh, so they show whether a save covers more than the visible columns.
    for (int v = 1; v <= 7; ++v) {
        d.viewpoints.push_back({u"S1"_qs, 600 + v, v, u"観点"_qs + QString::number(v), 10, false, 60});
    }
    d.scores = {{11, u"S1"_qs, 606, 6, 6}, {11, u"S1"_qs, 607, 7, 7}};
    openScorePage(d);
    click(scorePage(), scorePage().subjectButton(6));
    CScoreSubject& screen = unitScreen();
    EXPECT_EQ(screen.shownColumns().size(), 5u);
    EXPECT_EQ(label(screen, kNameLabels[4]), u"観点5"_qs);
    typeInto(screen.grid(), u"観点1"_qs, 0, u"1"_qs);
    click(screen, app::kSaveButton);
    // A save replaces the pupil's rows of the unit with the entries in this list. The hidden 6 and
    // 7 must therefore stand in it beside the five shown, or saving one visible score would delete
    // them.
    EXPECT_EQ(screen.data().pupils()[0].entries.size(), 7u);
    EXPECT_EQ(screen.data().pupils()[0].entries[5].score, 6);
    EXPECT_EQ(screen.data().pupils()[0].entries[6].score, 7);
}

TEST_F(UnitScreenTest, AFailedSaveKeepsTheEditsAndTheQuestionOnLeaving) {
    CScoreSubject& screen = open();
    controls::CExGrid& grid = screen.grid();
    typeInto(grid, u"観点1"_qs, 1, u"6"_qs);
    // Another computer saves the class meanwhile.
    ClassOptions other;
    other.fullApplicationState = true;
    const QString changed = makeClass(other, m_program.file(u"other"_qs));
    // The file is exchanged under the open screen and no longer matches what the screen was filled
    // from.
    ASSERT_TRUE(QFile::remove(m_archive));
    ASSERT_TRUE(QFile::copy(changed, m_archive));

    m_prompts.answerMessage();
    click(screen, app::kSaveButton);
    EXPECT_EQ(messageTexts().size(), 1) << "the store says why";
    EXPECT_FALSE(screen.HasNoUnsavedChanges());
    // The undo step has to outlast the refused save, because the edit still exists only in the
    // grid.
    EXPECT_EQ(grid.undoStepCount(), 1);
    EXPECT_EQ(cell(grid, u"観点1"_qs, 1), u"6"_qs);

    {
        const store::ScopedStoreFault fault(Failing({store::StoreWrite::Save, m_archive, u"class.xml"_qs}));
        m_prompts.answerMessage(IDYES).answerMessage();
        // The Yes answers the question, the second answer serves the message about the failed
        // save. A result of -1 refuses the closing; going on after Yes alone would lose the typed
        // 6.
        EXPECT_EQ(screen.send(app::WM_SCREEN_MAYCLOSE), -1) << "a Yes whose save fails keeps the screen";
    }
    EXPECT_EQ(grid.undoStepCount(), 1);
    // Index 0 is the message from the save button above, so the question comes second.
    EXPECT_EQ(m_prompts.messages()[1].text, u"データが編集されています。保存しますか？"_qs);

    // The grid was read before the other computer saved: saved now, it would put back every pupil's old scores.
    // Every try is refused the same way until the class is read again at the next login; No leaves.
    expectLeavingRefusedAsAConflict(screen);
}

// Two computers on one class: the other one corrects 石田's score (8 to 9) and saves; this teacher types a score of
// another pupil and presses 保存, and again after the message. Neither save puts 石田's old score back.
TEST_F(UnitScreenTest, AnotherComputersCorrectionSurvivesEveryTryOfTheSave) {
    CScoreSubject& screen = open();
    typeInto(screen.grid(), u"観点1"_qs, 1, u"6"_qs);
    const QString row = u"//T_単元別得点/R_単元別得点[@児童管理番号=\"11\"][@観点コード=\"102\"]"_qs;
    // The child process plays the other computer. It works on its own copy of the memory, so the
    // store state behind this screen stays that of the old file.
    const pid_t child = ::fork();
    if (child == 0) {
        // Drops the store state copied from the parent, so that the child begins as a program of
        // its own.
        store::resetStoreState();
        // The score is kept both as an element and as an attribute of the row; both are set to 9
        // so that they agree.
        if (!store::MyXmlRWApp::Update(false, m_archive, u"class.xml"_qs, row, u"得点"_qs, 9) ||
            !store::MyXmlRWApp::UpdateAttribute(false, m_archive, u"class.xml"_qs, row, u"得点"_qs, 9)) {
            ::_exit(3);
        }
        ::_exit(-store::MyXmlRWApp::SaveXML(m_archive, u"class.xml"_qs));
    }
    // The child leaves through _exit, which runs no exit handlers of the copied test process. Its
    // status is 0 only if both updates and the save succeeded: 3 stands for a failed update, and
    // the sign of SaveXML's result is turned because an exit status cannot be negative.
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    // Reads the score from the archive's text instead of through the store: the row whose
    // attributes name pupil 11 and viewpoint 102, then the digits of its 得点 element.
    const QRegularExpression ishida(
        uR"(<R_単元別得点[^>]*児童管理番号="11"[^>]*観点コード="102"[^>]*>.*?<得点>(\d+)</得点>)"_qs);
    ASSERT_EQ(ishida.match(readEntry(m_archive, u"class.xml"_qs)).captured(1), u"9"_qs);

    m_prompts.answerMessage().answerMessage();
    click(screen, app::kSaveButton);
    click(screen, app::kSaveButton);
    // Two tries give the same message twice. If the first refusal made the store accept the
    // changed file, the second save would put the old 8 over the 9.
    EXPECT_EQ(messageTexts(), QStringList(2, QString::fromUtf16(store::kSaveConflictMessage)));
    EXPECT_EQ(ishida.match(readEntry(m_archive, u"class.xml"_qs)).captured(1), u"9"_qs);
    EXPECT_FALSE(screen.HasNoUnsavedChanges());
    EXPECT_EQ(cell(screen.grid(), u"観点1"_qs, 1), u"6"_qs);
}

TEST_F(UnitScreenTest, TheInputModeChoiceSwitchesAmongTheThreeScreens) {
    CScoreSubject& screen = open();
    auto* modes = screen.itemAs<QComboBox>(kInputModeChoice);
    EXPECT_EQ(modes->itemText(1), u"単元別得点集計表形式"_qs);
    pressKey(*modes, Qt::Key_Down);
    settle();
    auto* tally = dynamic_cast<CScoreSubjectBase*>(shownScreen());
    ASSERT_NE(tally, nullptr);
    EXPECT_EQ(tally->entryMode(), kUnitTallyMode);
    // Each mode has a screen of its own, so the list box is fetched again from the screen now
    // shown before the next key is sent.
    modes = tally->itemAs<QComboBox>(kInputModeChoice);
    EXPECT_EQ(modes->currentIndex(), 1);
    pressKey(*modes, Qt::Key_Down);
    settle();
    tally = dynamic_cast<CScoreSubjectBase*>(shownScreen());
    ASSERT_NE(tally, nullptr);
    EXPECT_EQ(tally->entryMode(), kViewpointTallyMode);
    pressKey(*tally->itemAs<QComboBox>(kInputModeChoice), Qt::Key_Home);
    settle();
    EXPECT_NE(dynamic_cast<CScoreSubject*>(shownScreen()), nullptr);
}

}  // namespace tests

namespace tests {

TEST_F(UnitScreenTest, TheEnlargedViewShowsTheCurrentPupilAndWritesIntoTheScreensGrid) {
    CScoreSubject& screen = open();
    settle();
    CScoreSubjectEnlargedDisp* popup = screen.enlargedView();
    ASSERT_NE(popup, nullptr) << "the enlarged view is on";
    controls::CExGrid& grid = screen.grid();
    controls::CExGrid& big = popup->grid();
    // Some controls are addressed by bare numbers. As the checks below show, 10111 steps to the
    // next pupil, 5563 enters the full marks and 10038 closes the view.
    auto* pupils = popup->itemAs<QComboBox>(10109);
    ASSERT_EQ(pupils->count(), 4);
    EXPECT_EQ(pupils->itemText(0), u"1組 2番 石田 花子"_qs);
    EXPECT_EQ(rowTexts(big, 0, kScoreColumns), u"8|4|11||"_qs);
    // 言語 is merged, so 漢字 and 言葉 have no column here.
    EXPECT_EQ(popup->shownColumns(), 3);
    EXPECT_EQ(popup->itemText(10040), u"裏"_qs);
    EXPECT_EQ(popup->itemText(10046), u"言語"_qs);
    EXPECT_FALSE(popup->item(10110)->isEnabled());
    EXPECT_TRUE(popup->item(10111)->isEnabled());
    click(screen, app::kKeyboardButton);
    savePicture(*m_frame, u"unit-screen-enlarged"_qs);

    click(*popup, 10111);
    EXPECT_EQ(grid.GetCurrentCell().row, 1);
    EXPECT_EQ(pupils->currentIndex(), 1);
    EXPECT_EQ(rowTexts(big, 0, kScoreColumns), u"||||"_qs);
    clickCell(big, u"観点1"_qs, 0);
    EXPECT_TRUE(popup->isActive());
    // The view has the single row 0, while the screen's current row follows the chosen pupil, here
    // row 1. The 9 therefore lands in row 1 of the screen's grid, whose total is summed again.
    typeInto(big, u"観点1"_qs, 0, u"9"_qs);
    EXPECT_EQ(cell(grid, u"観点1"_qs, 1), u"9"_qs);
    EXPECT_EQ(cell(grid, u"合計"_qs, 1), u"9"_qs);

    // The absent pupil: grey cells, and the screen refuses ０点.
    pupils->setCurrentIndex(2);
    EXPECT_EQ(grid.GetCurrentCell().row, 2);
    EXPECT_EQ(big.GetCell(u"観点1"_qs, 0)->backColor, kAbsentRowColour);
    EXPECT_TRUE(popup->isLocked());
    m_prompts.answerMessage();
    click(*popup, 5562);
    EXPECT_EQ(messageTexts(), QStringList{u"欠席しています。"_qs});

    pupils->setCurrentIndex(3);
    EXPECT_FALSE(popup->isLocked());
    EXPECT_FALSE(popup->item(10111)->isEnabled()) << "the last pupil";
    click(*popup, 5563);
    EXPECT_EQ(cell(grid, u"観点1"_qs, 3), u"10"_qs);

    // Nothing typed into the view reaches a locked unit.
    m_prompts.answerMessage(IDOK);
    click(screen, app::kLockCheck);
    ASSERT_TRUE(checked(screen, app::kLockCheck));
    EXPECT_TRUE(popup->isLocked());
    clickCell(big, u"観点2"_qs, 0);
    typeInto(big, u"観点2"_qs, 0, u"5"_qs);
    EXPECT_EQ(cell(grid, u"観点2"_qs, 3), QString());

    click(*popup, 10038);
    settle();
    EXPECT_EQ(screen.enlargedView(), nullptr);
    // Closed by its own button, the view also has to clear the screen's check box and the stored
    // setting, so that the three agree.
    EXPECT_FALSE(checked(screen, kEnlargeCheck));
    EXPECT_FALSE(context().screen().values.Flag(classcontext::kRowEnlargeEntryFields));
}

namespace {

// Where the widget lies in the coordinates of the keyboard's parent.
QRect placeBesideKeyboard(const QWidget& widget, const QWidget& keyboard) {
    // Goes by way of global coordinates, because the widget and the keyboard need not share a
    // parent and rectangles can be compared only in one system.
    const QWidget& parent = *keyboard.parentWidget();
    return QRect(parent.mapFromGlobal(widget.mapToGlobal(QPoint())), widget.size());
}

}  // namespace

TEST_F(UnitScreenTest, TheKeyboardStartsWhereItLeavesTheRowsAndTheButtonsInSight) {
    CScoreSubject& screen = open();
    settle();
    ASSERT_NE(screen.enlargedView(), nullptr);
    if (!scorePage().isKeyboardShown()) {
        click(screen, app::kKeyboardButton);
        settle();
    }
    // The keyboard shows whole above the status bar and hides none of the screen's kept widgets nor the rows.
    const auto expectInSight = [this](const char* where, std::initializer_list<const QWidget*> kept,
                                      bool rowsInSight = true) {
        CScoreSubjectKeyBoardDlg* board = keyboard();
        ASSERT_NE(board, nullptr) << where;
        // QRect's bottom and right name the last pixel inside: a keyboard flush with the edge of a
        // frame 800 wide has right() 799. Hence the - 1 in the limits below.
        const QRect inFrame(m_frame->mapFromGlobal(board->mapToGlobal(QPoint())), board->size());
        EXPECT_GE(inFrame.top(), 0) << where;
        EXPECT_LE(inFrame.bottom(), m_frame->GetStatusBar()->geometry().top() - 1) << where;
        EXPECT_LE(inFrame.right(), m_frame->width() - 1) << where;
        for (const QWidget* widget : kept) {
            ASSERT_NE(widget, nullptr) << where;
            EXPECT_FALSE(board->geometry().intersects(placeBesideKeyboard(*widget, *board)))
                << where << ": covers " << widget->metaObject()->className() << " "
                << widget->property("controlId").toInt();
        }
        // The shown screen is looked up at each call, since the check runs for the unit screen and
        // later for a tally.
        auto* shown = dynamic_cast<app::CScoreEvalSetBase*>(shownScreen());
        ASSERT_NE(shown, nullptr);
        const auto beside = [&](const QRect& r) {
            return QRect(board->parentWidget()->mapFromGlobal(shown->mapToGlobal(r.topLeft())), r.size());
        };
        EXPECT_FALSE(board->geometry().intersects(beside(app::CScoreEvalSetBase::CurrentCellPlace(shown->grid()))))
            << where << ": covers the current cell";
        if (rowsInSight) {
            EXPECT_FALSE(board->geometry().intersects(beside(app::CScoreEvalSetBase::RowsInUse(shown->grid()))))
                << where << ": covers the rows";
        }
    };
    // The four pupils' rows leave the keyboard no room above the enlarged view: it stands right below them.
    expectInSight("the enlarged view", {screen.item(app::kKeyboardButton), screen.item(app::kSaveButton)});
    // Larger y means lower down. The keyboard must drop below this height when the view goes and
    // return to exactly this height when it comes back.
    const int above = keyboard()->y();

    // The view switched off gives the keyboard its room below; on again, it makes room again.
    click(screen, kEnlargeCheck);
    settle();
    EXPECT_GT(keyboard()->y(), above);
    expectInSight("no enlarged view", {screen.item(app::kKeyboardButton), screen.item(app::kSaveButton)});
    click(screen, kEnlargeCheck);
    settle();
    expectInSight("the enlarged view again", {screen.item(app::kSaveButton)});
    EXPECT_EQ(keyboard()->y(), above);

    // On the tallies the few rows, their numbers and names too, stay in sight: the keyboard takes the room below
    // them and gives the class's totals up rather than a row.
    pressKey(*screen.itemAs<QComboBox>(kInputModeChoice), Qt::Key_End);
    settle();
    auto* tally = dynamic_cast<CScorePoint*>(shownScreen());
    ASSERT_NE(tally, nullptr);
    expectInSight("the viewpoint tally", {tally->item(app::kSaveButton), tally->item(kHeadingControl)});
    const QRect names = app::CScoreEvalSetBase::RowsInUse(tally->pupilGrid());
    // An empty rectangle intersects nothing, so without this the next check could pass without
    // testing anything.
    ASSERT_FALSE(names.isEmpty());
    EXPECT_FALSE(keyboard()->geometry().intersects(
        QRect(keyboard()->parentWidget()->mapFromGlobal(tally->mapToGlobal(names.topLeft())), names.size())))
        << "covers the pupils' numbers and names";

    // Where the teacher puts it, it stays.
    dragTitle(*keyboard(), QPoint(-100, 200));
    const QPoint put = keyboard()->pos();
    pressKey(*tally->itemAs<QComboBox>(kInputModeChoice), Qt::Key_Up);
    settle();
    auto* unitTally = dynamic_cast<CScorePoint*>(shownScreen());
    ASSERT_NE(unitTally, nullptr);
    EXPECT_EQ(unitTally->entryMode(), kUnitTallyMode);
    EXPECT_EQ(keyboard()->pos(), put);
}

}  // namespace tests

namespace tests {

// A score typed but not yet entered (the editor still open) when the teacher clicks another page of the menu: the
// screen asks about it like any other edit, and Yes saves it.
TEST_F(UnitScreenTest, AScoreStillInTheEditorIsAskedAboutWhenThePageChanges) {
    CScoreSubject& screen = open();
    controls::CExGrid& grid = screen.grid();
    // Typed keys go to the focus widget, which needs an active window, so window, cell and focus
    // are set in that order before typing.
    QApplication::setActiveWindow(m_frame.get());
    select(grid, u"観点1"_qs, 1);
    grid.setFocus();
    settle();
    // No Enter follows the digit, which leaves the 7 in the open editor. The assertion after it
    // makes sure that this is the state being tested.
    QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : &grid, u"7"_qs);
    ASSERT_NE(grid.editedCell(), nullptr) << "the editor is open";
    m_prompts.answerMessage(IDYES);
    auto* evaluation = menu().itemAs<QAbstractButton>(app::kEvaluationButton);
    ASSERT_NE(evaluation, nullptr);
    // The question comes up during this click. The screen has to count the open editor's text as
    // an edit, or it would find nothing changed and leave without asking.
    QTest::mouseClick(evaluation, Qt::LeftButton);
    settle();
    ASSERT_FALSE(m_prompts.messages().empty()) << "no question about the typed score";
    EXPECT_EQ(m_prompts.messages().back().text, u"データが編集されています。保存しますか？"_qs);
    store::MyXmlRWApp::ReleaseXML(m_archive, u"class.xml"_qs);
}

}  // namespace tests

namespace tests {

// A block of scores pasted over the class (an absent pupil's row among them), then undone and saved: the cells, the
// row totals and the saved scores are those from before the paste.
TEST_F(UnitScreenTest, APasteUndoneLeavesTheCellsTotalsAndSavedScoresAsBefore) {
    ScoreClassData d = japaneseUnit();
    // 言語 as the screens keep it: the sum of 漢字 and 言葉.
    for (auto& score : d.scores) {
        // With the sample's 11 over the parts 4 and 6, a save could bring the three into line, and
        // the final comparison would then differ although the undo had worked.
        if (score.viewpoint == 105) {
            score.score = 10;
        }
    }
    CScoreSubject& screen = open(d);
    controls::CExGrid& grid = screen.grid();
    // The entered scores and the absences: a part of -1 is not entered, as a part without a row (the save writes
    // only the rows of the pupils the teacher changed).
    const auto scores = [&] {
        QStringList out;
        for (const _stUnitScorePupil& p : screen.data().pupils()) {
            for (const _stUnitScoreEntry& e : p.entries) {
                if (e.score != -1) {
                    out << u"%1/%2=%3"_qs.arg(p.pupilId).arg(e.viewpointCode).arg(e.score);
                }
            }
            out << u"%1 absent %2"_qs.arg(p.pupilId).arg(p.absent);
        }
        return out;
    };
    const QStringList saved = scores();
    QStringList before;
    for (int row = 0; row < 4; ++row) {
        before << rowTexts(grid, row, kRow);
    }
    clickCell(grid, u"観点1"_qs, 0);
    // Tabs part the columns and line ends the rows, so the block covers 観点1 to 観点3 in rows 0 to 3.
    // Its third line, 7, 8 and 9, falls on the absent 青木 and is left out, while the fourth still
    // goes to row 3.
    const int pasted = grid.PasteText(u"1\t2\t3\r\n4\t5\t6\r\n7\t8\t9\r\n1\t1\t1\r\n"_qs);
    EXPECT_NE(pasted, 0) << "the absent pupil's row takes nothing";
    EXPECT_EQ(rowTexts(grid, 0, kRow), u"2|01|石田 花子|1|2|3|||6"_qs);
    // Fields from index 3 on, which skips number, absence and name.
    EXPECT_EQ(rowTexts(grid, 3, kRow).section(u'|', 3), u"1|1|1|||3"_qs);
    click(screen, app::kUndoButton);
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(rowTexts(grid, row, kRow), before[row]) << row;
    }
    click(screen, app::kSaveButton);
    ASSERT_TRUE(screen.HasNoUnsavedChanges());
    // The store lets go of its class.xml before the unit is loaded again, so that the comparison
    // covers what was written and not what the screen still holds.
    store::MyXmlRWApp::ReleaseXML(m_archive, u"class.xml"_qs);
    ASSERT_TRUE(screen.data().Load(kUnitScreenUnit));
    EXPECT_EQ(scores(), saved);
}

}  // namespace tests

namespace tests {

// A score stored above its part's full marks (the 満点 lowered afterwards, a file from elsewhere) stays in sight on
// the screen, where the teacher can correct it; every report reads it as a blank meanwhile.
TEST_F(UnitScreenTest, AStoredScoreAboveItsFullMarksStaysShownForTheTeacherToCorrect) {
    ScoreClassData d = japaneseUnit();
    // Typing is checked against the full marks, loading is not: 14 out of 10 is shown and summed,
    // 8 + 14 + 11 = 33, with neither a message nor an unsaved change.
    d.scores[1].score = 14;  // 石田's 書く, 10 full marks
    CScoreSubject& screen = open(d);
    controls::CExGrid& grid = screen.grid();
    EXPECT_EQ(rowTexts(grid, 0, kRow), u"2|01|石田 花子|8|14|11|||33"_qs);
    EXPECT_TRUE(messageTexts().isEmpty());
    EXPECT_TRUE(screen.HasNoUnsavedChanges());
    // The 9 is within the 10 marks and replaces the 14, so the total falls by 5 to 28.
    typeInto(grid, u"観点2"_qs, 0, u"9"_qs);
    EXPECT_EQ(rowTexts(grid, 0, kRow), u"2|01|石田 花子|8|9|11|||28"_qs);
    EXPECT_FALSE(screen.HasNoUnsavedChanges());
}

}  // namespace tests
