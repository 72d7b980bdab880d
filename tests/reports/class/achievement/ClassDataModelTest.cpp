// The class's settings model and a pupil's score table: how records group and what the finders answer.

#include "reports/class/achievement/AchievementCalculator.h"
#include "reports/class/achievement/ClassDataModel.h"
#include "reports/class/achievement/PupilScoreTable.h"
#include "tests/reports/class/achievement/AchievementCases.h"

#include <gtest/gtest.h>

namespace tests {
namespace {

using namespace reports;

// With no records, a row, unit or viewpoint index of 0 is already out of range, so the finders
// that take an index must check it against the stored rows and answer -1 instead of reading.
TEST(ClassDataModelTest, AnEmptyModelFindsNothing) {
    const ClassDataModel m;
    const struct {
        const char* name;
        int found;
    } cases[] = {
        {"term viewpoint row", m.FindTermViewpointRow(30, 1)},
        {"term viewpoint entry", m.FindTermViewpointEntry(0, 301)},
        {"attitude entry", m.FindAttitudeEntry(0)},
        {"subject row", m.FindSubjectEvalRow(30)},
        {"subject term", m.FindSubjectEvalTerm(0, 1)},
        {"unit viewpoint row", m.FindUnitViewpointRow(30, 1)},
        {"unit in row", m.FindUnitInViewpointRow(0, u"U1"_qs)},
        {"viewpoint of unit", m.FindUnitViewpointItem(0, 0, 301)},
        {"unit group", m.FindUnitGroup(30, 1)},
        {"unit in group", m.FindUnitInGroup(0, u"U1"_qs)},
    };
    // The finders have all run by now, while the table was initialised; the loop only compares,
    // and names the case that failed.
    for (const auto& c : cases) {
        EXPECT_EQ(c.found, -1) << c.name;
    }
}

TEST(ClassDataModelTest, RecordsJoinTheLastRowOfTheirKeysOnly) {
    ClassDataModel m;
    // A record starts with its term and subject. Terms 1 and 2 of subject 30 share row 0, and
    // subject 10 opens row 1.
    m.AddSubjectEval({1, 30, 80, 60, 0, 0});
    m.AddSubjectEval({2, 30, 80, 60, 0, 0});
    m.AddSubjectEval({1, 10, 80, 60, 0, 0});
    // Not sorted: 算数 again after 国語 starts a second row of 算数.
    m.AddSubjectEval({3, 30, 70, 50, 0, 0});
    // Only the last row is compared when a record is added, so term 3 of subject 30 opens row 2
    // instead of joining row 0.
    ASSERT_EQ(m.subjectEvals().size(), 3u);
    EXPECT_EQ(m.subjectEvals()[0].settings.size(), 2u);
    EXPECT_EQ(m.FindSubjectEvalRow(30), 0) << "the first of the two rows";
    // The row search stops at row 0, which holds terms 1 and 2. Term 3 is reached only through
    // index 2, so records of one subject must be added together to be found by subject.
    EXPECT_EQ(m.FindSubjectEvalTerm(m.FindSubjectEvalRow(30), 3), -1);
    EXPECT_EQ(m.FindSubjectEvalTerm(2, 3), 0);

    m.AddTermViewpoint({3, 30, 1, 301, 80, 60, 0, 0, false});
    m.AddTermViewpoint({3, 30, 1, 302, 80, 60, 0, 0, false});
    const int row = m.FindTermViewpointRow(30, 1);
    EXPECT_EQ(m.FindTermViewpointEntry(row, 302), 1);
    EXPECT_EQ(m.FindAttitudeEntry(row), -1) << "a row without the attitude viewpoint";
    // The closing flag marks the attitude viewpoint. The record has the same subject and term, so
    // it joins the existing row as its third entry and `row` stays valid.
    m.AddTermViewpoint({3, 30, 1, 399, 80, 60, 0, 0, true});
    EXPECT_EQ(m.FindAttitudeEntry(row), 2);

    // A failed row search leads to no entry.
    EXPECT_EQ(m.FindTermViewpointEntry(-1, 301), -1);
    EXPECT_EQ(m.FindSubjectEvalTerm(-1, 1), -1);
    EXPECT_EQ(m.FindUnitInViewpointRow(-1, u"U1"_qs), -1);
    EXPECT_EQ(m.FindUnitInGroup(-1, u"U1"_qs), -1);
    EXPECT_EQ(m.FindUnitViewpointItem(-1, 0, 301), -1);
}

TEST(ClassDataModelTest, TwoRecordsOfAUnitsViewpointSumTheirMarksAndKeepTheFirstThresholds) {
    ClassDataModel m;
    // The differing first fields do not split the row. The two records of 301 merge into one
    // entry: full marks 20 + 30 = 50, expected 15 + 20 = 35, while the thresholds 70, 50, 30, 10
    // of the second are dropped.
    m.AddUnitViewpoint({1, 30, u"U1"_qs, 301, 20, 15, 80, 60, 40, 20, 1});
    m.AddUnitViewpoint({2, 30, u"U1"_qs, 301, 30, 20, 70, 50, 30, 10, 1});
    m.AddUnitViewpoint({3, 30, u"U1"_qs, 302, 10, 8, 90, 70, 50, 30, 1});
    const int row = m.FindUnitViewpointRow(30, 1);
    const int unit = m.FindUnitInViewpointRow(row, u"U1"_qs);
    ASSERT_GE(unit, 0);
    const _stViewpointAllot& allot =
        m.unitViewpoints()[0].units[0].viewpoints[static_cast<size_t>(m.FindUnitViewpointItem(row, unit, 301))];
    EXPECT_EQ(allot.fullMarks, 50);
    EXPECT_EQ(allot.expected, 35);
    EXPECT_EQ(allot.thresholds, (Thresholds{80, 60, 40, 20}));
    // Index 1, not 2, because the second 301 record added no entry of its own.
    EXPECT_EQ(m.FindUnitViewpointItem(row, unit, 302), 1);
    EXPECT_EQ(m.FindUnitViewpointItem(row, 5, 301), -1) << "a unit index out of range";
}

TEST(PupilScoreTableTest, ScoresOfOneUnitAndViewpointAccumulate) {
    PupilScoreTable t;
    // Both scores of 301 go into one entry, 6 + 3 = 9 points of 10 + 5 = 15, and 302 gets a
    // separate entry in the same unit record.
    t.AddScore({301, 6, 10, u"U1"_qs});
    t.AddScore({301, 3, 5, u"U1"_qs});
    t.AddScore({302, 4, 5, u"U1"_qs});
    const int record = t.FindUnitRecord(u"U1"_qs);
    ASSERT_EQ(record, 0);
    const _stViewpointScore& e = t.unitRecords()[0].entries[static_cast<size_t>(t.FindViewpointEntry(record, 301))];
    EXPECT_EQ(e.points, 9);
    EXPECT_EQ(e.fullMarks, 15);
    // Adding points alone does not set this flag.
    EXPECT_FALSE(e.present);
    EXPECT_FALSE(t.unitRecords()[0].counted) << "until the calculator counts it";
    EXPECT_EQ(t.FindViewpointEntry(-1, 301), -1);
    EXPECT_EQ(t.FindViewpointEntry(record, 303), -1);
}

TEST(PupilScoreTableTest, AUnitsTwoAttitudeEvaluationsAreKeptAndTheFirstFound) {
    PupilScoreTable t;
    // Unlike scores, evaluations of one unit are not merged: the search answers by order of
    // adding, so B is found although A has the higher value.
    t.AddUnitAttitude({u"U1"_qs, u"B"_qs, 60});
    t.AddUnitAttitude({u"U1"_qs, u"A"_qs, 100});
    EXPECT_EQ(t.unitAttitudes().size(), 2u);
    EXPECT_EQ(t.FindUnitAttitude(u"U1"_qs), 0);
    EXPECT_EQ(t.FindUnitAttitude(u"U2"_qs), -1);
}

TEST(PupilScoreTableTest, AnAbsenceCountsForItsTermAndForTheYear) {
    ModelCase m;
    m.unit(u"U1"_qs, 30, 1, 1, {{301, 10}})
        .unit(u"U2"_qs, 30, 2, 1, {{301, 10}})
        .subjectSetting(30, {0, 1, 2})
        .viewpointSetting(30, {0, 1, 2}, 301);
    // The calculator is given a pointer to this model, so the model has to outlive it.
    ClassDataModel model = m.build(true);
    AchievementCalculator calc;
    calc.absenceFlag = true;
    calc.model = &model;
    // An absence names only its unit. Subject 30 and term 2 come from the unit's place in the
    // range, so the absence is added before the recalculation that the queries below follow.
    calc.scores().AddAbsence(u"U2"_qs);
    calc.Recalculate(m.range());
    const PupilScoreTable& t = calc.scores();
    EXPECT_TRUE(t.ContainsKey(u"U2"_qs));
    EXPECT_TRUE(t.HasTermAbsence(30, 2));
    EXPECT_FALSE(t.HasTermAbsence(30, 1));
    EXPECT_TRUE(t.HasTermAbsence(30, 0)) << "the year asks every term";
    EXPECT_FALSE(t.HasTermAbsence(10, 0)) << "a subject without absences";
    // U2 allots marks to viewpoint 301, so missing it counts for that viewpoint in the year; term
    // 1 holds only U1, which the pupil did not miss.
    EXPECT_TRUE(t.HasViewpointAbsence(30, 0, 301));
    EXPECT_FALSE(t.HasViewpointAbsence(30, 1, 301));
}

}  // namespace
}  // namespace tests
