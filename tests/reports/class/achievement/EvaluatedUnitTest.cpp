// A unit whose attitude is evaluated before its test is scored: it counts for the attitude and adds nothing to the
// score tallies. The figures are worked out a second time below, from the tally rules alone.

#include "reports/class/achievement/CClsRepAchievementBean.h"
#include "reports/class/achievement/GradeTotalBuilder.h"
#include "tests/reports/class/achievement/AchievementCases.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <numeric>
#include <set>

namespace tests {
namespace {

using namespace reports;

constexpr int kArithmetic = 30;
constexpr int kKnowledge = 302;
constexpr int kThinking = 303;
constexpr int kAttitude = 301;
const Thresholds kLevels = {80, 60, 40, 20};

// The term as the teacher keeps it: U1 and U2 scored, U3 evaluated only.
struct HandUnit {
    QString code;
    int weight;
    bool scored;
    std::map<int, int> fullMarks;  // by viewpoint
};
const std::vector<HandUnit> kUnits = {
    {u"U1"_qs, 1, true, {{kKnowledge, 60}, {kThinking, 40}}},
    {u"U2"_qs, 2, true, {{kKnowledge, 50}, {kThinking, 50}}},
    {u"U3"_qs, 1, false, {{kKnowledge, 50}, {kThinking, 50}}},
};

struct HandPupil {
    std::map<QString, std::map<int, int>> points;  // by unit, then viewpoint
    std::set<QString> absent;
    QString attitudeU1;
    QString attitudeU3;
};
// 1: nearly full marks; 2: half of U1, absent from U2; 3: scored; 4: nothing entered and not absent.
const std::vector<HandPupil> kPupils = {
    {{{u"U1"_qs, {{kKnowledge, 57}, {kThinking, 38}}}, {u"U2"_qs, {{kKnowledge, 48}, {kThinking, 47}}}},
     {},
     u"A"_qs,
     u"A"_qs},
    {{{u"U1"_qs, {{kKnowledge, 30}, {kThinking, 20}}}}, {u"U2"_qs}, u"B"_qs, u"B"_qs},
    {{{u"U1"_qs, {{kKnowledge, 54}, {kThinking, 30}}}, {u"U2"_qs, {{kKnowledge, 45}, {kThinking, 40}}}},
     {},
     {},
     u"B"_qs},
    {{}, {}, {}, {}},
};

// A sum of weighted points over weighted full marks; no score while no points were counted.
struct Sum {
    int score = -1;
    int fullMarks = 0;
    double rate() const { return score < 0 ? -1.0 : fullMarks < 1 ? 0.0 : score * 100.0 / fullMarks; }
};

int levelOf(double rate) {
    if (rate < 0) {
        return -1;
    }
    int level = 0;
    while (level < 4 && rate < kLevels[static_cast<size_t>(level)]) {
        ++level;
    }
    return level;
}

// The pupil's sum over the scored units, of one viewpoint or (0) of all: with absent pupils counted as 0 points
// every scored unit the pupil sat (points in any part) or is marked absent from brings its full marks, a blank of
// it 0 points; otherwise, and for a unit neither sat nor missed, only what the pupil was given points in.
Sum handSum(const HandPupil& p, bool absentAsZero, int viewpoint = 0) {
    Sum s;
    for (const HandUnit& u : kUnits) {
        if (!u.scored) {
            continue;
        }
        const auto given = p.points.find(u.code);
        const bool countsAsZero = absentAsZero && (given != p.points.end() || p.absent.count(u.code));
        for (const auto& [v, full] : u.fullMarks) {
            if (viewpoint != 0 && v != viewpoint) {
                continue;
            }
            const bool has = given != p.points.end() && given->second.count(v);
            if (has) {
                s.score = std::max(s.score, 0) + u.weight * given->second.at(v);
            } else if (countsAsZero) {
                s.score = std::max(s.score, 0);
            }
            if (has || countsAsZero) {
                s.fullMarks += u.weight * full;
            }
        }
    }
    return s;
}

// The class: the pupils with a score, and with absent pupils counted as 0 points those absent from a scored unit.
// An exact fraction by hand: the sum of the pupils' rates, as a fraction of 1.
struct HandFraction {
    long long numerator = 0;
    long long denominator = 1;
    void add(long long n, long long d) {
        numerator = numerator * d + n * denominator;
        denominator *= d;
        const long long g = std::gcd(numerator, denominator);
        numerator /= g;
        denominator /= g;
    }
};

struct HandClass {
    int counted = 0;
    double mean = 0.0;
    int percentage = 0;  // truncated once from the exact value
    HandFraction rates;  // the counted pupils' rates summed, exact
};
HandClass handClass(bool absentAsZero, int viewpoint = 0) {
    HandClass c;
    long long points = 0;
    int fullMarks = 0;
    for (const HandPupil& p : kPupils) {
        const Sum s = handSum(p, absentAsZero, viewpoint);
        bool absentFromScored = false;
        for (const HandUnit& u : kUnits) {
            absentFromScored = absentFromScored || (u.scored && p.absent.count(u.code));
        }
        if (s.score >= 0) {
            ++c.counted;
            points += s.score;
            if (s.fullMarks > 0) {
                c.rates.add(s.score, s.fullMarks);
            }
            fullMarks = s.fullMarks;
        } else if (absentAsZero && absentFromScored) {
            ++c.counted;
        }
    }
    c.mean = static_cast<double>(points) / c.counted;
    c.percentage = static_cast<int>(absentAsZero ? points * 100 / (static_cast<long long>(c.counted) * fullMarks)
                                                 : c.rates.numerator * 100 / (c.rates.denominator * c.counted));
    return c;
}

ModelCase handModel() {
    ModelCase m;
    for (const HandUnit& u : kUnits) {
        std::vector<CaseAllot> allots;
        int rank = 1;
        for (const auto& [v, full] : u.fullMarks) {
            allots.push_back({v, full, rank++});
        }
        if (u.scored) {
            m.unit(u.code, kArithmetic, 1, u.weight, allots);
        } else {
            m.evaluatedUnit(u.code, kArithmetic, 1, u.weight, allots);
        }
    }
    m.subjectSetting(kArithmetic, {0, 1}, kLevels)
        .viewpointSetting(kArithmetic, {0, 1}, kKnowledge, false, kLevels)
        .viewpointSetting(kArithmetic, {0, 1}, kThinking, false, kLevels)
        .viewpointSetting(kArithmetic, {0, 1}, kAttitude, true, kLevels);
    return m;
}

CClsRepAchievementBean handBean(ClassDataModel& model, const ModelCase& m, bool absentAsZero) {
    std::vector<std::vector<CaseScore>> scores;
    for (const HandPupil& p : kPupils) {
        std::vector<CaseScore> given;
        for (const auto& [unit, byViewpoint] : p.points) {
            int rank = 1;
            for (const auto& [v, points] : byViewpoint) {
                given.push_back({unit, v, rank++, points});
            }
        }
        scores.push_back(given);
    }
    CClsRepAchievementBean bean = MakeBean(model, m.range(), absentAsZero, scores);
    for (size_t i = 0; i < kPupils.size(); ++i) {
        const int id = static_cast<int>(i) + 1;
        for (const QString& unit : kPupils[i].absent) {
            bean.AddAbsence(id, unit);
        }
        if (!kPupils[i].attitudeU1.isEmpty()) {
            bean.AddUnitAttitude(id, {u"U1"_qs, kPupils[i].attitudeU1, -1});
        }
        if (!kPupils[i].attitudeU3.isEmpty()) {
            bean.AddUnitAttitude(id, {u"U3"_qs, kPupils[i].attitudeU3, -1});
        }
    }
    return bean;
}

TEST(EvaluatedUnitTest, AddsNothingToThePupilsAndTheClassScoreTallies) {
    for (const bool absentAsZero : {true, false}) {
        SCOPED_TRACE(absentAsZero ? "absent pupils count as 0 points" : "absent pupils are left out");
        const ModelCase m = handModel();
        ClassDataModel model = m.build(absentAsZero);
        CClsRepAchievementBean bean = handBean(model, m, absentAsZero);
        bean.Aggregate(3);

        // The full marks the sheets print: the scored units' only.
        int subjectFullMarks = 0;
        std::map<int, int> viewpointFullMarks;
        for (const HandUnit& u : kUnits) {
            for (const auto& [v, full] : u.fullMarks) {
                if (u.scored) {
                    subjectFullMarks += u.weight * full;
                    viewpointFullMarks[v] += u.weight * full;
                }
            }
        }
        const _stSubjectEvalRow& subjectRow = model.subjectEvals()[0];
        ASSERT_EQ(subjectRow.settings.size(), 2u);
        for (const _stSubjectEvalSetting& s : subjectRow.settings) {
            EXPECT_EQ(s.weightedFullMarks, subjectFullMarks) << "term " << s.term;
        }
        for (const _stTermViewpointRow& row : model.termViewpoints()) {
            for (const _stTermViewpointSetting& s : row.settings) {
                if (s.viewpoint != kAttitude) {
                    EXPECT_EQ(s.weightedFullMarks, viewpointFullMarks[s.viewpoint])
                        << "viewpoint " << s.viewpoint << " term " << row.term;
                }
            }
        }

        std::array<int, 5> perLevel{};
        for (size_t i = 0; i < kPupils.size(); ++i) {
            SCOPED_TRACE("pupil " + std::to_string(i + 1));
            const AchievementCalculator& calc = bean.pupils()[i].calculator;
            const Sum hand = handSum(kPupils[i], absentAsZero);
            const int t = calc.FindSubjectTermResult(kArithmetic, 1);
            ASSERT_GE(t, 0);
            const _stSubjectTermResult& term = calc.termResults()[static_cast<size_t>(t)];
            EXPECT_EQ(term.score, hand.score);
            EXPECT_EQ(term.fullMarks, hand.fullMarks);
            EXPECT_NEAR(term.rate, hand.rate(), 1e-9);
            EXPECT_EQ(term.level, levelOf(hand.rate()));
            if (levelOf(hand.rate()) >= 0) {
                ++perLevel[static_cast<size_t>(levelOf(hand.rate()))];
            }
            const int y = calc.FindSubjectResult(kArithmetic);
            ASSERT_GE(y, 0);
            EXPECT_NEAR(calc.yearResults()[static_cast<size_t>(y)].rate, hand.rate(), 1e-9);

            for (const int viewpoint : {kKnowledge, kThinking}) {
                const Sum handViewpoint = handSum(kPupils[i], absentAsZero, viewpoint);
                for (const int period : {1, 0}) {
                    const int v = calc.FindViewpointTermResult(kArithmetic, period, viewpoint);
                    if (handViewpoint.score < 0 && handViewpoint.fullMarks == 0) {
                        EXPECT_EQ(v, -1) << viewpoint << " in " << period;
                        continue;
                    }
                    ASSERT_GE(v, 0) << viewpoint << " in " << period;
                    const _stViewpointTermResult& r = calc.viewpointResults()[static_cast<size_t>(v)];
                    EXPECT_EQ(r.score, handViewpoint.score) << viewpoint << " in " << period;
                    EXPECT_EQ(r.fullMarks, handViewpoint.fullMarks) << viewpoint << " in " << period;
                    EXPECT_EQ(r.level, levelOf(handViewpoint.rate())) << viewpoint << " in " << period;
                }
            }
            // The evaluated unit has no score to rate, nor full marks.
            const int u3 = calc.FindUnitResult(kArithmetic, 1, u"U3"_qs);
            ASSERT_GE(u3, 0);
            EXPECT_EQ(calc.unitResults()[static_cast<size_t>(u3)].score, -1);
            EXPECT_EQ(calc.unitResults()[static_cast<size_t>(u3)].fullMarks, 0);
        }

        const HandClass hand = handClass(absentAsZero);
        const int c = bean.FindTermResult(kArithmetic, 1);
        ASSERT_GE(c, 0);
        const _stClassTermResult& term = bean.results().termResults[static_cast<size_t>(c)];
        EXPECT_EQ(term.counted, hand.counted);
        EXPECT_NEAR(term.mean, hand.mean, 1e-9);
        EXPECT_EQ(term.percentage, hand.percentage);
        EXPECT_EQ(term.level, levelOf(hand.percentage));
        EXPECT_EQ(bean.CountPupilsPerLevel(kArithmetic, 1), perLevel);
        for (const int viewpoint : {kKnowledge, kThinking}) {
            const HandClass handViewpoint = handClass(absentAsZero, viewpoint);
            const int v = bean.FindViewpointResult(kArithmetic, 1, viewpoint);
            ASSERT_GE(v, 0) << viewpoint;
            EXPECT_EQ(bean.results().viewpointResults[static_cast<size_t>(v)].counted, handViewpoint.counted);
            EXPECT_EQ(bean.results().viewpointResults[static_cast<size_t>(v)].percentage, handViewpoint.percentage)
                << viewpoint;
        }
        const int averages = bean.FindUnitAverages(u"U3"_qs);
        for (const int viewpoint : {kKnowledge, kThinking}) {
            EXPECT_EQ(bean.FindViewpointAverage(averages, viewpoint), -1) << "U3's " << viewpoint << " is no average";
        }
    }
}

TEST(EvaluatedUnitTest, ItsAttitudeMarksStillCount) {
    for (const bool absentAsZero : {true, false}) {
        SCOPED_TRACE(absentAsZero ? "absent pupils count as 0 points" : "absent pupils are left out");
        const ModelCase m = handModel();
        ClassDataModel model = m.build(absentAsZero);
        CClsRepAchievementBean bean = handBean(model, m, absentAsZero);
        bean.Aggregate(3);
        AttitudeCriteria criteria(classdata::EvaluationSteps::Three);
        for (const HandUnit& u : kUnits) {
            criteria.Set(kArithmetic, u.code, {80, 60, 0, 0});
        }
        bean.ComputeAttitudes(criteria);
        // A counts 100, B the criteria's B (60); the mean is marked by the attitude's term-end thresholds.
        const auto value = [](const QString& mark) { return mark == u"A"_qs ? 100 : mark == u"B"_qs ? 60 : -1; };
        for (size_t i = 0; i < kPupils.size(); ++i) {
            SCOPED_TRACE("pupil " + std::to_string(i + 1));
            int sum = 0;
            int count = 0;
            for (const QString& mark : {kPupils[i].attitudeU1, kPupils[i].attitudeU3}) {
                if (value(mark) >= 0) {
                    sum += value(mark);
                    ++count;
                }
            }
            const AchievementCalculator& calc = bean.pupils()[i].calculator;
            const _stSubjectTermResult& term =
                calc.termResults()[static_cast<size_t>(calc.FindSubjectTermResult(kArithmetic, 1))];
            EXPECT_EQ(term.attitudeCount, count);
            EXPECT_EQ(term.attitudeSum, sum);
            EXPECT_EQ(term.attitudeLevel, count == 0 ? -1 : levelOf(sum / count));
        }
    }
}

// A term whose only unit is evaluated before its test: no score, no full marks, and still the attitude mark.
TEST(EvaluatedUnitTest, ATermWithOnlyAnEvaluatedUnitKeepsItsAttitude) {
    for (const bool absentAsZero : {true, false}) {
        SCOPED_TRACE(absentAsZero ? "absent pupils count as 0 points" : "absent pupils are left out");
        ModelCase m;
        m.evaluatedUnit(u"E1"_qs, kArithmetic, 2, 1, {{kKnowledge, 100}})
            .subjectSetting(kArithmetic, {0, 2}, kLevels)
            .viewpointSetting(kArithmetic, {0, 2}, kKnowledge, false, kLevels)
            .viewpointSetting(kArithmetic, {0, 2}, kAttitude, true, kLevels);
        ClassDataModel model = m.build(absentAsZero);
        CClsRepAchievementBean bean = MakeBean(model, m.range(), absentAsZero, {{}, {}});
        bean.AddUnitAttitude(1, {u"E1"_qs, u"A"_qs, -1});
        bean.AddAbsence(2, u"E1"_qs);
        bean.Aggregate(3);
        AttitudeCriteria criteria(classdata::EvaluationSteps::Three);
        criteria.Set(kArithmetic, u"E1"_qs, {80, 60, 0, 0});
        bean.ComputeAttitudes(criteria);

        const AchievementCalculator& calc = bean.pupils()[0].calculator;
        const int t = calc.FindSubjectTermResult(kArithmetic, 2);
        ASSERT_GE(t, 0);
        const _stSubjectTermResult& term = calc.termResults()[static_cast<size_t>(t)];
        EXPECT_EQ(term.score, -1);
        EXPECT_EQ(term.fullMarks, 0);
        EXPECT_EQ(term.level, -1);
        EXPECT_EQ(term.attitudeLevel, 0);
        EXPECT_EQ(calc.FindViewpointTermResult(kArithmetic, 2, kKnowledge), -1);
        EXPECT_EQ(model.subjectEvals()[0].settings[1].weightedFullMarks, 0);
        // The pupil absent from the evaluated unit is no pupil with 0 points in a class figure.
        EXPECT_EQ(bean.FindTermResult(kArithmetic, 2), -1);
        EXPECT_EQ(bean.FindViewpointResult(kArithmetic, 2, kKnowledge), -1);
        EXPECT_EQ(bean.CountPupilsPerLevel(kArithmetic, 2), (std::array<int, 5>{}));
    }
}

// The grade total computes every class against the open class's settings; which units a class has scored is the
// class's own. Here the open class has only evaluated U3 while the other class scored it.
TEST(EvaluatedUnitTest, AClassOfTheGradeThatScoredTheUnitCountsIt) {
    for (const bool absentAsZero : {true, false}) {
        SCOPED_TRACE(absentAsZero ? "absent pupils count as 0 points" : "absent pupils are left out");
        const ModelCase m = handModel();
        ClassDataModel model = m.build(absentAsZero);
        std::vector<CClsRepAchievementBean> beans;
        beans.push_back(handBean(model, m, absentAsZero));
        TallyRange scoredRange = m.range();
        for (_stTallyRangeItem& item : scoredRange) {
            item.unscoredCodes.clear();
        }
        // One pupil of the other class: U1 50 of 100, U2 50 of 100 at weight 2, U3 100 of 100.
        beans.push_back(MakeBean(model, scoredRange, absentAsZero,
                                 {{{u"U1"_qs, kKnowledge, 1, 30},
                                   {u"U1"_qs, kThinking, 2, 20},
                                   {u"U2"_qs, kKnowledge, 1, 25},
                                   {u"U2"_qs, kThinking, 2, 25},
                                   {u"U3"_qs, kKnowledge, 1, 50},
                                   {u"U3"_qs, kThinking, 2, 50}}}));
        // 250 of 400: 62.5 %, printed 62.
        const int otherPoints = 50 + 2 * 50 + 100;
        const int otherFullMarks = 100 + 2 * 100 + 100;
        GradeTotalBuilder builder(absentAsZero);
        builder.SetModel(&model);
        builder.SetBeans(&beans);
        builder.SetClassList({{0, 0}, {1, 1}});
        builder.Build(1, AttitudeCriteria());

        const HandClass own = handClass(absentAsZero);
        const int term = builder.FindTermResult(kArithmetic, 1);
        ASSERT_GE(term, 0);
        // The grade's rate is the mean of every pupil's rate of both classes, exact: its whole part truncated once.
        HandFraction grade = own.rates;
        grade.add(otherPoints, otherFullMarks);
        EXPECT_EQ(static_cast<int>(builder.termResults()[static_cast<size_t>(term)].average),
                  grade.numerator * 100 / (grade.denominator * (own.counted + 1)));
        const int c = beans[1].FindTermResult(kArithmetic, 1);
        ASSERT_GE(c, 0);
        EXPECT_EQ(beans[1].results().termResults[static_cast<size_t>(c)].percentage, 62);
    }
}

}  // namespace
}  // namespace tests
