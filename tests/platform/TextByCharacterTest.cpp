// Text placed character by character (a cell's measured advances, vertical writing) is drawn in glyph runs. What
// reaches the device must be what writing each character alone with QPainter::drawText puts there: the same pixels
// on a window's picture and on paper.
#include "platform/paint/CharacterGlyphs.h"
#include "platform/paint/DrawnTexts.h"
#include "platform/paint/Font.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/PaintContext.h"
#include "platform/paint/VerticalText.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/TestOutput.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace platform::paint;

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
// Used for the picture and for the corner cut from the printed page, so whatever a case draws
// beyond 400 pixels goes uncompared.
constexpr int kPictureSide = 400;
// A ColorRef keeps red in its lowest byte, so this is red 0x10, green 0x20, blue 0x40. The three
// differ, and red and blue swapped would show.
constexpr ColorRef kInk = 0x00402010;  // a colour of its own, so that the pen of the text is checked too

Font gothic(int height, bool underline = false) {
    FontRequest request{u"ＭＳ ゴシック"_qs, height};
    request.underline = underline;
    return Font(request);
}

Font sidewaysGothic(int height) {
    FontRequest request{u"@ＭＳ ゴシック"_qs, height};
    request.escapement = kSidewaysEscapement;
    return Font(request);
}

// The lists are shared by the whole process. The guard clears them at the end and does not bring
// back lists set earlier, so two guards must not be nested.
class VerticalListsGuard {
public:
    explicit VerticalListsGuard(const VerticalTextLists& lists) { setVerticalTextLists(lists); }
    ~VerticalListsGuard() { clearVerticalTextLists(); }
};

// Gives the UTF-16 units to step over: "あ𝐀1" is read as 1, 2 and 1. Half of a pair without its
// partner counts as one unit, so the caller moves on in every case.
int characterLength(const QString& text, qsizetype i) {
    return i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

// One character of a sideways font as written alone: turned to run downwards, full-width characters stood up again
// about their centre, small punctuation of the position list moved up and right.
void writeSidewaysCharacter(QPainter& p, const QString& ch, QPointF at, const QFont& font, bool bottom,
                            const VerticalTextLists& lists) {
    const QFontMetricsF metrics(font, p.device());
    const double cell = metrics.ascent() + metrics.descent();
    // After the quarter turn below, the painter's x axis points down the page and its y axis to
    // the left. A top of zero therefore puts the cell to the left of the point, and minus the cell
    // puts it to the right.
    const double top = bottom ? -cell : 0.0;
    p.save();
    p.translate(at);
    p.rotate(90);
    const char32_t c = ch.size() == 2 ? QChar::surrogateToUcs4(ch[0], ch[1]) : ch[0].unicode();
    // The rotate list goes first: a character named there stays laid down even if it would
    // otherwise stand upright.
    if (!listContains(lists.rotate, ch) && standsUprightInSidewaysFace(c)) {
        const double advance = metrics.horizontalAdvance(ch);
        // A cell of 36 gives a shift of 24. In the turned axes, less x is further up the page and
        // less y is further right, so the same shift is taken from both.
        const double shift = listContains(lists.pos, ch) ? std::trunc(2.0 * cell / 3.0) : 0.0;
        // The origin goes to the centre of the character's cell before the turn is undone, so the
        // character turns about its own centre. It is then drawn half an advance left of that
        // centre, with its baseline placed from half a cell above it.
        p.translate(advance / 2 - shift, top + cell / 2 - shift);
        p.rotate(-90);
        drawObservedText(p, QPointF(-advance / 2, -cell / 2 + metrics.ascent()), ch);
    } else {
        drawObservedText(p, QPointF(0, top + metrics.ascent()), ch);
    }
    p.restore();
}

// A run written character by character at its advances (one per UTF-16 unit), as the report cells place them.
void writeByCharacter(QPainter& p, const QString& text, QPoint at, const QFont& font, bool sideways, bool bottom,
                      std::span<const int> advances, const VerticalTextLists& lists) {
    p.setPen(toQColor(kInk));
    p.setFont(font);
    // The metrics are taken for the painter's own device, since the same font measures differently
    // on a 600 dpi page and on a picture.
    const QFontMetricsF metrics(font, p.device());
    // With bottom set, the given y is the lower edge of the cell and the baseline lies a descent
    // above it; otherwise y is the upper edge. The sideways branch leaves this unused and makes
    // the same choice across the column.
    const double baseline = bottom ? -metrics.descent() : metrics.ascent();
    double running = 0;
    // The step is made at the end of the body, because it depends on the length of the character
    // just written.
    for (qsizetype i = 0; i < text.size();) {
        const int length = characterLength(text, i);
        const QString ch = text.mid(i, length);
        if (sideways) {
            writeSidewaysCharacter(p, ch, QPointF(at.x(), at.y() + running), font, bottom, lists);
        } else {
            drawObservedText(p, QPointF(at.x() + running, at.y() + baseline), ch);
        }
        // A pair moves the pen by the advances of both its units. With advances 17, 22, 40, "あ𝐀1"
        // is written at 0, 17 and 79. Units beyond the end of the advances add nothing, so an
        // empty list leaves the pen in place.
        for (int k = 0; k < length; ++k) {
            running += static_cast<size_t>(i + k) < advances.size() ? advances[static_cast<size_t>(i + k)] : 0;
        }
        i += length;
    }
}

// The same text written two ways, once through the code under test and once by the reference
// writer. The functions made in the test capture its locals by reference, so a case must not
// outlive them.
struct Case {
    const char* name;
    std::function<void(PaintContext&)> draw;
    std::function<void(QPainter&)> expected;
};

// Draws every case on a page of its own: through the paint context, and the way each character alone is written.
void drawPages(QPaintDevice& device, const std::vector<Case>& cases, bool expected,
               const std::function<void()>& nextPage) {
    QPainter painter(&device);
    for (size_t i = 0; i < cases.size(); ++i) {
        // A PDF writer starts with its first page open, so a new page is asked for between cases
        // and not before the first.
        if (i > 0) {
            nextPage();
        }
        if (expected) {
            cases[i].expected(painter);
        } else {
            PaintContext pc(painter);
            // The context gets its colour here, while the reference writer sets the same ink
            // itself for every run.
            pc.SetTextColor(kInk);
            cases[i].draw(pc);
        }
    }
}

QImage onPicture(const Case& c, bool expected) {
    QImage picture(kPictureSide, kPictureSide, QImage::Format_RGB32);
    picture.fill(kWhite);
    // With a single case the page callback is never reached, so an empty one will do.
    drawPages(picture, {c}, expected, [] {});
    return picture;
}

// The cases printed into a PDF at 600 dpi and read back, a picture per case.
std::vector<QImage> onPaper(const std::vector<Case>& cases, bool expected, const QString& folder, const QString& name) {
    const QString pdf = folder + u'/' + name + u".pdf"_qs;
    {
        // The inner scope closes the PDF: the writer's destructor finishes the file, and the tool
        // started below must find it complete.
        QPdfWriter writer(pdf);
        // The same resolution is given to the tool, so one unit drawn is one pixel read back. With
        // no margins the page's origin is the paper's corner, and the 400 pixels cut out there
        // hold what the cases draw.
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QPageSize::A6));
        writer.setPageMargins(QMarginsF());
        drawPages(writer, cases, expected, [&] { writer.newPage(); });
    }
    const QString tool = tests::requiredTool(u"pdftoppm"_qs);
    if (tool.isEmpty()) {
        // An empty result makes the caller's size check end the test before a page is indexed.
        return {};
    }
    const QString side = QString::number(kPictureSide);
    QProcess process;
    // At the writer's resolution, the corner the cases draw in.
    process.start(tool, {u"-r"_qs, u"600"_qs, u"-x"_qs, u"0"_qs, u"-y"_qs, u"0"_qs, u"-W"_qs, side, u"-H"_qs, side,
                         u"-png"_qs, pdf, folder + u'/' + name});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftoppm failed on " << name.toStdString();
        return {};
    }
    std::vector<QImage> pages;
    for (size_t i = 1; i <= cases.size(); ++i) {
        // The tool pads page numbers to the width of the last one. Up to nine cases give "-1" to
        // "-9", but a tenth would turn the first into "-01" and this name would no longer fit. A
        // picture that could not be loaded is null, which the caller checks.
        pages.emplace_back(folder + u'/' + name + u'-' + QString::number(i) + u".png"_qs);
    }
    return pages;
}

// What the drawn-text observer is told, in order.
class RecordedTexts final : public DrawnTextObserver {
public:
    // Installing hands back the observer that was there before, and the destructor puts it back.
    // Recorders must therefore end in the reverse order of their making.
    RecordedTexts() : m_before(installDrawnTextObserver(this)) {}
    ~RecordedTexts() { installDrawnTextObserver(m_before); }
    RecordedTexts(const RecordedTexts&) = delete;
    RecordedTexts& operator=(const RecordedTexts&) = delete;
    void TextDrawn(const DrawnText& text) override { texts.push_back(text); }
    std::vector<DrawnText> texts;

private:
    DrawnTextObserver* m_before;
};

bool near(const QRectF& a, const QRectF& b) {
    // The two ways reach a position by different sums of doubles, so exact equality would be too
    // strict. A millionth of a unit is far below anything visible.
    constexpr double kSlack = 1e-6;
    return std::abs(a.left() - b.left()) < kSlack && std::abs(a.top() - b.top()) < kSlack &&
           std::abs(a.right() - b.right()) < kSlack && std::abs(a.bottom() - b.bottom()) < kSlack;
}

// The observer hears of every character where it landed, with the clip it was drawn under.
void expectSameTexts(const Case& c) {
    std::vector<DrawnText> drawn;
    std::vector<DrawnText> expected;
    {
        // Each recorder lives for one drawing, so the two lists cannot mix. The texts are copied
        // out before it goes.
        RecordedTexts recorded;
        onPicture(c, false);
        drawn = recorded.texts;
    }
    {
        RecordedTexts recorded;
        onPicture(c, true);
        expected = recorded.texts;
    }
    // The loop reads both lists by the same index, so unequal counts end this check first. The
    // assertion leaves only this function, and the caller goes on to its next case.
    ASSERT_EQ(drawn.size(), expected.size()) << c.name;
    for (size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(drawn[i].text, expected[i].text) << c.name << " #" << i;
        EXPECT_TRUE(near(drawn[i].ink, expected[i].ink)) << c.name << " #" << i << " ink";
        EXPECT_TRUE(near(drawn[i].clip, expected[i].clip)) << c.name << " #" << i << " clip";
    }
}

// Guards the comparisons against passing on nothing: two blank pictures would be equal too.
int inkPixels(const QImage& picture) {
    int ink = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            ink += picture.pixel(x, y) != kWhite ? 1 : 0;
        }
    }
    return ink;
}

}  // namespace

TEST(TextByCharacter, GlyphRunsPutWhatEachCharacterAlonePuts) {
    const VerticalTextLists lists{u"ー"_qs, u"、。"_qs, {}};
    VerticalListsGuard guard(lists);
    const Font upright = gothic(36);
    const Font sideways = sidewaysGothic(36);
    const Font underlined = gothic(36, true);
    // The rectangle covers 40 to 359 both ways, so it leaves a border of 40 pixels inside the
    // picture.
    const QRect rect(40, 40, 320, 320);
    // Cell advances as the measured layout gives them: narrower and wider than the font's own.
    const std::vector<int> advances = {17, 22, 40, 15, 38, 30, 41, 20};
    // With ETO_PDY the advances come as x and y in turn. The x values repeat the first five
    // advances above and each y is zero, so the expected picture is that of the plain run.
    const std::vector<int> pairs = {17, 0, 22, 0, 40, 0, 15, 0, 38, 0};
    const std::vector<int> down = {40, 42, 24, 24, 40, 40, 40};
    const auto qfont = [](const Font& f) { return f.qfont(); };

    std::vector<Case> cases = {
        {"a horizontal run at cell advances",
         [&](PaintContext& pc) {
             pc.OutputText(nullptr, u"12あ3Ａ"_qs, &rect, 0, &upright, advances, false, false, false, false);
         },
         [&](QPainter& p) {
             writeByCharacter(p, u"12あ3Ａ"_qs, rect.topLeft(), qfont(upright), false, false, advances, lists);
         }},
        {"the x advances of x and y pairs",
         [&](PaintContext& pc) {
             pc.OutputText(nullptr, u"12あ3Ａ"_qs, &rect, ETO_PDY, &upright, pairs, false, false, false, false);
         },
         [&](QPainter& p) {
             writeByCharacter(p, u"12あ3Ａ"_qs, rect.topLeft(), qfont(upright), false, false, advances, lists);
         }},
        {"a whole run in the sideways face: standing, laid-down and moved characters",
         [&](PaintContext& pc) {
             // QRect::right() is the last column inside, 359, while the clip wants the edge past
             // it, 360. Without the added one the clip would be a pixel narrower and lower than
             // the one the expected side sets.
             pc.SetClipRect(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1);
             pc.OutputText(&sideways, u"国ー12、あ。"_qs, &rect, 0, &upright, down, false, false, false, true);
         },
         [&](QPainter& p) {
             p.setClipRect(rect);
             writeByCharacter(p, u"国ー12、あ。"_qs, rect.topLeft(), qfont(sideways), true, true, down, lists);
         }},
        {"a character the face lacks comes from a fallback face",
         [&](PaintContext& pc) {
             pc.OutputText(nullptr, u"あ♔1"_qs, &rect, 0, &upright, advances, false, false, false, false);
         },
         [&](QPainter& p) {
             writeByCharacter(p, u"あ♔1"_qs, rect.topLeft(), qfont(upright), false, false, advances, lists);
         }},
        {"a surrogate pair is one character",
         [&](PaintContext& pc) {
             // The advances go by unit, so the pair uses the second and third, 22 and 40, and the
             // last character is placed at 79.
             pc.OutputText(nullptr, u"あ𝐀1"_qs, &rect, 0, &upright, advances, false, false, false, false);
         },
         [&](QPainter& p) {
             writeByCharacter(p, u"あ𝐀1"_qs, rect.topLeft(), qfont(upright), false, false, advances, lists);
         }},
        {"one character without advances",
         [&](PaintContext& pc) {
             pc.OutputText(nullptr, u"あ"_qs, &rect, 0, &upright, {}, false, false, false, false);
         },
         [&](QPainter& p) { writeByCharacter(p, u"あ"_qs, rect.topLeft(), qfont(upright), false, false, {}, lists); }},
        {"a run clipped to its rectangle",
         [&](PaintContext& pc) {
             // The third character starts at 17 + 22 = 39 and meets the edge at 50, the fourth
             // starts at 79 and is wholly outside. The box is also lower than the font is high, so
             // the clip cuts on two sides.
             const QRect narrow(rect.topLeft(), QSize(50, 30));
             pc.OutputText(nullptr, u"12あ3Ａ"_qs, &narrow, ETO_CLIPPED, &upright, advances, false, false, false,
                           false);
             // Written after the clipped run to show that its clip has ended. This run stands on
             // the rectangle's upper edge, outside the narrow box, and would vanish if the clip
             // were still set.
             pc.OutputText(nullptr, u"45"_qs, &rect, 0, &upright, advances, true, false, false, false);
         },
         [&](QPainter& p) {
             p.save();
             p.setClipRect(QRect(rect.topLeft(), QSize(50, 30)));
             writeByCharacter(p, u"12あ3Ａ"_qs, rect.topLeft(), qfont(upright), false, false, advances, lists);
             p.restore();
             // The bottom flag is set here, so the text ends at the rectangle's top and does not
             // touch the clipped run below it.
             writeByCharacter(p, u"45"_qs, rect.topLeft(), qfont(upright), false, true, advances, lists);
         }},
        {"vertical writing placed character by character",
         [&](PaintContext& pc) {
             pc.OutputText(&sideways, u"国ー1あ。"_qs, &rect, 0, &upright, {}, false, false, false, false);
         },
         [&](QPainter& p) {
             VerticalTextRequest request;
             request.text = u"国ー1あ。"_qs;
             request.origin = rect.topLeft();
             request.uprightHeight = upright.logicalHeight();
             // The places come from the program's own layout function, so this case checks how the
             // characters are drawn at them, not whether the layout is right.
             for (const GlyphPlacement& g : layoutVerticalText(request, lists)) {
                 const bool laid = g.font == GlyphFont::Sideways;
                 // Each placement holds one character at its final position, so no advances are
                 // needed. A nonzero alignment means the position is at the cell's bottom edge.
                 writeByCharacter(p, g.character, g.position, qfont(laid ? sideways : upright), laid, g.alignment != 0,
                                  {}, lists);
             }
         }},
        {"an underlined font underlines every character alone",
         [&](PaintContext& pc) {
             pc.OutputText(nullptr, u"12あ"_qs, &rect, 0, &underlined, advances, false, false, false, false);
         },
         [&](QPainter& p) {
             // The reference underlines each character over its own width, so at advances wider
             // than the glyphs the line has gaps, and the drawn run must have them too.
             writeByCharacter(p, u"12あ"_qs, rect.topLeft(), qfont(underlined), false, false, advances, lists);
         }},
    };

    for (const Case& c : cases) {
        const QImage drawn = onPicture(c, false);
        const QImage expected = onPicture(c, true);
        // More than 200 inked pixels are asked of the expected picture; equality below then
        // requires the same of the drawn one.
        EXPECT_GT(inkPixels(expected), 200) << c.name;
        EXPECT_TRUE(drawn == expected) << c.name << ": on a picture";
        expectSameTexts(c);
    }

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The two sets share a folder and are kept apart by name, since the name makes both the PDF
    // and its page pictures.
    const std::vector<QImage> drawn = onPaper(cases, false, folder.path(), u"drawn"_qs);
    const std::vector<QImage> expected = onPaper(cases, true, folder.path(), u"expected"_qs);
    ASSERT_EQ(drawn.size(), cases.size());
    ASSERT_EQ(expected.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        // Two null pictures would compare equal, so a page that failed to load has to stop the
        // test here.
        ASSERT_FALSE(drawn[i].isNull()) << cases[i].name;
        EXPECT_GT(inkPixels(expected[i]), 200) << cases[i].name;
        EXPECT_TRUE(drawn[i] == expected[i]) << cases[i].name << ": on paper";
        tests::saveTestPicture(drawn[i], u"platform"_qs, u"text-by-character-%1"_qs.arg(i + 1));
    }
}

// Fonts added while the program runs change which face a fallback finds: the shaping kept is made again.
TEST(TextByCharacter, ShapingIsMadeAgainWhenTheFontsChange) {
    const QImage device(4, 4, QImage::Format_RGB32);
    // One font object is used for every request, so the change of installed fonts is what sets the
    // later request apart.
    const QFont font = gothic(20).qfont();
    const auto before = characterGlyphs(font, &device, u"あ"_qs);
    ASSERT_TRUE(before->drawable);
    EXPECT_EQ(characterGlyphs(font, &device, u"あ"_qs), before) << "kept while nothing changes";
    // A face of the fonts-ipafont package, added once more as the program's own.
    const int id = QFontDatabase::addApplicationFont(u"/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"_qs);
    // Qt returns -1 when a font file cannot be added. Nothing would have changed then, and the
    // next check would fail for the wrong reason.
    ASSERT_GE(id, 0) << "the IPA Gothic font file to add";
    EXPECT_NE(characterGlyphs(font, &device, u"あ"_qs), before);
    // Application fonts belong to the whole process; taking this one out keeps it from later
    // tests.
    QFontDatabase::removeApplicationFont(id);
}
