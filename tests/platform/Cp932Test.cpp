/*
 * Checks that text survives the trip to CP932 and back, and that what the code page cannot hold
 * gives no value, or a question mark where the caller asked for replacing.
 */
#include "platform/text/Cp932.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace platform::text;

TEST(Cp932, RoundTripsTheCodePageExtensions) {
    for (const QString& text : {u"～"_qs, u"①"_qs, u"髙"_qs, u"﨑"_qs, u"㈱"_qs, u"ｱ"_qs, u"成績表.txt"_qs}) {
        const auto bytes = toCp932(text);
        ASSERT_TRUE(bytes) << text.toStdString();
        EXPECT_EQ(fromCp932(*bytes), text);
    }
    EXPECT_EQ(*toCp932(u"～"_qs), QByteArray("\x81\x60"));
}

TEST(Cp932, RefusesWhatTheCodePageCannotHold) {
    EXPECT_FALSE(toCp932(u"𠮷"_qs));
    EXPECT_FALSE(toCp932(u"😀"_qs));
    EXPECT_FALSE(fromCp932(QByteArray("\x81", 1)));
}

TEST(Cp932, ALogLineKeepsWhatItCanAndMarksTheRest) {
    EXPECT_EQ(toCp932Replacing(u"成績"_qs), *toCp932(u"成績"_qs));
    // 😀 and 𠮷 each take two UTF-16 units, yet each leaves one question mark, not two.
    EXPECT_EQ(toCp932Replacing(u"a😀b𠮷～"_qs), QByteArray("a?b?\x81\x60"));
}

TEST(Cp932, Utf8FirstThenCp932) {
    // Starts true so that the first check proves the call writes the flag even when UTF-8 fits.
    bool cp932 = true;
    EXPECT_EQ(decodeUtf8OrCp932(QByteArray("\xEF\xBB\xBF") + u"成績"_qs.toUtf8(), &cp932), u"成績"_qs);
    EXPECT_FALSE(cp932);
    EXPECT_EQ(decodeUtf8OrCp932(*toCp932(u"成績"_qs), &cp932), u"成績"_qs);
    EXPECT_TRUE(cp932);
}
