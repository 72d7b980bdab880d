#pragma once

#include "platform/math/Rational.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace tests {

// A fraction kept exact, for the figures a teacher works out with pencil and paper: no rounding happens until a
// figure is printed, and then once, by Percent() or Whole(). Of any size: a mean of rates over full marks that differ
// pupil by pupil (blanks, absences) needs a denominator of hundreds of bits over a grade, and a second computation
// that wrapped would agree with a program that wraps.
class Fraction {
public:
    Fraction() = default;
    Fraction(std::int64_t whole) : m_value(whole, 1) {}  // NOLINT(google-explicit-constructor)
    // A denominator of 0 gives 0.
    Fraction(std::int64_t num, std::int64_t den) : m_value(den == 0 ? 0 : num, den == 0 ? 1 : den) {}

    // Numerator and denominator in lowest terms; a fraction whose parts outgrow 64 bits fails the test that asks
    // for them instead of answering with wrapped numbers.
    std::int64_t num() const { return parts().first; }
    std::int64_t den() const { return parts().second; }
    // Whether the fraction is a whole number, however large its parts.
    bool IsWhole() const { return m_value.IsInteger(); }
    // How many bits the denominator in lowest terms takes: how far a sum of such fractions reaches.
    std::size_t DenominatorBits() const { return m_value.DenominatorBits(); }

    friend Fraction operator+(Fraction a, const Fraction& b) {
        a.m_value += b.m_value;
        return a;
    }
    friend Fraction operator-(Fraction a, const Fraction& b) {
        a.m_value -= b.m_value;
        return a;
    }
    friend Fraction operator*(Fraction a, const Fraction& b) {
        a.m_value *= b.m_value;
        return a;
    }
    // Dividing by 0 gives 0: a figure over nothing is no figure, and the callers ask before they divide.
    friend Fraction operator/(Fraction a, const Fraction& b) {
        if (b.m_value.Sign() == 0) {
            return Fraction();
        }
        a.m_value /= b.m_value;
        return a;
    }
    Fraction& operator+=(const Fraction& b) {
        m_value += b.m_value;
        return *this;
    }
    friend bool operator==(const Fraction& a, const Fraction& b) { return a.m_value == b.m_value; }
    friend bool operator!=(const Fraction& a, const Fraction& b) { return a.m_value != b.m_value; }
    friend bool operator<(const Fraction& a, const Fraction& b) { return a.m_value < b.m_value; }
    friend bool operator>(const Fraction& a, const Fraction& b) { return a.m_value > b.m_value; }
    friend bool operator<=(const Fraction& a, const Fraction& b) { return a.m_value <= b.m_value; }
    friend bool operator>=(const Fraction& a, const Fraction& b) { return a.m_value >= b.m_value; }

    // The whole part, cut towards minus infinity: the one rounding rule of every printed figure (the program cuts
    // its percentages and means, never rounds them half up).
    std::int64_t Whole() const { return checked(m_value.Floor(), "whole part"); }
    // The fraction as a percentage, cut to its whole part.
    int Percent() const { return static_cast<int>((*this * 100).Whole()); }

private:
    std::pair<std::int64_t, std::int64_t> parts() const {
        const auto parts = m_value.SmallParts();
        if (!parts) {
            throw std::overflow_error("a fraction's parts outgrow 64 bits; ask for its value, not its parts");
        }
        return *parts;
    }
    static std::int64_t checked(std::optional<std::int64_t> value, const char* what) {
        if (!value) {
            throw std::overflow_error(std::string("a fraction's ") + what + " outgrows 64 bits");
        }
        return *value;
    }

    platform::math::Rational m_value;
};

}  // namespace tests
