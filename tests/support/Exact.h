#pragma once

#include <cstdint>
#include <numeric>

namespace tests {

// A fraction kept exact, for the figures a teacher works out with pencil and paper: no rounding happens until a
// figure is printed, and then once, by Percent() or Whole(). The gradebook's numbers (points times weights over a
// year, pupils up to 100) stay far inside 64 bits.
class Fraction {
public:
    constexpr Fraction() = default;
    constexpr Fraction(std::int64_t whole) : m_num(whole) {}  // NOLINT(google-explicit-constructor)
    constexpr Fraction(std::int64_t num, std::int64_t den) : m_num(num), m_den(den) { normalise(); }

    constexpr std::int64_t num() const { return m_num; }
    constexpr std::int64_t den() const { return m_den; }

    friend constexpr Fraction operator+(Fraction a, Fraction b) {
        return {a.m_num * b.m_den + b.m_num * a.m_den, a.m_den * b.m_den};
    }
    friend constexpr Fraction operator-(Fraction a, Fraction b) {
        return {a.m_num * b.m_den - b.m_num * a.m_den, a.m_den * b.m_den};
    }
    friend constexpr Fraction operator*(Fraction a, Fraction b) { return {a.m_num * b.m_num, a.m_den * b.m_den}; }
    // Dividing by 0 gives 0: a figure over nothing is no figure, and the callers ask before they divide.
    friend constexpr Fraction operator/(Fraction a, Fraction b) {
        return b.m_num == 0 ? Fraction() : Fraction(a.m_num * b.m_den, a.m_den * b.m_num);
    }
    Fraction& operator+=(Fraction b) { return *this = *this + b; }
    friend constexpr bool operator==(Fraction a, Fraction b) { return a.m_num == b.m_num && a.m_den == b.m_den; }
    friend constexpr bool operator<(Fraction a, Fraction b) { return a.m_num * b.m_den < b.m_num * a.m_den; }
    friend constexpr bool operator>(Fraction a, Fraction b) { return b < a; }
    friend constexpr bool operator<=(Fraction a, Fraction b) { return !(b < a); }
    friend constexpr bool operator>=(Fraction a, Fraction b) { return !(a < b); }

    // The whole part, cut towards minus infinity: the one rounding rule of every printed figure (the program cuts
    // its percentages and means, never rounds them half up).
    constexpr std::int64_t Whole() const {
        const std::int64_t q = m_num / m_den;
        return q * m_den > m_num ? q - 1 : q;
    }
    // The fraction as a percentage, cut to its whole part.
    constexpr int Percent() const { return static_cast<int>((*this * 100).Whole()); }

private:
    constexpr void normalise() {
        if (m_den < 0) {
            m_num = -m_num;
            m_den = -m_den;
        }
        if (m_den == 0) {
            m_num = 0;
            m_den = 1;
        }
        const std::int64_t g = std::gcd(m_num, m_den);
        if (g > 1) {
            m_num /= g;
            m_den /= g;
        }
    }

    std::int64_t m_num = 0;
    std::int64_t m_den = 1;
};

}  // namespace tests
