// Colours written as "RGB(r,g,b)" in the settings.

#include "platform/paint/RgbText.h"

#include <gtest/gtest.h>

namespace {

using platform::paint::ColorRef;
using platform::paint::ParseRgbText;
using platform::paint::rgb;

// Red sits in the lowest byte, so blue 139 gives 0x8B0000. Components keep their low eight bits:
// 256 becomes 0 and -1 becomes 255. Reading stops at the first non-digit, missing parts are 0, and
// a fourth is ignored.
TEST(RgbTextTest, RgbTextsGiveTheirComponents) {
    struct Case {
        QString text;
        ColorRef expected;
    };
    const Case cases[] = {
        {u"RGB(255,255,255)"_qs, rgb(255, 255, 255)},
        {u"RGB(0,0,139)"_qs, 0x8B0000U},
        {u"RGB( 12 , 34 ,56 )"_qs, rgb(12, 34, 56)},
        {u"RGB(1,2)"_qs, rgb(1, 2, 0)},
        {u"RGB(1,2,3,4)"_qs, rgb(1, 2, 3)},
        {u"RGB(256,-1,7x)"_qs, rgb(0, 255, 7)},
        {u"RGB(a,5,)"_qs, rgb(0, 5, 0)},
        {u"10,20,30"_qs, rgb(10, 20, 30)},
        {QString(), 0U},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseRgbText(c.text), c.expected) << c.text.toStdString();
    }
}

}  // namespace
