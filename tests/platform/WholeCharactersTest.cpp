// Counting and cutting texts by the characters the teacher sees, never parting a surrogate pair, a variation selector
// or a combining mark from its base, and what becomes of a half of a pair that stands alone.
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

namespace {

// The characters a roster holds that UTF-16 does not give one unit each.
const QString kKuzu = QStringLiteral("葛\U000E0100");  // 葛 with its variation selector: the family's registered form
const QString kGa = QStringLiteral("か\u3099");        // が written as か and a combining sound mark
const QString kFamily = QStringLiteral("👨\u200D👩\u200D👧");
const QString kHalfBa = QStringLiteral("ﾊﾞ");  // a half-width kana and its sound mark: two cells

}  // namespace

TEST(WholeCharacters, ALimitCountsCharactersAsTheTeacherSeesThem) {
    const struct {
        QString text;
        qsizetype characters;
        qsizetype width;
        qsizetype columns;
    } cases[] = {
        {u"山田"_qs, 2, 4, 4},
        {u"Yamada 1"_qs, 8, 8, 8},
        {kKichi + u"田"_qs, 2, 4, 4},
        {kKuzu + u"西"_qs, 2, 4, 4},
        {kGa + u"っこう"_qs, 4, 8, 8},
        {kFamily, 1, 2, 2},
        {u"𠮷田\r\nさん"_qs, 6, 10, 10},  // a line break counts as it is stored, CR LF two
        {kHalfBa, 1, 4, 2},
        {u"ｶﾀｶﾅ"_qs, 4, 8, 4},
        {QString(kHigh) + u"田"_qs, 2, 4, 4},  // a lone half is a character of its own
        {QString(), 0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(countCharacters(c.text), c.characters) << c.text.toStdString();
        EXPECT_EQ(countCharacters(c.text, Measure::Width), c.width) << c.text.toStdString();
        EXPECT_EQ(countCharacters(c.text, Measure::Columns), c.columns) << c.text.toStdString();
        EXPECT_EQ(countCharacters(c.text, Measure::Units), c.text.size()) << c.text.toStdString();
    }
}

TEST(WholeCharacters, ACutNeverPartsACharacterFromItsSelectorOrMark) {
    const struct {
        QString text;
        qsizetype limit;
        Measure measure;
        QString cut;
    } cases[] = {
        {u"あいうえおかきくけこさしすせ"_qs + kKichi, 15, Measure::Characters,
         u"あいうえおかきくけこさしすせ"_qs + kKichi},
        {u"あいうえおかきくけこさしすせそ"_qs + kKichi, 15, Measure::Characters, u"あいうえおかきくけこさしすせそ"_qs},
        {kKuzu + u"西"_qs, 1, Measure::Characters, kKuzu},
        {kKuzu + u"西"_qs, 2, Measure::Width, kKuzu},
        {kKuzu + u"西"_qs, 3, Measure::Width, kKuzu},  // 西 needs two
        {kKuzu + u"西"_qs, 3, Measure::Units, kKuzu},
        {kKuzu + u"西"_qs, 2, Measure::Units, QString()},  // the selector would be cut from its base: both go
        {u"す"_qs + kGa, 2, Measure::Characters, u"す"_qs + kGa},
        {u"す"_qs + kGa, 2, Measure::Units, u"す"_qs},
        {u"す"_qs + kGa, 3, Measure::Width, u"す"_qs},
        {u"ab"_qs + kFamily, 3, Measure::Characters, u"ab"_qs + kFamily},
        {u"ab"_qs + kFamily, 9, Measure::Units, u"ab"_qs},
        {u"a"_qs + kHalfBa + u"ｶ"_qs, 3, Measure::Columns, u"a"_qs + kHalfBa},
        {u"a"_qs + kHalfBa + u"ｶ"_qs, 2, Measure::Columns, u"a"_qs},
        {u"山田"_qs, 0, Measure::Characters, QString()},
        {u"山田"_qs, -1, Measure::Width, QString()},
    };
    for (const auto& c : cases) {
        const QString cut = cutCharacters(c.text, c.limit, c.measure);
        EXPECT_EQ(cut, c.cut) << c.text.toStdString() << " to " << c.limit << " in measure "
                              << static_cast<int>(c.measure);
        EXPECT_LE(countCharacters(cut, c.measure), std::max<qsizetype>(c.limit, 0));
        EXPECT_FALSE(hasLoneSurrogate(cut)) << c.text.toStdString();
    }
}
