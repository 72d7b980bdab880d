/*
 * Exact fractions on top of GMP's mpq_t, held through a pointer that is null for zero. The
 * operators change the left side in place and allocate a value only when a null one must take a
 * result; reading methods answer for null directly or put a shared zero in its place. GMP's
 * arithmetic expects operands in lowest terms with a denominator above 0, so the constructor
 * brings them there and each operation keeps them so.
 */
#include "platform/math/Rational.h"

#include <gmp.h>

#include <limits>

namespace platform::math {

struct Rational::Value {
    Value() { mpq_init(q); }
    // An mpq_t points to its digits; copying it member by member would have two values free the
    // same memory.
    Value(const Value& other) {
        mpq_init(q);
        mpq_set(q, other.q);
    }
    Value& operator=(const Value&) = delete;
    ~Value() { mpq_clear(q); }

    mpq_t q;
};

namespace {

// The zero every null value stands for.
const mpq_t& Zero() {
    // Has no destructor, so it can still be read by objects that are destroyed at program exit.
    static const struct Z {
        Z() { mpq_init(q); }
        mpq_t q;
    } zero;
    return zero.q;
}

void SetInt64(mpz_t z, std::int64_t v) {
    static_assert(sizeof(long) == sizeof(std::int64_t), "GMP's signed long holds 64 bits here");
    mpz_set_si(z, static_cast<long>(v));
}

std::optional<std::int64_t> AsInt64(const mpz_t z) {
    if (!mpz_fits_slong_p(z)) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(mpz_get_si(z));
}

// The whole part by the division given: toward zero or toward minus infinity.
std::optional<std::int64_t> WholePart(const mpq_t q, void (*divide)(mpz_ptr, mpz_srcptr, mpz_srcptr)) {
    mpz_t whole;
    mpz_init(whole);
    divide(whole, mpq_numref(q), mpq_denref(q));
    const std::optional<std::int64_t> out = AsInt64(whole);
    mpz_clear(whole);
    return out;
}

}  // namespace

Rational::Rational() = default;

Rational::Rational(std::int64_t numerator, std::int64_t denominator) {
    if (numerator == 0) {
        return;
    }
    m_value = std::make_unique<Value>();
    SetInt64(mpq_numref(m_value->q), numerator);
    SetInt64(mpq_denref(m_value->q), denominator);
    // Cuts common factors and moves the sign to the numerator: 6 and -8 become -3/4.
    mpq_canonicalize(m_value->q);
}

Rational::Rational(const Rational& other)
    : m_value(other.m_value ? std::make_unique<Value>(*other.m_value) : nullptr) {}

// The source is left null and so reads as zero.
Rational::Rational(Rational&& other) noexcept = default;

Rational& Rational::operator=(const Rational& other) {
    if (this != &other) {
        if (!other.m_value) {
            m_value.reset();
        } else {
            mpq_set(value().q, other.m_value->q);
        }
    }
    return *this;
}

Rational& Rational::operator=(Rational&& other) noexcept = default;

Rational::~Rational() = default;

Rational::Value& Rational::value() {
    if (!m_value) {
        // A fresh value is 0/1, already in lowest terms, so an operation can start from it.
        m_value = std::make_unique<Value>();
    }
    return *m_value;
}

Rational& Rational::operator+=(const Rational& other) {
    if (other.m_value) {
        mpq_add(value().q, value().q, other.m_value->q);
    }
    return *this;
}

// A result of zero keeps its allocation: 1/2 - 1/2 leaves 0/1, not null. Null therefore means
// zero, but zero need not be null.
Rational& Rational::operator-=(const Rational& other) {
    if (other.m_value) {
        mpq_sub(value().q, value().q, other.m_value->q);
    }
    return *this;
}

Rational& Rational::operator*=(const Rational& other) {
    if (!other.m_value) {
        m_value.reset();
    } else if (m_value) {
        mpq_mul(m_value->q, m_value->q, other.m_value->q);
    }
    return *this;
}

Rational& Rational::operator/=(const Rational& other) {
    if (m_value) {
        // A zero divisor makes GMP raise a division by zero, which ends the program by default.
        mpq_div(m_value->q, m_value->q, other.m_value ? other.m_value->q : Zero());
    }
    return *this;
}

int Rational::Compare(const Rational& a, const Rational& b) {
    return mpq_cmp(a.m_value ? a.m_value->q : Zero(), b.m_value ? b.m_value->q : Zero());
}

int Rational::Sign() const {
    return m_value ? mpq_sgn(m_value->q) : 0;
}

bool Rational::IsInteger() const {
    return !m_value || mpz_cmp_ui(mpq_denref(m_value->q), 1) == 0;
}

std::size_t Rational::DenominatorBits() const {
    // Zero counts as 0/1, so 1 bit; a denominator of 8 is 1000 in binary and takes 4.
    return m_value ? mpz_sizeinbase(mpq_denref(m_value->q), 2) : 1;
}

std::optional<std::int64_t> Rational::Truncated() const {
    return m_value ? WholePart(m_value->q, mpz_tdiv_q) : 0;
}

std::optional<std::int64_t> Rational::Floor() const {
    // Differs from Truncated only for negative fractions: -7/2 gives -4 here and -3 there.
    return m_value ? WholePart(m_value->q, mpz_fdiv_q) : 0;
}

std::optional<std::pair<std::int64_t, std::int64_t>> Rational::SmallParts() const {
    if (!m_value) {
        return std::pair<std::int64_t, std::int64_t>{0, 1};
    }
    const auto numerator = AsInt64(mpq_numref(m_value->q));
    const auto denominator = AsInt64(mpq_denref(m_value->q));
    if (!numerator || !denominator) {
        return std::nullopt;
    }
    return std::pair{*numerator, *denominator};
}

double Rational::ToDouble() const {
    return m_value ? mpq_get_d(m_value->q) : 0.0;
}

}  // namespace platform::math
