#include "platform/text/LeadingNumber.h"

#include <QString>

#include <gtest/gtest.h>

using platform::text::leadingNumber;
using platform::text::leadingNumberAnyWidth;

// What a teacher types into a workbook cell with the input method on: full-width digits, sign (or the minus sign some
// input methods give) and blanks, a counter after the number, or both widths at once.
TEST(LeadingNumber, AWorkbookCellIsReadInEitherWidth) {
    const std::pair<QString, int> cases[] = {
        {u"０７"_qs, 7},   {u"１２番"_qs, 12}, {u"12番"_qs, 12}, {u"　３"_qs, 3},
        {u"－３"_qs, -3},  {u"−３"_qs, -3},    {u"＋８"_qs, 8},  {u"１2"_qs, 12},
        {u"３．５"_qs, 3}, {u"番"_qs, 0},      {u""_qs, 0},      {u"７７７７７７７７７７７"_qs, 2147483647},
    };
    for (const auto& [text, number] : cases) {
        EXPECT_EQ(leadingNumberAnyWidth(text), number) << text.toStdString();
    }
    // The readers of the CSV files keep taking a full-width digit for no number.
    EXPECT_EQ(leadingNumber(u"０７"_qs), 0);
}
