/*
 * Checks the grades of the guidance record: the minimums that turn a mean into a grade, the level
 * count in use, and the stored grades by pupil, subject and period. Tests open a class with chosen
 * level and grade rows and work on a CGuideRepEvaluationMgr built on its context. Levels are
 * changed in the manager first and reach the loaded document through SaveLevel, whereas SaveGrades
 * also writes the archive. That is why the tests compare loaded and saved rows separately. The
 * last tests cover the points of marks and their scaled means, which need no class.
 */
#include "common/ConfigPaths.h"
#include "evaluation/CGuideRepEvaluationMgr.h"
#include "store/MyXmlRWApp.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/support/ScopedLocale.h"

#include <QFile>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using namespace evaluation;
using tests::GuideGradeRow;
using tests::GuideLevelRow;

namespace {

const QString kLevelTable = u"指導要録評価段階"_qs;
const QString kGradeTable = u"指導要録評定"_qs;

// Three levels at 1.5 and 2.5 in use, five levels at 1.5, 2.5, 3.5 and 4.5.
QString storedLevels(bool threeSelected = true) {
    // The four texts are the minimums of grades 2 to 5 in that order; three levels use the first
    // two only.
    return GuideLevelRow(3, {u"1.5"_qs, u"2.5"_qs, u"0.0"_qs, u"0.0"_qs}, threeSelected) +
           GuideLevelRow(5, {u"1.5"_qs, u"2.5"_qs, u"3.5"_qs, u"4.5"_qs}, false);
}

// Opening a class does not load its levels or grades. Tests do that themselves, as some of them
// check what happens on demand or after clearing.
class GuideGradesTest : public tests::OpenClassTest {
protected:
    void open(const QString& levelRows, const QString& gradeRows = {}) {
        tests::FixtureClassOptions o;
        o.extraTables = tests::FixtureTable(kLevelTable, levelRows) + tests::FixtureTable(kGradeTable, gradeRows);
        openClass(o);
        mgr = std::make_unique<CGuideRepEvaluationMgr>(context.get());
    }
    void TearDown() override {
        mgr.reset();
        OpenClassTest::TearDown();
    }
    // A master archive whose 指導要録評価段階 holds the rows.
    void writeMaster(const QString& levelRows) {
        // The loaded copy of the master is released before its file is replaced, so that the
        // manager does not go on with the old rows.
        store::MyXmlRWApp::ReleaseXML(common::GetBaseArchivePath(), u"BaseXML.xml"_qs);
        QFile::remove(common::GetBaseArchivePath());  // the installed master goes
        writeArchive(
            common::GetBaseArchivePath(),
            {{u"BaseXML.xml"_qs, u"<基本>\n"_qs + tests::FixtureTable(kLevelTable, levelRows) + u"</基本>"_qs}});
    }

    std::unique_ptr<CGuideRepEvaluationMgr> mgr;
};

}  // namespace

// A mean that equals a minimum already has that grade: 149/100 stays below 1.5 and gives 1, while
// 3/2 gives 2. Exact fractions keep rounding out of these borders. Means beyond the scale get the
// nearest end, so 9 is a 3 on three levels and -1 a 1 on five.
TEST_F(GuideGradesTest, AveragesAreGradedStrictlyBelowTheNextMinimum) {
    open(storedLevels());
    mgr->LoadLevels();
    struct Case {
        int levels;
        common::ExactFraction mean;
        std::optional<int> grade;  // none: no mean, no grade
    };
    const Case cases[] = {{3, {149, 100}, 1}, {3, {3, 2}, 2},     {3, {249, 100}, 2}, {3, {5, 2}, 3},
                          {3, {9, 1}, 3},     {5, {149, 100}, 1}, {5, {5, 2}, 3},     {5, {7, 2}, 4},
                          {5, {449, 100}, 4}, {5, {9, 2}, 5},     {5, {-1, 1}, 1},    {3, {0, 0}, std::nullopt}};
    for (const Case& c : cases) {
        EXPECT_EQ(mgr->GradeFromMean(c.levels, c.mean), c.grade) << c.levels << " levels, " << c.mean.Value();
    }
}

TEST_F(GuideGradesTest, ALevelCountWithoutAClassRowIsGradedByTheMasterOrNotAtAll) {
    open(GuideLevelRow(3, {u"1.5"_qs, u"2.5"_qs, u"0.0"_qs, u"0.0"_qs}, true));
    writeMaster(GuideLevelRow(5, {u"1.2"_qs, u"2.2"_qs, u"3.2"_qs, u"4.2"_qs}, true));
    // The class has no row for five levels, so 4.3 is measured against the master's 4.2 and gives
    // 5, and 4.1 gives 4.
    EXPECT_EQ(mgr->GradeFromMean(5, {43, 10}), 5) << "the master's minimums";
    EXPECT_EQ(mgr->GradeFromMean(5, {41, 10}), 4);
    EXPECT_EQ(mgr->GetSelectedLevels(), 3) << "the master's selection is not the class's";

    writeMaster(QString());
    // A new manager is needed, as the first one has already worked with the master's minimums.
    CGuideRepEvaluationMgr fresh(context.get());
    EXPECT_EQ(fresh.GradeFromMean(5, {49, 10}), std::nullopt) << "no thresholds anywhere: no grade, never the top one";
    EXPECT_EQ(fresh.GradeFromMean(3, {26, 10}), 3) << "the class's own row is read on demand";
}

// The mean of 3, 2 and 2 is 7/3 on three levels and becomes 35/9, about 3.89, on five. That is
// below a minimum of 3.9 but reaches 3.8, so the grade moves from 4 to 5. An empty list has no
// grade.
TEST_F(GuideGradesTest, ValuesAreAveragedOnTheScaleInUse) {
    open(storedLevels(false) + GuideLevelRow(7, {u"0"_qs, u"0"_qs, u"0"_qs, u"0"_qs}, false));
    mgr->LoadLevels();
    EXPECT_EQ(mgr->GradeFromValues({}), std::nullopt);
    mgr->SetLevelThresholds({1.5, 2.5, 3.5, 3.9}, 5);
    // 7 × 5 ÷ 3 ÷ 3 ≈ 3.89 in the fixture's three-level class.
    EXPECT_EQ(mgr->GradeFromValues({3, 2, 2}), 4);
    mgr->SetLevelThresholds({1.5, 2.5, 3.5, 3.8}, 5);
    EXPECT_EQ(mgr->GradeFromValues({3, 2, 2}), 5);
    // A minimum counts as it is typed and kept, to one decimal: 3.88 is the 3.9 the class saves.
    mgr->SetLevelThresholds({1.5, 2.5, 3.5, 3.88}, 5);
    EXPECT_EQ(mgr->GradeFromValues({3, 2, 2}), 4);
}

// Setting thresholds also puts their level count in use, and SaveLevel marks its row as the
// selected one. The later change to three levels is not saved, so it is lost with ClearLevels and
// the selected five-level row counts again.
TEST_F(GuideGradesTest, TheLevelCountInUseIsKeptUntilSetOrCleared) {
    open(storedLevels(false));
    mgr->LoadLevels();
    EXPECT_EQ(mgr->GetSelectedLevels(), 3) << "no selected row: the class's own levels";
    mgr->SetLevelThresholds({1.0, 2.0, 3.0, 4.0}, 5);
    EXPECT_EQ(mgr->GetSelectedLevels(), 5);
    ASSERT_TRUE(mgr->SaveLevel(5));
    mgr->SetLevelThresholds({1.0, 2.0}, 3);
    mgr->ClearLevels();
    mgr->LoadLevels();
    EXPECT_EQ(mgr->GetSelectedLevels(), 5) << "after ClearLevels the document's selected row answers";
}

// Asking for a level count without a record is allowed and gives zeros, before clearing as well as
// after it.
TEST_F(GuideGradesTest, GetLevelGivesTheFallbackAndAZeroedRecordAfterClearing) {
    open(storedLevels());
    mgr->LoadLevels();
    EXPECT_EQ(mgr->GetLevel(5).minimum5, 4.5);
    EXPECT_EQ(mgr->GetLevel(4), _stGuideLevel{}) << "the fallback record";
    mgr->ClearLevels();
    EXPECT_EQ(mgr->GetLevel(5), _stGuideLevel{});
    EXPECT_EQ(mgr->GetLevel(0), _stGuideLevel{});
}

TEST_F(GuideGradesTest, SavingALevelWritesItsMinimumsAndTheSelectionWithoutSaving) {
    open(storedLevels());
    mgr->LoadLevels();
    // Three levels take two minimums; the two that are not given are written as -1.0. The 1.25
    // lies exactly between two decimals and is written as 1.2.
    mgr->SetLevelThresholds({1.25, 2.5}, 3);
    ASSERT_TRUE(mgr->SaveLevel(3));
    EXPECT_TRUE(mgr->SaveLevel(4)) << "no record: nothing happens";
    EXPECT_EQ(loadedRows(kLevelTable), (QStringList{u"3,-1.0,-1.0,2.5,1.2,1|3"_qs, u"5,4.5,3.5,2.5,1.5,0|5"_qs}))
        << "written as \"%2.1lf\" writes them";

    mgr->SetLevelThresholds({1.0, 2.0, 3.0, 4.0}, 5);
    // Saving the five-level row also takes the selection from the three-level one, so only one row
    // is marked. The saved rows below still hold the values the class was opened with.
    ASSERT_TRUE(mgr->SaveLevel(5));
    EXPECT_EQ(loadedRows(kLevelTable), (QStringList{u"3,-1.0,-1.0,2.5,1.2,0|3"_qs, u"5,4.0,3.0,2.0,1.0,1|5"_qs}));
    EXPECT_EQ(savedRows(kLevelTable), (QStringList{u"3,0.0,0.0,2.5,1.5,1|3"_qs, u"5,4.5,3.5,2.5,1.5,0|5"_qs}))
        << "nothing saved";
}

// 5段階 chosen on a machine whose language writes a decimal comma: the minimums are written with a point, as on any
// other machine, and read back as they were chosen, so that a mean of 1.2 stays a 1.
TEST_F(GuideGradesTest, MinimumsAreWrittenWithAPointUnderADecimalComma) {
    // Held until the end of the test, so that writing and reading back both happen under the
    // decimal comma.
    const tests::ScopedLocale german(tests::kDecimalCommaLocale);
    ASSERT_TRUE(german.ok()) << "the locale " << tests::kDecimalCommaLocale << " is not installed";
    open(storedLevels());
    mgr->LoadLevels();
    mgr->SetLevelThresholds({1.5, 2.5, 3.5, 4.5}, 5);
    ASSERT_TRUE(mgr->SaveLevel(5));
    EXPECT_EQ(loadedRows(kLevelTable), (QStringList{u"3,0.0,0.0,2.5,1.5,0|3"_qs, u"5,4.5,3.5,2.5,1.5,1|5"_qs}));
    // A second manager has to take the minimums from the document's text; the first would answer
    // from the values it was given.
    CGuideRepEvaluationMgr fresh(context.get());
    fresh.LoadLevels();
    const _stGuideLevel read = fresh.GetLevel(5);
    EXPECT_EQ((std::vector<double>{read.minimum2, read.minimum3, read.minimum4, read.minimum5}),
              (std::vector<double>{1.5, 2.5, 3.5, 4.5}));
    EXPECT_EQ(fresh.GradeFromMean(5, {6, 5}), 1) << "a mean of 1.2";
    EXPECT_EQ(fresh.GradeFromMean(5, {5, 2}), 3) << "a mean of 2.5";
}

// The rows name subject, pupil, 期コード and grade. Code 0 is the year and 1 to 3 are the terms; 4 and
// 5 share slots 1 and 2 with the first two terms. A slot without a grade, or one out of range,
// gives -1.
TEST_F(GuideGradesTest, StoredGradesAreReadIntoTheirPeriodSlots) {
    open(storedLevels(), GuideGradeRow(30, 2, 0, 3) + GuideGradeRow(30, 2, 4, 2) + GuideGradeRow(30, 2, 5, 1) +
                             GuideGradeRow(30, 2, 6, 3) + GuideGradeRow(10, 2, 3, 2) + GuideGradeRow(30, 0, 1, 1));
    mgr->LoadGrades();
    EXPECT_EQ(mgr->GetYearGrade(2, 30), 3);
    EXPECT_EQ(mgr->GetGrade(2, 30, 1), 2) << "期コード 4 is the first half-year";
    EXPECT_EQ(mgr->GetGrade(2, 30, 2), 1) << "期コード 5 is the second half-year";
    EXPECT_EQ(mgr->GetGrade(2, 30, 3), -1) << "期コード 6 is ignored";
    EXPECT_EQ(mgr->GetGrade(2, 10, 3), 2);
    EXPECT_EQ(mgr->GetGrade(0, 30, 1), 1);
    EXPECT_EQ(mgr->GetGrade(2, 30, 4), -1);
    EXPECT_EQ(mgr->GetYearGrade(1, 30), -1);
    EXPECT_EQ(mgr->GetYearGrade(2, 40), -1);
}

TEST_F(GuideGradesTest, SavingGradesWritesOnlyTheFlaggedPeriods) {
    open(storedLevels(), GuideGradeRow(30, 0, 0, 3) + GuideGradeRow(30, 0, 1, 2) + GuideGradeRow(30, 0, 2, 2));
    // Both lists run from the year at 0 to the third term at 3. Year and first term are flagged
    // without a valid grade, so their rows go, and the third term gets a new row.
    ASSERT_TRUE(mgr->SaveGrades({true, true, false, true}, 0, 30, {-1, 0, 3, 1}));
    EXPECT_EQ(savedRows(kGradeTable), (QStringList{u"30,0,2,2|30,0,2"_qs, u"30,0,3,1|30,0,3"_qs}))
        << "-1 and 0 delete; the unflagged term 2 stays at 2";
    EXPECT_EQ(mgr->GetGrade(0, 30, 3), 1) << "the list is reloaded";

    // With two terms, slots 1 and 2 are written under codes 4 and 5. Slot 3 is flagged but not
    // written, and the rows under codes 2 and 3 from the first save stay.
    context->screen().classSetting.termDivision = 2;
    ASSERT_TRUE(mgr->SaveGrades({false, true, true, true}, 0, 30, {0, 3, 2, 1}));
    EXPECT_EQ(savedRows(kGradeTable),
              (QStringList{u"30,0,2,2|30,0,2"_qs, u"30,0,3,1|30,0,3"_qs, u"30,0,4,3|30,0,4"_qs, u"30,0,5,2|30,0,5"_qs}))
        << "half-years as 期コード 4 and 5; a two-term class has no fourth period";
}

TEST_F(GuideGradesTest, ClearingGradesChangesOnlyTheLoadedDocument) {
    open(storedLevels(), GuideGradeRow(30, 0, 0, 3));
    mgr->LoadGrades();
    ASSERT_TRUE(mgr->ClearGrades());
    EXPECT_EQ(mgr->GetYearGrade(0, 30), -1);
    EXPECT_TRUE(loadedRows(kGradeTable).isEmpty());
    // The archive still has its row, since clearing does not save.
    EXPECT_EQ(savedRows(kGradeTable).size(), 1);
}

// A mark is worth its place counted from the bottom of the scale, so A equals the number of levels
// and the lowest mark is 1. A mark the scale does not have, a lower-case letter or a longer text
// gives 0.
TEST(EvalPointTotalTest, MarksArePointsOnTheRecordsLevels) {
    _stEvalPointTotal three{.levels = 3};
    _stEvalPointTotal five{.levels = 5};
    EXPECT_EQ(three.MarkPoints(u"A"_qs), 3);
    EXPECT_EQ(three.MarkPoints(u"C"_qs), 1);
    EXPECT_EQ(three.MarkPoints(u"D"_qs), 0);
    EXPECT_EQ(five.MarkPoints(u"A"_qs), 5);
    EXPECT_EQ(five.MarkPoints(u"E"_qs), 1);
    for (const QString& text : {u"-"_qs, QString(), u"AB"_qs, u"a"_qs}) {
        EXPECT_EQ(five.MarkPoints(text), 0) << text.toStdString();
    }
}

TEST(EvalPointTotalTest, AveragesAreScaledToTheTargetLevels) {
    // Period 0 is the year and 1 to 3 are the terms. The year's 7/3 times 5/3 is 35/9; the first
    // term's 4/2 stays 2 on three levels. Period 4 does not exist and has no mean.
    _stEvalPointTotal t{.yearSum = 7, .yearCount = 3, .levels = 3, .termSum = {4, 3, 0}, .termCount = {2, 1, 0}};
    EXPECT_EQ(t.ScaledMean(0, 5), common::ExactFraction(35, 9));
    EXPECT_EQ(t.ScaledMean(1, 3), common::ExactFraction(2, 1));
    EXPECT_FALSE(t.ScaledMean(3, 5).HasValue()) << "a term without counted marks has no mean";
    EXPECT_FALSE(t.ScaledMean(4, 5).HasValue());
    // A term's mean is of its own marks: a year without marks takes nothing from it.
    const _stEvalPointTotal termOnly{.levels = 3, .termSum = {4, 0, 0}, .termCount = {2, 0, 0}};
    // 4/2 times 5/3 is 20/6, although the year's count is 0.
    EXPECT_EQ(termOnly.ScaledMean(1, 5), common::ExactFraction(20, 6));
    EXPECT_FALSE(termOnly.ScaledMean(0, 5).HasValue()) << "no year marks: no year mean";
    EXPECT_FALSE(termOnly.ScaledMean(2, 5).HasValue());
}
