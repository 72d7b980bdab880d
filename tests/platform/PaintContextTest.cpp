/*
 * Drives the painting layer on images in memory and on a probe widget, then checks pixels, painter
 * state or computed placements. Drawing tests wrap a painter on a white image in a PaintContext,
 * draw, end the painter and measure the box of non-white pixels; the buffer and clip tests grab a
 * PaintProbe instead, which draws inside a real paint event. The vertical text lists, the cut text
 * watcher and the image cache outlive a single context, so the tests that change them clear them
 * or put them back.
 */
#include "platform/paint/CutTextWatch.h"
#include "platform/paint/Font.h"
#include "platform/paint/ImageCache.h"
#include "platform/paint/PaintContext.h"
#include "platform/paint/VerticalText.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompter.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace platform::paint;

namespace {

// Includes the opaque alpha, because pixel() reports 0xFF there for an RGB32 image; without it no
// white pixel would compare equal.
constexpr QRgb kWhite = 0xFFFFFFFF;

// Filled at once, since a new QImage holds undefined pixels that inkBounds would take for ink.
QImage blank(int w = 240, int h = 160) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(kWhite);
    return img;
}

// The smallest rectangle holding every pixel that is not white.
QRect inkBounds(const QImage& img) {
    // Starts as a null rectangle, which a union ignores: the first inked pixel sets the box, and
    // an image left white returns an empty one.
    QRect ink;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (img.pixel(x, y) != kWhite) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

// A positive height asks for the whole cell, a negative one for the character: gothic(20) has
// cells of 20, gothic(-16) characters of 16.
Font gothic(int height) {
    return Font(FontRequest{u"ＭＳ ゴシック"_qs, height});
}

// Sets both the "@" face and the sideways escapement. OutputText takes such a font as its first
// argument to write a column; with null there it writes a line.
Font sidewaysGothic(int height) {
    FontRequest fontRequest{u"@ＭＳ ゴシック"_qs, height};
    fontRequest.escapement = kSidewaysEscapement;
    return Font(fontRequest);
}

// A window that paints through the function the test gives it.
class PaintProbe : public QWidget {
public:
    // Called within paintEvent, so a context built in it must not outlive the event. While it is
    // empty the widget draws nothing of its own.
    std::function<void(QPaintEvent*)> paint;

protected:
    void paintEvent(QPaintEvent* e) override {
        if (paint) {
            paint(e);
        }
    }
};

// The lists are shared beyond one context, so they hold for one scope and are cleared even when an
// ASSERT leaves the test early. The destructor clears them and does not restore earlier ones, so
// an inner guard would take the lists of an outer one away.
class VerticalListsGuard {
public:
    explicit VerticalListsGuard(const VerticalTextLists& lists) { setVerticalTextLists(lists); }
    ~VerticalListsGuard() { clearVerticalTextLists(); }
};

}  // namespace

// A height of 24 must give ascent plus descent within one pixel of 24, while -24 must give a pixel
// size of exactly 24. A weight of 900 arrives as Qt's Black.
TEST(Font, PositiveHeightIsTheCellHeightNegativeTheCharacterHeight) {
    for (int height : {10, 15, 24, 48}) {
        const QImage device = blank(4, 4);
        const QFontMetricsF cell(gothic(height).qfont(), &device);
        EXPECT_NEAR(cell.ascent() + cell.descent(), height, 1.0) << "cell height " << height;
        EXPECT_EQ(gothic(-height).qfont().pixelSize(), height);
    }
    EXPECT_TRUE(sidewaysGothic(15).isSideways());
    EXPECT_FALSE(gothic(15).isSideways());
    FontRequest heavy{u"ＭＳ Ｐゴシック"_qs, 15, 900};
    EXPECT_EQ(Font(heavy).qfont().weight(), QFont::Black);
}

TEST(PaintContextText, TextIsPlacedByTheTopOfItsCell) {
    const Font font = gothic(20);
    struct Case {
        const char* name;
        std::function<void(PaintContext&)> draw;
        // Where the 20-pixel cell should begin. Bottom alignment sets the cell's bottom on the top
        // of the place, 60 - 20 = 40; measured from the rectangle's own bottom it would be 90 - 20
        // = 70.
        int cellTop;
    };
    const QRect rect(10, 60, 200, 30);
    const Case cases[] = {
        {"DrawTextAt", [&](PaintContext& pc) { pc.DrawTextAt(u"あ"_qs, 10, 60, &font, 0); }, 60},
        {"OutputText horizontal, top",
         [&](PaintContext& pc) { pc.OutputText(nullptr, u"あ"_qs, &rect, 0, &font, {}, false, false, false, false); },
         60},
        {"OutputText horizontal, bottom aligned",
         [&](PaintContext& pc) { pc.OutputText(nullptr, u"あ"_qs, &rect, 0, &font, {}, true, false, false, false); },
         40},
    };
    for (const Case& c : cases) {
        QImage img = blank();
        {
            // The inner block ends the painter before the pixels are read.
            QPainter painter(&img);
            PaintContext pc(painter);
            c.draw(pc);
        }
        const QRect ink = inkBounds(img);
        // If nothing was drawn the box is null and its edges mean nothing, so the checks below
        // need ink first.
        ASSERT_FALSE(ink.isEmpty()) << c.name;
        EXPECT_GE(ink.top(), c.cellTop) << c.name;
        EXPECT_LE(ink.bottom(), c.cellTop + 20) << c.name;
        EXPECT_LE(ink.top(), c.cellTop + 6) << c.name;  // the glyph fills its cell, not a line below it
        EXPECT_GE(ink.left(), 10) << c.name;
    }
}

TEST(PaintContextText, VerticalWritingPlacesEveryCharacter) {
    // In this order: characters turned on their side, characters shifted within their cell, and
    // characters moved a quarter height when they stand alone.
    const VerticalTextLists lists{u"ー"_qs, u"。、"_qs, u"Ｂ"_qs};
    const QPoint at(100, 50);
    // An x and a y advance for each UTF-16 unit. 𠮷 takes two units, so あ starts at 100 + 10 + 5 =
    // 115, or with ETO_PDY at 100 + 11 + 6 = 117.
    const int pairs[] = {10, 11, 5, 6, 20, 21};
    // Per unit: 葛, the selector's two units, か, the mark, あ; the base's advance and nothing for what joins it.
    const int selectorAdvances[] = {24, 24, 0, 0, 0, 0, 24, 24, 0, 0, 24, 24};
    struct Case {
        const char* name;
        VerticalTextRequest request;
        std::vector<GlyphPlacement> expected;
    };
    // Without advances a character steps by the height, so at 24 the second one starts at 100 + 24
    // = 124. The steps run along x even for vertical text.
    const auto request = [&](const QString& text, int h, std::span<const int> advances = {}, int options = 0,
                             bool perCharacterUpright = false, bool keepColumn = false) {
        VerticalTextRequest r;
        r.text = text;
        r.origin = at;
        r.uprightHeight = h;
        r.advances = advances;
        r.options = options;
        r.perCharacterUpright = perCharacterUpright;
        r.keepColumn = keepColumn;
        return r;
    };
    // The shifts follow from the height. For 。 at -24 two thirds are 16, giving 100 - 16 = 84 and
    // 50 + 16 = 66; for Ｂ alone a quarter is 6, giving 106. In "AＢ" both land on 124 for different
    // reasons: A moves one height from its place at 100, while Ｂ already has its place there and
    // is not moved.
    const Case cases[] = {
        {"upright, then a rotated one in the sideways font, bottom aligned",
         request(u"あー"_qs, 24),
         {{u"あ"_qs, {100, 50}, GlyphFont::Upright, 0}, {u"ー"_qs, {124, 50}, GlyphFont::Sideways, 8}}},
        {"a position-list character with a height of -24 moves 16 left and 16 down",
         request(u"。"_qs, -24),
         {{u"。"_qs, {84, 66}, GlyphFont::Upright, 0}}},
        {"a single vertical-list character moves a quarter height right",
         request(u"Ｂ"_qs, 24),
         {{u"Ｂ"_qs, {106, 50}, GlyphFont::Upright, 0}}},
        {"per-character upright: other characters sideways one height right",
         request(u"AＢ"_qs, 24, {}, 0, true),
         {{u"A"_qs, {124, 50}, GlyphFont::Sideways, 0}, {u"Ｂ"_qs, {124, 50}, GlyphFont::Upright, 0}}},
        {"keep-column mode leaves sideways characters in place",
         request(u"A"_qs, 24, {}, 0, true, true),
         {{u"A"_qs, {100, 50}, GlyphFont::Sideways, 0}}},
        {"a surrogate pair is one character; its advances add up",
         request(u"𠮷あ"_qs, 24, pairs),
         {{u"𠮷"_qs, {100, 50}, GlyphFont::Upright, 0}, {u"あ"_qs, {115, 50}, GlyphFont::Upright, 0}}},
        {"with ETO_PDY the y advances run",
         request(u"𠮷あ"_qs, 24, pairs, ETO_PDY),
         {{u"𠮷"_qs, {100, 50}, GlyphFont::Upright, 0}, {u"あ"_qs, {117, 50}, GlyphFont::Upright, 0}}},
        {"葛 with its variation selector is one character, a decomposed が too: one cell each",
         request(QStringLiteral("葛\U000E0100か\u3099あ"), 24, selectorAdvances),
         {{QStringLiteral("葛\U000E0100"), {100, 50}, GlyphFont::Upright, 0},
          {QStringLiteral("か\u3099"), {124, 50}, GlyphFont::Upright, 0},
          {u"あ"_qs, {148, 50}, GlyphFont::Upright, 0}}},
    };

    for (const Case& c : cases) {
        EXPECT_EQ(layoutVerticalText(c.request, lists), c.expected) << c.name;
    }
    EXPECT_EQ(layoutVerticalText(request(u"ー。"_qs, 24), {}).front().font, GlyphFont::Upright)
        << "empty lists hold nothing";
}

TEST(PaintContextText, RotatedCharactersAreDrawnSidewaysUprightOnesStand) {
    // Lists ー but not あ, so あ must stand upright even though a sideways font is passed with it.
    VerticalListsGuard lists({u"ー"_qs, {}, {}});
    const Font upright = gothic(30);
    const Font sideways = sidewaysGothic(30);
    const QRect rect(60, 40, 40, 100);
    const auto inkOf = [&](const QString& text, const Font* side) {
        QImage img = blank();
        QPainter painter(&img);
        PaintContext pc(painter);
        pc.OutputText(side, text, &rect, 0, &upright, {}, false, false, false, false);
        // Ended by hand because the image is read in the return statement, before the painter's
        // destructor would run.
        painter.end();
        return inkBounds(img);
    };
    // The control: the same mark without a sideways font lies flat, so the standing bar below
    // comes from the rotation and not from the glyph's shape.
    const QRect horizontalBar = inkOf(u"ー"_qs, nullptr);
    const QRect verticalBar = inkOf(u"ー"_qs, &sideways);
    EXPECT_GT(horizontalBar.width(), horizontalBar.height() * 3);
    EXPECT_GT(verticalBar.height(), verticalBar.width() * 3);
    // Written with bottom alignment in the sideways font, it keeps to the column right of the place.
    EXPECT_GE(verticalBar.left(), rect.left());
    EXPECT_LE(verticalBar.right(), rect.left() + 30);

    const QRect upright_a = inkOf(u"あ"_qs, &sideways);
    EXPECT_NEAR(upright_a.width(), upright_a.height(), 4) << "drawn in the upright font, not lying";
    EXPECT_GE(upright_a.top(), rect.top());
}

TEST(PaintContextText, TheWatcherHearsOfEveryVerticalCharacterItsClipCuts) {
    // A column of three characters of 30 from y 40: a clip that ends at 130 holds them, one that ends at 110
    // cuts the third; a text cell stands in for the clip, and a null one means only the window clips.
    const Font upright = gothic(30);
    const Font sideways = sidewaysGothic(30);
    const QRect place(60, 40, 40, 100);
    struct Case {
        const char* name;
        std::optional<QRect> clip;
        std::optional<QRect> cell;
        QStringList cut;
    };
    // The characters cover y 40 to 69, 70 to 99 and 100 to 129. A clip from 30 with height 80 ends
    // at 110, inside う; with height 20 it ends at 50, which cuts あ and leaves い and う wholly
    // outside, and those count as cut too.
    const Case cases[] = {
        {"a clip that holds the column", QRect(50, 30, 60, 100), std::nullopt, {}},
        {"a clip that ends in the third character", QRect(50, 30, 60, 80), std::nullopt, {u"う"_qs}},
        {"a clip that ends in the first", QRect(50, 30, 60, 20), std::nullopt, {u"あ"_qs, u"い"_qs, u"う"_qs}},
        {"no clip at all", std::nullopt, std::nullopt, {}},
        {"a cell that cuts within a clip that holds", QRect(0, 0, 240, 160), QRect(50, 30, 60, 80), {u"う"_qs}},
        {"a null cell: only the window clips", QRect(50, 30, 60, 80), QRect(), {}},
    };
    for (const Case& c : cases) {
        QStringList heard;
        // The watcher writes to a list that lives for one round of the loop, so the previous one
        // is put back below before that list is gone.
        const CutTextWatcher previous =
            setCutTextWatcher([&](const CutCharacter& cut) { heard.append(cut.character); });
        QImage img = blank();
        {
            QPainter painter(&img);
            PaintContext pc(painter);
            if (c.clip) {
                // SetClipRect takes the right and bottom edges as exclusive, while QRect's right()
                // and bottom() name the last pixel inside, hence the + 1.
                pc.SetClipRect(c.clip->left(), c.clip->top(), c.clip->right() + 1, c.clip->bottom() + 1);
            }
            // An unset cell leaves the decision to the clip, while a set but null QRect switches
            // the clip check off. The two must not be merged.
            pc.SetTextCell(c.cell);
            pc.OutputText(&sideways, u"あいう"_qs, &place, 0, &upright, {}, false, false, false, true);
        }
        setCutTextWatcher(previous);
        EXPECT_EQ(heard, c.cut) << c.name;
    }
}

TEST(PaintContextPens, OneOpenPenAndBrushAtATime) {
    tests::ScriptedPrompter prompts;
    // One answer for each refusal to come: the second pen and the second solid or hatched brush.
    prompts.answerMessage().answerMessage();
    QImage img = blank();
    QPainter painter(&img);
    PaintContext pc(painter);
    // Kept to show that ClosePen brings back the painter's own pen, not some default.
    const QPen original = painter.pen();

    pc.OpenPen(0, rgb(255, 0, 0), 1, PS_SOLID);
    pc.OpenPen(0, rgb(0, 255, 0), 1, PS_SOLID);
    EXPECT_EQ(painter.pen().color(), QColor(255, 0, 0)) << "the second pen is refused";
    pc.ClosePen();
    EXPECT_EQ(painter.pen(), original);

    ASSERT_EQ(pc.CreatePen(PS_SOLID, 2, rgb(0, 0, 255), PS_GEOMETRIC | PS_ENDCAP_SQUARE, 0x2005), 1);
    // The fourth argument was a line style above; here it is the number of the pen just created,
    // and the colour passed is ignored in favour of that pen's blue.
    pc.OpenPen(0, 0, 0, 0x2005);
    EXPECT_EQ(painter.pen().color(), QColor(0, 0, 255));
    pc.ClosePen();
    EXPECT_EQ(painter.pen(), original);
    pc.OpenPen(0, rgb(1, 2, 3), 1, PS_DASH);  // a numbered pen never counts as open
    EXPECT_EQ(painter.pen().style(), Qt::DashLine);
    pc.ClosePen();

    pc.OpenBrush(BRUSH_HOLLOW, 0);
    pc.OpenBrush(BRUSH_SOLID, rgb(9, 9, 9));  // hollow is no brush of its own
    pc.OpenBrush(BRUSH_HATCHED, rgb(1, 1, 1));
    EXPECT_EQ(painter.brush().color(), QColor(9, 9, 9));
    EXPECT_EQ(pc.brushColour(), rgb(9, 9, 9));
    pc.CloseBrush();

    // Exactly two messages: opening a pen after the numbered one, or a solid brush after the
    // hollow one, must raise none.
    EXPECT_EQ(prompts.messageTexts(),
              QStringList({u"すでにペンが開いています。"_qs, u"すでにブラシが開いています。"_qs}));
    // Numbers past the range are refused with 0: 0x2010 for pens and 0x1010 for brushes, while
    // 0x100F just below is still accepted.
    EXPECT_EQ(pc.CreatePen(PS_SOLID, 1, 0, 0, 0x2010), 0);
    EXPECT_EQ(pc.CreateBrush(0x1010, 0), 0);
    EXPECT_EQ(pc.CreateBrush(0x100F, 0), 1);
}

TEST(PaintContextPens, BorderPenByTheFirstStyleBit) {
    QImage img = blank();
    QPainter painter(&img);
    PaintContext pc(painter);
    for (int id = 0x2001; id <= 0x2008; ++id) {
        // The red channel carries the pen's number, so a red of 4 read back from the painter means
        // pen 0x2004.
        pc.CreatePen(PS_SOLID, 1, rgb(id - 0x2000, 0, 0), PS_GEOMETRIC, id);
    }
    // The order of precedence is not that of the values: 0x8 wins over 0x2, yet 0x2 wins over
    // 0x10. No bit at all counts as 0x1, and 0x80 is reported as 0x4 and wins over 0x100.
    const struct {
        int bits;
        int result;
        int pen;
    } cases[] = {{0, 0x1, 0x2001},     {0x1 | 0x4, 0x1, 0x2001},    {0x2 | 0x8, 0x8, 0x2004}, {0x2 | 0x10, 0x2, 0x2002},
                 {0x40, 0x40, 0x2007}, {0x80 | 0x100, 0x4, 0x2003}, {0x100, 0x100, 0x2008}};
    for (const auto& c : cases) {
        EXPECT_EQ(pc.SelectBorderPen(c.bits), c.result) << std::hex << c.bits;
        EXPECT_EQ(painter.pen().color().red(), c.pen - 0x2000) << std::hex << c.bits;
    }
}

TEST(PaintContextBuffer, NothingReachesTheWindowUntilBlit) {
    PaintProbe window;
    window.resize(50, 40);
    for (const bool blit : {false, true}) {
        // grab() paints at once, so the lambda may refer to the loop's variable. The window may
        // turn red only in the round that calls Blit.
        window.paint = [&](QPaintEvent* e) {
            PaintContext pc(window, e, true);
            pc.FillSolidRect(QRect(0, 0, 50, 40), rgb(255, 0, 0));
            if (blit) {
                pc.Blit(0, 0);
            }
        };
        const QImage shot = window.grab().toImage();
        EXPECT_EQ(shot.pixelColor(25, 20) == QColor(255, 0, 0), blit) << (blit ? "with Blit" : "without Blit");
    }
}

TEST(PaintContextClip, BufferedClipsAreClampedToTheBuffer) {
    PaintProbe window;
    window.resize(60, 30);
    QRect buffered;
    QRect unbuffered;
    QImage afterDisjoint;
    window.paint = [&](QPaintEvent* e) {
        {
            // The block closes the buffered context before a second one is opened for the same
            // window and event.
            PaintContext pc(window, e, true);
            pc.SetClipRect(-5, -5, 9999, 9999);
            buffered = pc.clipRect();
        }
        PaintContext pc(window, e, false);
        pc.SetClipRect(-5, -5, 9999, 9999);
        unbuffered = pc.clipRect();
        // The clips intersect, and these two share no pixel. The fill must then draw nothing; an
        // empty intersection taken for "no clip" would blacken the whole window.
        pc.SetClipRect(0, 0, 10, 10);
        pc.AddClipRect(20, 20, 30, 30);
        pc.FillSolidRect(QRect(0, 0, 60, 30), rgb(0, 0, 0));
    };
    const QImage shot = window.grab().toImage();
    EXPECT_EQ(buffered, QRect(0, 0, 60, 30));
    EXPECT_TRUE(unbuffered.isNull());
    EXPECT_NE(shot.pixelColor(5, 5), QColor(0, 0, 0)) << "two disjoint rectangles leave nothing to draw in";
    EXPECT_NE(shot.pixelColor(25, 25), QColor(0, 0, 0));
}

TEST(PaintContextText, WrappedHeightCountsWholeBoxWidthsPerLine) {
    const Font font = gothic(-16);  // a fixed-pitch face: "あ" is 16 pixels wide
    QImage img = blank();
    QPainter painter(&img);
    PaintContext pc(painter);
    const int lineHeight = pc.MeasureText(u"あ"_qs, &font, 0, true).height();
    ASSERT_GT(lineHeight, 0);
    // Text width over box width, rounded down, for each line: seven characters are 7 * 16 = 112
    // pixels, and 112 / 32 gives 3 whole widths. Text of 32 in a box of 64 gives 0, so a result of
    // 0 does not mean empty text. A box of width 0 also gives 0 rather than a division by zero.
    const struct {
        const char* name;
        QString text;
        int boxWidth;
        int lines;
    } cases[] = {
        {"narrower than the box", u"ああ"_qs, 64, 0},
        {"three and a half box widths", u"あああああああ"_qs, 32, 3},
        {"each CR LF line on its own", u"ああ\r\nああ"_qs, 16, 4},
        {"a bare line feed ends a line too", u"ああ\nああ"_qs, 16, 4},
        {"no box", u"ああ"_qs, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pc.MeasureWrappedHeight(c.text, &font, c.boxWidth), c.lines * lineHeight) << c.name;
    }
}

TEST(PaintContextImages, CachedPicturesByName) {
    // The cache is shared by the whole program, so pictures left by earlier tests must go first.
    ImageCache::Clear();
    QImage img = blank();
    {
        QPainter painter(&img);
        PaintContext pc(painter);
        // Drawing a name the cache does not hold is harmless and leaves the image white.
        pc.DrawCachedImage(u"never loaded"_qs, 0, 0);
    }
    EXPECT_TRUE(inkBounds(img).isEmpty());

    ImageCache::LoadResource(u"splash"_qs, 256);
    ImageCache::LoadResource(u"splash"_qs, 102);
    ImageCache::LoadResource(u"missing"_qs, 99999);
    ASSERT_NE(ImageCache::Find(u"splash"_qs), nullptr);
    EXPECT_EQ(ImageCache::Find(u"splash"_qs)->size(), QImage(u":/pictures/256.png"_qs).size()) << "the first stays";
    // A failed load still leaves an entry, holding a null image. Callers must therefore tell a
    // null pointer, a name never loaded, from a null picture, a load that failed.
    ASSERT_NE(ImageCache::Find(u"missing"_qs), nullptr);
    EXPECT_TRUE(ImageCache::Find(u"missing"_qs)->isNull());
    ImageCache::Clear();
    EXPECT_EQ(ImageCache::Find(u"splash"_qs), nullptr);
}

TEST(PaintContextImages, PaletteEntryZeroIsLeftOutAtOwnSize) {
    // The left pixel uses palette entry 0, green, and the right one entry 1, blue.
    QImage indexed(2, 1, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(0, 255, 0), qRgb(0, 0, 255)});
    indexed.setPixel(0, 0, 0);
    indexed.setPixel(1, 0, 1);
    QImage own = blank(4, 4);
    QImage stretched = blank(4, 4);
    {
        QPainter painter(&own);
        PaintContext(painter).DrawImage(&indexed, 0, 0);
    }
    {
        QPainter painter(&stretched);
        // The size given equals the picture's own, so nothing is scaled: naming a size at all is
        // what makes entry 0 be drawn.
        PaintContext(painter).DrawImage(&indexed, 0, 0, 2, 1);
    }
    EXPECT_EQ(own.pixelColor(0, 0), QColor(255, 255, 255));
    EXPECT_EQ(own.pixelColor(1, 0), QColor(0, 0, 255));
    EXPECT_EQ(stretched.pixelColor(0, 0), QColor(0, 255, 0));
}
