// A class's results from its pupils', computed by hand.

#include "reports/class/achievement/CClsRepAchievementBean.h"
#include "tests/reports/class/achievement/AchievementCases.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tests {
namespace {

using namespace reports;

// One unit of 算数 in term 1, one viewpoint of 100 full marks, weight 1.
ModelCase oneUnit(int weight = 1, int fullMarks = 100) {
    ModelCase m;
    m.unit(u"U1"_qs, 30, 1, weight, {{301, fullMarks}})
        .subjectSetting(30, {0, 1}, {80, 60, 40, 20})
        .viewpointSetting(30, {0, 1}, 301, false, {80, 60, 40, 20});
    return m;
}

TEST(ClassBeanTest, ClassMeansCountThePupilsWithAValueAndTheAbsentWhenTheyCountAsZero) {
    const struct {
        const char* name;
        bool absenceFlag;
        std::vector<std::vector<CaseScore>> pupils;
        bool lastAbsent;
        int counted;
        double mean;
        double percentage;
        int level;
    } cases[] = {
        {"80, 60 and no value, absences left out",
         false,
         {{{u"U1"_qs, 301, 1, 80}}, {{u"U1"_qs, 301, 1, 60}}, {}},
         false,
         2,
         70.0,
         70.0,
         1},
        {"80, 60 and the third absent, absences as 0",
         true,
         {{{u"U1"_qs, 301, 1, 80}}, {{u"U1"_qs, 301, 1, 60}}, {}},
         true,
         3,
         140.0 / 3,
         46.0,
         2},
        {"80, 60 and the third without scores but not absent, absences as 0",
         true,
         {{{u"U1"_qs, 301, 1, 80}}, {{u"U1"_qs, 301, 1, 60}}, {}},
         false,
         2,
         70.0,
         70.0,
         1},
        {"a first pupil without scores, absences left out",
         false,
         {{}, {{u"U1"_qs, 301, 1, 80}}, {{u"U1"_qs, 301, 1, 60}}},
         false,
         2,
         70.0,
         70.0,
         1},
    };
    for (const auto& c : cases) {
        const ModelCase m = oneUnit();
        ClassDataModel model = m.build(c.absenceFlag);
        CClsRepAchievementBean bean = MakeBean(model, m.range(), c.absenceFlag, c.pupils);
        if (c.lastAbsent) {
            bean.AddAbsence(bean.pupilCount(), u"U1"_qs);
        }
        bean.Aggregate(7);
        EXPECT_EQ(bean.aggregationStamp, 7u);

        const _stClassResults& r = bean.results();
        const int term = bean.FindTermResult(30, 1);
        ASSERT_GE(term, 0) << c.name;
        EXPECT_EQ(r.termResults[static_cast<size_t>(term)].counted, c.counted) << c.name;
        EXPECT_NEAR(r.termResults[static_cast<size_t>(term)].mean, c.mean, 1e-9) << c.name;
        EXPECT_NEAR(r.termResults[static_cast<size_t>(term)].percentage, c.percentage, 1e-9) << c.name;
        EXPECT_EQ(r.termResults[static_cast<size_t>(term)].level, c.level) << c.name;

        const int year = bean.FindSubjectResult(30);
        ASSERT_GE(year, 0) << c.name;
        EXPECT_EQ(r.subjectResults[static_cast<size_t>(year)].counted, c.counted) << c.name;
        EXPECT_NEAR(r.subjectResults[static_cast<size_t>(year)].percentage, c.percentage, 1e-9) << c.name;
        for (const int t : {1, 0}) {
            const int viewpoint = bean.FindViewpointResult(30, t, 301);
            ASSERT_GE(viewpoint, 0) << c.name << " term " << t;
            EXPECT_EQ(r.viewpointResults[static_cast<size_t>(viewpoint)].counted, c.counted) << c.name;
            EXPECT_NEAR(r.viewpointResults[static_cast<size_t>(viewpoint)].percentage, c.percentage, 1e-9) << c.name;
        }
        ASSERT_EQ(r.unitResults.size(), 1u) << c.name;
        EXPECT_NEAR(r.unitResults[0].percentage, c.percentage, 1e-9) << c.name;
    }
}

// The class rate is the exact mean of the pupils' rates, truncated once: 3/7, 6/7 and 15/70 are 300/7, 600/7 and
// 150/7 %, whose mean is 1050/21 = 50 % exactly, B by thresholds 80/50. Summed as decimals the mean falls just
// below 50 and would print 49, C.
TEST(ClassBeanTest, AClassRateIsTheExactMeanOfThePupilsRatesRoundedOnce) {
    ModelCase m;
    m.unit(u"U1"_qs, 30, 1, 1, {{301, 7, 1}, {302, 63, 2}})
        .subjectSetting(30, {0, 1}, {80, 50, 0, 0})
        .viewpointSetting(30, {0, 1}, 301, false, {80, 50, 0, 0});
    ClassDataModel model = m.build(false);
    CClsRepAchievementBean bean =
        MakeBean(model, m.range(), false,
                 {{{u"U1"_qs, 301, 1, 3}}, {{u"U1"_qs, 301, 1, 6}}, {{u"U1"_qs, 301, 1, 0}, {u"U1"_qs, 302, 2, 15}}});
    bean.Aggregate(1);
    const _stClassResults& r = bean.results();
    const int term = bean.FindTermResult(30, 1);
    ASSERT_GE(term, 0);
    EXPECT_EQ(static_cast<int>(r.termResults[static_cast<size_t>(term)].percentage), 50);
    EXPECT_EQ(r.termResults[static_cast<size_t>(term)].level, 1);
    const int year = bean.FindSubjectResult(30);
    ASSERT_GE(year, 0);
    EXPECT_EQ(static_cast<int>(r.subjectResults[static_cast<size_t>(year)].percentage), 50);
    EXPECT_EQ(r.subjectResults[static_cast<size_t>(year)].level, 1);
    ASSERT_EQ(r.unitResults.size(), 1u);
    EXPECT_EQ(static_cast<int>(r.unitResults[0].percentage), 50);
}

// A unit weighted 0 leaves the totals but keeps its own rate: 40 of 50 is 80 % A for the unit and for the class's
// unit result, never the lowest mark of a rate of 0 of 0.
TEST(ClassBeanTest, AUnitWeightedZeroKeepsItsOwnRate) {
    ModelCase m;
    m.unit(u"U0"_qs, 30, 1, 0, {{301, 50}}, {80, 60, 40, 20})
        .unit(u"U1"_qs, 30, 1, 1, {{301, 50}}, {80, 60, 40, 20})
        .subjectSetting(30, {0, 1}, {80, 60, 40, 20})
        .viewpointSetting(30, {0, 1}, 301, false, {80, 60, 40, 20});
    ClassDataModel model = m.build(false);
    CClsRepAchievementBean bean = MakeBean(model, m.range(), false, {{{u"U0"_qs, 301, 1, 40}, {u"U1"_qs, 301, 1, 25}}});
    bean.Aggregate(1);
    const AchievementCalculator& c = bean.pupils()[0].calculator;
    const int unit = c.FindUnitResult(30, 1, u"U0"_qs);
    ASSERT_GE(unit, 0);
    EXPECT_EQ(static_cast<int>(c.unitResults()[static_cast<size_t>(unit)].rate), 80);
    EXPECT_EQ(c.unitResults()[static_cast<size_t>(unit)].level, 0);
    // The term counts U1 alone: 25 of 50, 50 % C.
    const int term = c.FindSubjectTermResult(30, 1);
    ASSERT_GE(term, 0);
    EXPECT_EQ(c.termResults()[static_cast<size_t>(term)].score, 25);
    EXPECT_EQ(c.termResults()[static_cast<size_t>(term)].fullMarks, 50);
    EXPECT_EQ(c.termResults()[static_cast<size_t>(term)].level, 2);
    const _stClassResults& r = bean.results();
    const auto classUnit = std::find_if(r.unitResults.begin(), r.unitResults.end(),
                                        [](const _stClassUnitResult& u) { return u.unitCode == u"U0"_qs; });
    ASSERT_NE(classUnit, r.unitResults.end());
    EXPECT_EQ(static_cast<int>(classUnit->percentage), 80);
}

TEST(ClassBeanTest, AUnitsViewpointAverageIsWeightedByTheUnit) {
    const struct {
        const char* name;
        bool absenceFlag;
        bool fourthAbsent;
        double average;
    } cases[] = {
        {"30, 20 and 10 at weight 100", false, false, 20.0},
        {"a fourth pupil without scores is left out", true, false, 20.0},
        {"a fourth pupil absent counts as 0", true, true, 15.0},
    };
    for (const auto& c : cases) {
        const ModelCase m = oneUnit(100, 50);
        ClassDataModel model = m.build(c.absenceFlag);
        CClsRepAchievementBean bean =
            MakeBean(model, m.range(), c.absenceFlag,
                     {{{u"U1"_qs, 301, 1, 30}}, {{u"U1"_qs, 301, 1, 20}}, {{u"U1"_qs, 301, 1, 10}}, {}});
        if (c.fourthAbsent) {
            bean.AddAbsence(4, u"U1"_qs);
        }
        bean.Aggregate(1);
        const int row = bean.FindUnitAverages(u"U1"_qs);
        ASSERT_GE(row, 0) << c.name;
        const int viewpoint = bean.FindViewpointAverage(row, 301);
        ASSERT_GE(viewpoint, 0) << c.name;
        EXPECT_DOUBLE_EQ(bean.results()
                             .unitViewpointAverages[static_cast<size_t>(row)]
                             .averages[static_cast<size_t>(viewpoint)]
                             .average,
                         c.average)
            << c.name;
        EXPECT_EQ(bean.FindViewpointAverage(row + 1, 301), -1);
    }
}

TEST(ClassBeanTest, PupilsAreCountedPerLevel) {
    const ModelCase m = oneUnit();
    ClassDataModel model = m.build(false);
    CClsRepAchievementBean bean = MakeBean(model, m.range(), false,
                                           {{{u"U1"_qs, 301, 1, 90}},
                                            {{u"U1"_qs, 301, 1, 80}},
                                            {{u"U1"_qs, 301, 1, 70}},
                                            {{u"U1"_qs, 301, 1, 45}},
                                            {{u"U1"_qs, 301, 1, 20}},
                                            {{u"U1"_qs, 301, 1, 5}},
                                            {}});
    EXPECT_EQ(bean.CountPupilsPerLevel(30, 1), (std::array<int, 5>{0, 0, 0, 0, 0})) << "before any aggregation";
    bean.Aggregate(1);
    EXPECT_EQ(bean.CountPupilsPerLevel(30, 1), (std::array<int, 5>{2, 1, 1, 1, 1}));
    EXPECT_EQ(bean.CountPupilsPerLevel(30, 0), (std::array<int, 5>{2, 1, 1, 1, 1}));
    EXPECT_EQ(bean.CountPupilsPerLevel(10, 1), (std::array<int, 5>{0, 0, 0, 0, 0}));
}

TEST(ClassBeanTest, ThePupilJustAddedIsNotAddedAgain) {
    CClsRepAchievementBean bean(u"1"_qs, {}, false);
    bean.AddPupil({5, 1, u"青木"_qs, {}});
    bean.AddPupil({5, 1, u"青木"_qs, {}});
    EXPECT_EQ(bean.pupilCount(), 1);
    bean.AddPupil({6, 2, u"石田"_qs, {}});
    bean.AddPupil({5, 1, u"青木"_qs, {}});
    EXPECT_EQ(bean.pupilCount(), 3);
    EXPECT_EQ(bean.FindPupilById(5), 0);
    EXPECT_EQ(bean.FindPupilByNumber(2), 1);
    bean.AddAbsence(99, u"U1"_qs);  // nobody
    bean.Aggregate(1);
    EXPECT_TRUE(bean.results().termResults.empty());
    EXPECT_TRUE(bean.results().unitViewpointAverages.empty());
}

}  // namespace
}  // namespace tests
