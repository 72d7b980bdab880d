// The program's one rule for rates and means, against fractions worked out by hand.

#include "common/ExactRates.h"

#include <gtest/gtest.h>

namespace common {
namespace {

TEST(ExactRatesTest, APercentageIsTruncatedOnceFromTheExactValue) {
    const struct {
        long long points, fullMarks;
        int percent;
    } cases[] = {
        {53, 100, 53},    // 53.000 as single-precision decimals falls to 52.99…
        {2, 3, 66},       // 66.67: truncated, not rounded
        {3, 8, 37},       // 37.5
        {65, 100, 65},    // exactly a threshold
        {0, 40, 0},       //
        {40, 40, 100},    //
        {7, 0, -1},       // no full marks, no rate
        {1, 1000000, 0},  // far below one percent
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundedPercent(c.points, c.fullMarks), c.percent) << c.points << "/" << c.fullMarks;
    }
}

TEST(ExactRatesTest, AMeanOfRatesIsExact) {
    // 3/7, 6/7 and 15/70: 1050/21 = 50 % exactly, which decimals summed in this order put just below 50.
    ExactRateMean mean;
    mean.Add(3, 7);
    mean.Add(6, 7);
    mean.Add(15, 70);
    EXPECT_EQ(mean.count(), 3);
    EXPECT_EQ(mean.RoundedPercent(), 50);
    EXPECT_EQ(static_cast<int>(mean.Percent()), 50);

    // A class of one has his own rate; an absence counted as 0 halves it.
    ExactRateMean one;
    one.Add(53, 100);
    EXPECT_EQ(one.RoundedPercent(), 53);
    one.AddZero();
    EXPECT_EQ(one.RoundedPercent(), 26);

    // Two classes merged are the mean of all their pupils: (1/3 + 2/3 + 1/2) / 3 = 50 %.
    ExactRateMean first;
    first.Add(1, 3);
    first.Add(2, 3);
    ExactRateMean second;
    second.Add(1, 2);
    first.Merge(second);
    EXPECT_EQ(first.RoundedPercent(), 50);

    // A mean of means: pupils averaging 1/3 and 2/3, and nobody at all.
    ExactRateMean means;
    means.Add(ExactFraction(1, 3));
    means.Add(ExactFraction(2, 3));
    EXPECT_EQ(means.Mean(), ExactFraction(1, 2));
    EXPECT_EQ(ExactRateMean().RoundedPercent(), -1);
    EXPECT_EQ(ExactRateMean().Percent(), -1.0);
}

TEST(ExactRatesTest, TheDoubleOfAFractionHasTheRulesWholePart) {
    for (long long d = 1; d <= 400; ++d) {
        for (long long n = 0; n <= d; ++n) {
            const ExactFraction f(n, d);
            ASSERT_EQ(static_cast<int>(f.Percent()), n * 100 / d) << n << "/" << d;
            ASSERT_EQ(f.RoundedWhole(), n / d) << n << "/" << d;
        }
    }
}

// The roundings some printed figures name as their own: half up to a whole number, and a percentage half up to a
// tenth, both from the exact quotient, so that a half goes up and a hair below it stays down.
TEST(ExactRatesTest, HalfUpRoundingsWorkOnTheExactQuotient) {
    const struct {
        long long numerator, denominator;
        int whole;
    } wholes[] = {
        {37, 2, 19},                         // 18.5
        {200, 3, 67},                        // 66.67
        {100, 3, 33},                        // 33.33
        {0, 5, 0},                           //
        {137, 2, 69},                        // 68.5
        {5, 0, -1},                          // nothing to divide by
        {-3, 2, -1},                         // no negative figure
        {4999999999999, 10000000000000, 0},  // 0.4999999999999
    };
    for (const auto& c : wholes) {
        EXPECT_EQ(RoundedHalfUp(c.numerator, c.denominator), c.whole) << c.numerator << "/" << c.denominator;
    }
    const struct {
        long long points, fullMarks;
        int tenths;
    } tenths[] = {
        {8725, 10000, 873},                  // 87.25 %
        {1713, 2000, 857},                   // 85.65 %
        {856499999999, 1000000000000, 856},  // a hair below 85.65 %
        {40, 40, 1000},                      //
        {0, 7, 0},                           //
        {3, 0, -1},                          // no full marks
    };
    for (const auto& c : tenths) {
        EXPECT_EQ(ExactFraction(c.points, c.fullMarks).PercentTenthsHalfUp(), c.tenths)
            << c.points << "/" << c.fullMarks;
    }
}

}  // namespace
}  // namespace common
