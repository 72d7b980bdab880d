// The program's one rule for rates and means, against fractions worked out by hand.

#include "common/ExactRates.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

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

// Full marks that share no factor, as pupils' full marks do once blanks and absences take different tests off each
// of them: the 50 primes below 1000 from 653 up.
std::vector<long long> CoprimeFullMarks() {
    std::vector<long long> primes;
    for (long long n = 997; primes.size() < 50; --n) {
        bool prime = true;
        for (long long d = 2; d * d <= n && prime; ++d) {
            prime = n % d != 0;
        }
        if (prime) {
            primes.push_back(n);
        }
    }
    return primes;
}

// Means whose exact denominators run to hundreds of bits before they fall back to a small fraction: each case is
// built so that its rates pair up to whole numbers, and its mean is known by hand.
TEST(ExactRatesTest, AMeanOfManyRatesOverCoprimeFullMarksStaysExact) {
    const std::vector<long long> marks = CoprimeFullMarks();
    const auto classOf = [&](auto points) {
        ExactRateMean mean;
        for (long long p : marks) {
            mean.Add(points(p), p);
        }
        return mean;
    };
    const struct {
        const char* name;
        std::function<ExactFraction()> mean;
        ExactFraction expected;
        int percent;
        int tenths;
    } cases[] = {
        {"every (p-1)/p, then every 1/p: 100 rates summing to 50",
         [&] {
             ExactRateMean mean = classOf([](long long p) { return p - 1; });
             for (long long p : marks) {
                 mean.Add(1, p);
             }
             return mean.Mean();
         },
         ExactFraction(1, 2), 50, 500},
        {"a third and two thirds of each, as two classes merged",
         [&] {
             ExactRateMean mean = classOf([](long long p) { return p / 3; });
             mean.Merge(classOf([](long long p) { return p - p / 3; }));
             return mean.Mean();
         },
         ExactFraction(1, 2), 50, 500},
        {"a grade: two classes' means, 1 together, each counted for its 45 pupils, and a class at 1/4: 5/12",
         [&] {
             const ExactFraction high = classOf([](long long p) { return p - 2; }).Mean();
             const ExactFraction low = classOf([](long long p) { return 2; }).Mean();
             ExactRateMean grade;
             for (int pupil = 0; pupil < 45; ++pupil) {
                 grade.Add(high);
                 grade.Add(low);
                 grade.Add(ExactFraction(1, 4));
             }
             return grade.Mean();
         },
         ExactFraction(5, 12), 41, 417},
        {"the same rates as pupils' own means of two subjects, with an absence counted as 0",
         [&] {
             ExactRateMean grade;
             for (long long p : marks) {
                 ExactRateMean pupil;
                 pupil.Add(p - 1, p);
                 pupil.Add(ExactFraction(7, 10));
                 grade.Add(pupil.Mean());
                 ExactRateMean other;
                 other.Add(1, p);
                 other.Add(ExactFraction(3, 10));
                 grade.Add(other.Mean());
             }
             grade.AddZero();
             return grade.Mean();
         },
         ExactFraction(50, 101), 49, 495},
    };
    for (const auto& c : cases) {
        const ExactFraction mean = c.mean();
        EXPECT_TRUE(mean.HasValue()) << c.name;
        EXPECT_EQ(mean, c.expected) << c.name;
        EXPECT_EQ(mean.RoundedPercent(), c.percent) << c.name;
        EXPECT_EQ(static_cast<int>(mean.Percent()), c.percent) << c.name;
        EXPECT_EQ(mean.PercentTenthsHalfUp(), c.tenths) << c.name;
    }
}

// Ordering two such means compares their exact values, not wrapped products.
TEST(ExactRatesTest, MeansOverCoprimeFullMarksOrderByTheirValues) {
    const std::vector<long long> marks = CoprimeFullMarks();
    ExactRateMean high;
    ExactRateMean low;
    for (long long p : marks) {
        high.Add(p / 2 + 1, p);
        low.Add(p / 2, p);
    }
    const ExactFraction half(1, 2);
    EXPECT_TRUE(low.Mean() < half);
    EXPECT_TRUE(half < high.Mean());
    EXPECT_TRUE(low.Mean() < high.Mean());
    EXPECT_FALSE(high.Mean() < low.Mean());
    EXPECT_EQ(high.RoundedPercent(), 50);
    EXPECT_EQ(low.RoundedPercent(), 49);
}

}  // namespace
}  // namespace common
