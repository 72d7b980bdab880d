/*
 * Pins down which texts count as a decimal number and how much of a longer text belongs to one.
 * DecimalNumber judges the whole text and gives no value if anything is left over, while
 * DecimalNumberLength measures the number at the start and ignores what follows. Both take a
 * DecimalSign that says whether a leading sign may stand there.
 */
#include "platform/text/DecimalNumber.h"

#include <QString>

#include <gtest/gtest.h>

#include <optional>

using platform::text::DecimalNumber;
using platform::text::DecimalNumberLength;
using platform::text::DecimalSign;

TEST(DecimalNumber, OnlyDigitsWithOnePointAreANumber) {
    struct Case {
        QString text;
        // The value with the sign refused; it differs from signedValue just in the rows that open
        // with a valid sign, such as -1.5.
        std::optional<double> unsignedValue;
        std::optional<double> signedValue;
    };
    const Case cases[] = {
        {u"2"_qs, 2.0, 2.0},
        {u"2.5"_qs, 2.5, 2.5},
        {u".5"_qs, 0.5, 0.5},
        {u"2."_qs, 2.0, 2.0},
        {u"007"_qs, 7.0, 7.0},
        {u"-1.5"_qs, std::nullopt, -1.5},
        {u"+1.5"_qs, std::nullopt, 1.5},
        {u"-.5"_qs, std::nullopt, -0.5},
        {u"nan"_qs, std::nullopt, std::nullopt},
        {u"NaN"_qs, std::nullopt, std::nullopt},
        {u"-nan"_qs, std::nullopt, std::nullopt},
        {u"inf"_qs, std::nullopt, std::nullopt},
        {u"Infinity"_qs, std::nullopt, std::nullopt},
        {u"1e2"_qs, std::nullopt, std::nullopt},
        {u"1E-2"_qs, std::nullopt, std::nullopt},
        {u"0x10"_qs, std::nullopt, std::nullopt},
        {u" 1.5"_qs, std::nullopt, std::nullopt},
        {u"1.5 "_qs, std::nullopt, std::nullopt},
        {u"１．５"_qs, std::nullopt, std::nullopt},
        {u"1,5"_qs, std::nullopt, std::nullopt},
        {u"1.2.3"_qs, std::nullopt, std::nullopt},
        {u"."_qs, std::nullopt, std::nullopt},
        {u"-"_qs, std::nullopt, std::nullopt},
        {u"+-1"_qs, std::nullopt, std::nullopt},
        {QString(), std::nullopt, std::nullopt},
        {QString(400, u'9'), std::nullopt, std::nullopt},  // beyond a double
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecimalNumber(c.text, DecimalSign::Refused), c.unsignedValue) << c.text.toStdString();
        EXPECT_EQ(DecimalNumber(c.text, DecimalSign::Allowed), c.signedValue) << c.text.toStdString();
    }
}

TEST(DecimalNumber, TheLeadingNumberStopsAtTheFirstCharacterOutsideIt) {
    // The length counts the sign and the point: -2.5x gives 4. For 1e2 it is 1, as no exponent is
    // read, and for 1.2.3 it is 3, up to the second point. A sign or point without a digit after
    // it gives 0.
    const std::pair<QString, qsizetype> cases[] = {
        {u"2.5 点"_qs, 3}, {u"-2.5x"_qs, 4}, {u"1e2"_qs, 1}, {u"1.2.3"_qs, 3},
        {u"nan"_qs, 0},    {u"-x"_qs, 0},    {u".x"_qs, 0},  {u" 1"_qs, 0},
    };
    for (const auto& [text, length] : cases) {
        EXPECT_EQ(DecimalNumberLength(text, DecimalSign::Allowed), length) << text.toStdString();
    }
}
