// Rationals past every machine word: sums that wrap 128 bits, and the roundings of their whole parts.

#include "platform/math/Rational.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace platform::math {
namespace {

// 1/2 + 1/3 + … + 1/n minus the same terms added back in the other order: 0, after denominators of the order of
// lcm(1..n) (over 2^128 from n = 97 on).
TEST(RationalTest, SumsPastEveryMachineWordStayExact) {
    Rational up;
    Rational down;
    const int n = 200;
    for (int k = 2; k <= n; ++k) {
        up += Rational(1, k);
        down += Rational(1, n + 2 - k);
    }
    EXPECT_EQ(up, down);
    EXPECT_EQ((up - down).Sign(), 0);
    EXPECT_FALSE(up.SmallParts().has_value()) << "the sum's parts are far past 64 bits";
    EXPECT_GT(up.DenominatorBits(), 128u);
    EXPECT_EQ(Rational(3, 8).DenominatorBits(), 4u);
    // H(200) - 1 = 4.878…
    EXPECT_EQ(up.Truncated(), 4);
    EXPECT_EQ(up.Floor(), 4);
    EXPECT_TRUE(Rational(4, 1) < up && up < Rational(5, 1));
    EXPECT_NEAR(up.ToDouble(), 4.878, 0.001);
    // Multiplied and divided back: the same number.
    EXPECT_EQ(up * Rational(977, 3) / Rational(977, 3), up);
}

TEST(RationalTest, WholePartsCutTowardZeroAndTowardMinusInfinity) {
    const struct {
        std::int64_t num, den;
        std::int64_t truncated, floor;
    } cases[] = {
        {7, 2, 3, 3},     //
        {-7, 2, -3, -4},  //
        {7, -2, -3, -4},  // the sign of the denominator moves to the numerator
        {6, 3, 2, 2},     //
        {-6, 3, -2, -2},  //
        {0, 5, 0, 0},     //
        {1, 3, 0, 0},     //
        {-1, 3, 0, -1},   //
    };
    for (const auto& c : cases) {
        const Rational r(c.num, c.den);
        EXPECT_EQ(r.Truncated(), c.truncated) << c.num << "/" << c.den;
        EXPECT_EQ(r.Floor(), c.floor) << c.num << "/" << c.den;
    }
    EXPECT_EQ(Rational(-6, -4).SmallParts(), (std::pair<std::int64_t, std::int64_t>{3, 2}));
    EXPECT_EQ(Rational().SmallParts(), (std::pair<std::int64_t, std::int64_t>{0, 1}));
    // A whole part past 64 bits is no answer rather than a wrapped one.
    const std::int64_t big = std::numeric_limits<std::int64_t>::max();
    EXPECT_FALSE((Rational(big, 1) * Rational(big, 1)).Truncated().has_value());
    EXPECT_FALSE((Rational(big, 1) * Rational(-big, 1)).Floor().has_value());
}

TEST(RationalTest, CopiesAndZeroesAreValuesOfTheirOwn) {
    Rational a(2, 3);
    Rational b = a;
    b += Rational(1, 3);
    EXPECT_EQ(a, Rational(2, 3));
    EXPECT_EQ(b, Rational(1, 1));
    Rational zero;
    a = zero;
    EXPECT_EQ(a.Sign(), 0);
    a += Rational(1, 7);
    EXPECT_EQ(zero.Sign(), 0);
    EXPECT_EQ(a, Rational(1, 7));
    EXPECT_EQ(Rational(5, 9) * zero, Rational());
    EXPECT_EQ(zero / Rational(5, 9), Rational());
    EXPECT_TRUE(Rational(-1, 9) < zero && zero < Rational(1, 9));
}

}  // namespace
}  // namespace platform::math
