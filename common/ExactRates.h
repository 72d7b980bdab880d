#pragma once

#include "platform/math/Rational.h"

namespace common {

// An exact fraction of whole numbers: a score over full marks, or a mean of such rates. Rates and means are kept
// exact until they are shown, and then rounded once by the program's one rule (RoundedPercent, RoundedWhole), so
// that a figure never depends on the order of the arithmetic that made it.
class ExactFraction {
public:
    // Zero.
    ExactFraction() = default;
    // A denominator below 1 gives no value.
    ExactFraction(long long numerator, long long denominator);
    // No value: nothing to rate.
    static ExactFraction None() { return {0, 0}; }

    bool HasValue() const { return m_hasValue; }
    ExactFraction& operator+=(const ExactFraction& other);
    // The fraction divided by a whole number above 0.
    ExactFraction DividedBy(long long divisor) const;
    bool operator==(const ExactFraction& other) const;
    // Compares two fractions with values exactly.
    bool operator<(const ExactFraction& other) const;

    // The program's rounding of a value: its whole part, truncated toward zero; -1 when there is no value.
    int RoundedWhole() const;
    // The fraction as a percentage (× 100), rounded by the same rule; -1 when there is no value.
    int RoundedPercent() const;
    // The percentage in tenths, rounded half up (87.25 % gives 873): the one-decimal rounding of the lists that
    // print a rate to a tenth; -1 when there is no value or it is negative.
    int PercentTenthsHalfUp() const;
    // The value as the nearest double (see Percent); -1.0 when there is no value.
    double Value() const;
    // The percentage as the nearest double, for ordering and for the callers that keep a double: its whole part is
    // RoundedPercent() (the distance of a fraction of gradebook sizes from a whole number is far above a double's
    // error); -1.0 when there is no value.
    double Percent() const;

private:
    void clear();

    // Of any size: a mean of rates over full marks that differ pupil by pupil outgrows every machine word.
    platform::math::Rational m_value;
    bool m_hasValue = true;
};

// The percentage of points over full marks by the program's one rule: truncated once, from the exact value; -1
// when the full marks are below 1.
int RoundedPercent(long long points, long long fullMarks);

// A quotient of whole numbers rounded half up to a whole number (0.5 goes up), exact: the rounding some printed
// figures name as their own; -1 when the denominator is below 1 or the quotient is negative.
int RoundedHalfUp(long long numerator, long long denominator);

// The mean of several pupils' rates (each points over full marks), exact: a rate without full marks counts as 0 %.
class ExactRateMean {
public:
    void Add(long long points, long long fullMarks);
    // A rate given as a fraction (a pupil's own mean of rates); one without a value counts as 0 %.
    void Add(const ExactFraction& rate);
    // A pupil counted without a rate of his own (an absence counted as 0).
    void AddZero();
    // The rates of another group (a grade's classes): the mean of all their pupils.
    void Merge(const ExactRateMean& other);
    int count() const { return m_count; }
    // The mean, exact; no value when nobody was counted.
    ExactFraction Mean() const;
    // The mean as a percentage, rounded once; -1 when nobody was counted.
    int RoundedPercent() const;
    // The mean as a percentage (see ExactFraction::Percent); -1.0 when nobody was counted.
    double Percent() const;

private:
    ExactFraction m_sum{0, 1};
    int m_count = 0;
};

}  // namespace common
