// The rate texts of the result lists and the ranks they decide.

#include "reports/class/achievement/CClsRepAchievementBean.h"
#include "totals/GradeRanking.h"

#include <gtest/gtest.h>

namespace totals {
namespace {

// A rate to one decimal, half up, from the exact ratio: a half of a tenth goes up, however little below a half
// the exact value lies it stays down.
TEST(FormatRateText, OneDecimalHalfUpAndAWholeHundred) {
    const struct {
        long long points, fullMarks;
        const char16_t* text;
    } cases[] = {
        {8725, 10000, u"87.3"},
        {0, 10, u"0.0"},
        {40, 40, u"100"},
        {9996, 10000, u"100"},
        {9994, 10000, u"99.9"},
        {912, 1000, u"91.2"},
        {5555, 10000, u"55.6"},
        {704, 10000, u"7.0"},
        {3, 0, u""},  // no full marks, no rate
        // A pupil's 総合 of four subjects: (295/350 + 172/200 + 453/500 + 286/350) / 4 = 85.65 % exactly.
        {1713, 2000, u"85.7"},
        // A mean of many pupils can lie a hair below a half: 85.6499999999 % stays 85.6.
        {856499999999, 1000000000000, u"85.6"},
        // And a hair above one: 0.0500000001 % is 0.1.
        {500000001, 1000000000000, u"0.1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatRateText(common::ExactFraction(c.points, c.fullMarks)), QString::fromUtf16(c.text))
            << c.points << "/" << c.fullMarks;
    }
    EXPECT_EQ(FormatRateText(common::ExactFraction::None()), QString()) << "no rate";
}

TEST(RankGradeRows, EqualTextsShareARankAndTheNextTakesItsPosition) {
    // Values in hundredths of a percent, sorted, highest first; -1 no value.
    const struct {
        const char* name;
        std::vector<long long> values;
        std::vector<int> ranks;
    } cases[] = {
        {"distinct texts", {9125, 9120, 9000}, {1, 2, 3}},
        {"equal to one decimal", {9129, 9125, 9000}, {1, 1, 3}},
        {"a hundred and its rounding", {10000, 9996, 9994}, {1, 1, 3}},
        {"a tie in the middle", {9500, 8000, 8004, 7000}, {1, 2, 2, 4}},
        {"no value last, sharing one rank", {8800, -1, -1, -1}, {1, 2, 2, 2}},
        {"nobody has a value", {-1, -1}, {1, 1}},
    };
    for (const auto& c : cases) {
        std::vector<reports::_stPupilRankRow> rows;
        for (size_t i = 0; i < c.values.size(); ++i) {
            reports::_stPupilRankRow row;
            row.identity.attendanceNumber = static_cast<int>(i) + 1;
            row.classPosition = static_cast<int>(i % 2);
            row.ratio = c.values[i] < 0 ? common::ExactFraction::None() : common::ExactFraction(c.values[i], 10000);
            row.value = row.ratio.HasValue() ? row.ratio.Percent() : -1.0;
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
