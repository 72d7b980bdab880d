#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

namespace platform::math {

// A rational number of any size, always in lowest terms: sums of many rates whose full marks differ need
// denominators far past any machine word, and a figure must never wrap silently.
class Rational {
public:
    // Zero.
    Rational();
    // The denominator must not be 0.
    Rational(std::int64_t numerator, std::int64_t denominator);
    Rational(const Rational& other);
    Rational(Rational&& other) noexcept;
    Rational& operator=(const Rational& other);
    Rational& operator=(Rational&& other) noexcept;
    ~Rational();

    Rational& operator+=(const Rational& other);
    Rational& operator-=(const Rational& other);
    Rational& operator*=(const Rational& other);
    // The divisor must not be 0.
    Rational& operator/=(const Rational& other);

    friend Rational operator+(Rational a, const Rational& b) { return a += b; }
    friend Rational operator-(Rational a, const Rational& b) { return a -= b; }
    friend Rational operator*(Rational a, const Rational& b) { return a *= b; }
    friend Rational operator/(Rational a, const Rational& b) { return a /= b; }

    friend bool operator==(const Rational& a, const Rational& b) { return Compare(a, b) == 0; }
    friend bool operator!=(const Rational& a, const Rational& b) { return Compare(a, b) != 0; }
    friend bool operator<(const Rational& a, const Rational& b) { return Compare(a, b) < 0; }
    friend bool operator>(const Rational& a, const Rational& b) { return Compare(a, b) > 0; }
    friend bool operator<=(const Rational& a, const Rational& b) { return Compare(a, b) <= 0; }
    friend bool operator>=(const Rational& a, const Rational& b) { return Compare(a, b) >= 0; }
    // Below 0, 0 or above 0 as a is below, equal to or above b.
    static int Compare(const Rational& a, const Rational& b);

    // -1, 0 or 1.
    int Sign() const;
    // Whether the denominator is 1.
    bool IsInteger() const;
    // How many bits the denominator in lowest terms takes.
    std::size_t DenominatorBits() const;
    // The whole part, cut toward zero / toward minus infinity; a whole part outside 64 bits gives no value.
    std::optional<std::int64_t> Truncated() const;
    std::optional<std::int64_t> Floor() const;
    // Numerator and denominator (above 0) in lowest terms, when both fit 64 bits.
    std::optional<std::pair<std::int64_t, std::int64_t>> SmallParts() const;
    // The value as a double, cut toward zero.
    double ToDouble() const;

private:
    struct Value;
    // Null is zero: most figures start at zero, and a zero costs no allocation.
    std::unique_ptr<Value> m_value;

    Value& value();
};

}  // namespace platform::math
