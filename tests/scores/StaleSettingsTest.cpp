// The score screens opened on what the class remembers from an earlier session that no longer fits it: a term it
// no longer has, a unit that is gone, a cell beyond the grid; and on a class without pupils.

#include "app/CScoreEvalBase.h"
#include "app/MainMenuIds.h"
#include "classcontext/CClassContext.h"
#include "scores/CScorePoint.h"
#include "scores/ScoreScreenIds.h"
#include "tests/scores/ScoreScreenFixture.h"

#include <QAbstractButton>
#include <QComboBox>

#include <functional>

#include <gtest/gtest.h>

using namespace scores;

namespace tests {

namespace {

// 国語: K1 and K2 in the first term, K3 in the second; 石田 (11) has a score in K1 and K3.
ScoreClassData staleClass() {
    ScoreClassData d;
    d.pupils = FivePupils();
    d.units = {{u"K1"_qs, 10, 1, 1, 4}, {u"K2"_qs, 10, 2, 1, 4}, {u"K3"_qs, 10, 3, 2, 5}};
    for (const QString& unit : {u"K1"_qs, u"K2"_qs, u"K3"_qs}) {
        d.viewpoints.insert(
            d.viewpoints.end(),
            {{unit, 101, 1, u"関意態"_qs, 0}, {unit, 102, 2, u"話・聞"_qs, 20}, {unit, 103, 3, u"書く"_qs, 30}});
    }
    d.scores = {{11, u"K1"_qs, 102, 2, 12}, {11, u"K3"_qs, 102, 2, 17}};
    return d;
}

const EntryMode kStaleModes[] = {kPerTestMode, kUnitTallyMode, kViewpointTallyMode};

std::string staleModeName(const ::testing::TestParamInfo<EntryMode>& info) {
    return info.param == kPerTestMode ? "PerTest" : info.param == kUnitTallyMode ? "UnitTally" : "ViewpointTally";
}

class StaleSettingsTest : public ScoreScreenTest, public ::testing::WithParamInterface<EntryMode> {
protected:
    // Opens the class, then (the class remembering what `remember` puts into it) the screen of the test's mode anew,
    // as the teacher finds it after switching to it.
    CScoreSubjectBase& reopen(const ScoreClassData& data, const std::function<void()>& remember) {
        openScorePage(data);
        switchToTally(kViewpointTallyMode);
        remember();
        switchToTally(GetParam() == kViewpointTallyMode ? kUnitTallyMode : GetParam());
        if (GetParam() == kViewpointTallyMode) {
            remember();
            switchToTally(kViewpointTallyMode);
        }
        auto* screen = dynamic_cast<CScoreSubjectBase*>(shownScreen());
        EXPECT_NE(screen, nullptr);
        EXPECT_EQ(screen->entryMode(), GetParam());
        return *screen;
    }
    // Where 石田's (row 0) 話・聞 of the unit is shown.
    static QString shownScore(CScoreSubjectBase& screen, const QString& unit) {
        if (screen.entryMode() == kPerTestMode) {
            return dynamic_cast<CScoreSubject&>(screen).currentUnitCode() == unit ? cell(screen.grid(), u"観点1"_qs, 0)
                                                                                  : u"<another unit>"_qs;
        }
        const auto& columns = dynamic_cast<CScorePoint&>(screen).columns();
        for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
            if (!columns[static_cast<size_t>(c)].total && columns[static_cast<size_t>(c)].unit.unitCode == unit &&
                columns[static_cast<size_t>(c)].criteria.viewpointCode == 102) {
                return cell(screen.grid(), QString::number(c), 0);
            }
        }
        return u"<no column>"_qs;
    }
};

}  // namespace

TEST_P(StaleSettingsTest, ATermTheClassNoLongerHasGivesWayToTheFirst) {
    // The class kept a fourth term's place (its year was divided anew since).
    CScoreSubjectBase& screen = reopen(staleClass(), [this] { context().screen().setCurrentTermPosition(3); });
    auto* terms = screen.itemAs<QComboBox>(app::kTermChoice);
    EXPECT_EQ(terms->currentIndex(), 0);
    EXPECT_EQ(screen.termCode(), 1);
    EXPECT_EQ(context().screen().currentTermPosition(), 0);
    EXPECT_EQ(shownScore(screen, u"K1"_qs), u"12"_qs) << "the first term's units are shown";
    EXPECT_TRUE(screen.item(app::kSaveButton)->isEnabled());
}

TEST_P(StaleSettingsTest, AUnitThatIsGoneGivesWayToTheTermsFirst) {
    CScoreSubjectBase& screen = reopen(staleClass(), [this] { context().SetCurrentUnitCode(u"GONE"_qs); });
    EXPECT_EQ(shownScore(screen, u"K1"_qs), u"12"_qs);
    if (GetParam() == kPerTestMode) {
        EXPECT_EQ(screen.itemAs<QComboBox>(app::kUnitChoice)->currentIndex(), 0);
        EXPECT_EQ(context().GetCurrentUnitCode(), u"K1"_qs);
    }
}

TEST_P(StaleSettingsTest, ACellBeyondTheGridGivesWayToTheFirstCell) {
    ScoreClassData data = staleClass();
    // The cell of the last logout: a row the class no longer has.
    data.currentCellColumn = GetParam() == kPerTestMode ? u"観点2"_qs : u"3"_qs;
    data.currentCellRow = 44;
    openScorePage(data);
    if (GetParam() != kPerTestMode) {
        // The saved cell is restored by the first screen built after the login: make it the mode's.
        context().applicationState().restoreCurrentCell = true;
        switchToTally(GetParam());
    }
    auto* shown = dynamic_cast<CScoreSubjectBase*>(shownScreen());
    ASSERT_NE(shown, nullptr);
    auto& screen = *shown;
    const controls::GridCellRef current = screen.grid().GetCurrentCell();
    ASSERT_NE(current.column, nullptr);
    EXPECT_EQ(current.row, 0);
    EXPECT_EQ(current.column->index, 0);
    EXPECT_FALSE(context().applicationState().restoreCurrentCell) << "asked once";
}

TEST_P(StaleSettingsTest, AClassWithoutPupilsShowsNoRowAndOffersNothingToEnter) {
    ScoreClassData data = staleClass();
    data.pupils.clear();
    data.scores.clear();
    // Each screen shown tells of the missing roster.
    m_prompts.answerMessage(platform::ui::IDOK);
    if (GetParam() != kPerTestMode) {
        m_prompts.answerMessage(platform::ui::IDOK);
    }
    openScorePage(data);
    // Without a roster the login opens the roster settings; the teacher goes to the scores.
    click(menu(), app::kScoreButton);
    settle();
    if (GetParam() != kPerTestMode) {
        switchToTally(GetParam());
    }
    auto* shown = dynamic_cast<CScoreSubjectBase*>(shownScreen());
    ASSERT_NE(shown, nullptr) << m_prompts.messageTexts().join(u'|').toStdString();
    auto& screen = *shown;
    EXPECT_EQ(screen.grid().GetRowCount(), 0);
    EXPECT_FALSE(screen.item(app::kSaveButton)->isEnabled());
    EXPECT_FALSE(screen.item(kPasteButton)->isEnabled());
    screen.SetCellInput(5, -1);
    screen.ToggleAbsence();
    EXPECT_TRUE(screen.HasNoUnsavedChanges());
    EXPECT_TRUE(m_prompts.messageTexts().contains(
        u"児童名簿が作成されていません！\r\n[設定変更]→[名簿設定]から， 児童名簿を設定してください。"_qs));
    if (auto* tally = dynamic_cast<CScorePoint*>(&screen)) {
        EXPECT_EQ(tally->pupilGrid().GetRowCount(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, StaleSettingsTest, ::testing::ValuesIn(kStaleModes), staleModeName);

}  // namespace tests
