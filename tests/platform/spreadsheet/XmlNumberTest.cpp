// A workbook's numbers (column widths, row heights, margins, font sizes, values written with a sign or blanks) read the
// same on a machine whose language writes a decimal comma, where the C library would take "11.25" as 11.
#include "platform/spreadsheet/XmlNumber.h"
#include "platform/text/DecimalNumber.h"
#include "tests/support/ScopedLocale.h"

#include <cmath>
#include <optional>

#include <gtest/gtest.h>

TEST(XmlNumber, ReadTheSameUnderADecimalComma) {
    const tests::ScopedLocale german(tests::kDecimalCommaLocale);
    ASSERT_TRUE(german.ok()) << "the locale " << tests::kDecimalCommaLocale << " is not installed";
    using platform::spreadsheet::xmlNumber;
    const struct {
        const char* text;
        std::optional<double> number;
    } cases[] = {
        {"11.25", 11.25},    {" +3.5", 3.5},        {"\t8.43", 8.43},      {"12pt", 12.0},    {"1e3", 1000.0},
        {"-0.5", -0.5},      {"", std::nullopt},    {"abc", std::nullopt}, {"1,5", 1.0},      {"inf", HUGE_VAL},
        {"1e999", HUGE_VAL}, {"-1e999", -HUGE_VAL}, {"1e-999", 0.0},       {"-1e-400", -0.0}, {"4.9e-324", 4.9e-324},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(xmlNumber(c.text), c.number) << c.text;
    }
    EXPECT_TRUE(std::isnan(xmlNumber("nan").value_or(0)));
    EXPECT_EQ(platform::text::DecimalNumber(u"1.6", platform::text::DecimalSign::Refused), 1.6);
}
