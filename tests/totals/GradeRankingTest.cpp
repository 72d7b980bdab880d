// The rate texts of the result lists and the ranks they decide.

#include "reports/class/achievement/CClsRepAchievementBean.h"
#include "totals/GradeRanking.h"

#include <gtest/gtest.h>

namespace totals {
namespace {

TEST(FormatRateText, OneDecimalHalfUpAndAWholeHundred) {
    const struct {
        double value;
        const char16_t* text;
    } cases[] = {{87.25, u"87.3"}, {0.0, u"0.0"}, {100.0, u"100"},  {99.96, u"100"}, {99.94, u"99.9"},
                 {91.2, u"91.2"},  {-1.0, u""},   {55.55, u"55.6"}, {7.04, u"7.0"}};
    for (const auto& c : cases) {
        EXPECT_EQ(FormatRateText(c.value), QString::fromUtf16(c.text)) << c.value;
    }
    // A pupil's 総合: the mean of his subjects' rates, exactly 85.65, reached through binary division.
    const std::vector<double> rates = {29500 * 100.0 / 35000, 17200 * 100.0 / 20000, 45300 * 100.0 / 50000,
                                       28600 * 100.0 / 35000};
    double sum = 0;
    for (const double r : rates) {
        sum += r;
    }
    EXPECT_EQ(FormatRateText(sum / 4), u"85.7"_qs) << "half up";
}

TEST(RankGradeRows, EqualTextsShareARankAndTheNextTakesItsPosition) {
    const struct {
        const char* name;
        std::vector<double> values;  // sorted, highest first
        std::vector<int> ranks;
    } cases[] = {
        {"distinct texts", {91.25, 91.2, 90.0}, {1, 2, 3}},
        {"equal to one decimal", {91.29, 91.25, 90.0}, {1, 1, 3}},
        {"a hundred and its rounding", {100.0, 99.96, 99.94}, {1, 1, 3}},
        {"a tie in the middle", {95.0, 80.0, 80.04, 70.0}, {1, 2, 2, 4}},
        {"no value last, sharing one rank", {88.0, -1.0, -1.0, -1.0}, {1, 2, 2, 2}},
        {"nobody has a value", {-1.0, -1.0}, {1, 1}},
    };
    for (const auto& c : cases) {
        std::vector<reports::_stPupilRankRow> rows;
        for (size_t i = 0; i < c.values.size(); ++i) {
            reports::_stPupilRankRow row;
            row.identity.attendanceNumber = static_cast<int>(i) + 1;
            row.classPosition = static_cast<int>(i % 2);
            row.value = c.values[i];
            rows.push_back(row);
        }
        const std::vector<GradeRankEntry> entries = RankGradeRows(rows);
        ASSERT_EQ(entries.size(), c.ranks.size()) << c.name;
        for (size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].rank, c.ranks[i]) << c.name << " row " << i;
            EXPECT_EQ(entries[i].attendanceNumber, rows[i].identity.attendanceNumber);
            EXPECT_EQ(entries[i].classPosition, rows[i].classPosition);
        }
    }
}

TEST(RankedSubjects, ACriterionSubjectAloneOnlyInAchievementOrderAndWhenChosen) {
    GradeTotalListOptions o;
    o.chosen = {true, false, true, false, false};  // 国語, 算数
    o.RebuildChosenCodes();
    o.criterionCodes = {10, 20, 30};
    o.order = 1;
    o.criterion = 0;
    EXPECT_EQ(RankedSubjects(o), (std::vector<int>{10, 30}));
    o.criterion = 3;
    EXPECT_EQ(RankedSubjects(o), (std::vector<int>{30}));
    o.criterion = 2;  // 社会, not chosen: nobody has a value
    EXPECT_TRUE(RankedSubjects(o).empty());
    o.order = 0;
    EXPECT_EQ(RankedSubjects(o), (std::vector<int>{10, 30}));
    EXPECT_EQ(o.chosenCount, 2);
}

}  // namespace
}  // namespace totals
