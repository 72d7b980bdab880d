// Cutting texts counted in UTF-16 units without leaving half of a surrogate pair, and what becomes of a half that
// stands alone.
#include "platform/text/WholeCharacters.h"

#include <gtest/gtest.h>

using namespace platform::text;

namespace {

const QString kKichi = QStringLiteral("𠮷");  // two units
const QChar kHigh(0xD842);
const QChar kLow(0xDFB7);

}  // namespace

TEST(WholeCharacters, ACutNeverFallsInsideAPair) {
    const struct {
        QString text;
        int units;
        QString cut;
    } cases[] = {
        {u"田中"_qs + kKichi, 3, u"田中"_qs},           // the pair would be cut: it goes whole
        {u"田中"_qs + kKichi, 4, u"田中"_qs + kKichi},  // it fits
        {u"田中"_qs + kKichi + u"子"_qs, 4, u"田中"_qs + kKichi},
        {kKichi + u"田"_qs, 1, QString()},
        {kKichi + kKichi, 3, kKichi},
        {u"山田花子"_qs, 2, u"山田"_qs},
        {u"山田"_qs, 31, u"山田"_qs},
        {u"山田"_qs, 0, QString()},
        {u"山"_qs + kHigh + u"田"_qs, 2, u"山"_qs + kHigh},  // a lone half is a unit like any other
    };
    for (const auto& c : cases) {
        EXPECT_EQ(leftWholeCharacters(c.text, c.units), c.cut) << c.text.toStdString() << " to " << c.units;
    }
}

TEST(WholeCharacters, AHalfStandingAloneBecomesTheReplacementCharacter) {
    const QChar replacement(0xFFFD);
    const struct {
        QString text;
        QString whole;
    } cases[] = {
        {u"田"_qs + kKichi, u"田"_qs + kKichi},
        {u"田"_qs + kHigh, u"田"_qs + replacement},
        {kLow + u"田"_qs, replacement + u"田"_qs},
        {QString(kLow) + kHigh, QString(2, replacement)},  // in the wrong order they are no pair
        {QString(kHigh) + kHigh + kLow, QString(replacement) + kHigh + kLow},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(withLoneSurrogatesReplaced(c.text), c.whole) << c.text.toStdString();
        EXPECT_EQ(hasLoneSurrogate(c.text), c.text != c.whole) << c.text.toStdString();
    }
}
