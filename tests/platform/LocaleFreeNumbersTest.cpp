// Numbers written and read the same whatever language the machine speaks: a decimal point on every machine, rounded
// as the C library rounds. The C library's own formatting and reading follow the machine's language (a German machine
// writes "1,5" and reads "1.5" as 1), and the program's files go from machine to machine.
#include "platform/text/FixedDecimal.h"
#include "tests/support/ScopedLocale.h"

#include <QString>

#include <array>
#include <cstdio>

#include <gtest/gtest.h>

using platform::text::fixedDecimal;

namespace {

// The C library's "%.*f" in the locale set now.
QString printfFixed(double value, int decimals) {
    std::array<char, 512> text{};
    std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
    return QString::fromLatin1(text.data());
}

}  // namespace

TEST(LocaleFreeNumbers, AFixedDecimalIsWhatTheCLibraryWritesInC) {
    const struct {
        double value;
        int decimals;
    } cases[] = {{1.5, 1},   {2.5, 1}, {0.25, 1}, {0.35, 1}, {1.45, 1}, {2.05, 1}, {4.95, 1}, {-1.5, 1},      {0.0, 1},
                 {-0.04, 1}, {3.0, 6}, {0.55, 6}, {7, 0},    {2.5, 0},  {3.5, 0},  {1e20, 6}, {123456.789, 2}};
    {
        const tests::ScopedLocale c("C");
        for (const auto& c : cases) {
            EXPECT_EQ(fixedDecimal(c.value, c.decimals), printfFixed(c.value, c.decimals)) << c.value;
        }
    }
    const tests::ScopedLocale german(tests::kDecimalCommaLocale);
    ASSERT_TRUE(german.ok()) << "the locale " << tests::kDecimalCommaLocale << " is not installed";
    ASSERT_EQ(printfFixed(1.5, 1), u"1,5"_qs) << "the language writes a decimal comma";
    const std::pair<double, QString> written[] = {{1.5, u"1.5"_qs}, {2.5, u"2.5"_qs},  {3.5, u"3.5"_qs},
                                                  {4.5, u"4.5"_qs}, {0.25, u"0.2"_qs}, {-0.04, u"-0.0"_qs}};
    for (const auto& [value, text] : written) {
        EXPECT_EQ(fixedDecimal(value, 1), text) << value;
    }
}
