#include "common/ExactRates.h"

namespace common {

namespace {

__int128 gcd(__int128 a, __int128 b) {
    a = a < 0 ? -a : a;
    b = b < 0 ? -b : b;
    while (b != 0) {
        const __int128 r = a % b;
        a = b;
        b = r;
    }
    return a;
}

}  // namespace

ExactFraction::ExactFraction(long long numerator, long long denominator)
    : m_numerator(numerator), m_denominator(denominator < 1 ? 0 : denominator) {
    reduce();
}

void ExactFraction::reduce() {
    if (m_denominator <= 0) {
        m_numerator = 0;
        m_denominator = 0;
        return;
    }
    const __int128 g = gcd(m_numerator, m_denominator);
    if (g > 1) {
        m_numerator /= g;
        m_denominator /= g;
    }
}

ExactFraction& ExactFraction::operator+=(const ExactFraction& other) {
    if (!HasValue() || !other.HasValue()) {
        m_numerator = 0;
        m_denominator = 0;
        return *this;
    }
    const __int128 g = gcd(m_denominator, other.m_denominator);
    const __int128 otherFactor = m_denominator / g;
    m_numerator = m_numerator * (other.m_denominator / g) + other.m_numerator * otherFactor;
    m_denominator = otherFactor * other.m_denominator;
    reduce();
    return *this;
}

ExactFraction ExactFraction::DividedBy(long long divisor) const {
    ExactFraction out = *this;
    if (divisor < 1 || !HasValue()) {
        out.m_numerator = 0;
        out.m_denominator = 0;
        return out;
    }
    out.m_denominator *= divisor;
    out.reduce();
    return out;
}

bool ExactFraction::operator==(const ExactFraction& other) const {
    return m_numerator == other.m_numerator && m_denominator == other.m_denominator;
}

bool ExactFraction::operator<(const ExactFraction& other) const {
    return m_numerator * other.m_denominator < other.m_numerator * m_denominator;
}

int ExactFraction::RoundedWhole() const {
    return HasValue() ? static_cast<int>(m_numerator / m_denominator) : -1;
}

int ExactFraction::RoundedPercent() const {
    return HasValue() ? static_cast<int>(m_numerator * 100 / m_denominator) : -1;
}

int ExactFraction::PercentTenthsHalfUp() const {
    if (!HasValue() || m_numerator < 0) {
        return -1;
    }
    // floor(1000 n / d + 1/2)
    return static_cast<int>((m_numerator * 2000 + m_denominator) / (m_denominator * 2));
}

double ExactFraction::Value() const {
    if (!HasValue()) {
        return -1.0;
    }
    const __int128 whole = m_numerator / m_denominator;
    const __int128 rest = m_numerator % m_denominator;
    return static_cast<double>(whole) + static_cast<double>(rest) / static_cast<double>(m_denominator);
}

double ExactFraction::Percent() const {
    if (!HasValue()) {
        return -1.0;
    }
    // The whole part exactly, the rest as the nearest double below 1.
    const __int128 scaled = m_numerator * 100;
    const __int128 whole = scaled / m_denominator;
    const __int128 rest = scaled % m_denominator;
    return static_cast<double>(whole) + static_cast<double>(rest) / static_cast<double>(m_denominator);
}

int RoundedPercent(long long points, long long fullMarks) {
    return ExactFraction(points, fullMarks).RoundedPercent();
}

int RoundedHalfUp(long long numerator, long long denominator) {
    if (denominator < 1 || numerator < 0) {
        return -1;
    }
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
    return m_count == 0 ? ExactFraction(0, 0) : m_sum.DividedBy(m_count);
}

void ExactRateMean::Merge(const ExactRateMean& other) {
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
