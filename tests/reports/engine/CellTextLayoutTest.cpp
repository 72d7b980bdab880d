#include "reports/book/ReportConstants.h"
#include "reports/book/ReportFontSet.h"
#include "reports/engine/CellTextLayout.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace reports;

namespace {

const QString kNoBegin = u"、。ー）"_qs;

// A font whose characters are as wide as it is high (half for ASCII), with lines as high as the font.
class SquareMeasure final : public TextMeasure {
public:
    void SetHeight(int pixels) override { m_height = pixels; }
    int height() const override { return m_height; }
    double advance(const QString& c) const override {
        return c.size() == 1 && c[0].unicode() < 0x80 ? m_height / 2.0 : m_height;
    }
    double lineHeight() const override { return m_height; }

private:
    int m_height = 0;
};

FixedPitchInput fixedInput(const QString& text, int format, QRect rect, double em) {
    FixedPitchInput in;
    in.text = text;
    in.format = format;
    in.rect = rect;
    in.em = em;
    in.noBegin = kNoBegin;
    in.cellFixedPitch = true;
    return in;
}

}  // namespace

TEST(CellTextLayout, VerticalWrapPutsTheFirstColumnRightmost) {
    const auto table = makePitchTable(20);
    FixedPitchInput in = fixedInput(u"一二三四五六"_qs, kFormatVertical | kFormatWrap, QRect(0, 0, 100, 100), 20);
    in.charsPerLine = 2;
    in.pitch = table;
    const CellTextPlacement p = layoutFixedPitch(in, {});
    EXPECT_EQ(p.laidOut, u"五三一\n六四二\n"_qs);
    EXPECT_EQ(p.lines, 2);
    ASSERT_EQ(p.runs.size(), 3u);
    EXPECT_EQ(p.runs[0].text, u"一二"_qs) << "columns are written downwards";
    EXPECT_TRUE(p.runs[0].vertical);
    EXPECT_GT(p.runs[0].at.x(), p.runs[1].at.x()) << "the first column stands right of the second";
    EXPECT_EQ(p.runs[0].at.x() - p.runs[2].at.x(), 40);

    in.columnCount = 2;  // fewer columns than the text needs: the rest is left out
    EXPECT_EQ(layoutFixedPitch(in, {}).laidOut, u"三一\n四二\n"_qs);
    in.columnCount = 0;
    in.text = u"一二三"_qs;  // the last column is filled with ideographic spaces
    EXPECT_EQ(layoutFixedPitch(in, {}).laidOut, u"三一\n\u3000二\n"_qs);
}

TEST(CellTextLayout, NoCharacterOfTheListBeginsALine) {
    struct Case {
        const char* name;
        QString text;
        int perLine;
        QString expected;
    };
    const Case cases[] = {
        {"a full line gives its last character to a no-begin character", u"あいうえおーかき"_qs, 5,
         u"あいうえ\nおーかき\n"_qs},
        {"two go when the last is itself in the list", u"あい。ーう"_qs, 3, u"あ\nい。ー\nう\n"_qs},
        {"a paragraph of two gives one", u"あ。。"_qs, 2, u"あ\n。。\n"_qs},
        {"a paragraph of one gives none", u"あ。"_qs, 1, u"あ\n。\n"_qs},
        {"a line ended by a line feed gives none", u"あい\n。う"_qs, 2, u"あい\n。う\n"_qs},
        {"a surrogate pair moves whole", u"あ𠮷。"_qs, 2, u"あ\n𠮷。\n"_qs},
        {"carriage return and line feed are one line feed", u"あ\r\nい"_qs, 5, u"あ\nい\n"_qs},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(breakFixedLines(c.text, c.perLine, kNoBegin), c.expected) << c.name;
    }
    EXPECT_EQ(breakFixedLines(QString(kCellTextLimit + 100, u'字'), 1000, kNoBegin).remove(u'\n').size(),
              kCellTextLimit)
        << "at most as many characters of the text out as a cell holds";
}

// A cell full to its limit, broken into lines: every one of its characters is laid out, whatever the line feeds the
// breaking adds, so that a long opinion in a narrow box loses no words at its end.
TEST(CellTextLayout, BreakingIntoLinesKeepsEveryCharacterOfAFullCell) {
    QString full;
    for (int i = 0; full.size() < kCellTextLimit; ++i) {
        full += QString(u"所見%1。"_qs).arg(i % 10);
    }
    full.truncate(kCellTextLimit);
    struct Case {
        QString text;
        int perLine;
    };
    const Case cases[] = {
        {full, 25}, {full, 1}, {full.left(490), 20}, {full.left(300) + u"\n\n"_qs + full.left(200), 40}};
    for (const Case& c : cases) {
        const QString laidOut = breakFixedLines(c.text, c.perLine, kNoBegin);
        QString expected = c.text;
        expected.remove(u'\n');
        EXPECT_EQ(QString(laidOut).remove(u'\n'), expected) << c.perLine << " a line, " << c.text.size();
        int longest = 0;
        for (const QString& line : laidOut.split(u'\n')) {
            longest = std::max(longest, static_cast<int>(line.size()));
        }
        EXPECT_LE(longest, c.perLine);
    }
}

TEST(CellTextLayout, FixedPitchAdvancesNarrowCharactersByHalfAPitch) {
    const auto table = makePitchTable(20);
    FixedPitchInput in = fixedInput(u"12あ"_qs, kFormatCentre, QRect(0, 0, 200, 40), 20);
    in.pitch = table;
    const CellTextPlacement p = layoutFixedPitch(in, {});
    ASSERT_EQ(p.runs.size(), 1u);
    EXPECT_EQ(p.runs[0].advances, (std::vector<int>{10, 10, 20}));
    EXPECT_EQ(p.runs[0].at.x(), (200 - 40) / 2) << "centred by its pitch width";
    EXPECT_FALSE(p.overflow);

    in.rect = QRect(0, 0, 30, 40);
    EXPECT_TRUE(layoutFixedPitch(in, {}).overflow) << "centring that does not fit";
    in.format = kFormatWrap;
    in.text = u"あいうえおかき"_qs;
    in.rect = QRect(0, 0, 70, 40);  // three pitches fit below 70; two lines of 20 fit into 40, three do not
    const CellTextPlacement wrapped = layoutFixedPitch(in, {});
    EXPECT_EQ(wrapped.laidOut, u"あいう\nえおか\nき\n"_qs);
    EXPECT_TRUE(wrapped.overflow);
}

TEST(CellTextLayout, EmptyTextPlacesNothing) {
    const CellTextPlacement fixed = layoutFixedPitch(fixedInput(QString(), kFormatWrap, QRect(0, 0, 50, 50), 10), {});
    EXPECT_TRUE(fixed.runs.empty());
    EXPECT_FALSE(fixed.overflow);
    SquareMeasure measure;
    MeasuredInput in;
    in.rect = QRect(0, 0, 50, 50);
    const CellTextPlacement measured = layoutMeasured(in, measure);
    EXPECT_TRUE(measured.runs.empty());
    EXPECT_FALSE(measured.overflow);
}

TEST(CellTextLayout, MeasuredTextBreaksByWidthAndKeepsUnwrappedTextOnOneLine) {
    SquareMeasure measure;
    MeasuredInput in;
    in.text = u"あいうえおか"_qs;
    in.format = kFormatWrap | kFormatCentre;
    in.rect = QRect(0, 0, 60, 100);
    in.printerDpi = 72;
    in.measureHeight = 20;
    in.noBegin = kNoBegin;
    CellTextPlacement p = layoutMeasured(in, measure);
    EXPECT_EQ(p.laidOut, u"あいう\nえおか\n"_qs) << "a line as wide as the limit breaks after its last character";
    EXPECT_EQ(p.linePitch, 20);

    in.text = QString(512, u'字');
    in.format = 0;
    in.rect = QRect(0, 0, 30, 20);
    p = layoutMeasured(in, measure);
    EXPECT_EQ(p.lines, 1);
    EXPECT_TRUE(p.overflow) << "wider than the cell";
}

// A text set in from its cell's edge (an indented unit name, a number kept off a line) has that much less room:
// one that fills the whole width breaks or shrinks rather than running past the cell's other edge.
TEST(CellTextLayout, AnIndentedTextKeepsInsideItsCell) {
    SquareMeasure measure;
    MeasuredInput in;
    in.text = u"あいうえおか"_qs;
    in.rect = QRect(0, 0, 120, 100);  // six characters of 20 fill the width exactly
    in.printerDpi = 72;
    in.measureHeight = 20;
    in.noBegin = kNoBegin;
    struct Case {
        const char* name;
        int format;
        double offset;
    };
    for (const Case& c : {Case{"wrapped, indented", kFormatWrap, 10.0}, Case{"shrunk, indented", kFormatShrink, 10.0},
                          Case{"right-aligned, kept off the line", kFormatRight | kFormatShrink, -10.0}}) {
        in.format = c.format;
        in.textOffsetLeft = c.offset;
        const CellTextPlacement p = layoutMeasured(in, measure);
        for (const TextRun& run : p.runs) {
            int width = 0;
            for (const int advance : run.advances) {
                width += advance;
            }
            const double left = run.at.x() + c.offset;
            EXPECT_GE(left, in.rect.left()) << c.name;
            EXPECT_LE(left + width, in.rect.right() + 1) << c.name;
        }
        EXPECT_FALSE(p.overflow) << c.name;
    }
}

TEST(CellTextLayout, ShrinkingMakesTheFontSmallerUntilTheTextFits) {
    SquareMeasure measure;
    MeasuredInput in;
    in.text = u"あいうえお"_qs;
    in.format = kFormatWrap | kFormatShrink;
    in.rect = QRect(0, 0, 60, 20);
    in.printerDpi = 72;  // a point is a pixel
    in.measureHeight = 20;
    const CellTextPlacement p = layoutMeasured(in, measure);
    EXPECT_EQ(measure.height(), 12) << "five characters of 12 fit into 60 on one line";
    EXPECT_EQ(p.lines, 1);
    EXPECT_EQ(p.fontHeight, 12);

    in.rect = QRect(0, 0, 1, 1);
    in.printerDpi = 600;
    in.measureHeight = 100;
    layoutMeasured(in, measure);
    EXPECT_EQ(measure.height(), static_cast<int>(std::lround(600 / 72.0))) << "it stops at one point";

    // A text that does not wrap shrinks until its one line fits the width, however tall the cell.
    in.format = kFormatShrink;
    in.rect = QRect(0, 0, 50, 40);
    in.printerDpi = 72;
    in.measureHeight = 20;
    const CellTextPlacement unwrapped = layoutMeasured(in, measure);
    EXPECT_EQ(measure.height(), 10) << "five characters of 10 fit into 50";
    EXPECT_EQ(unwrapped.lines, 1);
}

// A name on a seal, a pupil's name in a list: a text that keeps to one line and would have to shrink past the legible
// share of its size to fit is carried on to a second line (or column) of its cell and stands larger; one that fits
// above that share keeps its line.
TEST(CellTextLayout, ATextShrunkPastLegibleIsCarriedOnInItsCell) {
    const QString name = u"想付確夫き組学習計算工夫考友達分説明"_qs.left(16);
    struct Case {
        const char* name;
        QString text;
        int format;
        QRect rect;
        int fontHeight;
        int lines;
    };
    const Case cases[] = {
        // One line of 16 would stand at 6 (0.3); three lines of 7 at 13 fill 39 of 40.
        {"a seal's name, two lines tall", name, kFormatShrink | kFormatCentre | kFormatMiddle, QRect(0, 0, 100, 40), 13,
         3},
        // One line at 6, or two lines of 10 at 10: the legible share itself.
        {"a name in a row one line tall", name, kFormatMiddle, QRect(0, 0, 100, 20), 10, 2},
        {"a column that shrinks to fit", name, kFormatVertical | kFormatCentre | kFormatShrink, QRect(0, 0, 40, 100),
         13, 3},
        // Eight characters stand at 12 on one line: above the legible share, the text keeps to it.
        {"shrunk but legible", name.left(8), kFormatShrink | kFormatCentre, QRect(0, 0, 100, 40), 12, 1},
    };
    for (const Case& c : cases) {
        SquareMeasure measure;
        MeasuredInput in;
        in.text = c.text;
        in.format = c.format;
        in.rect = c.rect;
        in.printerDpi = 72;  // a point is a pixel
        in.measureHeight = 20;
        in.noBegin = kNoBegin;
        const CellTextPlacement p = layoutMeasured(in, measure);
        EXPECT_EQ(p.fontHeight, c.fontHeight) << c.name;
        EXPECT_GE(p.fontHeight, in.measureHeight * kLegibleShare) << c.name;
        EXPECT_EQ(p.lines, c.lines) << c.name;
        EXPECT_EQ(QString(p.laidOut).remove(u'\n'), c.text) << c.name << ": every character is laid out";
        EXPECT_FALSE(p.overflow) << c.name;
    }
}

TEST(CellTextLayout, AMeasuredColumnTooLongForItsCellEndsInsideIt) {
    // A vertical heading such as 知識・技能 in a header row lower than the text: the characters move closer
    // together and the last one, which needs its whole height, still ends at the cell's bottom.
    struct Case {
        const char* name;
        QString text;
        int height;
        int verticalStart;
        int offsetTop;  // the drawing moves the column down by it
        int format;
    };
    const Case cases[] = {
        {"five characters of 13 in 57", u"知識・技能"_qs, 57, 0, 0, kFormatVertical},
        {"after the vertical start offset", u"話す・聞く"_qs, 57, 6, 0, kFormatVertical},
        {"below a top offset of 1 mm", u"話す・聞く"_qs, 57, 0, 4, kFormatVertical},
        {"just as long as the cell, but for the top offset", u"知識・技能"_qs, 65, 0, 4, kFormatVertical},
        {"centred", u"思・判・表"_qs, 50, 0, 0, kFormatVertical | kFormatMiddle},
        {"two characters of 13 in 20", u"算数"_qs, 20, 0, 0, kFormatVertical},
    };
    for (const Case& c : cases) {
        SquareMeasure measure;
        MeasuredInput in;
        in.text = c.text;
        in.format = c.format;
        in.rect = QRect(10, 100, 20, c.height);
        in.verticalStart = c.verticalStart;
        in.textOffsetTop = c.offsetTop;
        in.printerDpi = 72;
        in.measureHeight = 13;
        const CellTextPlacement p = layoutMeasured(in, measure);
        ASSERT_EQ(p.runs.size(), 1u) << c.name;
        const TextRun& run = p.runs[0];
        // Where the drawing puts the column: moved down by the top offset.
        const int top = run.at.y() + c.offsetTop;
        int lastTop = top;
        for (size_t i = 0; i + 1 < run.advances.size(); ++i) {
            lastTop += run.advances[i];
        }
        EXPECT_EQ(top, 100 + c.verticalStart + c.offsetTop) << c.name << ": the column starts at the top";
        EXPECT_EQ(lastTop + 13, 100 + c.height) << c.name << ": the last character ends at the bottom";
        EXPECT_EQ(run.advances.back(), 13) << c.name;
        EXPECT_TRUE(p.overflow) << c.name;
    }
}

TEST(CellTextLayout, AColumnALittleWiderThanItsCellIsCentredAndNotCut) {
    // A desk card's class line: one column of 24 in a cell of 20 keeps its characters whole, centred; a column
    // much wider than its cell, or two columns, shrink until they stand in it, never clipped.
    struct Case {
        const char* name;
        QString text;
        int width;
        int expectedLeft;
        bool overflow;
    };
    const Case cases[] = {
        {"a sixth of the pitch too wide", u"4年 1組"_qs, 20, 100 - 2, false},
        {"as wide as the cell", u"4年 1組"_qs, 24, 100, false},
        // At 14 the column is a sixth of its pitch too wide at most: centred over the cell.
        {"far too wide", u"4年 1組"_qs, 12, 100 + (12 - 14) / 2, false},
        // At 22 two columns fill 44, the first rightmost.
        {"two columns", u"4年\n1組"_qs, 44, 100 + 22, false},
    };
    for (const Case& c : cases) {
        SquareMeasure measure;
        MeasuredInput in;
        in.text = c.text;
        in.format = kFormatVertical;
        in.rect = QRect(100, 0, c.width, 400);
        in.printerDpi = 72;
        in.measureHeight = 24;
        const CellTextPlacement p = layoutMeasured(in, measure);
        ASSERT_FALSE(p.runs.empty()) << c.name;
        EXPECT_EQ(p.runs[0].at.x(), c.expectedLeft) << c.name;
        EXPECT_EQ(p.overflow, c.overflow) << c.name;
    }
}

TEST(CellTextLayout, AHalfWidthCharacterLaidOnItsSideKeepsOffTheNextInAColumn) {
    // 4年 1組 down a desk card: a digit lying on its side keeps a quarter of a full-width advance off the kanji
    // after it; the blank before the 1 and a Latin name keep their own advances, and across a line nothing
    // changes.
    SquareMeasure measure;
    MeasuredInput in;
    in.text = u"4年 1組"_qs;
    in.format = kFormatVertical;
    in.rect = QRect(0, 0, 24, 400);
    in.printerDpi = 72;
    in.measureHeight = 24;
    const CellTextPlacement column = layoutMeasured(in, measure);
    ASSERT_EQ(column.runs.size(), 1u);
    EXPECT_EQ(column.runs[0].advances, (std::vector<int>{18, 24, 12, 18, 24}));
    in.format = 0;
    in.rect = QRect(0, 0, 400, 24);
    const CellTextPlacement line = layoutMeasured(in, measure);
    ASSERT_EQ(line.runs.size(), 1u);
    EXPECT_EQ(line.runs[0].advances, (std::vector<int>{12, 24, 12, 12, 24}));
    in.text = u"Smith さん"_qs;
    in.format = kFormatVertical;
    in.rect = QRect(0, 0, 24, 400);
    const CellTextPlacement latin = layoutMeasured(in, measure);
    ASSERT_EQ(latin.runs.size(), 1u);
    EXPECT_EQ(latin.runs[0].advances, (std::vector<int>{12, 12, 12, 12, 12, 18, 24, 24}));
}

TEST(CellTextLayout, DistributedLinesSpreadTheirFreeWidth) {
    SquareMeasure measure;
    MeasuredInput in;
    in.text = u"あいうえ"_qs;
    in.format = kFormatWrap | kFormatDistribute | kFormatRight;
    in.rect = QRect(0, 0, 35, 100);
    in.printerDpi = 72;
    in.measureHeight = 10;
    const CellTextPlacement p = layoutMeasured(in, measure);
    ASSERT_EQ(p.runs.size(), 2u);
    EXPECT_EQ(p.runs[0].advances, (std::vector<int>{13, 12, 10})) << "5 pixels over two gaps, the first gets more";
    EXPECT_EQ(p.runs[1].at.x(), 25) << "the last line is aligned, not spread";
}

TEST(ReportFontSet, PitchTablesSpreadTheFraction) {
    const auto table = makePitchTable(10.25);
    EXPECT_EQ(table[0], 10);
    EXPECT_EQ(table[3], 11) << "every fourth quarter makes a pixel";
    int sum = 0;
    for (int i = 0; i < 100; ++i) {
        sum += table[static_cast<size_t>(i)];
    }
    EXPECT_EQ(sum, 1025);
}

TEST(ReportFontSet, SlotFacesComeFromTheSlotOrTheSettings) {
    const ReportFaces faces{u"明朝"_qs, u"ゴシック"_qs, 90, 110};
    ReportFontSlot slot{105, true, kSlotFirstFace, {}};
    SlotFace f = slotFace(slot, faces, 96, 1.0);
    EXPECT_EQ(f.face, u"明朝"_qs);
    EXPECT_EQ(f.height, static_cast<int>(14 * 0.9)) << "105 tenths at 96 dpi is 14 pixels, times 90 percent";
    slot.style = 0;
    EXPECT_EQ(slotFace(slot, faces, 96, 2.0).height, static_cast<int>(28 * 1.1));
    slot.face = u"ＭＳ Ｐゴシック"_qs;
    f = slotFace(slot, faces, 600, 1.0);
    EXPECT_EQ(f.face, u"ＭＳ Ｐゴシック"_qs);
    EXPECT_EQ(f.height, 87) << "a named face keeps its size";
}

TEST(CellTextLayout, WrappedVerticalTextShrinksUntilItsColumnsStandInsideItsCell) {
    // A long unit name written downwards in a narrow heading cell: its columns would run past the cell's left
    // edge and be cut, so the font shrinks until every column stands inside the cell, with or without the shrink
    // flag and with the gap between columns counted. A text that fits keeps its size.
    struct Case {
        const char* name;
        QString text;
        int width;
        int height;
        int gap;
        int format;
    };
    const Case cases[] = {
        {"a long unit name in two columns' width", u"たまごからかえるまで"_qs, 26, 60, 0,
         kFormatVertical | kFormatWrap | kFormatCentre},
        {"with a gap between the columns", u"たまごからかえるまで"_qs, 26, 60, 3,
         kFormatVertical | kFormatWrap | kFormatCentre | kFormatShrink},
        {"a name that fits keeps its size", u"かけ算"_qs, 26, 60, 0, kFormatVertical | kFormatWrap | kFormatCentre},
    };
    constexpr int kStart = 13;
    for (const Case& c : cases) {
        // The largest size whose columns (as many characters each as the height holds) fit side by side.
        const int characters = static_cast<int>(c.text.size());
        int expected = kStart;
        while (expected > 1) {
            const int perColumn = std::max(1, c.height / expected);
            const int columns = (characters + perColumn - 1) / perColumn;
            if (columns * (expected + c.gap) <= c.width) {
                break;
            }
            --expected;
        }
        SquareMeasure measure;
        MeasuredInput in;
        in.text = c.text;
        in.format = c.format;
        in.rect = QRect(100, 0, c.width, c.height);
        in.lineGap = c.gap;
        in.printerDpi = 72;  // a point is a pixel
        in.measureHeight = kStart;
        in.noBegin = kNoBegin;
        const CellTextPlacement p = layoutMeasured(in, measure);
        EXPECT_EQ(p.fontHeight, expected) << c.name;
        EXPECT_FALSE(p.overflow) << c.name;
        QString written;
        for (const TextRun& run : p.runs) {
            EXPECT_GE(run.at.x(), 100) << c.name << ": a column left of the cell";
            EXPECT_LE(run.at.x() + p.fontHeight, 100 + c.width) << c.name << ": a column right of the cell";
            written += run.text;
        }
        EXPECT_EQ(written, c.text) << c.name << ": every character written";
    }
}

// A name with 葛󠄀 (葛 and its variation selector), 𠮷 (a surrogate pair) or a decomposed が takes one pitch for
// each such character, its other units none: no gap inside the name on a seal sheet, and a line breaks only between
// them.
TEST(CellTextLayout, FixedPitchGivesACharacterWithItsSelectorOrMarkOnePitch) {
    const QString kuzu = QStringLiteral("葛\U000E0100");
    const QString ga = QStringLiteral("か\u3099");
    const QString kichi = QStringLiteral("𠮷");
    EXPECT_EQ(textCharacters(kuzu + ga + kichi + u"田\r\n子"_qs),
              (std::vector<QString>{kuzu, ga, kichi, u"田"_qs, u"\n"_qs, u"子"_qs}));

    const auto table = makePitchTable(20);
    FixedPitchInput in = fixedInput(kuzu + ga + kichi, 0, QRect(0, 0, 200, 40), 20);
    in.pitch = table;
    const CellTextPlacement p = layoutFixedPitch(in, {});
    ASSERT_EQ(p.runs.size(), 1u);
    EXPECT_EQ(p.runs[0].text, kuzu + ga + kichi);
    EXPECT_EQ(p.runs[0].advances, (std::vector<int>{20, 0, 0, 20, 0, 20, 0}));

    in.format = kFormatWrap;
    in.text = kuzu + ga + kichi + kuzu;
    in.rect = QRect(0, 0, 50, 60);  // two pitches a line
    EXPECT_EQ(layoutFixedPitch(in, {}).laidOut, kuzu + ga + u"\n"_qs + kichi + kuzu + u"\n"_qs);
}
