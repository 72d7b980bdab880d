/*
 * Runs tables of text through two width converters and compares whole strings: one folds readings
 * to full-width hiragana, the other widens characters but leaves the kana script as it is.
 */
#include "platform/text/Kana.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using platform::text::toFullwidthHiragana;

TEST(Kana, ReadingsBecomeFullWidthHiragana) {
    // A half-width sound mark joins the kana before it, so ﾀ and ﾞ give だ; in ｰﾞ and ｱﾟ nothing
    // can take it, and it stays a full-width mark.
    const std::pair<QString, QString> cases[] = {
        {u"ﾔﾏﾀﾞ"_qs, u"やまだ"_qs},
        {u"ｶﾞｯｺｳ"_qs, u"がっこう"_qs},
        {u"ﾊﾟﾝﾋﾞ"_qs, u"ぱんび"_qs},
        {u"ｳﾞｧｲｵﾘﾝ"_qs, u"ゔぁいおりん"_qs},
        {u"ヤマダ"_qs, u"やまだ"_qs},
        {u"ヴヵヶヽヾ"_qs, u"ゔゕゖゝゞ"_qs},
        {u"ｰﾞ"_qs, u"ー゛"_qs},
        {u"ｱﾟ"_qs, u"あ゜"_qs},
        {u"abc 1"_qs, u"ａｂｃ　１"_qs},
        {u"山田たろう"_qs, u"山田たろう"_qs},
        {u""_qs, u""_qs},
    };
    for (const auto& [text, reading] : cases) {
        EXPECT_EQ(toFullwidthHiragana(text), reading) << text.toStdString();
    }
}

TEST(Kana, FullWidthKeepsKatakanaAndWideText) {
    const std::pair<QString, QString> cases[] = {
        {u"1"_qs, u"１"_qs},  {u"A"_qs, u"Ａ"_qs},          {u"ｶﾞｯｺｳ 2"_qs, u"ガッコウ　２"_qs},
        {u"１"_qs, u"１"_qs}, {u"さくら"_qs, u"さくら"_qs},
    };
    for (const auto& [text, wide] : cases) {
        EXPECT_EQ(platform::text::toFullwidth(text), wide) << text.toStdString();
    }
}
