// A class file edited by hand or written by another version may hold anything in a screen's stored choice: the
// choice reads as the screen offers it, or as the row starts for a class that stored nothing.

#include "classcontext/ClassScreenSettings.h"

#include <gtest/gtest.h>

namespace tests {
namespace {

using classcontext::ScreenSettingValues;

// Row 21, the class reports' period: 0 the year, 1 one term; a class without stored rows shows one term.
constexpr int kPeriodRow = classcontext::kRowClassReportPeriod;
// Row 37, the distribution's mode: 0-2, starting at 0.
constexpr int kModeRow = classcontext::kRowDistributionMode;

TEST(StoredChoice, AValueTheScreenDoesNotOfferReadsAsTheRowStarts) {
    struct Case {
        const char* stored;
        int row;
        int expected;
    };
    const Case cases[] = {
        {"0", kPeriodRow, 0},    {"1", kPeriodRow, 1},    {" 0 ", kPeriodRow, 0},  {"-1", kPeriodRow, 1},
        {"2", kPeriodRow, 1},    {"1030", kPeriodRow, 1}, {"年間", kPeriodRow, 1}, {"", kPeriodRow, 1},
        {"0abc", kPeriodRow, 1}, {"2", kModeRow, 2},      {"1", kModeRow, 1},      {"3", kModeRow, 0},
        {"-1", kModeRow, 0},     {"1030", kModeRow, 0},   {"ABC", kModeRow, 0},    {"", kModeRow, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " holding \"" << c.stored << "\"");
        ScreenSettingValues values;
        values.ApplyDefaults();
        values.SetStoredNumber(c.row, QString::fromUtf8(c.stored));
        EXPECT_EQ(values.Choice(c.row, 0, c.row == kModeRow ? 2 : 1), c.expected);
    }
}

// The choices a screen offers need not run on: those listed are the only ones it takes.
TEST(StoredChoice, AListedChoiceTakesOnlyThoseListed) {
    ScreenSettingValues values;
    values.ApplyDefaults();
    for (const auto& [stored, expected] : {std::pair{0, 0}, {2, 2}, {1, 0}, {3, 0}, {-1, 0}}) {
        values.SetNumber(kModeRow, stored);
        EXPECT_EQ(values.Choice(kModeRow, {0, 2}), expected) << stored;
    }
}

// A free number stored as text keeps its start value rather than reading as zero; a number is taken whole.
TEST(StoredChoice, AStoredTextLeavesAFreeNumberAtItsStart) {
    constexpr int kCustomColour = classcontext::kRowSealCustomColours;
    ScreenSettingValues values;
    values.ApplyDefaults();
    const int white = values.Number(kCustomColour);
    values.SetStoredNumber(kCustomColour, u"白"_qs);
    EXPECT_EQ(values.Number(kCustomColour), white);
    values.SetStoredNumber(kCustomColour, u"255"_qs);
    EXPECT_EQ(values.Number(kCustomColour), 255);
    values.SetStoredNumber(kCustomColour, u"-7"_qs);
    EXPECT_EQ(values.Number(kCustomColour), -7);
}

}  // namespace
}  // namespace tests
