// 国語's 言語 and its parts 漢字 and 言葉 on the three score screens, with the parts' full marks as the shipped
// units have them (言語 50 of 漢字 30 and 言葉 20), and a unit whose 言語 has no parts.

#include "scores/CScorePoint.h"
#include "scores/CScoreSubjectEnlargedDisp.h"
#include "scores/LanguageMerge.h"
#include "scores/ScoreScreenIds.h"
#include "tests/scores/ScoreScreenFixture.h"
#include "tests/support/SubjectOutside.h"
#include "tests/support/TeacherGradebook.h"

#include <QAbstractButton>
#include <QComboBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>

using namespace scores;
using platform::ui::IDOK;

namespace tests {

namespace {

const QString kParts = u"L1"_qs;
const QString kAlone = u"L2"_qs;

// Two 国語 units of term 1 as the shipped masters have them: L1 with 読む and 言語 50 made of 言葉 20 (ランク 4) and
// 漢字 30 (ランク 5); L2 with 読む 70 and 言語 30 alone, as 国語辞典の使い方 has it. 上野 (12, the second in entry
// order) has full marks in L1's parts and 25 in L2's 言語.
ScoreClassData languageClass(bool merged) {
    ScoreClassData d;
    d.pupils = FivePupils();
    d.units = {{kParts, 10, 1}, {kAlone, 10, 2}};
    d.viewpoints = {{kParts, 101, 1, u"関意態"_qs, 0}, {kParts, 104, 2, u"読む"_qs, 50},
                    {kParts, 105, 3, u"言語"_qs, 50},  {kParts, 152, 4, u"言葉"_qs, 20},
                    {kParts, 151, 5, u"漢字"_qs, 30},  {kAlone, 101, 1, u"関意態"_qs, 0},
                    {kAlone, 104, 2, u"読む"_qs, 70},  {kAlone, 105, 3, u"言語"_qs, 30}};
    d.scores = {{12, kParts, 105, 3, 50},
                {12, kParts, 152, 4, 20},
                {12, kParts, 151, 5, 30},
                {12, kAlone, 104, 2, 60},
                {12, kAlone, 105, 3, 25}};
    d.languageMerged = merged;
    return d;
}

using Key = std::tuple<int, QString, int>;  // pupil, unit, 観点コード

class LanguagePartsTest : public ScoreScreenTest {
protected:
    // The saved scores by pupil, unit and viewpoint.
    std::map<Key, int> savedScores() {
        std::map<Key, int> scores;
        for (const TableRow& row : savedRows(u"単元別得点"_qs)) {
            scores[{row.at(u"児童管理番号"_qs).toInt(), row.at(u"単元コード"_qs), row.at(u"観点コード"_qs).toInt()}] =
                row.at(u"得点"_qs).toInt();
        }
        return scores;
    }
    // 国語 out on another computer, as the take-out records say.
    void takeOutJapanese() { MarkSubjectOutside(context(), 10); }
    // Every pupil's L1 parts stay within their own full marks and add up to 言語.
    void expectPartsWithinTheirFullMarks(const char* where) {
        const std::map<Key, int> scores = savedScores();
        for (const int pupil : {10, 11, 12, 13}) {
            // A part without a row is not entered, as one of -1.
            const auto score = [&](int code) {
                const auto at = scores.find({pupil, kParts, code});
                return at == scores.end() ? -1 : at->second;
            };
            const int language = score(105);
            const int words = score(152);
            const int kanji = score(151);
            if (language == -1) {
                EXPECT_EQ(words, -1) << where << ", pupil " << pupil;
                EXPECT_EQ(kanji, -1) << where << ", pupil " << pupil;
                continue;
            }
            EXPECT_LE(words, 20) << where << ": 言葉 above its full marks, pupil " << pupil;
            EXPECT_LE(kanji, 30) << where << ": 漢字 above its full marks, pupil " << pupil;
            EXPECT_GE(std::min(words, kanji), 0) << where << ", pupil " << pupil;
            EXPECT_EQ(words + kanji, language) << where << ", pupil " << pupil;
        }
    }
};

}  // namespace

// 言語 typed merged over parts of 漢字 30 and 言葉 20: a blank half brings neither points nor full marks, so it stays
// blank unless 言語 cannot be held without it.
TEST(LanguageSplit, ABlankHalfStaysBlankUnlessTheOtherCannotHoldLanguage) {
    const struct {
        const char* what;
        int language, kanji, words;
        int kanjiAfter, wordsAfter;
    } cases[] = {
        {"the halves add up, one blank", 12, -1, 12, -1, 12},
        {"the halves add up, both scored", 34, 20, 14, 20, 14},
        {"more than the scored half had", 15, -1, 12, -1, 15},
        {"less than the scored half had", 7, 9, -1, 7, -1},
        {"0 on the scored half", 0, 9, -1, 0, -1},
        {"more than the scored half can hold", 25, -1, 12, 5, 20},
        {"both blank: shared by full marks", 45, -1, -1, 27, 18},
        {"both scored, another sum: shared by full marks", 35, 20, 14, 21, 14},
        {"no score empties both", -1, 20, 14, -1, -1},
    };
    for (const auto& c : cases) {
        int kanji = c.kanji;
        int words = c.words;
        SplitLanguageScore(c.language, {&kanji, 30}, {&words, 20});
        EXPECT_EQ(kanji, c.kanjiAfter) << c.what;
        EXPECT_EQ(words, c.wordsAfter) << c.what;
    }
}

TEST_F(LanguagePartsTest, LanguageEnteredMergedIsSplitWithinEachPartsFullMarks) {
    openScorePage(languageClass(true));
    CScoreSubject& screen = unitScreen();
    controls::CExGrid& grid = screen.grid();
    ASSERT_EQ(screen.shownColumns().size(), 2u);
    EXPECT_EQ(screen.shownColumns()[1].viewpointName, u"言語"_qs);
    // 石田 has no parts yet; 上野's parts (20 and 30) no longer add up to what is typed.
    typeInto(grid, u"観点2"_qs, 0, u"50"_qs);
    typeInto(grid, u"観点2"_qs, 1, u"45"_qs);
    typeInto(grid, u"観点2"_qs, 2, u"49"_qs);
    click(screen, app::kSaveButton);
    expectPartsWithinTheirFullMarks("the per-unit-test screen");

    for (const EntryMode mode : {kViewpointTallyMode, kUnitTallyMode}) {
        CScorePoint* tally = switchToTally(mode);
        ASSERT_NE(tally, nullptr);
        int language = -1;
        for (int c = 0; c < static_cast<int>(tally->columns().size()); ++c) {
            const _stTallyColumn& column = tally->columns()[static_cast<size_t>(c)];
            if (!column.total && column.unit.unitCode == kParts && column.criteria.viewpointCode == 105) {
                language = c;
            }
        }
        ASSERT_GE(language, 0) << mode;
        typeInto(tally->grid(), QString::number(language), 0, u"48"_qs);
        typeInto(tally->grid(), QString::number(language), 3, u"50"_qs);
        click(*tally, app::kSaveButton);
        expectPartsWithinTheirFullMarks(mode == kViewpointTallyMode ? "the viewpoint tally" : "the unit tally");
    }
}

TEST_F(LanguagePartsTest, ALanguageWithoutPartsKeepsItsColumnWhenThePartsAreShownApart) {
    openScorePage(languageClass(false));
    CScoreSubject& screen = unitScreen();
    screen.itemAs<QComboBox>(app::kUnitChoice)->setCurrentIndex(1);
    settle();
    ASSERT_EQ(screen.currentUnitCode(), kAlone);
    ASSERT_EQ(screen.shownColumns().size(), 2u) << "読む and 言語, which has no parts to show instead";
    EXPECT_EQ(screen.itemText(kNameLabels[1]), u"言語"_qs);
    EXPECT_EQ(screen.itemText(kTotalPointsLabel), u"100"_qs);
    controls::CExGrid& grid = screen.grid();
    EXPECT_EQ(rowTexts(grid, 1, kScoreColumns + QStringList{u"合計"_qs}), u"60|25||||85"_qs);

    // The enlarged view (on in the class's settings) offers the same columns.
    settle();
    ASSERT_NE(screen.enlargedView(), nullptr);
    EXPECT_EQ(screen.enlargedView()->itemText(10045), u"言語"_qs);

    typeInto(grid, u"観点2"_qs, 0, u"20"_qs);
    click(screen, app::kSaveButton);
    EXPECT_EQ(savedScores()[Key(11, kAlone, 105)], 20);

    // Both tallies show it too: in the 言語 group, and in L2's unit with its total.
    for (const EntryMode mode : {kViewpointTallyMode, kUnitTallyMode}) {
        CScorePoint* tally = switchToTally(mode);
        ASSERT_NE(tally, nullptr);
        int language = -1;
        for (int c = 0; c < static_cast<int>(tally->columns().size()); ++c) {
            const _stTallyColumn& column = tally->columns()[static_cast<size_t>(c)];
            if (!column.total && column.unit.unitCode == kAlone && column.criteria.viewpointCode == 105) {
                language = c;
            }
        }
        ASSERT_GE(language, 0) << "mode " << mode;
        EXPECT_EQ(cell(tally->grid(), QString::number(language), 1), u"25"_qs) << mode;
        EXPECT_EQ(cell(tally->grid(), QString::number(language), 0), u"20"_qs) << mode;
        if (mode == kUnitTallyMode) {
            EXPECT_EQ(cell(tally->grid(), QString::number(language + 1), 1), u"85"_qs) << "L2's unit total";
        }
    }
}

// Nothing can be typed on a locked unit or a subject out on another computer: switching between 言語 and its parts
// there only shows the stored rows the other way, and leaving asks nothing and writes nothing.
enum class Closed { UnitLocked, TakenOut };

void PrintTo(Closed closed, std::ostream* out) {
    *out << (closed == Closed::UnitLocked ? "unit locked" : "taken out");
}

class LanguageViewOnAClosedUnit : public LanguagePartsTest, public testing::WithParamInterface<Closed> {};

TEST_P(LanguageViewOnAClosedUnit, SwitchesTheViewAndChangesNothingStored) {
    ScoreClassData d = languageClass(true);
    // 上野's stored 言語 is not the sum of its parts: a split by the rule would rewrite them.
    d.scores = {{12, kParts, 104, 2, 40}, {12, kParts, 105, 3, 45}, {12, kParts, 152, 4, 20}, {12, kParts, 151, 5, 30}};
    d.units[0].scoreLock = GetParam() == Closed::UnitLocked;
    openScorePage(d);
    CScoreSubject& screen = unitScreen();
    if (GetParam() == Closed::TakenOut) {
        takeOutJapanese();
        screen.ApplyLockState();
    }
    const std::map<Key, int> before = savedScores();
    controls::CExGrid& grid = screen.grid();
    EXPECT_EQ(rowTexts(grid, 1, kScoreColumns), u"40|45|||"_qs);

    m_prompts.answerMessage(IDOK);
    click(screen, kLanguageCheck);
    EXPECT_EQ(rowTexts(grid, 1, kScoreColumns), u"40|20|30||"_qs) << "the stored parts";
    EXPECT_TRUE(screen.HasNoUnsavedChanges());
    m_prompts.answerMessage(IDOK);
    click(screen, kLanguageCheck);
    EXPECT_EQ(rowTexts(grid, 1, kScoreColumns), u"40|45|||"_qs) << "the stored 言語";

    const auto asked = m_prompts.messages().size();
    screen.itemAs<QComboBox>(app::kUnitChoice)->setCurrentIndex(1);
    settle();
    EXPECT_EQ(m_prompts.messages().size(), asked) << "no question on leaving";
    EXPECT_EQ(savedScores(), before);
}

INSTANTIATE_TEST_SUITE_P(LockedOrTakenOut, LanguageViewOnAClosedUnit,
                         testing::Values(Closed::UnitLocked, Closed::TakenOut),
                         [](const testing::TestParamInfo<Closed>& info) {
                             return info.param == Closed::UnitLocked ? "UnitLocked" : "TakenOut";
                         });

// Every score screen, as the input mode offers them.
std::vector<EntryMode> everyScoreScreen() {
    std::vector<EntryMode> modes;
    for (size_t i = 0; i < kInputModeTexts.size(); ++i) {
        modes.push_back(static_cast<EntryMode>(i + 1));
    }
    return modes;
}

std::string screenName(EntryMode mode) {
    return mode == kPerTestMode ? "PerUnitTest" : mode == kUnitTallyMode ? "UnitTally" : "ViewpointTally";
}

// The screens of a 国語 term, reached as the teacher reaches them, with L1's cells found by viewpoint.
class LanguageScreens : public LanguagePartsTest {
protected:
    // The score page on the screen of the mode.
    CScoreSubjectBase& openOn(EntryMode mode, const ScoreClassData& d) {
        openScorePage(d);
        if (mode != kPerTestMode) {
            switchToTally(mode);
        }
        auto* screen = dynamic_cast<CScoreSubjectBase*>(shownScreen());
        EXPECT_TRUE(screen && screen->entryMode() == mode) << screenName(mode);
        return *screen;
    }
    // The name of the grid column showing L1's viewpoint; empty when the view hides it.
    static QString columnOf(CScoreSubjectBase& screen, int viewpointCode) {
        if (auto* unit = dynamic_cast<CScoreSubject*>(&screen)) {
            EXPECT_EQ(unit->currentUnitCode(), kParts);
            for (size_t i = 0; i < unit->shownColumns().size(); ++i) {
                if (unit->shownColumns()[i].viewpointCode == viewpointCode) {
                    return kScoreColumns[static_cast<int>(i)];
                }
            }
            return {};
        }
        auto& tally = dynamic_cast<CScorePoint&>(screen);
        for (size_t c = 0; c < tally.columns().size(); ++c) {
            const _stTallyColumn& column = tally.columns()[c];
            if (!column.total && column.unit.unitCode == kParts && column.criteria.viewpointCode == viewpointCode) {
                return QString::number(c);
            }
        }
        return {};
    }
    // What the row shows of L1's 言語, 言葉 and 漢字, joined by "|"; "-" for a column the view hides.
    static QString languageCells(CScoreSubjectBase& screen, int row) {
        QStringList texts;
        for (const int code : {105, 152, 151}) {
            const QString column = columnOf(screen, code);
            texts << (column.isEmpty() ? u"-"_qs : cell(screen.grid(), column, row));
        }
        return texts.join(u'|');
    }
    std::map<int, int> savedOf(int pupil) {
        std::map<int, int> scores;
        for (const auto& [key, score] : savedScores()) {
            if (std::get<0>(key) == pupil && std::get<1>(key) == kParts) {
                scores[std::get<2>(key)] = score;
            }
        }
        return scores;
    }
};

// Stored rows of older or imported data may hold 言語 without 漢字 and 言葉, or the parts without 言語. Either view
// shows what the other would: 言語 alone gets parts as a split makes them (in proportion to the parts' full marks,
// 漢字 30 and 言葉 20 of 50); parts alone make 言語 their sum. A save of another pupil's score leaves his rows as
// stored; a save of his own row writes them whole.
struct PartialRows {
    const char* name;
    std::vector<StoredScore> stored;  // 上野's L1 rows besides 読む 40
    QString shownMerged;              // 言語|言葉|漢字 in the merged view
    QString shownSplit;               // and apart
    std::map<int, int> saved;         // 上野's L1 rows after his own 読む is saved
};

const PartialRows kPartialRows[] = {
    // 45 of 50: 漢字 45 × 30 / 50 = 27, 言葉 45 × 20 / 50 = 18.
    {"LanguageOnly",
     {{12, kParts, 105, 3, 45}},
     u"45|-|-"_qs,
     u"-|18|27"_qs,
     {{104, 40}, {105, 45}, {152, 18}, {151, 27}}},
    {"PartsOnly",
     {{12, kParts, 152, 4, 15}, {12, kParts, 151, 5, 25}},
     u"40|-|-"_qs,
     u"-|15|25"_qs,
     {{104, 40}, {105, 40}, {152, 15}, {151, 25}}},
};

void PrintTo(const PartialRows& rows, std::ostream* out) {
    *out << rows.name;
}

class PartialLanguageRows : public LanguageScreens,
                            public testing::WithParamInterface<std::tuple<EntryMode, bool, PartialRows>> {};

TEST_P(PartialLanguageRows, AreShownInEitherViewAndKeptBySavingAnotherPupil) {
    const auto& [mode, merged, rows] = GetParam();
    ScoreClassData d = languageClass(merged);
    d.scores = {{12, kParts, 104, 2, 40}};
    d.scores.insert(d.scores.end(), rows.stored.begin(), rows.stored.end());
    CScoreSubjectBase& screen = openOn(mode, d);
    EXPECT_EQ(languageCells(screen, 1), merged ? rows.shownMerged : rows.shownSplit);

    std::map<int, int> stored{{104, 40}};
    for (const StoredScore& score : rows.stored) {
        stored[score.viewpoint] = score.score;
    }
    typeInto(screen.grid(), columnOf(screen, 104), 0, u"30"_qs);
    click(screen, app::kSaveButton);
    EXPECT_EQ(savedOf(12), stored) << "上野, whom nobody touched";
    EXPECT_EQ(savedOf(11)[104], 30) << "石田's 読む, the edit saved";

    typeInto(screen.grid(), columnOf(screen, 104), 1, u"40"_qs);
    click(screen, app::kSaveButton);
    EXPECT_EQ(savedOf(12), rows.saved) << "上野's row saved whole";
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, PartialLanguageRows,
                         testing::Combine(testing::ValuesIn(everyScoreScreen()), testing::Bool(),
                                          testing::ValuesIn(kPartialRows)),
                         [](const auto& info) {
                             return screenName(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "_Merged_" : "_Split_") + std::get<2>(info.param).name;
                         });

// 上野 has 言葉 12 and no 漢字 in L1, so 言語 12 (merged). The teacher corrects a pupil's 読む and presses 保存 on
// each screen: 上野's halves stay as stored, and his unit's figure, as a teacher works it out from the class's rows
// once the unit is scored, is 読む 40 of 50 and 言語 12 of 言葉's 20: 52 of 70 (with 漢字 made 0, 52 of 100). 江口,
// whom nobody touches, keeps his rows as stored, though his 言語 11 is not the sum of his halves 4 and 6.
enum class Corrected { AnotherPupil, HisOwnReading };

class BlankHalfOnSave : public LanguageScreens, public testing::WithParamInterface<std::tuple<EntryMode, Corrected>> {
protected:
    static constexpr int kPoints = 52;
    static constexpr int kEnteredFullMarks = 70;
    // 上野's L1 line as the teacher's gradebook reads the archive: points and full marks of his entered parts.
    std::pair<int, int> unitFigure() {
        savedScores();  // the loaded document let go
        const TeacherGradebook book(m_archive);
        const std::optional<TeacherGradebook::UnitLine> line = book.unitLine(12, kParts);
        if (!line || !line->score) {
            ADD_FAILURE() << "no figure of L1 for 上野";
            return {};
        }
        const int weight = book.unit(kParts)->weight;
        if (weight <= 0) {
            ADD_FAILURE() << "L1 weighs nothing";
            return {};
        }
        return {*line->score / weight, line->enteredFullMarks / weight};
    }
};

TEST_P(BlankHalfOnSave, KeepsTheBlankHalfAndTheFigure) {
    const auto& [mode, corrected] = GetParam();
    ScoreClassData d = languageClass(true);
    d.scores = {{12, kParts, 104, 2, 40}, {12, kParts, 105, 3, 12}, {12, kParts, 152, 4, 12}, {12, kParts, 151, 5, -1},
                {13, kParts, 105, 3, 11}, {13, kParts, 152, 4, 6},  {13, kParts, 151, 5, 4}};
    CScoreSubjectBase& screen = openOn(mode, d);
    EXPECT_EQ(languageCells(screen, 1), u"12|-|-"_qs);
    const std::map<int, int> untouched = savedOf(13);

    const int row = corrected == Corrected::AnotherPupil ? 0 : 1;
    typeInto(screen.grid(), columnOf(screen, 104), row, u"40"_qs);
    click(screen, app::kSaveButton);
    const std::map<int, int> saved = savedOf(12);
    EXPECT_EQ(saved.at(105), 12) << "言語";
    EXPECT_EQ(saved.at(152), 12) << "言葉";
    EXPECT_EQ(saved.count(151) ? saved.at(151) : -1, -1) << "漢字 stays blank";
    EXPECT_EQ(unitFigure(), std::make_pair(kPoints, kEnteredFullMarks));
    EXPECT_EQ(savedOf(13), untouched) << "江口, whom nobody touched";
    if (corrected == Corrected::AnotherPupil) {
        EXPECT_EQ(savedOf(11)[104], 40) << "石田's 読む, the edit saved";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, BlankHalfOnSave,
                         testing::Combine(testing::ValuesIn(everyScoreScreen()),
                                          testing::Values(Corrected::AnotherPupil, Corrected::HisOwnReading)),
                         [](const auto& info) {
                             return screenName(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) == Corrected::AnotherPupil ? "_AnotherPupil"
                                                                                        : "_HisOwnReading");
                         });

// 上野's 言語 34 is 漢字 20 and 言葉 14. The teacher types 35, splits the view (the halves then show 35 divided),
// presses 元に戻す twice (34 shown again, merged) and 保存: the archive holds what was stored, 20 and 14, as the screen
// shows 34.
class UndoAfterTheLanguageSwitch : public LanguageScreens, public testing::WithParamInterface<EntryMode> {};

TEST_P(UndoAfterTheLanguageSwitch, SavesWhatIsShownAndWhatWasStored) {
    ScoreClassData d = languageClass(true);
    d.scores = {{12, kParts, 104, 2, 40}, {12, kParts, 105, 3, 34}, {12, kParts, 152, 4, 14}, {12, kParts, 151, 5, 20}};
    CScoreSubjectBase& screen = openOn(GetParam(), d);
    const std::map<int, int> before = savedOf(12);
    EXPECT_EQ(languageCells(screen, 1), u"34|-|-"_qs);
    typeInto(screen.grid(), columnOf(screen, 105), 1, u"35"_qs);
    m_prompts.answerMessage(IDOK);
    click(screen, kLanguageCheck);
    ASSERT_FALSE(screen.languageMerged());
    EXPECT_EQ(languageCells(screen, 1), u"-|14|21"_qs) << "35 divided by the halves' full marks";

    click(screen, app::kUndoButton);
    ASSERT_TRUE(screen.languageMerged());
    EXPECT_EQ(languageCells(screen, 1), u"35|-|-"_qs);
    click(screen, app::kUndoButton);
    EXPECT_EQ(languageCells(screen, 1), u"34|-|-"_qs);
    click(screen, app::kSaveButton);
    EXPECT_EQ(savedOf(12), before);
    EXPECT_EQ(savedOf(12).at(151), 20);
    EXPECT_EQ(savedOf(12).at(152), 14);

    // The view split again shows the halves as stored.
    m_prompts.answerMessage(IDOK);
    click(screen, kLanguageCheck);
    EXPECT_EQ(languageCells(screen, 1), u"-|14|20"_qs);
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, UndoAfterTheLanguageSwitch, testing::ValuesIn(everyScoreScreen()),
                         [](const auto& info) { return screenName(info.param); });

// On a locked unit or a subject out on another computer, a switch of the 言語 view on any screen shows the stored
// rows the other way: 言語 11 is not the sum of 漢字 4 and 言葉 6, yet the split rule rewrites neither, and leaving
// asks nothing.
class LanguageSwitchOnClosedUnits : public LanguageScreens,
                                    public testing::WithParamInterface<std::tuple<EntryMode, Closed>> {};

TEST_P(LanguageSwitchOnClosedUnits, ShowsTheStoredRowsAndWritesNothing) {
    const auto& [mode, closed] = GetParam();
    ScoreClassData d = languageClass(true);
    d.scores = {{12, kParts, 104, 2, 40}, {12, kParts, 105, 3, 11}, {12, kParts, 152, 4, 6}, {12, kParts, 151, 5, 4}};
    d.units[0].scoreLock = closed == Closed::UnitLocked;
    openScorePage(d);
    if (closed == Closed::TakenOut) {
        takeOutJapanese();
        unitScreen().ApplyLockState();
    }
    if (mode != kPerTestMode) {
        switchToTally(mode);
    }
    auto* screen = dynamic_cast<CScoreSubjectBase*>(shownScreen());
    ASSERT_TRUE(screen && screen->entryMode() == mode);
    const std::map<Key, int> before = savedScores();
    EXPECT_EQ(languageCells(*screen, 1), u"11|-|-"_qs);

    m_prompts.answerMessage(IDOK);
    click(*screen, kLanguageCheck);
    EXPECT_EQ(languageCells(*screen, 1), u"-|6|4"_qs) << "the stored parts, not 言語 split by the rule";

    const auto asked = m_prompts.messages().size();
    switchToTally(mode == kViewpointTallyMode ? kUnitTallyMode : kViewpointTallyMode);
    EXPECT_EQ(m_prompts.messages().size(), asked) << "no question on leaving";
    EXPECT_EQ(savedScores(), before);
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, LanguageSwitchOnClosedUnits,
                         testing::Combine(testing::ValuesIn(everyScoreScreen()),
                                          testing::Values(Closed::UnitLocked, Closed::TakenOut)),
                         [](const auto& info) {
                             return screenName(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) == Closed::UnitLocked ? "_UnitLocked" : "_TakenOut");
                         });

}  // namespace tests
