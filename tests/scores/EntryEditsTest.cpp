// What the three score screens write when the teacher discards, switches away, undoes or pastes: after every path
// the archive holds what was asked to be saved and nothing else.

#include "app/CScoreEvalBase.h"
#include "classcontext/CClassContext.h"
#include "platform/clipboard/Clipboard.h"
#include "scores/CScorePoint.h"
#include "scores/CScoreSubjectEnlargedDisp.h"
#include "scores/ScoreScreenIds.h"
#include "tests/scores/ScoreScreenFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ProgramFrame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>

#include <gtest/gtest.h>

#include <algorithm>

using namespace scores;
using platform::ui::IDCANCEL;
using platform::ui::IDNO;
using platform::ui::IDOK;
using platform::ui::IDYES;

namespace tests {

namespace {

// 国語 (K1, K2 in term 1, K3 in term 2) and 算数 (S1 in term 1), each with 話・聞 20 and 書く 30 (国語 also 言語 20
// of 漢字 and 言葉 10 each); a few stored scores and 青木 (10) absent for K1.
ScoreClassData editsClass(bool merged = true) {
    ScoreClassData d;
    d.pupils = FivePupils();
    d.units = {{u"K1"_qs, 10, 1, 1, 4}, {u"K2"_qs, 10, 2, 1, 4}, {u"K3"_qs, 10, 3, 2, 5}, {u"S1"_qs, 30, 1, 1, 4}};
    for (const QString& unit : {u"K1"_qs, u"K2"_qs, u"K3"_qs}) {
        d.viewpoints.insert(d.viewpoints.end(), {{unit, 101, 1, u"関意態"_qs, 0},
                                                 {unit, 102, 2, u"話・聞"_qs, 20},
                                                 {unit, 103, 3, u"書く"_qs, 30},
                                                 {unit, 105, 4, u"言語"_qs, 20},
                                                 {unit, 151, 5, u"漢字"_qs, 10},
                                                 {unit, 152, 6, u"言葉"_qs, 10}});
    }
    d.viewpoints.insert(d.viewpoints.end(), {{u"S1"_qs, 301, 1, u"関意態"_qs, 0, false, 30},
                                             {u"S1"_qs, 302, 2, u"数考"_qs, 20, false, 30},
                                             {u"S1"_qs, 303, 3, u"技能"_qs, 30, false, 30}});
    d.scores = {{11, u"K1"_qs, 102, 2, 12},
                {11, u"K1"_qs, 103, 3, 25},
                {12, u"K1"_qs, 102, 2, 18},
                {11, u"K2"_qs, 102, 2, 5},
                {11, u"S1"_qs, 302, 2, 9}};
    d.absences = {{10, u"K1"_qs}};
    d.languageMerged = merged;
    return d;
}

class EntryEditsTest : public ScoreScreenTest {
protected:
    // What the archive holds of the entered scores and the absences, sorted (a save writes -1 where nothing is
    // entered; that is no figure).
    QStringList stored() {
        QStringList rows;
        for (const QString& table : {u"単元別得点"_qs, u"単元別出欠"_qs}) {
            for (const TableRow& row : savedRows(table)) {
                const auto score = row.find(u"得点"_qs);
                if (score != row.end() && score->second == u"-1") {
                    continue;
                }
                QStringList fields;
                for (const auto& [name, value] : row) {
                    fields << name + u'=' + value;
                }
                rows << table + u':' + fields.join(u',');
            }
        }
        rows.sort();
        return rows;
    }
    // The score of a pupil in the archive, -1 without a row.
    int storedScore(int pupil, const QString& unit, int viewpoint) {
        for (const TableRow& row : savedRows(u"単元別得点"_qs)) {
            if (row.at(u"児童管理番号"_qs).toInt() == pupil && row.at(u"単元コード"_qs) == unit &&
                row.at(u"観点コード"_qs).toInt() == viewpoint) {
                return row.at(u"得点"_qs).toInt();
            }
        }
        return -1;
    }
    CScoreSubjectBase& screen() const {
        auto* shown = dynamic_cast<CScoreSubjectBase*>(shownScreen());
        EXPECT_NE(shown, nullptr);
        return *shown;
    }
    // Opens the class on the screen of the mode.
    CScoreSubjectBase& openOn(EntryMode mode, const ScoreClassData& data = editsClass()) {
        openScorePage(data);
        if (mode != kPerTestMode) {
            switchToTally(mode);
        }
        return screen();
    }
    // The grid column of the screen where 話・聞 of K1 is entered.
    static QString firstScoreColumn(CScoreSubjectBase& s) {
        if (s.entryMode() == kPerTestMode) {
            return u"観点1"_qs;
        }
        const auto& columns = dynamic_cast<CScorePoint&>(s).columns();
        for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
            const _stTallyColumn& column = columns[static_cast<size_t>(c)];
            if (!column.total && column.unit.unitCode == u"K1"_qs && column.criteria.viewpointCode == 102) {
                return QString::number(c);
            }
        }
        ADD_FAILURE() << "no column of K1's 話・聞";
        return {};
    }
    // Types 石田's (row 0) K1 話・聞 on the screen shown.
    void edit(const QString& value) {
        CScoreSubjectBase& s = screen();
        typeInto(s.grid(), firstScoreColumn(s), 0, value);
    }
    QString shownEdit() {
        CScoreSubjectBase& s = screen();
        return cell(s.grid(), firstScoreColumn(s), 0);
    }
    bool checked(int id) { return screen().itemAs<QAbstractButton>(id)->isChecked(); }
    void expectSavedMergeAfterNo(EntryMode mode, bool leave);
    void expectUndoAcrossTheMergeSwitch(bool merged);
};

const EntryMode kModes[] = {kPerTestMode, kUnitTallyMode, kViewpointTallyMode};

QString modeName(EntryMode mode) {
    return mode == kPerTestMode ? u"PerTest"_qs : mode == kUnitTallyMode ? u"UnitTally"_qs : u"ViewpointTally"_qs;
}

// The other tally: where a switch of the input mode goes.
EntryMode otherMode(EntryMode mode) {
    return mode == kViewpointTallyMode ? kUnitTallyMode : kViewpointTallyMode;
}

class ScreenEditsTest : public EntryEditsTest, public ::testing::WithParamInterface<EntryMode> {};

// Each way of leaving the edited view, on a screen that offers it, with an answer to the save question.
enum class Switch { Unit, Term, Mode, Subject, Pretest, Lock };
struct SwitchCase {
    Switch how;
    EntryMode mode;
    int answer;
};

std::vector<SwitchCase> switchCases() {
    std::vector<SwitchCase> cases;
    for (const Switch how : {Switch::Unit, Switch::Term, Switch::Mode, Switch::Subject, Switch::Pretest}) {
        for (const EntryMode mode : kModes) {
            if (how == Switch::Unit && mode != kPerTestMode) {
                continue;
            }
            for (const int answer : {IDYES, IDNO, IDCANCEL}) {
                cases.push_back({how, mode, answer});
            }
        }
    }
    return cases;
}

std::string switchCaseName(const ::testing::TestParamInfo<SwitchCase>& info) {
    const char* how[] = {"Unit", "Term", "Mode", "Subject", "Pretest", "Lock"};
    const char* answer = info.param.answer == IDYES  ? "Yes"
                         : info.param.answer == IDNO ? "No"
                         : info.param.answer == IDOK ? "Ok"
                                                     : "Cancel";
    return std::string(how[static_cast<int>(info.param.how)]) + "_" + modeName(info.param.mode).toStdString() + "_" +
           answer;
}

class SwitchEditsTest : public EntryEditsTest, public ::testing::WithParamInterface<SwitchCase> {
protected:
    // A data set whose pre-test unit makes the pre-test box available.
    static ScoreClassData withPretest() {
        ScoreClassData data = editsClass();
        data.units.push_back({u"P1"_qs, 10, 9, 1, 4, true});
        data.viewpoints.push_back({u"P1"_qs, 102, 1, u"話・聞"_qs, 20});
        return data;
    }
    void takeSwitch(const SwitchCase& c, CScoreSubjectBase& from) {
        switch (c.how) {
            case Switch::Unit:
                click(from, app::kNextUnitButton);
                break;
            case Switch::Term:
                from.itemAs<QComboBox>(app::kTermChoice)->setCurrentIndex(1);
                break;
            case Switch::Mode:
                switchToTally(otherMode(c.mode));
                break;
            case Switch::Subject:
                scorePage().SelectSubjectButton(2);  // 算数
                break;
            case Switch::Pretest:
                click(from, c.mode == kPerTestMode ? scores::kPretestCheck : kTallyPretestCheck);
                break;
            case Switch::Lock:
                click(from, app::kLockCheck);
                break;
        }
        settle();
    }
    // Every cell of the grid, row by row.
    static QStringList everyCell(const controls::CExGrid& grid) {
        QStringList texts;
        for (int c = 0; c < grid.columnCount(); ++c) {
            for (int row = 0; row < grid.GetRowCount(); ++row) {
                texts << grid.GetCellTextAt(c, row).value_or(QString());
            }
        }
        return texts;
    }
};

}  // namespace

TEST_P(ScreenEditsTest, DiscardedEditsAreNotWrittenByTheNextSave) {
    const EntryMode mode = GetParam();
    openOn(mode);
    const QStringList before = stored();
    edit(u"3"_qs);
    ASSERT_EQ(shownEdit(), u"3"_qs);
    m_prompts.answerMessage(IDCANCEL);
    click(screen(), app::kCancelButton);
    EXPECT_EQ(m_prompts.messages().back().text, u"今までの入力を破棄し，前回保存した状態に戻します。"_qs);
    EXPECT_EQ(shownEdit(), u"3"_qs) << "Cancel keeps the edit";
    m_prompts.answerMessage(IDOK);
    click(screen(), app::kCancelButton);
    EXPECT_EQ(shownEdit(), u"12"_qs);
    EXPECT_EQ(screen().grid().undoStepCount(), 0);
    click(screen(), app::kSaveButton);
    EXPECT_EQ(stored(), before);
    // Nothing edited: leaving asks nothing.
    const size_t asked = m_prompts.messages().size();
    switchToTally(otherMode(mode));
    EXPECT_EQ(m_prompts.messages().size(), asked);
}

TEST_P(ScreenEditsTest, AnUndoneEditIsNotSaved) {
    openOn(GetParam());
    CScoreSubjectBase& s = screen();
    const QString column = firstScoreColumn(s);
    typeInto(s.grid(), column, 0, u"6"_qs);
    typeInto(s.grid(), column, 1, u"7"_qs);
    click(s, app::kUndoButton);
    EXPECT_EQ(cell(s.grid(), column, 1), u"18"_qs);
    click(s, app::kSaveButton);
    EXPECT_EQ(storedScore(11, u"K1"_qs, 102), 6);
    EXPECT_EQ(storedScore(12, u"K1"_qs, 102), 18);
}

TEST_P(ScreenEditsTest, APasteIsRefusedAboveTheFullMarksAndDiscardedWithTheOtherEdits) {
    openOn(GetParam());
    const QStringList before = stored();
    CScoreSubjectBase& s = screen();
    const QString column = firstScoreColumn(s);
    ASSERT_TRUE(platform::clipboard::setText(u"19\n99\n"_qs));
    clickCell(s.grid(), column, 0);
    m_prompts.answerMessage(IDOK);
    click(s, kPasteButton);
    EXPECT_EQ(cell(s.grid(), column, 0), u"19"_qs);
    EXPECT_EQ(cell(s.grid(), column, 1), u"18"_qs) << "99 is above 話・聞's 20";
    ASSERT_FALSE(m_prompts.messages().empty());
    EXPECT_EQ(m_prompts.messages().back().text, u"貼り付けられないデータがありました。"_qs);
    m_prompts.answerMessage(IDOK);
    click(s, app::kCancelButton);
    EXPECT_EQ(cell(s.grid(), column, 0), u"12"_qs);
    click(s, app::kSaveButton);
    EXPECT_EQ(stored(), before);
}

// The merge of 言語 switched and not saved: the box, the grid and the class's choice go back together.
void EntryEditsTest::expectSavedMergeAfterNo(EntryMode mode, bool leave) {
    openOn(mode, editsClass(true));
    CScoreSubjectBase* from = &screen();
    m_prompts.answerMessage(IDOK);
    click(*from, kLanguageCheck);
    ASSERT_FALSE(checked(kLanguageCheck));
    ASSERT_FALSE(from->languageMerged());
    m_prompts.answerMessage(IDNO);
    if (leave) {
        switchToTally(otherMode(mode));
    } else {
        from->itemAs<QComboBox>(app::kTermChoice)->setCurrentIndex(1);
    }
    settle();
    EXPECT_EQ(m_prompts.messages().back().text, u"データが編集されています。保存しますか？"_qs);
    EXPECT_TRUE(screen().languageMerged()) << "the view the class saved";
    EXPECT_TRUE(checked(kLanguageCheck)) << "the box says what the grid shows";
    EXPECT_TRUE(context().applicationState().languageAndKanji) << "the class keeps its choice";
}

TEST_P(ScreenEditsTest, AMergeSwitchNotSavedIsDroppedOnAnotherTerm) {
    expectSavedMergeAfterNo(GetParam(), false);
}

TEST_P(ScreenEditsTest, AMergeSwitchNotSavedIsDroppedOnLeavingTheScreen) {
    expectSavedMergeAfterNo(GetParam(), true);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenEditsTest, ::testing::ValuesIn(kModes),
                         [](const ::testing::TestParamInfo<EntryMode>& info) {
                             return modeName(info.param).toStdString();
                         });

TEST_P(SwitchEditsTest, ASwitchAsksAndWritesOnlyWhatTheAnswerSays) {
    const SwitchCase c = GetParam();
    openOn(c.mode, withPretest());
    const QStringList before = stored();
    edit(u"4"_qs);
    CScoreSubjectBase* from = &screen();
    m_prompts.answerMessage(c.answer);
    takeSwitch(c, *from);
    ASSERT_FALSE(m_prompts.messages().empty());
    EXPECT_EQ(m_prompts.messages().back().text, u"データが編集されています。保存しますか？"_qs);
    if (c.answer == IDCANCEL) {
        EXPECT_EQ(&screen(), from) << "the screen stays";
        EXPECT_EQ(shownEdit(), u"4"_qs) << "with the edit";
        EXPECT_EQ(screen().termCode(), 1);
        EXPECT_EQ(context().screen().currentSubjectCode, 10);
        EXPECT_EQ(stored(), before);
        click(screen(), app::kSaveButton);
        EXPECT_EQ(storedScore(11, u"K1"_qs, 102), 4) << "a later save writes it";
    } else if (c.answer == IDYES) {
        EXPECT_EQ(storedScore(11, u"K1"_qs, 102), 4);
    } else {
        EXPECT_EQ(stored(), before) << "No writes nothing";
    }
}

// Undo after a switch: kept on the edited view (キャンセル), it gives back what was there; on the view the switch
// showed, nothing of the view left comes into it. The save then writes what the screen shows.
TEST_P(SwitchEditsTest, AnUndoAfterTheSwitchTouchesOnlyTheViewShown) {
    const SwitchCase c = GetParam();
    openOn(c.mode, withPretest());
    const QStringList before = stored();
    edit(u"4"_qs);
    m_prompts.answerMessage(c.answer);
    takeSwitch(c, screen());
    CScoreSubjectBase& shown = screen();
    const QStringList cellsAfterSwitch = everyCell(shown.grid());
    const QStringList storedAfterSwitch = stored();
    // Pressed as the teacher does; a button with nothing to undo is off and does nothing.
    PressButton(shown, app::kUndoButton);
    if (c.answer == IDCANCEL) {
        EXPECT_EQ(shownEdit(), u"12"_qs) << "what was there before the edit";
    } else {
        EXPECT_EQ(everyCell(shown.grid()), cellsAfterSwitch);
    }
    // A view the teacher may not change (another subject's lock) has no save to press.
    PressButton(shown, app::kSaveButton);
    EXPECT_EQ(stored(), c.answer == IDCANCEL ? before : storedAfterSwitch);
}

INSTANTIATE_TEST_SUITE_P(Switches, SwitchEditsTest, ::testing::ValuesIn(switchCases()), switchCaseName);

// The switches and the lock (of the screen by test), each answered はい, いいえ and キャンセル.
std::vector<SwitchCase> undoCases() {
    std::vector<SwitchCase> cases = switchCases();
    for (const int answer : {IDYES, IDNO, IDCANCEL}) {
        cases.push_back({Switch::Lock, kPerTestMode, answer});
    }
    return cases;
}

class UndoAfterSwitchTest : public SwitchEditsTest {};

// The teacher presses 元に戻す after the switch for as long as it is on offer, then 保存: the screen ends on what was
// there (the edit given back, or the view switched to as it came), and the archive holds what the screen shows.
TEST_P(UndoAfterSwitchTest, UndoWhileOfferedThenSaveKeepsTheArchiveAsShown) {
    const SwitchCase c = GetParam();
    openOn(c.mode, withPretest());
    const QStringList before = stored();
    edit(u"4"_qs);
    m_prompts.answerMessage(c.answer);
    takeSwitch(c, screen());
    CScoreSubjectBase& shown = screen();
    const QStringList cellsAfterSwitch = everyCell(shown.grid());
    const QStringList storedAfterSwitch = stored();
    // キャンセル keeps the view edited; the lock changes no view.
    const bool kept = c.answer == IDCANCEL || c.how == Switch::Lock;
    // More presses than the edit and the switch leave steps for.
    for (int press = 0; press < 4 && shown.itemAs<QAbstractButton>(app::kUndoButton)->isEnabled(); ++press) {
        PressButton(shown, app::kUndoButton);
    }
    if (!kept) {
        EXPECT_EQ(everyCell(shown.grid()), cellsAfterSwitch);
        PressButton(shown, app::kSaveButton);
        EXPECT_EQ(stored(), storedAfterSwitch);
        return;
    }
    const QString endShown = shownEdit();
    if (storedAfterSwitch == before) {
        EXPECT_EQ(endShown, u"12"_qs) << "what was there before the edit";
    }
    PressButton(shown, app::kSaveButton);
    if (endShown == u"12"_qs) {
        EXPECT_EQ(stored(), before) << "the figure given back is what is saved";
    } else {
        EXPECT_EQ(endShown, u"4"_qs);
        EXPECT_NE(stored(), before) << "the figure shown is saved";
    }
}

INSTANTIATE_TEST_SUITE_P(Switches, UndoAfterSwitchTest, ::testing::ValuesIn(undoCases()), switchCaseName);

class AbsenceUndoAfterSwitchTest : public SwitchEditsTest {};

// 石田 marked absent with a click on his box (his scores go with it), the view switched, then 元に戻す for as long as
// it is on offer and 保存. Kept on his unit (キャンセル), he is present again with his score, and so is the archive; a
// lock saves the absence first and leaves nothing to undo; on the view the switch showed nothing changes.
TEST_P(AbsenceUndoAfterSwitchTest, TheArchiveHoldsWhatTheScreenShows) {
    const SwitchCase c = GetParam();
    openOn(c.mode, withPretest());
    const QStringList before = stored();
    clickCell(screen().grid(), u"欠席"_qs, 0);
    ASSERT_EQ(cell(screen().grid(), u"欠席"_qs, 0), u"11"_qs);
    ASSERT_EQ(shownEdit(), QString()) << "the absence takes his scores";
    m_prompts.answerMessage(c.answer);
    takeSwitch(c, screen());
    CScoreSubjectBase& shown = screen();
    const QStringList cellsAfterSwitch = everyCell(shown.grid());
    const QStringList storedAfterSwitch = stored();
    for (int press = 0; press < 4 && shown.itemAs<QAbstractButton>(app::kUndoButton)->isEnabled(); ++press) {
        PressButton(shown, app::kUndoButton);
    }
    const bool kept = c.answer == IDCANCEL;
    if (kept) {
        EXPECT_EQ(cell(shown.grid(), u"欠席"_qs, 0), u"01"_qs);
        EXPECT_EQ(shownEdit(), u"12"_qs) << "his score comes back with him";
    } else {
        EXPECT_EQ(everyCell(shown.grid()), cellsAfterSwitch);
    }
    PressButton(shown, app::kSaveButton);
    EXPECT_EQ(stored(), kept ? before : storedAfterSwitch);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, AbsenceUndoAfterSwitchTest,
    ::testing::Values(SwitchCase{Switch::Unit, kPerTestMode, IDYES}, SwitchCase{Switch::Unit, kPerTestMode, IDNO},
                      SwitchCase{Switch::Unit, kPerTestMode, IDCANCEL}, SwitchCase{Switch::Term, kPerTestMode, IDYES},
                      SwitchCase{Switch::Term, kPerTestMode, IDNO}, SwitchCase{Switch::Term, kPerTestMode, IDCANCEL},
                      SwitchCase{Switch::Lock, kPerTestMode, IDOK}, SwitchCase{Switch::Lock, kPerTestMode, IDCANCEL}),
    switchCaseName);

// A figure typed into 言語 (merged) or 漢字 (apart), the view switched, then both steps undone: the screen shows what
// was there in the view it started from, and the save writes that, parts included.
void EntryEditsTest::expectUndoAcrossTheMergeSwitch(bool merged) {
    openOn(kPerTestMode, editsClass(merged));
    const QStringList before = stored();
    CScoreSubjectBase& s = screen();
    const QString column = u"観点3"_qs;  // 言語 merged, 漢字 apart
    const QString shownBefore = cell(s.grid(), column, 0);
    typeInto(s.grid(), column, 0, u"7"_qs);
    m_prompts.answerMessage(IDOK);
    click(s, kLanguageCheck);
    ASSERT_EQ(s.languageMerged(), !merged);
    click(s, app::kUndoButton);
    EXPECT_EQ(s.languageMerged(), merged) << "the view back";
    EXPECT_EQ(checked(kLanguageCheck), merged);
    EXPECT_EQ(cell(s.grid(), column, 0), u"7"_qs);
    click(s, app::kUndoButton);
    EXPECT_EQ(cell(s.grid(), column, 0), shownBefore) << "the figure back";
    click(s, app::kSaveButton);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(context().applicationState().languageAndKanji, merged);
}

TEST_F(EntryEditsTest, UndoAcrossTheMergeSwitchGivesBackWhatWasTypedMerged) {
    expectUndoAcrossTheMergeSwitch(true);
}

TEST_F(EntryEditsTest, UndoAcrossTheMergeSwitchGivesBackWhatWasTypedApart) {
    expectUndoAcrossTheMergeSwitch(false);
}

TEST_F(EntryEditsTest, EditsInTheEnlargedViewAreDiscardedWithTheScreens) {
    openOn(kPerTestMode);
    const QStringList before = stored();
    CScoreSubject& s = unitScreen();
    settle();
    CScoreSubjectEnlargedDisp* popup = s.enlargedView();
    ASSERT_NE(popup, nullptr);
    select(s.grid(), u"観点2"_qs, 1);
    clickCell(popup->grid(), u"観点2"_qs, 0);
    typeInto(popup->grid(), u"観点2"_qs, 0, u"29"_qs);
    EXPECT_EQ(cell(s.grid(), u"観点2"_qs, 1), u"29"_qs);
    EXPECT_EQ(cell(s.grid(), u"合計"_qs, 1), u"47"_qs);
    m_prompts.answerMessage(IDOK);
    click(s, app::kCancelButton);
    EXPECT_EQ(cell(s.grid(), u"観点2"_qs, 1), QString());
    const int current = s.grid().GetCurrentCell().row;
    ASSERT_GE(current, 0);
    EXPECT_EQ(rowTexts(popup->grid(), 0, kScoreColumns), rowTexts(s.grid(), current, kScoreColumns))
        << "the enlarged view shows the current pupil's saved row";
    click(s, app::kSaveButton);
    EXPECT_EQ(stored(), before);
}

}  // namespace tests

namespace tests {
namespace {

// The ways the enlarged view closes: its own × and the screen's 入力欄を拡大する.
constexpr int kPopupCloseButton = 10038;
enum class PopupClose { OwnButton, ScreenCheck };

class EnlargedCloseTest : public EntryEditsTest, public ::testing::WithParamInterface<PopupClose> {};

}  // namespace

TEST_P(EnlargedCloseTest, AFigureStillInTheEditorReachesTheScreenWhenTheViewCloses) {
    openOn(kPerTestMode);
    CScoreSubject& s = unitScreen();
    settle();
    CScoreSubjectEnlargedDisp* popup = s.enlargedView();
    ASSERT_NE(popup, nullptr);
    select(s.grid(), u"観点2"_qs, 1);
    // Typed, not ended: the editor still holds the figure as the view closes.
    ASSERT_TRUE(typeIntoCell(popup->grid(), u"観点2"_qs, 0, u"29"_qs));
    QWidget* closing = GetParam() == PopupClose::OwnButton ? popup->item(kPopupCloseButton) : s.item(kEnlargeCheck);
    ASSERT_NE(closing, nullptr);
    QTest::mouseClick(closing, Qt::LeftButton, {}, closing->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.enlargedView() == nullptr; }, 5000)) << "the view stays open";
    EXPECT_EQ(cell(s.grid(), u"観点2"_qs, 1), u"29"_qs);
    EXPECT_EQ(cell(s.grid(), u"合計"_qs, 1), u"47"_qs);
    click(s, app::kSaveButton);
    EXPECT_EQ(storedScore(12, u"K1"_qs, 103), 29);
}

INSTANTIATE_TEST_SUITE_P(Ways, EnlargedCloseTest, ::testing::Values(PopupClose::OwnButton, PopupClose::ScreenCheck),
                         [](const ::testing::TestParamInfo<PopupClose>& info) {
                             return info.param == PopupClose::OwnButton ? "OwnButton" : "ScreenCheck";
                         });

}  // namespace tests
