// The grade's results from its classes', computed by hand.

#include "reports/class/achievement/AchievementNotices.h"
#include "reports/class/achievement/GradeTotalBuilder.h"
#include "tests/reports/class/achievement/AchievementCases.h"
#include "tests/support/NoticeRecorder.h"

#include <gtest/gtest.h>

namespace tests {
namespace {

using namespace reports;

// Classes of one unit of 算数 in term 1 with a viewpoint of 1000 full marks, each pupil of a class scoring the same.
class GradeTotalBuilderTest : public testing::Test {
protected:
    void SetUp() override {
        m_case.unit(u"U1"_qs, 30, 1, 1, {{301, 1000}})
            .subjectSetting(30, {0, 1}, {80, 70, 0, 0})
            .viewpointSetting(30, {0, 1}, 301, false, {80, 70, 0, 0});
        m_model = m_case.build(false);
        m_builder.SetModel(&m_model);
        m_builder.SetBeans(&m_beans);
    }
    // The steps reported, as percent and text.
    std::vector<std::pair<int, QString>> progress() const {
        std::vector<std::pair<int, QString>> steps;
        for (const QString& step : m_progress.steps()) {
            const qsizetype blank = step.indexOf(u' ');
            steps.emplace_back(step.left(blank).toInt(), blank < 0 ? QString() : step.mid(blank + 1));
        }
        return steps;
    }

    // A class of that many pupils with those points; its place in the grade total is its index.
    void addClass(int pupils, int points, bool available = true) {
        std::vector<std::vector<CaseScore>> scores(static_cast<size_t>(pupils), {{u"U1"_qs, 301, 1, points}});
        m_beans.push_back(MakeBean(m_model, m_case.range(), false, scores));
        m_beans.back().dataAvailable = available;
        m_classes.push_back({static_cast<int>(m_classes.size()), static_cast<int>(m_beans.size()) - 1});
        m_builder.SetClassList(m_classes);
    }

    ModelCase m_case;
    ClassDataModel m_model;
    std::vector<CClsRepAchievementBean> m_beans;
    std::vector<_stGradeClassEntry> m_classes;
    GradeTotalBuilder m_builder{false};
    tests::ProgressRecorder m_progress;
};

TEST_F(GradeTotalBuilderTest, TheGradesPercentageWeighsEachClassByItsPupils) {
    addClass(30, 800);
    addClass(20, 700);
    addClass(10, 1000, false);  // its archive could not be read
    m_builder.Build(1, AttitudeCriteria());

    const int term = m_builder.FindTermResult(30, 1);
    ASSERT_GE(term, 0);
    EXPECT_DOUBLE_EQ(m_builder.termResults()[static_cast<size_t>(term)].average, 76.0);
    const int year = m_builder.FindSubjectResult(30);
    ASSERT_GE(year, 0);
    EXPECT_DOUBLE_EQ(m_builder.subjectResults()[static_cast<size_t>(year)].average, 76.0);
    EXPECT_EQ(m_builder.FindTermResult(30, 2), -1);
    EXPECT_EQ(m_beans[2].aggregationStamp, 0u) << "the unreadable class is not aggregated";

    EXPECT_DOUBLE_EQ(m_builder.GradeAverageRate({30}, 0), 76.0);
    std::vector<_stPupilRankRow> pupils;
    m_builder.FillPupilList(pupils);
    EXPECT_EQ(pupils.size(), 50u);
    EXPECT_EQ(pupils.back().classPosition, 1);
    EXPECT_EQ(pupils.back().classIndex, 1);
    EXPECT_EQ(pupils.back().pupilIndex, 19);

    const std::vector<std::pair<int, QString>> steps = {
        {30, u"帳票を作成しています..."_qs}, {60, u"帳票を作成しています..."_qs}, {100, u"帳票を作成しています..."_qs}};
    EXPECT_EQ(progress(), steps);
}

// The grade's average of a viewpoint and of a subject is the mean over the grade's pupils, exact until printed: the
// same figure the pupil list's 学年平均 prints, whatever the sizes of the classes.
TEST_F(GradeTotalBuilderTest, AveragesOfViewpointsAndSubjectsAreTheMeanOverTheGradesPupils) {
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> classes;  // pupils, points of 1000 each
        int printed;                               // the grade's percentage, cut
        int level;                                 // A 80, B 70
    } cases[] = {
        // Pupils: (100 + 3 × 70) / 4 = 77.5; the classes' mean (100 + 70) / 2 would be 85, an A.
        {"a small class weighs its pupils", {{1, 1000}, {3, 700}}, 77, 1},
        // Pupils: (79.9 + 80.9) / 2 = 80.4; each class cut first, (79 + 80) / 2 = 79.5 would be a B.
        {"no class is cut before the grade", {{1, 799}, {1, 809}}, 80, 0},
        {"one class of one pupil", {{1, 655}}, 65, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_beans.clear();
        m_classes.clear();
        for (const auto& [pupils, points] : c.classes) {
            addClass(pupils, points);
        }
        addClass(2, 1000, false);  // a class whose archive could not be read counts nowhere
        m_builder.Build(1, AttitudeCriteria());
        // What the pupil list prints as the grade's year figure of the subject.
        const int year = m_builder.FindSubjectResult(30);
        ASSERT_GE(year, 0);
        EXPECT_EQ(static_cast<int>(m_builder.subjectResults()[static_cast<size_t>(year)].average), c.printed);
        for (const _stGradeAverage& average : {m_builder.ViewpointAverage(30, 301), m_builder.SubjectAverage(30)}) {
            EXPECT_EQ(static_cast<int>(average.mean), c.printed);
            EXPECT_EQ(average.level, c.level);
        }
    }
    const _stGradeAverage none = m_builder.ViewpointAverage(30, 302);
    EXPECT_DOUBLE_EQ(none.mean, -1.0) << "a viewpoint without its setting";
    EXPECT_EQ(none.level, -1);
}

// A class of a grade for the figure cases: its 欠席の扱い, the weight of its two 算数 units of term 1 (U1, U2, one
// viewpoint of 100 full marks each), whether U2 is scored yet (else only evaluated) and each pupil's points of U1 and
// U2 (-1: no row, as for a pupil who joined after the unit).
struct GradeClassCase {
    bool absentAsZero = false;
    int weight = 100;
    bool secondScored = true;
    std::vector<std::pair<int, int>> pupils;
};

std::vector<std::pair<int, int>> alike(int pupils, int first, int second) {
    return std::vector<std::pair<int, int>>(static_cast<size_t>(pupils), {first, second});
}

// The grade's figure is each class's own figure, by the class's own rule, weighted by its pupils: a class's weights,
// or the tests it has scored so far, move the grade only as far as they move the class's own figure. Every figure
// the lists print of the grade is this one: the term and the year of the pupil list, the class list's grade line.
TEST_F(GradeTotalBuilderTest, TheGradesFigureIsEachClasssOwnWeightedByItsPupils) {
    const GradeClassCase seventy{true, 100, true, alike(10, 80, 60)};  // 70 %
    std::vector<std::pair<int, int>> lateJoiner = alike(9, 80, 60);
    lateJoiner.push_back({-1, 60});
    const struct {
        const char* name;
        std::vector<GradeClassCase> classes;
        common::ExactFraction grade;
    } cases[] = {
        // (10 × 70 + 10 × 45) / 20 = 57.5; all points over all full marks, (1400 + 450) / (2000 + 1000), 61.6.
        {"class 2 weighs its units 50", {seventy, {true, 50, true, alike(10, 40, 50)}}, {23, 40}},
        // (10 × 70 + 45) / 11 = 67.7; all points over all full marks, (1400 + 180) / (2000 + 400), 65.8.
        {"a class of one weighs its units 200", {seventy, {true, 200, true, alike(1, 40, 50)}}, {149, 220}},
        // Class 2 has scored U1 only: (10 × 70 + 10 × 40) / 20 = 55; all points over all full marks, 1800 / 3000, 60.
        {"class 2 has scored fewer tests", {seventy, {true, 100, false, alike(10, 40, -1)}}, {11, 20}},
        // Class 1 counts absences as 0 and has a pupil who joined after U1: 1320 / 1900; class 2 leaves absences out:
        // 45 %. (10 × 1320 / 1900 + 10 × 45 / 100) / 20 = 57.2; the mean of the pupils' rates, 57.0, is neither
        // class's own figure.
        {"classes taking absences apart",
         {{true, 100, true, lateJoiner}, {false, 100, true, alike(10, 40, 50)}},
         {87, 152}},
        {"one class", {{true, 50, true, lateJoiner}}, {66, 95}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_beans.clear();
        m_classes.clear();
        std::vector<ClassDataModel> models;
        models.reserve(c.classes.size());
        for (const GradeClassCase& k : c.classes) {
            ModelCase model;
            model.unit(u"U1"_qs, 30, 1, k.weight, {{301, 100}});
            if (k.secondScored) {
                model.unit(u"U2"_qs, 30, 1, k.weight, {{301, 100}});
            } else {
                model.evaluatedUnit(u"U2"_qs, 30, 1, k.weight, {{301, 100}});
            }
            model.subjectSetting(30, {0, 1}, {80, 70, 0, 0}).viewpointSetting(30, {0, 1}, 301, false, {80, 70, 0, 0});
            models.push_back(model.build(k.absentAsZero));
            std::vector<std::vector<CaseScore>> scores;
            for (const auto& [first, second] : k.pupils) {
                scores.emplace_back();
                for (const auto& [unit, points] : {std::pair{u"U1"_qs, first}, std::pair{u"U2"_qs, second}}) {
                    if (points >= 0) {
                        scores.back().push_back({unit, 301, 1, points});
                    }
                }
            }
            m_beans.push_back(MakeBean(models.back(), model.range(), k.absentAsZero, scores));
            m_classes.push_back({static_cast<int>(m_classes.size()), static_cast<int>(m_beans.size()) - 1});
        }
        m_builder.SetModel(&models.front());
        m_builder.SetClassList(m_classes);
        m_builder.Build(1, AttitudeCriteria());

        const int term = m_builder.FindTermResult(30, 1);
        const int year = m_builder.FindSubjectResult(30);
        ASSERT_GE(term, 0);
        ASSERT_GE(year, 0);
        for (const auto& [list, ratio] :
             {std::pair{"the pupil list's term 1", m_builder.termResults()[size_t(term)].ratio},
              std::pair{"the pupil list's year", m_builder.subjectResults()[size_t(year)].ratio}}) {
            EXPECT_TRUE(ratio == c.grade) << list << ": " << ratio.Percent() << " where " << c.grade.Percent();
        }
        EXPECT_DOUBLE_EQ(m_builder.subjectResults()[static_cast<size_t>(year)].average, c.grade.Percent());
        EXPECT_DOUBLE_EQ(m_builder.SubjectAverage(30).mean, c.grade.Percent()) << "the class list's subject";
        EXPECT_DOUBLE_EQ(m_builder.ViewpointAverage(30, 301).mean, c.grade.Percent()) << "the class list's viewpoint";
        m_builder.SetModel(&m_model);
        m_beans.clear();
    }
}

TEST_F(GradeTotalBuilderTest, WithoutClassesThereIsNothing) {
    m_builder.Build(1, AttitudeCriteria());
    EXPECT_TRUE(m_builder.termResults().empty());
    EXPECT_TRUE(m_builder.subjectResults().empty());
    EXPECT_DOUBLE_EQ(m_builder.GradeAverageRate({30}, 0), -1.0);
    EXPECT_DOUBLE_EQ(m_builder.ViewpointAverage(30, 301).mean, -1.0);
    EXPECT_EQ(m_builder.SubjectAverage(30).level, -1);
    std::vector<_stPupilRankRow> pupils;
    m_builder.FillPupilListByAverage(pupils, {30});
    EXPECT_TRUE(pupils.empty());
    EXPECT_EQ(progress().size(), 3u);
}

TEST_F(GradeTotalBuilderTest, ClassesAtTheStampAreNotAggregatedAgain) {
    addClass(2, 800);
    m_builder.Build(5, AttitudeCriteria());
    // A pupil added afterwards stays out while the stamp stays.
    GiveScore(m_beans[0].calculator(1), u"U1"_qs, 301, 1, 0);
    m_beans[0].AddPupil({3, 3, u"三人目"_qs, {}});
    m_builder.Build(5, AttitudeCriteria());
    EXPECT_EQ(m_beans[0].results().termResults[0].counted, 2);
    EXPECT_EQ(progress().size(), 6u);
    m_builder.Build(6, AttitudeCriteria());
    EXPECT_EQ(m_beans[0].results().termResults[0].counted, 2) << "the third has no score";
    EXPECT_DOUBLE_EQ(m_builder.termResults()[0].average, 40.0) << "the second pupil's points are 0 now";
}

}  // namespace
}  // namespace tests
