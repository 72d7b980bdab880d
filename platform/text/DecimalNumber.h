#pragma once

#include <QStringView>

#include <optional>

namespace platform::text {

// Whether a number may carry a leading "+" or "-".
enum class DecimalSign { Refused, Allowed };

// A decimal number as a teacher writes it, and as the program writes its own: ASCII digits with at most one point
// and at least one digit ("2", "2.5", ".5", "2."), a sign before them where one is allowed. Blanks, exponents,
// hexadecimal, "nan", "inf" and full-width digits are no number: none of them comes from a teacher's hand or from
// the program's files, and a parser that takes them lets a non-number through every check written after it.
std::optional<double> DecimalNumber(QStringView text, DecimalSign sign);

// How many characters of `text`, from its start, form such a number (0: none). The readers that take what a text
// starts with ("2.5 点") stop at the first character that is no part of it.
qsizetype DecimalNumberLength(QStringView text, DecimalSign sign);

}  // namespace platform::text
