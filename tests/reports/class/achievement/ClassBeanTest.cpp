// A class's results from its pupils', computed by hand.

#include "reports/class/achievement/CClsRepAchievementBean.h"
#include "reports/class/achievement/GradeTotalBuilder.h"
#include "tests/reports/class/achievement/AchievementCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace tests {
namespace {

using namespace reports;

// One unit of 算数 in term 1, one viewpoint of 100 full marks, weight 1.
ModelCase oneUnit(int weight = 1, int fullMarks = 100) {
    ModelCase m;
    // The year (0) and term 1 get the same thresholds, and the one unit is all the year holds, so
    // tests can expect equal figures for both. Thresholds 80, 60, 40 and 20 give levels 0 to 3,
    // and anything lower is level 4.
    m.unit(u"U1"_qs, 30, 1, weight, {{301, fullMarks}})
        .subjectSetting(30, {0, 1}, {80, 60, 40, 20})
        .viewpointSetting(30, {0, 1}, 301, false, {80, 60, 40, 20});
    return m;
}

// The same two scores are run with the third pupil blank or absent. A blank leaves (80 + 60) / 2 =
// 70, level 1; an absence counted as 0 gives 140 / 3, about 46.67, level 2.
TEST(ClassBeanTest, ClassMeansCountThePupilsWithAValueAndTheAbsentWhenTheyCountAsZero) {
    const struct {
        const char* name;
        bool absenceFlag;
        std::vector<std::vector<CaseScore>> pupils;
        bool lastAbsent;
        int counted;
        double mean;
        // The mean stays exact while the percentage is cut to a whole number: 140 / 3 is expected
        // as a mean, but 46 as a percentage.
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
        // Pupils are numbered from 1, so the pupil count is also the last pupil's number. The
        // absence has to be entered before Aggregate, which works out the results.
        if (c.lastAbsent) {
            bean.AddAbsence(bean.pupilCount(), u"U1"_qs);
        }
        // The argument is an arbitrary stamp; the next check shows that the bean keeps it, so a
        // caller can tell which aggregation its results come from.
        bean.Aggregate(7);
        EXPECT_EQ(bean.aggregationStamp, 7u);

        const _stClassResults& r = bean.results();
        const int term = bean.FindTermResult(30, 1);
        ASSERT_GE(term, 0) << c.name;
        EXPECT_EQ(r.termResults[static_cast<size_t>(term)].counted, c.counted) << c.name;
        EXPECT_NEAR(r.termResults[static_cast<size_t>(term)].mean, c.mean, 1e-9) << c.name;
        EXPECT_NEAR(r.termResults[static_cast<size_t>(term)].percentage, c.percentage, 1e-9) << c.name;
        EXPECT_EQ(r.termResults[static_cast<size_t>(term)].level, c.level) << c.name;

        // The year holds a single term here, so it must repeat the term's count and percentage.
        const int year = bean.FindSubjectResult(30);
        ASSERT_GE(year, 0) << c.name;
        EXPECT_EQ(r.subjectResults[static_cast<size_t>(year)].counted, c.counted) << c.name;
        EXPECT_NEAR(r.subjectResults[static_cast<size_t>(year)].percentage, c.percentage, 1e-9) << c.name;
        // Term 0 is the viewpoint's year result, found by the same lookup as its terms.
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

// With absences counted as 0 an absent pupil counts 0 only where what he missed is rated: a unit scored and, for the
// totals, weighing. A term or subject of units weighted 0 only, or a unit evaluated before its test is scored, has
// nothing to rate and no class result, whoever was absent from it; a pupil with blanks only beside such an absence is
// left out as any blank is. Worked out by hand from the pupils' points, in hundredths after a weight of 100:
//   算数 term 1: U1 (50) — 40, 30, 20, 欠 → 4 counted, 9000/4 = 2250, 90/200 = 45 %; E1 evaluated only, pupil 4 欠.
//   算数 term 2: W2 (50, weight 0) — 40, 欠, 25, blank: no term result; the unit 65/150 = 43 %, weighted mean 0.
//   算数 term 3: U3 (50) — 50, 20, blank, blank; Z3 (50, weight 0) — 10, 欠, 欠, blank: pupils 1 and 2 only,
//     7000/2 = 3500, 70/100 = 70 %; Z3 10/150 = 6 %.
//   理科 term 1: X1 (50, weight 0) — 30, 欠, 20, blank: no term and no year result; the unit 50/150 = 33 %.
TEST(ClassBeanTest, AnAbsenceCountsZeroOnlyWhereSomethingIsRated) {
    ModelCase m;
    // U1 and E1 share term 1, so the term shows that a unit without scores adds neither points nor
    // full marks. Term 3 pairs a weighted unit with one of weight 0 for the same reason, and
    // subject 40 has nothing but a unit of weight 0.
    m.unit(u"U1"_qs, 30, 1, 100, {{301, 50}})
        .evaluatedUnit(u"E1"_qs, 30, 1, 100, {{301, 50}})
        .unit(u"W2"_qs, 30, 2, 0, {{301, 50}})
        .unit(u"U3"_qs, 30, 3, 100, {{301, 50}})
        .unit(u"Z3"_qs, 30, 3, 0, {{301, 50}})
        .unit(u"X1"_qs, 40, 1, 0, {{401, 50}})
        .subjectSetting(30, {0, 1, 2, 3}, {80, 60, 40, 20})
        .viewpointSetting(30, {0, 1, 2, 3}, 301, false, {80, 60, 40, 20})
        .subjectSetting(40, {0, 1}, {80, 60, 40, 20})
        .viewpointSetting(40, {0, 1}, 401, false, {80, 60, 40, 20});
    ClassDataModel model = m.build(true);
    // The lists stand for pupils 1 to 4 in order. Pupil 4 has no scores, so the only thing that
    // can bring this pupil into a result is an absence entered below.
    CClsRepAchievementBean bean = MakeBean(model, m.range(), true,
                                           {{{u"U1"_qs, 301, 1, 40},
                                             {u"W2"_qs, 301, 1, 40},
                                             {u"U3"_qs, 301, 1, 50},
                                             {u"Z3"_qs, 301, 1, 10},
                                             {u"X1"_qs, 401, 1, 30}},
                                            {{u"U1"_qs, 301, 1, 30}, {u"U3"_qs, 301, 1, 20}},
                                            {{u"U1"_qs, 301, 1, 20}, {u"W2"_qs, 301, 1, 25}, {u"X1"_qs, 401, 1, 20}},
                                            {}});
    // Pupil 4 enters term 1 through the absence from U1, not the one from E1. Pupil 3 is absent
    // from Z3 but merely blank in U3, so term 3 leaves this pupil out: Z3 has weight 0 and cannot
    // bring in a zero.
    for (const auto& [pupil, unit] : std::vector<std::pair<int, QString>>{
             {2, u"W2"_qs}, {2, u"Z3"_qs}, {2, u"X1"_qs}, {3, u"Z3"_qs}, {4, u"U1"_qs}, {4, u"E1"_qs}}) {
        bean.AddAbsence(pupil, unit);
    }
    bean.Aggregate(1);
    const _stClassResults& r = bean.results();

    // The percentage is cast to int when a Figure is made, so the table compares whole percents,
    // while the mean is compared unrounded.
    struct Figure {
        int counted;
        double mean;
        int percent;
    };
    // A negative index means that no result exists. It becomes an empty optional, which keeps "no
    // result" apart from a result of 0; the cases with weight 0 depend on that difference.
    const auto term = [&](int subject, int t) -> std::optional<Figure> {
        const int i = bean.FindTermResult(subject, t);
        if (i < 0) {
            return std::nullopt;
        }
        const _stClassTermResult& x = r.termResults[static_cast<size_t>(i)];
        return Figure{x.counted, x.mean, static_cast<int>(x.percentage)};
    };
    // The second parameter is ignored, since a subject has one year result; it lets the table call
    // year in the same form as term and viewpoint.
    const auto year = [&](int subject, int) -> std::optional<Figure> {
        const int i = bean.FindSubjectResult(subject);
        if (i < 0) {
            return std::nullopt;
        }
        const _stClassSubjectResult& x = r.subjectResults[static_cast<size_t>(i)];
        return Figure{x.counted, x.mean, static_cast<int>(x.percentage)};
    };
    const auto viewpoint = [&](int subject, int t) -> std::optional<Figure> {
        // The viewpoint code is derived from the subject, 30 giving 301 and 40 giving 401, which
        // matches the codes used in the settings above.
        const int i = bean.FindViewpointResult(subject, t, subject * 10 + 1);
        if (i < 0) {
            return std::nullopt;
        }
        const _stClassViewpointResult& x = r.viewpointResults[static_cast<size_t>(i)];
        return Figure{x.counted, x.mean, static_cast<int>(x.percentage)};
    };
    const auto unit = [&](const QString& code) -> std::optional<Figure> {
        for (const _stClassUnitResult& x : r.unitResults) {
            if (x.unitCode == code) {
                // A unit's result keeps no count: its rate and weighted mean tell.
                return Figure{-1, x.mean, static_cast<int>(x.percentage)};
            }
        }
        return std::nullopt;
    };

    // The lookups run while this table is being initialised, so it has to come after Aggregate.
    const struct {
        const char* name;
        std::optional<Figure> shown;
        std::optional<Figure> expected;
    } cases[] = {
        {"term 1, an absence from a scored unit counts 0", term(30, 1), Figure{4, 2250, 45}},
        {"term 1's viewpoint", viewpoint(30, 1), Figure{4, 2250, 45}},
        {"the unit evaluated only, one pupil absent from it", unit(u"E1"_qs), std::nullopt},
        {"term 2 of a unit weighted 0 only, one pupil absent", term(30, 2), std::nullopt},
        {"term 2's viewpoint", viewpoint(30, 2), std::nullopt},
        {"the unit weighted 0 keeps its own rate, the absent pupil at 0", unit(u"W2"_qs), Figure{-1, 0, 43}},
        {"term 3, blanks beside an absence from a unit weighted 0 are left out", term(30, 3), Figure{2, 3500, 70}},
        {"term 3's viewpoint", viewpoint(30, 3), Figure{2, 3500, 70}},
        {"the unit weighted 0 of term 3", unit(u"Z3"_qs), Figure{-1, 0, 6}},
        {"a subject of a unit weighted 0 only: its term", term(40, 1), std::nullopt},
        {"its year", year(40, 0), std::nullopt},
        {"its viewpoint's term", viewpoint(40, 1), std::nullopt},
        {"its viewpoint's year", viewpoint(40, 0), std::nullopt},
        {"its unit's own rate", unit(u"X1"_qs), Figure{-1, 0, 33}},
    };
    for (const auto& c : cases) {
        // This must be an ASSERT: when one side is empty and the other is not, going on would
        // dereference an empty optional below.
        ASSERT_EQ(c.shown.has_value(), c.expected.has_value()) << c.name;
        if (c.expected) {
            // The -1 set by the unit lookup means there is no count to compare, so the check is
            // skipped for units.
            if (c.expected->counted >= 0) {
                EXPECT_EQ(c.shown->counted, c.expected->counted) << c.name;
            }
            EXPECT_DOUBLE_EQ(c.shown->mean, c.expected->mean) << c.name;
            EXPECT_EQ(c.shown->percent, c.expected->percent) << c.name;
        }
    }

    // The grade total merges only the terms and years the class has a result for.
    std::vector<CClsRepAchievementBean> beans{bean};
    // The builder works on a copy of the bean taken after Aggregate, so the class results are
    // already in it. Model, beans and class list are all set before Build.
    GradeTotalBuilder grade(true);
    grade.SetModel(&model);
    grade.SetBeans(&beans);
    grade.SetClassList({{0, 0}});
    grade.Build(1, AttitudeCriteria());
    // Here -1 means not found: a term or subject without a class result must not turn up in the
    // grade as a rate of 0.
    EXPECT_EQ(grade.FindTermResult(30, 2), -1);
    EXPECT_EQ(grade.FindTermResult(40, 1), -1);
    EXPECT_EQ(grade.FindSubjectResult(40), -1);
    const int graded = grade.FindTermResult(30, 3);
    ASSERT_GE(graded, 0);
    // Two pupils were rated in term 3, at 50 of 50 and 20 of 50, so the grade's average is (100 +
    // 40) / 2 = 70. Pupils left out of the class result must not lower it.
    EXPECT_DOUBLE_EQ(grade.termResults()[static_cast<size_t>(graded)].average, 70.0);
}

// The class rate is the exact mean of the pupils' rates, truncated once: 3/7, 6/7 and 15/70 are 300/7, 600/7 and
// 150/7 %, whose mean is 1050/21 = 50 % exactly, B by thresholds 80/50. Summed as decimals the mean falls just
// below 50 and would print 49, C.
TEST(ClassBeanTest, AClassRateIsTheExactMeanOfThePupilsRatesRoundedOnce) {
    ModelCase m;
    // The two parts have very different full marks, 7 and 63, so a pupil with the first part alone
    // is rated out of 7 and one with both out of 70. That yields the sevenths which decimals
    // cannot hold exactly.
    m.unit(u"U1"_qs, 30, 1, 1, {{301, 7, 1}, {302, 63, 2}})
        .subjectSetting(30, {0, 1}, {80, 50, 0, 0})
        .viewpointSetting(30, {0, 1}, 301, false, {80, 50, 0, 0});
    ClassDataModel model = m.build(false);
    // Absences are left out here, so the missing second part of the first two pupils adds no full
    // marks. The third pupil's 0 in part 1 is a real score and does add its 7.
    CClsRepAchievementBean bean =
        MakeBean(model, m.range(), false,
                 {{{u"U1"_qs, 301, 1, 3}}, {{u"U1"_qs, 301, 1, 6}}, {{u"U1"_qs, 301, 1, 0}, {u"U1"_qs, 302, 2, 15}}});
    bean.Aggregate(1);
    const _stClassResults& r = bean.results();
    const int term = bean.FindTermResult(30, 1);
    ASSERT_GE(term, 0);
    // The cast cuts off decimals, so a mean that falls a hair below 50 would show as 49 and fail
    // here. A comparison with a tolerance would hide that error.
    EXPECT_EQ(static_cast<int>(r.termResults[static_cast<size_t>(term)].percentage), 50);
    // A rate equal to a threshold reaches it: exactly 50 is level 1, and the slightest loss would
    // make it level 2.
    EXPECT_EQ(r.termResults[static_cast<size_t>(term)].level, 1);
    // The year and the unit go through the same check, since each has its own result and could
    // lose precision separately.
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
    // Both units lie in the same term and viewpoint, so if U0 leaked into the totals it would
    // change them: (40 + 25) of 100 would be 65 % instead of 50 %.
    m.unit(u"U0"_qs, 30, 1, 0, {{301, 50}}, {80, 60, 40, 20})
        .unit(u"U1"_qs, 30, 1, 1, {{301, 50}}, {80, 60, 40, 20})
        .subjectSetting(30, {0, 1}, {80, 60, 40, 20})
        .viewpointSetting(30, {0, 1}, 301, false, {80, 60, 40, 20});
    ClassDataModel model = m.build(false);
    CClsRepAchievementBean bean = MakeBean(model, m.range(), false, {{{u"U0"_qs, 301, 1, 40}, {u"U1"_qs, 301, 1, 25}}});
    bean.Aggregate(1);
    const AchievementCalculator& c = bean.pupils()[0].calculator;
    // The pupil's own unit result is checked first, then the class's, because the rate of a unit
    // with weight 0 must survive at both stages.
    const int unit = c.FindUnitResult(30, 1, u"U0"_qs);
    ASSERT_GE(unit, 0);
    EXPECT_EQ(static_cast<int>(c.unitResults()[static_cast<size_t>(unit)].rate), 80);
    // Level 0 is the highest; 80 just reaches the first threshold.
    EXPECT_EQ(c.unitResults()[static_cast<size_t>(unit)].level, 0);
    // The term counts U1 alone: 25 of 50, 50 % C.
    const int term = c.FindSubjectTermResult(30, 1);
    ASSERT_GE(term, 0);
    // Points and full marks are checked separately: 25 of 50 shows that U0's full marks were
    // dropped along with its points. If only the points were dropped, the term would be 25 of 100.
    EXPECT_EQ(c.termResults()[static_cast<size_t>(term)].score, 25);
    EXPECT_EQ(c.termResults()[static_cast<size_t>(term)].fullMarks, 50);
    EXPECT_EQ(c.termResults()[static_cast<size_t>(term)].level, 2);
    const _stClassResults& r = bean.results();
    // The class has two unit results, so U0 is looked up by code instead of relying on their
    // order.
    const auto classUnit = std::find_if(r.unitResults.begin(), r.unitResults.end(),
                                        [](const _stClassUnitResult& u) { return u.unitCode == u"U0"_qs; });
    ASSERT_NE(classUnit, r.unitResults.end());
    EXPECT_EQ(static_cast<int>(classUnit->percentage), 80);
}

// With weight 100 the expected average is in plain points: (30 + 20 + 10) / 3 = 20. An absent
// fourth pupil adds 0 points but raises the divisor, giving 60 / 4 = 15.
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
        // The fourth pupil has an empty list in each case; the flag and the absence decide whether
        // this pupil is counted.
        CClsRepAchievementBean bean =
            MakeBean(model, m.range(), c.absenceFlag,
                     {{{u"U1"_qs, 301, 1, 30}}, {{u"U1"_qs, 301, 1, 20}}, {{u"U1"_qs, 301, 1, 10}}, {}});
        if (c.fourthAbsent) {
            bean.AddAbsence(4, u"U1"_qs);
        }
        bean.Aggregate(1);
        // The lookup takes two steps: first the unit's row, then the viewpoint within that row.
        // Both indexes are needed to reach the average.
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
        // There is one unit, so row + 1 is past the end; the lookup must answer -1 instead of
        // reading beyond the rows.
        EXPECT_EQ(bean.FindViewpointAverage(row + 1, 301), -1);
    }
}

// With absences counted as 0 the class's rate is the points of its counted pupils over the full marks they were
// rated on: an absent pupil brings 0 of the unit's full marks, a blank that is not an absence brings none. So pupils'
// full marks differ, and the rate neither depends on the order of the pupils nor exceeds the best pupil's. The
// expected figure is worked out here from the scores and absences, by that rule, truncated once.
TEST(ClassBeanTest, WithAbsencesAsZeroTheClassRateIsItsPointsOverItsPupilsFullMarks) {
    // A unit that appears neither in scores nor in absentFrom is a blank for that pupil, which the
    // sums below leave out entirely.
    struct Pupil {
        std::vector<CaseScore> scores;
        std::vector<QString> absentFrom;
    };
    // The cases are chosen so that a mean of the pupils' rates would differ where full marks do.
    // In the second, 90 of 150 is 60 %, while the mean of 80 % and 20 % is 50 %. In the third, 18
    // of 30 is 60 %, while the mean of 45 % and 90 % is 67.5 %.
    const struct {
        const char* name;
        int fullMarks1;
        int fullMarks2;
        std::vector<Pupil> pupils;
        int percentage;
        int level;
    } cases[] = {
        {"9/10 + 9/10 and 9/10 + blank",
         10,
         10,
         {{{{u"U1"_qs, 301, 1, 9}, {u"U2"_qs, 301, 1, 9}}, {}}, {{{u"U1"_qs, 301, 1, 9}}, {}}},
         90,
         0},
        {"80/100 + blank and blank + 10/50",
         100,
         50,
         {{{{u"U1"_qs, 301, 1, 80}}, {}}, {{{u"U2"_qs, 301, 1, 10}}, {}}},
         60,
         1},
        {"9/10 + absent and 9/10 + blank",
         10,
         10,
         {{{{u"U1"_qs, 301, 1, 9}}, {u"U2"_qs}}, {{{u"U1"_qs, 301, 1, 9}}, {}}},
         60,
         1},
    };
    for (const auto& c : cases) {
        const auto fullMarksOf = [&](const QString& unit) { return unit == u"U1"_qs ? c.fullMarks1 : c.fullMarks2; };
        // The teacher's sums: every score and every absence brings its unit's full marks, an absence 0 points.
        long long points = 0;
        long long fullMarks = 0;
        // Holds points and full marks for each unit code. A unit that nobody was rated on gets no
        // entry, so the map's size is also the number of unit results to expect.
        std::map<QString, std::pair<long long, long long>> perUnit;
        for (const Pupil& p : c.pupils) {
            for (const CaseScore& s : p.scores) {
                points += s.points;
                fullMarks += fullMarksOf(s.unitCode);
                perUnit[s.unitCode].first += s.points;
                perUnit[s.unitCode].second += fullMarksOf(s.unitCode);
            }
            // An absence adds full marks but no points, which is what counting it as 0 means. In
            // the third case U2 ends at 0 of 10.
            for (const QString& unit : p.absentFrom) {
                fullMarks += fullMarksOf(unit);
                perUnit[unit].second += fullMarksOf(unit);
            }
        }
        // Checks the table's own figure before the bean is tested, using integer division to cut
        // decimals as the class rate does. A mistyped expectation is then not mistaken for a wrong
        // result.
        ASSERT_EQ(points * 100 / fullMarks, c.percentage) << c.name << ": the table disagrees with the rule";

        // Running the pupils in both orders catches a rate that takes its full marks from the
        // first or last pupil alone.
        for (const bool reversed : {false, true}) {
            std::vector<Pupil> pupils = c.pupils;
            if (reversed) {
                std::reverse(pupils.begin(), pupils.end());
            }
            ModelCase m;
            m.unit(u"U1"_qs, 30, 1, 1, {{301, c.fullMarks1}})
                .unit(u"U2"_qs, 30, 1, 1, {{301, c.fullMarks2}})
                .subjectSetting(30, {0, 1}, {80, 60, 40, 20})
                .viewpointSetting(30, {0, 1}, 301, false, {80, 60, 40, 20});
            ClassDataModel model = m.build(true);
            // Scores are taken from the possibly reversed copy, and the absences below use the
            // same copy, so both stay with the right pupil.
            std::vector<std::vector<CaseScore>> scores;
            for (const Pupil& p : pupils) {
                scores.push_back(p.scores);
            }
            CClsRepAchievementBean bean = MakeBean(model, m.range(), true, scores);
            for (size_t i = 0; i < pupils.size(); ++i) {
                for (const QString& unit : pupils[i].absentFrom) {
                    // The pupil number is the position in the reordered list plus 1, matching the
                    // numbering in MakeBean.
                    bean.AddAbsence(static_cast<int>(i) + 1, unit);
                }
            }
            bean.Aggregate(1);
            const std::string name = std::string(c.name) + (reversed ? ", reversed" : "");

            const _stClassResults& r = bean.results();
            const int term = bean.FindTermResult(30, 1);
            ASSERT_GE(term, 0) << name;
            // The percentage is compared directly with a whole number, so this also shows that the
            // decimals were already cut off.
            EXPECT_EQ(r.termResults[static_cast<size_t>(term)].percentage, c.percentage) << name;
            EXPECT_EQ(r.termResults[static_cast<size_t>(term)].level, c.level) << name;
            const int year = bean.FindSubjectResult(30);
            ASSERT_GE(year, 0) << name;
            EXPECT_EQ(r.subjectResults[static_cast<size_t>(year)].percentage, c.percentage) << name;
            EXPECT_EQ(r.subjectResults[static_cast<size_t>(year)].level, c.level) << name;
            for (const int t : {1, 0}) {
                const int viewpoint = bean.FindViewpointResult(30, t, 301);
                ASSERT_GE(viewpoint, 0) << name << " term " << t;
                EXPECT_EQ(r.viewpointResults[static_cast<size_t>(viewpoint)].percentage, c.percentage) << name;
            }
            // Each unit alone: its absent pupils count 0 of its full marks, its blanks not at all.
            ASSERT_EQ(r.unitResults.size(), perUnit.size()) << name;
            for (const _stClassUnitResult& unit : r.unitResults) {
                // The call to at throws for a unit the sums never met, so an unexpected result
                // cannot pass as an empty entry. The full marks cannot be 0, since an entry is
                // made together with its unit's full marks.
                const auto& [unitPoints, unitFullMarks] = perUnit.at(unit.unitCode);
                EXPECT_EQ(unit.percentage, unitPoints * 100 / unitFullMarks)
                    << name << " " << unit.unitCode.toStdString();
            }
        }
    }
}

TEST(ClassBeanTest, PupilsAreCountedPerLevel) {
    const ModelCase m = oneUnit();
    ClassDataModel model = m.build(false);
    // With thresholds 80, 60, 40 and 20, the scores 90 and 80 fall in level 0, 70 in level 1, 45
    // in level 2, 20 in level 3 and 5 in level 4. The seventh pupil has no score and is in no
    // level, so the counts add up to 6.
    CClsRepAchievementBean bean = MakeBean(model, m.range(), false,
                                           {{{u"U1"_qs, 301, 1, 90}},
                                            {{u"U1"_qs, 301, 1, 80}},
                                            {{u"U1"_qs, 301, 1, 70}},
                                            {{u"U1"_qs, 301, 1, 45}},
                                            {{u"U1"_qs, 301, 1, 20}},
                                            {{u"U1"_qs, 301, 1, 5}},
                                            {}});
    // Counting before Aggregate gives zeros instead of failing, as the pupils have no levels yet.
    EXPECT_EQ(bean.CountPupilsPerLevel(30, 1), (std::array<int, 5>{0, 0, 0, 0, 0})) << "before any aggregation";
    bean.Aggregate(1);
    EXPECT_EQ(bean.CountPupilsPerLevel(30, 1), (std::array<int, 5>{2, 1, 1, 1, 1}));
    EXPECT_EQ(bean.CountPupilsPerLevel(30, 0), (std::array<int, 5>{2, 1, 1, 1, 1}));
    // Subject 10 has no unit in this case, so nobody is counted for it.
    EXPECT_EQ(bean.CountPupilsPerLevel(10, 1), (std::array<int, 5>{0, 0, 0, 0, 0}));
}

TEST(ClassBeanTest, ThePupilJustAddedIsNotAddedAgain) {
    // No model is set on this bean, so the test also covers Aggregate running without one.
    CClsRepAchievementBean bean(u"1"_qs, {}, false);
    bean.AddPupil({5, 1, u"青木"_qs, {}});
    bean.AddPupil({5, 1, u"青木"_qs, {}});
    EXPECT_EQ(bean.pupilCount(), 1);
    bean.AddPupil({6, 2, u"石田"_qs, {}});
    // Pupil 5 is no longer the last one added, so a third row appears: a repeat is recognised only
    // directly after itself. Callers therefore have to supply a pupil's rows together.
    bean.AddPupil({5, 1, u"青木"_qs, {}});
    EXPECT_EQ(bean.pupilCount(), 3);
    // With pupil 5 now at positions 0 and 2, the lookup returns the first.
    EXPECT_EQ(bean.FindPupilById(5), 0);
    EXPECT_EQ(bean.FindPupilByNumber(2), 1);
    // An absence for an unknown pupil has to be ignored, without adding a pupil or disturbing the
    // aggregation that follows.
    bean.AddAbsence(99, u"U1"_qs);  // nobody
    bean.Aggregate(1);
    EXPECT_TRUE(bean.results().termResults.empty());
    EXPECT_TRUE(bean.results().unitViewpointAverages.empty());
}

}  // namespace
}  // namespace tests
