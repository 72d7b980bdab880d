// A cell's text is never cut: the book keeps the longest text a report writes into one cell, and the measured
// layout lays out every character of it inside its cell, shrinking a text that would otherwise lose characters past
// the cell's edge or lines below its bottom, whether or not the cell asked to shrink.

#include "reports/book/ReportConstants.h"
#include "reports/engine/CellTextLayout.h"
#include "tests/reports/engine/ReportFixture.h"

#include <gtest/gtest.h>

namespace tests::celltextwhole {
namespace {

using namespace reports;

// A font whose characters are as wide as it is high, with lines as high as the font; a point is a pixel.
class SquareFont final : public TextMeasure {
public:
    void SetHeight(int pixels) override { m_height = pixels; }
    int height() const override { return m_height; }
    double advance(const QString&) const override { return m_height; }
    double lineHeight() const override { return m_height; }

private:
    int m_height = 0;
};

QString laidOutCharacters(const CellTextPlacement& p) {
    QString all;
    for (const TextRun& run : p.runs) {
        all += run.text;
    }
    return all;
}

// The lowest and rightmost pixel the runs reach, the runs moved by the cell's text offsets.
QPoint farthestInk(const CellTextPlacement& p, int pitch, QPointF offset) {
    QPoint far(0, 0);
    for (const TextRun& run : p.runs) {
        int width = 0;
        for (const int a : run.advances) {
            width += a;
        }
        far.setX(std::max(far.x(), static_cast<int>(run.at.x() + offset.x()) + width));
        far.setY(std::max(far.y(), static_cast<int>(run.at.y() + offset.y()) + pitch));
    }
    return far;
}

TEST(CellTextWhole, ATextThatWouldLoseCharactersShrinksInsideItsCell) {
    struct Case {
        const char* name;
        QString text;
        int format;
        QRect rect;
        double offsetTop;
        int height;  // the font's height it is laid out in (20 asked)
    };
    const QString twenty(20, u'字');
    const Case cases[] = {
        // Five lines of four at 20 need 100 of the 40; at 12 four lines of six need 48; at 11 three of seven fit.
        {"wrapped, lines below the bottom", twenty, kFormatWrap, QRect(0, 0, 80, 40), 0, 11},
        {"wrapped, moved down by its top offset", twenty, kFormatWrap, QRect(0, 0, 80, 50), 10, 11},
        {"unwrapped, past the right edge", u"あいうえおかきくけこ"_qs, 0, QRect(0, 0, 100, 40), 0, 10},
        {"unwrapped lines, the second below the bottom", u"あいう\nえおか"_qs, kFormatMiddle, QRect(0, 0, 100, 30), 0,
         15},
        {"one line a little taller than its row keeps its size", u"あいう"_qs, 0, QRect(0, 0, 100, 18), 0, 20},
        {"a wrapped line a little taller than its row keeps its size", u"あいう"_qs, kFormatWrap, QRect(0, 0, 100, 18),
         0, 20},
    };
    for (const Case& c : cases) {
        SquareFont font;
        MeasuredInput in;
        in.text = c.text;
        in.format = c.format;
        in.rect = c.rect;
        in.textOffsetTop = c.offsetTop;
        in.printerDpi = 72;
        in.measureHeight = 20;
        const CellTextPlacement p = layoutMeasured(in, font);
        EXPECT_EQ(p.fontHeight, c.height) << c.name;
        EXPECT_EQ(laidOutCharacters(p), QString(c.text).remove(u'\n')) << c.name << ": every character laid out";
        const QPoint far = farthestInk(p, p.fontHeight, QPointF(0, c.offsetTop));
        EXPECT_LE(far.x(), c.rect.right() + 1) << c.name;
        if (c.height < 20) {
            EXPECT_LE(far.y(), c.rect.bottom() + 1) << c.name;
            EXPECT_FALSE(p.overflow) << c.name;
        }
    }
}

// The 学習の様子 of a subject of six viewpoints, each with an opinion of 255 characters, in one cell: the book keeps it
// and the layout places every character, however many lines it takes.
TEST(CellTextWhole, TheLongestTextOfACellIsKeptAndLaidOutWhole) {
    QString text;
    for (int viewpoint = 0; viewpoint < 6; ++viewpoint) {
        text += u"＜観点%1＞\n"_qs.arg(viewpoint) + QString(255, QChar(u'あ' + viewpoint)) + u'\n';
    }
    ReportFixture f;
    const QString whole = QString(text).remove(u'\n');
    const auto same = [&whole](const QString& laidOut) {
        return testing::AssertionResult(laidOut == whole) << laidOut.size() << " of " << whole.size() << " characters";
    };
    ASSERT_EQ(f.report->book()->SetCellText(0, 1, 1, text), 1);
    EXPECT_TRUE(same(QString(f.cell(1, 1)->text).remove(u'\n'))) << "kept by the book";

    SquareFont font;
    MeasuredInput in;
    in.text = text;
    in.format = kFormatWrap;
    in.rect = QRect(0, 0, 600, 900);
    in.printerDpi = 72;
    in.measureHeight = 12;
    const CellTextPlacement p = layoutMeasured(in, font);
    EXPECT_TRUE(same(laidOutCharacters(p))) << "measured";
    EXPECT_FALSE(p.overflow);
    EXPECT_TRUE(same(breakFixedLines(text, 40, {}).remove(u'\n'))) << "in fixed pitch, as while the seals are open";
}

}  // namespace
}  // namespace tests::celltextwhole
