/*
 * Follows typed grade minimums from the text in a panel's fields to the rows in the class archive.
 * The panel reads and checks the texts, asks the user, and on a yes the thresholds are stored, the
 * hand-set grades removed and the owner told to save the level; a write refused on the way undoes
 * all of it. The tests play the owner and script the answers to the messages, then compare the
 * fields, the manager's values and the saved rows. SetUp loads the manager before any panel opens,
 * because the fields show what it holds.
 */
#include "evalscreens/CEvlRangeDlg3.h"
#include "evalscreens/CEvlRangeDlg5.h"
#include "evalscreens/GradeThresholdOwner.h"
#include "evaluation/CGuideRepEvaluationMgr.h"
#include "store/StoreFaults.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestOutput.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace evaluation;
using namespace evalscreens;
using tests::GuideGradeRow;
using tests::GuideLevelRow;

namespace {

const QString kLevelTable = u"指導要録評価段階"_qs;
const QString kGradeTable = u"指導要録評定"_qs;

// The guidance-record screen as far as the panel sees it: it records the level thresholds as the screen does.
class RecordingOwner : public GradeThresholdOwner {
public:
    explicit RecordingOwner(CGuideRepEvaluationMgr& manager) : m_manager(manager) {}
    // Notes the call before saving, so a save that fails still shows in updates; the result is the
    // manager's own, which is how a failed write reaches the panel.
    bool UpdateGrades(int levels) override {
        updates.push_back(levels);
        return m_manager.SaveLevel(levels);
    }
    int CurrentLevels() const override { return levels; }
    void ThresholdsRefused() override { ++refusals; }
    // A test that recalculates on the five-level panel sets this to 5, so that owner and panel
    // mean the same row.
    int levels = 3;
    std::vector<int> updates;
    int refusals = 0;

private:
    CGuideRepEvaluationMgr& m_manager;
};

class GradeThresholdPanelTest : public tests::OpenClassTest {
protected:
    void SetUp() override {
        OpenClassTest::SetUp();
        tests::FixtureClassOptions o;
        // One row of three levels with the minimums 1.5 and 2.5, chosen, and two grades set by
        // hand; there is no row of five levels, which several tests rely on.
        o.extraTables =
            tests::FixtureTable(kLevelTable, GuideLevelRow(3, {u"1.5"_qs, u"2.5"_qs, u"0.0"_qs, u"0.0"_qs}, true)) +
            tests::FixtureTable(kGradeTable, GuideGradeRow(30, 0, 0, 3) + GuideGradeRow(10, 2, 1, 1));
        openClass(o);
        // The fixture has 算数 out on another computer; the panels are editable only when nothing is out.
        for (auto& state : context->takeOutStates()) {
            state.outside = false;
        }
        manager = std::make_unique<CGuideRepEvaluationMgr>(context.get());
        manager->LoadLevels();
        manager->LoadGrades();
        owner = std::make_unique<RecordingOwner>(*manager);
    }
    void TearDown() override {
        // Users go before what they use: the panel was made with the owner and the manager, the
        // owner refers to the manager, and the manager was made on the base's context.
        panel.reset();
        owner.reset();
        manager.reset();
        OpenClassTest::TearDown();
    }

    template <class Panel>
    Panel& open() {
        auto made = std::make_unique<Panel>(*owner, *manager);
        // Taken before the move, which leaves made empty. The move also destroys the panel of an
        // earlier open, so references to that one must not be kept.
        Panel& result = *made;
        panel = std::move(made);
        EXPECT_TRUE(panel->create());
        return result;
    }
    QLineEdit* edit(int id) const { return panel->itemAs<QLineEdit>(id); }
    // Pairs texts and fields by index, so texts needs at least as many entries as ids. setText
    // sends no key events; the typing limit has a test of its own.
    void type(const QStringList& texts, const std::vector<int>& ids) {
        for (std::size_t i = 0; i < ids.size(); ++i) {
            edit(ids[i])->setText(texts[static_cast<int>(i)]);
        }
    }
    void clickRecalculate() {
        // The click is handled before mouseClick returns, messages included, so a test must script
        // its answers first and can check results right after.
        QTest::mouseClick(panel->itemAs<QAbstractButton>(CEvlRangeDlgBase::kRecalculateButton), Qt::LeftButton);
    }

    std::unique_ptr<CGuideRepEvaluationMgr> manager;
    std::unique_ptr<RecordingOwner> owner;
    std::unique_ptr<CEvlRangeDlgBase> panel;
};

// Lowest minimum first, the order that values() returns.
const std::vector<int> kThreeInputs{CEvlRangeDlgBase::kMinimum2Edit, CEvlRangeDlgBase::kMinimum3Edit};
const std::vector<int> kFiveInputs{CEvlRangeDlgBase::kMinimum2Edit, CEvlRangeDlgBase::kMinimum3Edit,
                                   CEvlRangeDlgBase::kMinimum4Edit, CEvlRangeDlgBase::kMinimum5Edit};

}  // namespace

TEST_F(GradeThresholdPanelTest, TypedMinimumsMustRiseStrictlyWithinTheMaximum) {
    struct Case {
        QStringList texts;
        std::vector<double> values;  // empty: refused
    };
    // A second decimal is cut, not rounded: .55 gives 0.5. Each minimum must be above the one
    // before, the first above 0 and the last at most 3, so 3.0 passes and 3.1 does not.
    const Case three[] = {
        {{u"1.5"_qs, u"2.5"_qs}, {1.5, 2.5}},
        {{u".55"_qs, u"2"_qs}, {0.5, 2.0}},
        {{u"1.5"_qs, u"3.0"_qs}, {1.5, 3.0}},
        {{u".5"_qs, u"3"_qs}, {0.5, 3.0}},
        {{u"2.5"_qs, u"1.5"_qs}, {}},
        {{u"2.5"_qs, u"2.5"_qs}, {}},
        {{u"0"_qs, u"2.5"_qs}, {}},
        {{u"1.5"_qs, u"3.1"_qs}, {}},
        {{QString(), u"2"_qs}, {}},
        {{u"1a"_qs, u"2"_qs}, {}},
        {{u"１.5"_qs, u"2"_qs}, {1.5, 2.0}},  // the input method's full-width digits are digits
        {{u"1.5"_qs, u"２"_qs}, {1.5, 2.0}},
        {{u"１．５"_qs, u"２．５"_qs}, {1.5, 2.5}},
        {{u"-1"_qs, u"2"_qs}, {}},
        {{u"abc"_qs, u"2"_qs}, {}},
        // Texts a number parser would read but no teacher means as a minimum.
        {{u"nan"_qs, u"2"_qs}, {}},
        {{u"1.5"_qs, u"NaN"_qs}, {}},
        {{u"1.5"_qs, u"nAn"_qs}, {}},
        {{u"inf"_qs, u"2"_qs}, {}},
        {{u"1e0"_qs, u"2"_qs}, {}},
        {{u"0x1"_qs, u"2"_qs}, {}},
        {{u" 1"_qs, u"2"_qs}, {}},
        {{u"+1"_qs, u"2"_qs}, {}},
        {{u"1..5"_qs, u"2"_qs}, {}},
        {{u"."_qs, u"2"_qs}, {}},
    };
    open<CEvlRangeDlg3>();
    // One panel serves the whole table, so a refused case also shows that the values of an
    // accepted case before it are gone.
    for (const Case& c : three) {
        type(c.texts, kThreeInputs);
        EXPECT_EQ(panel->ReadThresholds(), !c.values.empty()) << c.texts.join(u' ').toStdString();
        EXPECT_EQ(panel->values(), c.values) << c.texts.join(u' ').toStdString();
    }

    open<CEvlRangeDlg5>();
    type({u"1"_qs, u"2"_qs, u"3"_qs, u"5"_qs}, kFiveInputs);
    EXPECT_TRUE(panel->ReadThresholds()) << "the maximum itself is allowed";
    type({u"1"_qs, u"2"_qs, u"3"_qs, u"5.1"_qs}, kFiveInputs);
    EXPECT_FALSE(panel->ReadThresholds());
    // NaN compares false with every number, so a check that only looks for a wrong order would let
    // it through in the middle of the list.
    type({u"1"_qs, u"2"_qs, u"nan"_qs, u"4"_qs}, kFiveInputs);
    EXPECT_FALSE(panel->ReadThresholds());
    // Read without a field: the x after the line feed is ignored, while the a in 1a refuses the
    // text.
    EXPECT_EQ(ThresholdValue(u"2.5\nx"_qs), 2.5) << "the reading stops at a line feed";
}

TEST_F(GradeThresholdPanelTest, AtMostThreeCharactersCanBeTyped) {
    open<CEvlRangeDlg3>();
    // Emptied first, as the field opens with the stored 1.5 and already holds three characters.
    edit(CEvlRangeDlgBase::kMinimum2Edit)->clear();
    QTest::keyClicks(edit(CEvlRangeDlgBase::kMinimum2Edit), u"1.55"_qs);
    EXPECT_EQ(edit(CEvlRangeDlgBase::kMinimum2Edit)->text(), u"1.5"_qs);
    EXPECT_TRUE(edit(CEvlRangeDlgBase::kBelow1Edit)->isReadOnly());
}

TEST_F(GradeThresholdPanelTest, OpensWithTheStoredMinimumsOrZerosWithoutARow) {
    open<CEvlRangeDlg3>();
    EXPECT_EQ(edit(CEvlRangeDlgBase::kMinimum3Edit)->text(), u"2.5"_qs);
    // A grade's upper bound is the minimum of the grade above it: below 2 repeats minimum 3 and
    // below 1 repeats minimum 2. The top grade has no bound and no such field.
    EXPECT_EQ(edit(CEvlRangeDlgBase::kBelow2Edit)->text(), u"2.5"_qs);
    EXPECT_EQ(edit(CEvlRangeDlgBase::kBelow1Edit)->text(), u"1.5"_qs);
    EXPECT_FALSE(panel->hasItem(CEvlRangeDlgBase::kBelow3Edit));
    tests::saveTestPicture(panel->grab().toImage(), u"evaluation_screens"_qs, u"threshold_panel_3"_qs);

    open<CEvlRangeDlg5>();
    for (int id : kFiveInputs) {
        EXPECT_EQ(edit(id)->text(), u"0.0"_qs) << "no row of five levels: the fallback record";
    }
    tests::saveTestPicture(panel->grab().toImage(), u"evaluation_screens"_qs, u"threshold_panel_5"_qs);
}

TEST_F(GradeThresholdPanelTest, ATakenOutSubjectOrAnExternalCopyShowsTheMinimumsOnly) {
    context->takeOutStates().front().outside = true;
    open<CEvlRangeDlg3>();
    EXPECT_TRUE(edit(CEvlRangeDlgBase::kMinimum2Edit)->isReadOnly());
    EXPECT_FALSE(panel->item(CEvlRangeDlgBase::kRecalculateButton)->isEnabled());

    // Put back, so that the external copy alone can lock the next panel. The state is set before
    // opening, since opening settles what is editable.
    context->takeOutStates().front().outside = false;
    context->SetExternalWork(true);
    open<CEvlRangeDlg5>();
    EXPECT_TRUE(edit(CEvlRangeDlgBase::kMinimum5Edit)->isReadOnly());
    EXPECT_FALSE(panel->item(CEvlRangeDlgBase::kRecalculateButton)->isEnabled());

    context->SetExternalWork(false);
    open<CEvlRangeDlg5>();
    EXPECT_FALSE(edit(CEvlRangeDlgBase::kMinimum5Edit)->isReadOnly());
    // True here does not mean enabled: the call returns it while switching the controls off.
    EXPECT_TRUE(panel->EnableControls(false));
    EXPECT_FALSE(panel->item(CEvlRangeDlgBase::kBelow4Edit)->isEnabled());
}

TEST_F(GradeThresholdPanelTest, RefusedMinimumsOnlyTellWhy) {
    tests::ScriptedPrompter prompter;
    prompter.answerMessage(platform::ui::IDOK);
    open<CEvlRangeDlg3>();
    // Equal minimums leave grade 2 no range, from 2.5 to below 2.5.
    type({u"2.5"_qs, u"2.5"_qs}, kThreeInputs);
    clickRecalculate();
    EXPECT_EQ(prompter.messageTexts(), QStringList{QString::fromUtf16(kInvalidThresholdsMessage)});
    EXPECT_TRUE(owner->updates.empty());
    EXPECT_EQ(manager->GetYearGrade(0, 30), 3);
}

TEST_F(GradeThresholdPanelTest, NanIsRefusedAndNothingIsStored) {
    tests::ScriptedPrompter prompter;
    prompter.answerMessage(platform::ui::IDOK);
    open<CEvlRangeDlg3>();
    const QStringList before = savedRows(kLevelTable);
    type({u"1.5"_qs, u"nan"_qs}, kThreeInputs);
    clickRecalculate();
    EXPECT_EQ(prompter.messageTexts(), QStringList{QString::fromUtf16(kInvalidThresholdsMessage)});
    EXPECT_TRUE(owner->updates.empty());
    EXPECT_EQ(savedRows(kLevelTable), before);
    EXPECT_EQ(manager->GetLevel(3).minimum3, 2.5);
    EXPECT_EQ(manager->GetYearGrade(0, 30), 3) << "the grades set by hand stay";
}

TEST_F(GradeThresholdPanelTest, AnsweringNoLeavesEverything) {
    tests::ScriptedPrompter prompter;
    prompter.answerMessage(platform::ui::IDNO);
    open<CEvlRangeDlg3>();
    const QStringList levelsBefore = loadedRows(kLevelTable);
    type({u"1.2"_qs, u"2.2"_qs}, kThreeInputs);
    clickRecalculate();
    ASSERT_EQ(prompter.messages().size(), 1u);
    // No is the default button, so a bare Enter does not remove grades set by hand.
    EXPECT_EQ(prompter.messages()[0].defaultButton, platform::ui::IDNO);
    EXPECT_EQ(prompter.messages()[0].text, QString::fromUtf16(kRecalculateQuestion));
    EXPECT_TRUE(panel->values().empty());
    EXPECT_EQ(edit(CEvlRangeDlgBase::kMinimum2Edit)->text(), u"1.2"_qs) << "the typed texts stay";
    EXPECT_EQ(manager->GetLevel(3).minimum2, 1.5);
    EXPECT_EQ(loadedRows(kLevelTable), levelsBefore);
    EXPECT_EQ(loadedRows(kGradeTable).size(), 2);
    EXPECT_TRUE(owner->updates.empty());
}

TEST_F(GradeThresholdPanelTest, AnsweringYesStoresTheMinimumsRemovesTheGradesAndSavesOnce) {
    tests::ScriptedPrompter prompter;
    prompter.answerMessage(platform::ui::IDYES);
    open<CEvlRangeDlg3>();
    type({u".5"_qs, u"2.2"_qs}, kThreeInputs);
    clickRecalculate();
    // The field is rewritten from the number read, so .5 comes back as 0.5.
    EXPECT_EQ(edit(CEvlRangeDlgBase::kMinimum2Edit)->text(), u"0.5"_qs);
    EXPECT_EQ(edit(CEvlRangeDlgBase::kBelow2Edit)->text(), u"2.2"_qs);
    EXPECT_EQ(owner->updates, std::vector<int>{3}) << "the sheet is recomputed once";
    EXPECT_EQ(owner->refusals, 0);
    EXPECT_EQ(manager->GetLevel(3).minimum2, 0.5);
    // -1 stands for no grade set by hand; SetUp had stored 3.
    EXPECT_EQ(manager->GetYearGrade(0, 30), -1);
    // The minimums run from the highest grade down: two unused ones as -1.0, then 2.2 and 0.5,
    // then the chosen mark 1.
    EXPECT_EQ(savedRows(kLevelTable), QStringList{u"3,-1.0,-1.0,2.2,0.5,1|3"_qs})
        << "the thresholds and the selection reached the archive";
    EXPECT_TRUE(savedRows(kGradeTable).isEmpty()) << "and so did the removal of the grades set by hand";
}

TEST_F(GradeThresholdPanelTest, ARefusedLevelRecordIsToldAndNothingIsSaved) {
    tests::ScriptedPrompter prompter;
    // Answered in order: yes to the question, then OK to the refusal.
    prompter.answerMessage(platform::ui::IDYES).answerMessage(platform::ui::IDOK);
    open<CEvlRangeDlg3>();
    const QStringList levelsBefore = savedRows(kLevelTable);
    type({u"1.2"_qs, u"2.2"_qs}, kThreeInputs);
    {
        // The fault fails the update of one field and ends with this block, so the checks below
        // run on a working store.
        const store::ScopedStoreFault fault(
            tests::Failing({store::StoreWrite::Update, context->archivePath(), u"class.xml"_qs, u"評定2最小値"_qs}));
        clickRecalculate();
    }
    EXPECT_EQ(owner->updates, std::vector<int>{3});
    EXPECT_EQ(prompter.messages().size(), 2u) << "the question, then the refusal told";
    EXPECT_EQ(loadedRows(kGradeTable).size(), 2) << "the removal of the grades is undone with the rest";
    EXPECT_EQ(savedRows(kLevelTable), levelsBefore);
    EXPECT_EQ(savedRows(kGradeTable).size(), 2);
    EXPECT_EQ(manager->GetLevel(3).minimum2, 1.5) << "the class's own minimums grade again";
    EXPECT_EQ(manager->GetLevel(3).minimum3, 2.5);
    // The panel shows the minimums the sheet grades on, not the refused ones.
    EXPECT_EQ(edit(CEvlRangeDlgBase::kMinimum2Edit)->text(), u"1.5"_qs);
    EXPECT_EQ(edit(CEvlRangeDlgBase::kMinimum3Edit)->text(), u"2.5"_qs);
    EXPECT_EQ(edit(CEvlRangeDlgBase::kBelow1Edit)->text(), u"1.5"_qs);
    EXPECT_EQ(edit(CEvlRangeDlgBase::kBelow2Edit)->text(), u"2.5"_qs);
    EXPECT_EQ(panel->values(), (std::vector<double>{1.5, 2.5}));
    EXPECT_EQ(owner->refusals, 1) << "the sheet is graded again on them";
}

// A class made before it had a row of five levels: the recalculation on five levels makes the row, and the
// three-level row is no longer the chosen one.
TEST_F(GradeThresholdPanelTest, ARecalculationOnALevelCountWithoutARowAddsTheRow) {
    tests::ScriptedPrompter prompter;
    prompter.answerMessage(platform::ui::IDYES);
    owner->levels = 5;
    open<CEvlRangeDlg5>();
    type({u"1.2"_qs, u"2.2"_qs, u"3.2"_qs, u"4.2"_qs}, kFiveInputs);
    clickRecalculate();
    EXPECT_EQ(prompter.messages().size(), 1u) << "the question only, no refusal";
    EXPECT_EQ(owner->refusals, 0);
    EXPECT_EQ(owner->updates, std::vector<int>{5});
    // The typed 1.2 to 4.2 are stored highest first. The three-level row keeps its minimums and
    // loses just the chosen mark, 1 to 0.
    EXPECT_EQ(savedRows(kLevelTable), (QStringList{u"3,0.0,0.0,2.5,1.5,0|3"_qs, u"5,4.2,3.2,2.2,1.2,1|5"_qs}));
    EXPECT_TRUE(savedRows(kGradeTable).isEmpty());
    EXPECT_EQ(edit(CEvlRangeDlgBase::kMinimum5Edit)->text(), u"4.2"_qs);
}

// On a machine whose language writes a decimal comma the panel shows, reads and keeps minimums with a point, as it
// does everywhere: a typed "1.6", or "2", is a minimum, and the class stores "1.6".
TEST_F(GradeThresholdPanelTest, MinimumsKeepTheirPointUnderADecimalComma) {
    // Set before the panel opens, since the fields are filled then, and held for the whole test.
    const tests::ScopedLocale german(tests::kDecimalCommaLocale);
    // Without the locale the test would run on a decimal point and show nothing, so it stops here.
    ASSERT_TRUE(german.ok()) << "the locale " << tests::kDecimalCommaLocale << " is not installed";
    open<CEvlRangeDlg3>();
    EXPECT_EQ(edit(CEvlRangeDlgBase::kMinimum2Edit)->text(), u"1.5"_qs);
    EXPECT_EQ(edit(CEvlRangeDlgBase::kMinimum3Edit)->text(), u"2.5"_qs);
    type({u"1.6"_qs, u"2"_qs}, kThreeInputs);
    ASSERT_TRUE(panel->ReadThresholds());
    EXPECT_EQ(panel->values(), (std::vector<double>{1.6, 2.0}));
    // Cut to one decimal as under a decimal point, and not stopped at the point, which would give
    // 1.
    EXPECT_EQ(ThresholdValue(u"1.65"_qs), 1.6);
}
