/*
 * Works the tally screens of the score page through their controls and compares what their grids,
 * headings and buttons then show. Each test describes a class, opens it on the per-unit-test
 * screen, switches the input mode to a tally and then types, clicks or selects cells. The pupil
 * grid, the score grid and the totals grid share their layout: a row is a pupil in the first two,
 * a column number is the same in the last two. Answers to messages are queued before the step that
 * brings the message up. Tests that save also read the archive or change it under the open screen.
 */
#include "app/ScreenProtocol.h"
#include "classcontext/CClassContext.h"
#include "reports/book/CReportCell.h"
#include "scores/CScorePoint.h"
#include "scores/CScoreUnit.h"
#include "scores/ScoreScreenIds.h"
#include "scores/TallyHeading.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreFaults.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/scores/ScoreScreenFixture.h"
#include "tests/support/FailingWrites.h"

#include <QComboBox>
#include <QFile>

#include <gtest/gtest.h>

using namespace scores;
using platform::ui::IDYES;

namespace tests {

namespace {

const QString kFirst = u"T1"_qs;
const QString kSecond = u"T2"_qs;

// Two 国語 units of term 1 without the 言語 viewpoints: T1 with 話・聞 on the front and the back and 書く, T2 with
// 話・聞 (and in the unit tally's class also 書く). In entry order the pupils are 石田 (11), 上田 (12), 青木 (10,
// absent for T2) and 江口 (13).
ScoreClassData tallyClass(bool secondHasTwoViewpoints) {
    // Each 話・聞 column has full marks 20 and 書く of T1 has 10, which makes the 60 of the viewpoint
    // group and the 50 of unit T1 in the headings. 上田 has scores in T1 only, 石田 and 江口 in T2 only.
    ScoreClassData d;
    d.pupils = FivePupils();
    d.units = {{kFirst, 10, 1}, {kSecond, 10, 2}};
    d.viewpoints = {{kFirst, 101, 1, u"関意態"_qs, 0},        {kFirst, 102, 2, u"話・聞"_qs, 20, false, 10, 0xFFC0C0},
                    {kFirst, 102, 3, u"話・聞"_qs, 20, true}, {kFirst, 103, 4, u"書く"_qs, 10},
                    {kSecond, 101, 1, u"関意態"_qs, 0},       {kSecond, 102, 2, u"話・聞"_qs, 20}};
    d.scores = {{12, kFirst, 102, 2, 7}, {12, kFirst, 102, 3, 8}};
    if (secondHasTwoViewpoints) {
        d.viewpoints.push_back({kSecond, 103, 3, u"書く"_qs, 20});
        d.scores.insert(d.scores.end(), {{11, kSecond, 102, 2, 20},
                                         {11, kSecond, 103, 3, 10},
                                         {13, kSecond, 102, 2, 15},
                                         {13, kSecond, 103, 3, 5}});
    } else {
        d.scores.insert(d.scores.end(), {{11, kSecond, 102, 2, 10}, {13, kSecond, 102, 2, 11}});
    }
    d.absences = {{10, kSecond}};
    d.soundOn = true;
    return d;
}

// A grid column is named by its place in columns(), totals included, so the numbers in the tests
// shift when a class gets another unit or viewpoint.
QString name(int column) {
    return QString::number(column);
}

class TallyScreenTest : public ScoreScreenTest {
protected:
    // Opens the score page on the per-unit-test screen and switches the input mode as the user does.
    CScorePoint& open(EntryMode mode, const ScoreClassData& data) {
        // The list of modes starts on the per-unit-test mode: one step down is the unit tally, and
        // End goes to the last entry, the viewpoint tally.
        openScorePage(data);
        auto* modes = unitScreen().itemAs<QComboBox>(kInputModeChoice);
        pressKey(*modes, mode == kUnitTallyMode ? Qt::Key_Down : Qt::Key_End);
        settle();
        auto* screen = dynamic_cast<CScorePoint*>(shownScreen());
        EXPECT_NE(screen, nullptr) << "no tally screen shown";
        EXPECT_EQ(screen->entryMode(), mode);
        return *screen;
    }
    // The row's cells of the columns first to last, joined by "|".
    static QString row(controls::CExGrid& grid, int r, int columns) {
        QStringList texts;
        for (int c = 0; c < columns; ++c) {
            texts << cell(grid, name(c), r);
        }
        return texts.join(u'|');
    }
    static QString heading(CScorePoint& screen, int column, int r) {
        const reports::CReportCell* c = screen.heading().book()->GetCell(0, column, r, false);
        return c ? c->text : u"<none>"_qs;
    }
    QStringList savedScores() {
        store::MyXmlRWApp::ReleaseXML(m_archive, u"class.xml"_qs);
        QStringList rows = ClassTableRows(m_archive, u"単元別得点"_qs);
        std::sort(rows.begin(), rows.end());
        return rows;
    }
};

}  // namespace

TEST_F(TallyScreenTest, TheViewpointTallyGroupsTheTermByViewpointWithTotalsAndHeadings) {
    CScorePoint& screen = open(kViewpointTallyMode, tallyClass(false));
    controls::CExGrid& grid = screen.grid();
    // 話・聞: T1 front, T1 back, T2, its total; 書く: T1, its total.
    ASSERT_EQ(screen.columns().size(), 6u);
    EXPECT_TRUE(screen.columns()[3].total && screen.columns()[5].total);
    ASSERT_EQ(grid.GetRowCount(), 4) << "the transferred pupil is not listed";
    EXPECT_EQ(cell(screen.pupilGrid(), u"児童名"_qs, 0), u"石田 花子"_qs);
    EXPECT_EQ(row(grid, 0, 6), u"||10|10||"_qs);
    EXPECT_EQ(row(grid, 1, 6), u"7|8||15||"_qs) << "a group's total sums the cells with a number";
    // 青木's T1 columns stay empty instead of marked, and so does his 話・聞 total, because only one of
    // the units in that group is missed.
    EXPECT_EQ(row(grid, 2, 6), u"||欠|||"_qs) << "absent for T2 only";
    EXPECT_EQ(grid.GetCell(name(2), 2)->backColor, kEmptyColumnColour);
    EXPECT_TRUE(grid.GetCell(name(2), 2)->hasFlag(controls::kCellLocked));

    EXPECT_EQ(heading(screen, 0, 0), u"話・聞"_qs);
    EXPECT_EQ(heading(screen, 0, 3), u"単元T1"_qs);
    EXPECT_EQ(heading(screen, 1, 2), u"裏"_qs);
    EXPECT_EQ(heading(screen, 2, 2), u"表"_qs);
    EXPECT_EQ(heading(screen, 3, 1), u"観　点　合　計"_qs);
    EXPECT_EQ(heading(screen, 3, 4), u"60"_qs) << "the group's full marks";
    EXPECT_EQ(heading(screen, 4, 0), u"書く"_qs);
    settle();
    savePicture(*m_frame, u"viewpoint-tally"_qs);
}

TEST_F(TallyScreenTest, TheUnitTallyShowsAUnitTotalAndAnAbsentPupilsMark) {
    CScorePoint& screen = open(kUnitTallyMode, tallyClass(true));
    controls::CExGrid& grid = screen.grid();
    // T1 takes columns 0 to 3 and T2 columns 4 to 6, each ending in its total. A unit total
    // belongs to a single unit, so it carries the mark of an absent pupil, which a viewpoint total
    // over several units does not.
    ASSERT_EQ(screen.columns().size(), 7u);
    EXPECT_EQ(row(grid, 0, 7), u"||||20|10|30"_qs);
    EXPECT_EQ(row(grid, 1, 7), u"7|8||15|||"_qs);
    EXPECT_EQ(row(grid, 2, 7), u"||||欠|欠|欠"_qs) << "the unit total of an absent pupil";
    EXPECT_EQ(grid.GetCell(name(6), 2)->backColor, kEmptyColumnColour);
    EXPECT_EQ(heading(screen, 0, 0), u"1"_qs);
    EXPECT_EQ(heading(screen, 0, 1), u"単元T1"_qs);
    EXPECT_EQ(heading(screen, 1, 2), u"裏"_qs);
    EXPECT_EQ(heading(screen, 2, 3), u"書く"_qs);
    EXPECT_EQ(heading(screen, 3, 2), u"単元合計"_qs);
    EXPECT_EQ(heading(screen, 3, 4), u"50"_qs);
    settle();
    savePicture(*m_frame, u"unit-tally"_qs);
}

TEST_F(TallyScreenTest, ClassAveragesFollowTheAbsenceSetting) {
    struct Case {
        const char* name;
        EntryMode mode;
        bool absentCountsAsZero;
        int column;
        QString total, average;
    };
    // The average divides by the pupils with a number, plus the absent ones if they count as 0,
    // and drops the fraction. Column 2 has 10 + 11 = 21: over 2 that is 10, over 3 it is 7. 上田,
    // present but without a score there, is in neither count. The viewpoint total has 10 + 15 + 11
    // = 36, over 3 or 4, and the unit total 30 + 20 = 50, over 2 or 3.
    const Case cases[] = {
        {"a column, absent not counted", kViewpointTallyMode, false, 2, u"21"_qs, u"10"_qs},
        {"a column, absent as 0", kViewpointTallyMode, true, 2, u"21"_qs, u"7"_qs},
        {"a viewpoint total, absent not counted", kViewpointTallyMode, false, 3, u"36"_qs, u"12"_qs},
        {"a viewpoint total, absent as 0", kViewpointTallyMode, true, 3, u"36"_qs, u"9"_qs},
        {"a column nobody scored", kViewpointTallyMode, true, 4, u""_qs, u""_qs},
        {"a unit total, absent not counted", kUnitTallyMode, false, 6, u"50"_qs, u"25"_qs},
        {"a unit total, absent as 0", kUnitTallyMode, true, 6, u"50"_qs, u"16"_qs},
    };
    for (const Case& c : cases) {
        ScoreClassData d = tallyClass(c.mode == kUnitTallyMode);
        d.absentCountsAsZero = c.absentCountsAsZero;
        CScorePoint& screen = open(c.mode, d);
        EXPECT_EQ(cell(screen.totalsGrid(), name(c.column), 0), c.total) << c.name;
        EXPECT_EQ(cell(screen.totalsGrid(), name(c.column), 1), c.average) << c.name;
        menu().Logout();
        settle();
    }
}

TEST_F(TallyScreenTest, EntriesKeepTheTotalsAndAreRefusedWhereTheyCannotGo) {
    CScorePoint& screen = open(kViewpointTallyMode, tallyClass(false));
    controls::CExGrid& grid = screen.grid();
    typeInto(grid, name(4), 0, u"9"_qs);
    EXPECT_EQ(row(grid, 0, 6), u"||10|10|9|9"_qs);
    EXPECT_EQ(cell(screen.totalsGrid(), name(4), 0), u"9"_qs);
    EXPECT_EQ(cell(screen.totalsGrid(), name(5), 1), u"9"_qs);

    // The message comes up during the typing, so its answer is queued first. 書く of T1 takes 10 at
    // most; 11 leaves the cell empty and is not cut down to 10.
    m_prompts.answerMessage();
    typeInto(grid, name(4), 1, u"11"_qs);
    EXPECT_EQ(cell(grid, name(4), 1), u""_qs) << "more than the full marks";

    // 江口 already has 11 in T2, so the full 20 in the front column of T1 bring his total to 31.
    select(grid, name(0), 3);
    screen.SetCellInput(-1, -1);
    EXPECT_EQ(cell(grid, name(0), 3), u"20"_qs) << "-1 writes the full marks";
    EXPECT_EQ(cell(grid, name(3), 3), u"31"_qs);
    EXPECT_FALSE(m_played.isEmpty()) << "the number is spoken";

    // Column 3 is a total, and column 2 of row 2 is the unit 青木 is absent for. The count at the
    // end shows that each refusal told its message exactly once.
    const qsizetype shown = m_prompts.messages().size();
    for (const auto& [column, r, message] :
         {std::tuple{3, 0, u"合計には入力できません。"_qs}, std::tuple{2, 2, u"欠席しています。"_qs}}) {
        m_prompts.answerMessage();
        select(grid, name(column), r);
        screen.SetCellInput(5, -1);
        EXPECT_EQ(m_prompts.messages().back().text, message);
    }
    EXPECT_EQ(m_prompts.messages().size(), shown + 2);
}

TEST_F(TallyScreenTest, AbsenceGreysTheUnitInEveryGroupAndIsUndoneAsOneStep) {
    CScorePoint& screen = open(kViewpointTallyMode, tallyClass(false));
    controls::CExGrid& grid = screen.grid();
    // Absence belongs to a pupil and a unit, so one cell is enough to choose T1 in both groups.
    // The 話・聞 total keeps the 10 of T2, while 書く has no other unit and its total stays empty. A
    // single undo has to bring all these cells back together.
    select(grid, name(0), 0);
    const int steps = grid.undoStepCount();
    click(screen, kAbsenceToggleButton);
    EXPECT_EQ(row(grid, 0, 6), u"欠|欠|10|10|欠|"_qs) << "every T1 column of the row, T2 kept";
    EXPECT_EQ(grid.GetCell(name(4), 0)->backColor, kEmptyColumnColour);
    EXPECT_EQ(grid.undoStepCount(), steps + 1);
    grid.Undo();
    EXPECT_EQ(row(grid, 0, 6), u"||10|10||"_qs);

    select(grid, name(2), 2);
    click(screen, kAbsenceToggleButton);
    EXPECT_EQ(row(grid, 2, 6), u"|||||"_qs) << "back from absent the cells are empty";
    EXPECT_FALSE(grid.GetCell(name(2), 2)->hasFlag(controls::kCellLocked));
}

TEST_F(TallyScreenTest, SavingJapaneseKeepsLanguageTheSumOfItsParts) {
    ScoreClassData d;
    d.pupils = FivePupils();
    d.units = {{kFirst, 10, 1}};
    d.viewpoints = JapaneseViewpoints(kFirst);
    // 上田's 10 equals his halves 4 + 6, while 石田's 11 does not. Typed again, the 11 is split into 6
    // for 151 and 5 for 152, the odd mark going to the first half.
    d.scores = {{11, kFirst, 105, 4, 11}, {11, kFirst, 151, 5, 4}, {11, kFirst, 152, 6, 6},
                {12, kFirst, 105, 4, 10}, {12, kFirst, 151, 5, 4}, {12, kFirst, 152, 6, 6}};
    CScorePoint& screen = open(kUnitTallyMode, d);
    typeInto(screen.grid(), name(0), 3, u"5"_qs);
    // 石田's 言語 11 typed again over halves 4 and 6 that do not add up to it: his halves are made from it. 上田's
    // rows, which nobody touched, stay as stored.
    int language = -1;
    for (int c = 0; c < static_cast<int>(screen.columns().size()); ++c) {
        if (!screen.columns()[static_cast<size_t>(c)].total &&
            screen.columns()[static_cast<size_t>(c)].criteria.viewpointCode == 105) {
            language = c;
        }
    }
    ASSERT_GE(language, 0);
    typeInto(screen.grid(), name(language), 0, u"11"_qs);
    click(screen, app::kSaveButton);
    const QStringList saved = savedScores();
    // A saved row has its key and score in front of a bar. With the bar in the comparison, an
    // expected score of 5 cannot match a longer number such as 50.
    for (const QString& expected :
         {u"11,T1,151,5,6"_qs, u"11,T1,152,6,5"_qs, u"12,T1,151,5,4"_qs, u"12,T1,152,6,6"_qs, u"13,T1,102,2,5"_qs}) {
        EXPECT_TRUE(std::any_of(saved.begin(), saved.end(), [&](const QString& r) {
            return r.startsWith(expected + u'|');
        })) << expected.toStdString();
    }
}

TEST_F(TallyScreenTest, AFailedSaveKeepsTheEditsAndTheQuestionOnLeaving) {
    CScorePoint& screen = open(kViewpointTallyMode, tallyClass(false));
    controls::CExGrid& grid = screen.grid();
    typeInto(grid, name(4), 0, u"6"_qs);
    // Another computer saves the class meanwhile.
    ClassOptions other;
    // Another class file takes the place of the archive while the screen is open, so the save
    // meets a file that is not the one its grid was read from and has to refuse.
    other.fullApplicationState = true;
    const QString changed = makeClass(other, m_program.file(u"other"_qs));
    ASSERT_TRUE(QFile::remove(m_archive));
    ASSERT_TRUE(QFile::copy(changed, m_archive));

    m_prompts.answerMessage();
    click(screen, app::kSaveButton);
    EXPECT_FALSE(screen.HasNoUnsavedChanges());
    EXPECT_EQ(grid.undoStepCount(), 1);
    EXPECT_EQ(cell(grid, name(4), 0), u"6"_qs);

    {
        const store::ScopedStoreFault fault(Failing({store::StoreWrite::Save, m_archive, u"class.xml"_qs}));
        // Two answers are queued in the order they are needed: Yes to the question whether to
        // save, then the message about the failed save.
        m_prompts.answerMessage(IDYES).answerMessage();
        EXPECT_EQ(screen.send(app::WM_SCREEN_MAYCLOSE), -1) << "a Yes whose save fails keeps the screen";
    }
    EXPECT_EQ(cell(grid, name(4), 0), u"6"_qs);

    // The grid was read before the other computer saved: saved now, it would put back every pupil's old figures.
    // Every try is refused the same way until the class is read again at the next login; No leaves.
    expectLeavingRefusedAsAConflict(screen);
}

TEST_F(TallyScreenTest, ASubjectWithoutUnitsInTheTermListsThePupilsAndOffersNothingToEdit) {
    ScoreClassData d = tallyClass(false);
    for (ScoreUnit& u : d.units) {
        // With both units in term 2 the shown term has no column to build. The pupil list comes
        // from the roster and must not depend on there being units.
        u.term = 2;
        u.half = 5;
    }
    CScorePoint& screen = open(kViewpointTallyMode, d);
    EXPECT_TRUE(screen.columns().empty());
    EXPECT_EQ(screen.pupilGrid().GetRowCount(), 4);
    for (const int id : {app::kSaveButton, app::kCancelButton, kPasteButton, kAbsenceToggleButton}) {
        EXPECT_FALSE(screen.item(id)->isEnabled()) << id;
    }
}

}  // namespace tests

namespace tests {

TEST_F(TallyScreenTest, EachDirectionButtonStoresItsDirections) {
    struct Case {
        EntryMode mode;
        int button;
        bool first, second, third;
    };
    // Both tallies keep their direction in the same three flags. Moving right clears all three,
    // moving down sets the first, by viewpoint or by side adds the second, and the front-up-back
    // order adds the third.
    const Case cases[] = {
        {kViewpointTallyMode, app::kMoveRightScore, false, false, false},
        {kViewpointTallyMode, app::kMoveDownScore, true, false, false},
        {kViewpointTallyMode, app::kMoveDownByViewpoint, true, true, false},
        {kUnitTallyMode, app::kMoveDownBySide, true, true, false},
        {kUnitTallyMode, app::kMoveDownFrontUpBack, true, true, true},
        {kUnitTallyMode, app::kMoveRightScore, false, false, false},
    };
    for (const Case& c : cases) {
        CScorePoint& screen = open(c.mode, tallyClass(false));
        click(screen, c.button);
        const classcontext::_stApplicationState& state = screen.classContext().applicationState();
        EXPECT_EQ(state.unitScoreDirection1, c.first) << c.button;
        EXPECT_EQ(state.unitScoreDirection2, c.second) << c.button;
        EXPECT_EQ(state.unitScoreDirection3, c.third) << c.button;
        menu().Logout();
        settle();
    }
}

TEST_F(TallyScreenTest, AGroupEveryPupilIsAbsentForHasEmptyTotalsAtBuildAndAfterAChange) {
    ScoreClassData d = tallyClass(false);
    d.units.push_back({u"T3"_qs, 10, 3});
    d.viewpoints.push_back({u"T3"_qs, 104, 2, u"読む"_qs, 10});
    // These are the four listed pupils; the one who left needs no absence. Since absent pupils
    // count as 0 here, a plain sum would give 0 for T3, but a column in which nobody has a number
    // must stay empty.
    for (const int pupil : {10, 11, 12, 13}) {
        d.absences.push_back({pupil, u"T3"_qs});
    }
    d.absentCountsAsZero = true;
    CScorePoint& screen = open(kViewpointTallyMode, d);
    controls::CExGrid& totals = screen.totalsGrid();
    ASSERT_EQ(screen.columns().size(), 8u);
    for (const int column : {6, 7}) {
        EXPECT_EQ(cell(totals, name(column), 0), u""_qs) << column << ": like its score columns";
        EXPECT_EQ(cell(totals, name(column), 1), u""_qs) << column;
    }
    select(screen.grid(), name(6), 0);
    click(screen, kAbsenceToggleButton);
    EXPECT_EQ(cell(totals, name(7), 0), u""_qs) << "still no score";
    // The cell lies right of the view: selecting it scrolls, and the first digit typed must take.
    typeInto(screen.grid(), name(6), 0, u"5"_qs);
    EXPECT_EQ(cell(screen.grid(), name(6), 0), u"5"_qs);
    EXPECT_EQ(cell(totals, name(7), 0), u"5"_qs);
    // 5 divided by the four pupils is 1.25, and the fraction is dropped.
    EXPECT_EQ(cell(totals, name(7), 1), u"1"_qs) << "5 over the scored pupil and the three absent ones";
}

}  // namespace tests

namespace tests {

// The tally screens offer undo and redo only when the grid has a step to undo or redo, from the moment they are
// shown: a fresh screen has nothing to take back.
TEST_F(TallyScreenTest, UndoAndRedoAreOfferedOnlyWhenThereIsAStep) {
    for (const EntryMode mode : {kUnitTallyMode, kViewpointTallyMode}) {
        SCOPED_TRACE(mode);
        CScorePoint& screen = open(mode, tallyClass(false));
        // The enabled states enter the text as 0 or 1, so each check compares both buttons at
        // once.
        const auto offered = [&screen] {
            return u"undo %1 redo %2"_qs.arg(screen.item(app::kUndoButton)->isEnabled())
                .arg(screen.item(app::kRedoButton)->isEnabled());
        };
        EXPECT_EQ(offered(), u"undo 0 redo 0"_qs) << "a fresh screen";
        typeInto(screen.grid(), name(0), 0, u"9"_qs);
        EXPECT_EQ(offered(), u"undo 1 redo 0"_qs) << "after a score";
        click(screen, app::kUndoButton);
        EXPECT_EQ(cell(screen.grid(), name(0), 0), u""_qs);
        EXPECT_EQ(offered(), u"undo 0 redo 1"_qs) << "after the undo";
        click(screen, app::kRedoButton);
        EXPECT_EQ(cell(screen.grid(), name(0), 0), u"9"_qs);
        EXPECT_EQ(offered(), u"undo 1 redo 0"_qs) << "after the redo";
        // The redone 9 is not saved, so leaving the screen asks about it, and No is queued before
        // the switch. Back on the per-unit-test screen, the next round can open its own mode.
        m_prompts.answerMessage(platform::ui::IDNO);
        switchToTally(kPerTestMode);
    }
}

}  // namespace tests
