/*
 * Keeps rates and their means as exact rationals and converts them to whole numbers or doubles
 * only when they are read out. A missing value spreads through the sums and divisions of
 * ExactFraction. ExactRateMean therefore adds zero for a rate without a value, so that one pupil
 * cannot void the sum, and divides by the count only in Mean().
 */
#include "common/ExactRates.h"

#include <algorithm>
#include <limits>

namespace common {

namespace {

using platform::math::Rational;

// A figure's whole part as the int the callers keep; no rate or mean of a gradebook comes near its limits.
int AsInt(std::optional<std::int64_t> whole, int sign) {
    // An empty whole part is taken as too large for 64 bits, so the sign picks the limit.
    if (!whole) {
        return sign < 0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    }
    return static_cast<int>(
        std::clamp<std::int64_t>(*whole, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The whole part exactly, the rest as the nearest double below 1.
double WholeAndRest(const Rational& value) {
    const std::optional<std::int64_t> whole = value.Truncated();
    if (!whole) {
        return value.ToDouble();
    }
    // 349/4 becomes 87 plus 0.25.
    return static_cast<double>(*whole) + (value - Rational(*whole, 1)).ToDouble();
}

}  // namespace

ExactFraction::ExactFraction(long long numerator, long long denominator) {
    if (denominator < 1) {
        // m_value stays zero, as clear() leaves it, so two fractions without a value compare
        // equal.
        m_hasValue = false;
    } else {
        m_value = Rational(numerator, denominator);
    }
}

void ExactFraction::clear() {
    m_value = Rational();
    m_hasValue = false;
}

ExactFraction& ExactFraction::operator+=(const ExactFraction& other) {
    if (!HasValue() || !other.HasValue()) {
        clear();
        return *this;
    }
    m_value += other.m_value;
    return *this;
}

ExactFraction ExactFraction::DividedBy(long long divisor) const {
    ExactFraction out = *this;
    if (divisor < 1 || !HasValue()) {
        out.clear();
        return out;
    }
    out.m_value /= Rational(divisor, 1);
    return out;
}

bool ExactFraction::operator==(const ExactFraction& other) const {
    return m_hasValue == other.m_hasValue && m_value == other.m_value;
}

bool ExactFraction::operator<(const ExactFraction& other) const {
    // False both ways round when either side has no value, though operator== may still tell the
    // two apart.
    return HasValue() && other.HasValue() && m_value < other.m_value;
}

int ExactFraction::RoundedWhole() const {
    return HasValue() ? AsInt(m_value.Truncated(), m_value.Sign()) : -1;
}

int ExactFraction::RoundedPercent() const {
    return HasValue() ? AsInt((m_value * Rational(100, 1)).Truncated(), m_value.Sign()) : -1;
}

int ExactFraction::PercentTenthsHalfUp() const {
    if (!HasValue() || m_value.Sign() < 0) {
        return -1;
    }
    // Times 1000 gives tenths of a percent: 349/400 is 872.5, and the added half lifts it to 873
    // before Floor.
    return AsInt((m_value * Rational(1000, 1) + Rational(1, 2)).Floor(), 1);
}

double ExactFraction::Value() const {
    return HasValue() ? WholeAndRest(m_value) : -1.0;
}

double ExactFraction::Percent() const {
    return HasValue() ? WholeAndRest(m_value * Rational(100, 1)) : -1.0;
}

int RoundedPercent(long long points, long long fullMarks) {
    return ExactFraction(points, fullMarks).RoundedPercent();
}

int RoundedHalfUp(long long numerator, long long denominator) {
    if (denominator < 1 || numerator < 0) {
        return -1;
    }
    // Doubling could overflow 64 bits, hence the wider type. 5/2 gives (10 + 2) / 4 = 3, and 7/3
    // gives 17 / 6 = 2.
    const __int128 n = numerator;
    const __int128 d = denominator;
    return static_cast<int>((n * 2 + d) / (d * 2));
}

void ExactRateMean::Add(long long points, long long fullMarks) {
    m_sum += fullMarks < 1 ? ExactFraction(0, 1) : ExactFraction(points, fullMarks);
    ++m_count;
}

void ExactRateMean::Add(const ExactFraction& rate) {
    m_sum += rate.HasValue() ? rate : ExactFraction(0, 1);
    ++m_count;
}

ExactFraction ExactRateMean::Mean() const {
    // The 0/0 fraction has no value, so an empty group reads as -1 and not as a mean of 0.
    return m_count == 0 ? ExactFraction(0, 0) : m_sum.DividedBy(m_count);
}

void ExactRateMean::Merge(const ExactRateMean& other) {
    // Adding sums and counts, not means, gives each pupil the same weight: one at 100 % and three
    // at 50 % make 62.5 %, not 75 %.
    m_sum += other.m_sum;
    m_count += other.m_count;
}

void ExactRateMean::AddZero() {
    ++m_count;
}

double ExactRateMean::Percent() const {
    return Mean().Percent();
}

int ExactRateMean::RoundedPercent() const {
    return Mean().RoundedPercent();
}

}  // namespace common
