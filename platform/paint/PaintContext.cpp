/*
 * Paints text, lines, shapes and pictures through m_dc, which is either the painter of the screen
 * or one on a memory image that Blit copies to the screen. Pens and brushes are opened and closed
 * around drawing, the painter's former one being kept for the close. Text goes through drawRun,
 * which draws a string whole or gathers its characters into glyph runs, or through formatText for
 * boxes. The character spacing in m_characterExtra outlives a call, so some later text calls use
 * what an earlier one set.
 */
#include "platform/paint/PaintContext.h"

#include "platform/paint/CharacterGlyphs.h"
#include "platform/paint/CutTextWatch.h"
#include "platform/paint/DrawnTexts.h"
#include "platform/paint/Font.h"
#include "platform/paint/ImageCache.h"
#include "platform/paint/PaintWarnings.h"
#include "platform/paint/TextFormat.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainterPath>
#include <QPalette>
#include <QRegion>
#include <QTransform>

#include <cmath>

namespace platform::paint {

namespace {

constexpr char16_t kPenAlreadyOpen[] = u"すでにペンが開いています。";
constexpr char16_t kBrushAlreadyOpen[] = u"すでにブラシが開いています。";
// The character whose height is the height of one wrapped line.
constexpr char16_t kLineHeightCharacter[] = u"あ";

// Only the low nibble counts, so the cap, join and geometric flags may stay in: 0x10201 gives a
// dashed line. Unknown styles come out solid.
Qt::PenStyle penStyleOf(int style) {
    switch (style & PS_STYLE_MASK) {
        case PS_DASH:
            return Qt::DashLine;
        case PS_DOT:
            return Qt::DotLine;
        case PS_DASHDOT:
            return Qt::DashDotLine;
        case PS_DASHDOTDOT:
            return Qt::DashDotDotLine;
        case PS_NULL:
            return Qt::NoPen;
        default:
            return Qt::SolidLine;
    }
}

QPen geometricPen(int style, int width, ColorRef colour) {
    // Qt treats a width of 0 as a cosmetic hairline, so a geometric pen gets at least 1.
    QPen pen(QBrush(toQColor(colour)), std::max(width, 1), penStyleOf(style));
    switch (style & PS_ENDCAP_MASK) {
        case PS_ENDCAP_SQUARE:
            pen.setCapStyle(Qt::SquareCap);
            break;
        case PS_ENDCAP_FLAT:
            pen.setCapStyle(Qt::FlatCap);
            break;
        default:
            pen.setCapStyle(Qt::RoundCap);
    }
    switch (style & PS_JOIN_MASK) {
        case PS_JOIN_BEVEL:
            pen.setJoinStyle(Qt::BevelJoin);
            break;
        case PS_JOIN_MITER:
            pen.setJoinStyle(Qt::MiterJoin);
            break;
        default:
            pen.setJoinStyle(Qt::RoundJoin);
    }
    return pen;
}

QPen cosmeticPen(int style, int width, ColorRef colour) {
    // A cosmetic pen wider than one pixel can only be solid.
    const Qt::PenStyle qtStyle = width > 1 && (style & PS_STYLE_MASK) != PS_NULL ? Qt::SolidLine : penStyleOf(style);
    // Width 0 is Qt's one-pixel hairline, used for every width up to 1.
    QPen pen(toQColor(colour), width > 1 ? width : 0, qtStyle);
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// Dash-dot-dot is missing from the list, so OpenPen refuses it for a cosmetic pen; geometric pens
// do take it.
bool isCosmeticStyle(int style) {
    const int s = style & PS_STYLE_MASK;
    return s == PS_SOLID || s == PS_DASH || s == PS_DOT || s == PS_DASHDOT || s == PS_NULL;
}

// Needs i within the text. A surrogate without its partner is returned as its own value.
char32_t codePointAt(const QString& text, qsizetype i) {
    return i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate()
               ? QChar::surrogateToUcs4(text[i], text[i + 1])
               : text[i].unicode();
}

// QImage shares its data until it is changed, so the new colour table goes to the copy and a
// cached picture keeps its own.
QImage withTransparentFirstEntry(const QImage& image) {
    QImage copy = image;
    QList<QRgb> table = copy.colorTable();
    if (!table.isEmpty()) {
        table[0] = qRgba(0, 0, 0, 0);
        copy.setColorTable(table);
    }
    return copy;
}

}  // namespace

// The painter stays the caller's: it is borrowed for both screen and drawing, and the destructor
// does not end it.
PaintContext::PaintContext(QPainter& painter) : m_dc(&painter) {
    m_screen = &painter;
    if (painter.device()) {
        m_updateRect = QRect(0, 0, painter.device()->width(), painter.device()->height());
    }
    begin();
}

PaintContext::PaintContext(QPaintDevice& window, const QPaintEvent* event, bool buffered, QImage* target)
    : m_buffered(buffered) {
    // The window's painter is made in the buffered case too, because Blit needs it as its
    // destination.
    m_ownScreen = std::make_unique<QPainter>(&window);
    m_screen = m_ownScreen.get();
    m_updateRect = event ? event->rect() : QRect(0, 0, window.width(), window.height());
    if (buffered) {
        if (target) {
            // A target given by the caller is drawn on as it is, without being filled, and must
            // outlive this context.
            m_buffer = target;
        } else {
            m_ownImage = QImage(window.width(), window.height(), QImage::Format_RGB32);
            m_ownImage.fill(QGuiApplication::palette().color(QPalette::Window));
            m_buffer = &m_ownImage;
        }
        m_ownMemory = std::make_unique<QPainter>(m_buffer);
        m_dc = m_ownMemory.get();
    } else {
        m_dc = m_screen;
    }
    begin();
}

void PaintContext::begin() {
    // The lists are fetched once here, so all text of this context is laid out by the same ones.
    m_lists = verticalTextLists();
    notePaintBegan(m_dc->device());
}

PaintContext::~PaintContext() {
    // Pen and brush go back through m_dc, so this must come before the painters are destroyed; a
    // borrowed painter thereby gets its own back. The memory painter then ends while its image
    // still exists.
    ClosePen();
    CloseBrush();
    m_ownMemory.reset();
    m_ownScreen.reset();
}

void PaintContext::Blit(int x, int y, int width, int height, int sourceX, int sourceY) {
    if (!m_buffered || !m_buffer || !m_screen) {
        return;
    }
    const int w = width == -1 ? m_buffer->width() : width;
    const int h = height == -1 ? m_buffer->height() : height;
    const int sx = sourceX == -1 ? 0 : sourceX;
    const int sy = sourceY == -1 ? 0 : sourceY;
    // A size left at -1 reaches from the source offset to the buffer's edge: with a buffer 200
    // wide and sourceX 50, 150 columns are copied.
    m_screen->drawImage(QPoint(x, y), *m_buffer, QRect(sx, sy, w - sx, h - sy));
}

// Solid and hatched brushes count as open and make a further OpenBrush warn and change nothing.
// Hollow and numbered brushes do not set m_openBrush.
void PaintContext::OpenBrush(int kind, ColorRef colour) {
    if (m_openBrush) {
        reportWarning(QString::fromUtf16(kBrushAlreadyOpen));
        return;
    }
    QBrush brush;
    if (kind == BRUSH_SOLID) {
        brush = QBrush(toQColor(colour));
    } else if (kind == BRUSH_HOLLOW) {
        brush = QBrush(Qt::NoBrush);
    } else if (kind == BRUSH_HATCHED) {
        brush = QBrush(toQColor(colour), Qt::DiagCrossPattern);
    } else if (kind >= kBrushSlotBase && kind < kBrushSlotBase + kSlotCount && m_brushes[kind - kBrushSlotBase]) {
        brush = *m_brushes[kind - kBrushSlotBase];
    } else {
        // An empty slot or unknown kind leaves the painter's brush and the kept one untouched.
        return;
    }
    if (kind == BRUSH_SOLID || kind == BRUSH_HATCHED) {
        m_openBrush = brush;
        m_brushColour = colour;
    }
    m_previousBrush = m_dc->brush();
    m_dc->setBrush(brush);
}

// Does nothing to the painter when no brush was put in place, so it may be called without a
// matching OpenBrush.
void PaintContext::CloseBrush() {
    if (m_previousBrush) {
        m_dc->setBrush(*m_previousBrush);
        m_previousBrush.reset();
    }
    m_openBrush.reset();
}

void PaintContext::OpenPen(int flags, ColorRef colour, int width, int style) {
    if (m_openPen) {
        reportWarning(QString::fromUtf16(kPenAlreadyOpen));
        return;
    }
    QPen pen;
    // A numbered pen was finished by CreatePen, so flags, colour and width are ignored. It leaves
    // m_openPen empty, yet ClosePen still restores the pen before it through m_previousPen.
    if (style >= kPenSlotBase) {
        const int slot = style - kPenSlotBase;
        if (slot >= kSlotCount || !m_pens[slot]) {
            return;
        }
        m_previousPen = m_dc->pen();
        m_dc->setPen(*m_pens[slot]);
        return;
    }
    if (flags == 0) {
        // A refused style returns before anything is stored, so the drawing goes on with the pen
        // already set.
        if (style > PS_NULL || !isCosmeticStyle(style)) {
            return;
        }
        pen = cosmeticPen(style, width, colour);
    } else {
        // The ends and joins come in flags and the line style in style; geometricPen reads both
        // from the one number.
        pen = geometricPen(flags | style, width, colour);
    }
    m_openPen = pen;
    m_previousPen = m_dc->pen();
    m_dc->setPen(pen);
}

void PaintContext::ClosePen() {
    if (m_previousPen) {
        m_dc->setPen(*m_previousPen);
        m_previousPen.reset();
    }
    m_openPen.reset();
}

// Stores a pen without selecting it; id 0x2003 fills slot 3, replacing what was there. Returns 0
// for an id outside the slots.
int PaintContext::CreatePen(int style, int width, ColorRef colour, int endFlags, int id) {
    const int slot = id - kPenSlotBase;
    if (slot < 0 || slot >= kSlotCount) {
        return 0;
    }
    const int full = style | endFlags;
    // The width matters for geometric pens only; cosmetic ones are made one pixel wide.
    m_pens[slot] = (full & PS_GEOMETRIC) ? geometricPen(full, width, colour) : cosmeticPen(full, 1, colour);
    return 1;
}

int PaintContext::CreateBrush(int id, ColorRef colour) {
    const int slot = id - kBrushSlotBase;
    if (slot < 0 || slot >= kSlotCount) {
        return 0;
    }
    m_brushes[slot] = QBrush(toQColor(colour));
    return 1;
}

// Selects the pen of one border bit and returns the bit it stands for. The table's order is the
// precedence, not the bits' values: 0x6 holds 0x2 and 0x4, and 0x4 wins, giving slot 3. Bit 0x80
// shares that slot and is reported as 0x4. With no known bit the first pen is used.
int PaintContext::SelectBorderPen(int borderBits) {
    struct Choice {
        int bit;
        int pen;
        int result;
    };
    constexpr int p = kPenSlotBase;
    static constexpr Choice kOrder[] = {{0x1, p + 1, 0x1},   {0x4, p + 3, 0x4},   {0x8, p + 4, 0x8},
                                        {0x2, p + 2, 0x2},   {0x10, p + 5, 0x10}, {0x20, p + 6, 0x20},
                                        {0x40, p + 7, 0x40}, {0x80, p + 3, 0x4},  {0x100, p + 8, 0x100}};
    // Without this a pen still open would make OpenPen warn and keep the old one.
    ClosePen();
    for (const Choice& c : kOrder) {
        if (borderBits & c.bit) {
            OpenPen(kCosmeticPen, 0, 0, c.pen);
            return c.result;
        }
    }
    OpenPen(kCosmeticPen, 0, 0, kPenSlotBase + 1);
    return 0x1;
}

// Takes exclusive right and bottom edges; QRect's corner is inclusive, hence the -1. In a buffer
// 100 wide, -5 to 120 becomes columns 0 to 99. Without a buffer the limits are 0 and the result is
// empty, so callers use it in buffered mode.
QRect PaintContext::clamped(int left, int top, int right, int bottom) const {
    const int w = m_buffer ? m_buffer->width() : 0;
    const int h = m_buffer ? m_buffer->height() : 0;
    const auto clampTo = [](int v, int limit) { return std::min(std::max(v, 0), limit); };
    return QRect(QPoint(clampTo(left, w), clampTo(top, h)), QPoint(clampTo(right, w) - 1, clampTo(bottom, h) - 1));
}

void PaintContext::SetClipRect(int left, int top, int right, int bottom) {
    m_clipRect = QRect();
    QRect r(QPoint(left, top), QPoint(right - 1, bottom - 1));
    if (m_buffered) {
        r = clamped(left, top, right, bottom);
        m_clipRect = r;
    }
    m_dc->setClipRect(r, Qt::ReplaceClip);
    // From here on AddClipRect narrows this clip instead of setting a first one.
    m_hasClip = true;
}

void PaintContext::AddClipRect(int left, int top, int right, int bottom) {
    if (!m_hasClip) {
        SetClipRect(left, top, right, bottom);
        return;
    }
    const QRect r =
        m_buffered ? clamped(left, top, right, bottom) : QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    m_dc->setClipRect(r, Qt::IntersectClip);
}

// Uses the spacing of the moment, so a method taking its own spacing must set m_characterExtra
// before calling this.
QFont PaintContext::fontFor(const Font& font) const {
    return withCharacterExtra(font.qfont(), m_characterExtra);
}

int PaintContext::cellHeight(const QFont& font) const {
    const QFontMetricsF metrics(font, m_dc->device());
    return static_cast<int>(std::lround(metrics.ascent() + metrics.descent()));
}

bool PaintContext::standsUprightSideways(const QString& ch) const {
    // The settings' rotate list lays a character down whatever its kind.
    return !listContains(m_lists.rotate, ch) && standsUprightInSidewaysFace(codePointAt(ch, 0));
}

double PaintContext::uprightShift(const QString& ch, double cell) const {
    // Small punctuation of the position list moves to the upper right of its place, as vertical writing puts it.
    return listContains(m_lists.pos, ch) ? std::trunc(2.0 * cell / 3.0) : 0.0;
}

// Reports a character whose ink leaves the clip. The baseline is in the character's own frame and
// place takes it to the painter's coordinates, where the clip is. A text cell, if set, stands in
// for the painter's clip; a null one turns the watch off.
void PaintContext::watchClip(const QString& ch, const QFont& font, QPointF baseline, const QTransform& place) const {
    if (m_textCell && m_textCell->isNull()) {
        return;
    }
    QPainterPath outline;
    outline.addText(baseline, font, ch);
    const QRectF ink = place.mapRect(outline.boundingRect());
    // Antialiasing may put a pixel of the outline outside its clip.
    const QRect inner = ink.adjusted(1, 1, -1, -1).toAlignedRect();
    const QRegion clip = m_textCell ? QRegion(*m_textCell) : m_dc->clipRegion();
    // One pixel outside the clip is enough for a report. A space has no outline, so its box is
    // empty and is passed over.
    if (!inner.isEmpty() && !QRegion(inner).subtracted(clip).isEmpty()) {
        reportCutCharacter({ch, ink.toAlignedRect(), clip.boundingRect()});
    }
}

// Draws one character as text in a run going down from the point. After the quarter turn the
// character's x axis points down the page and its y axis to the left, so bottom alignment, with
// the cell above the line, puts the cell to the right of the point and top alignment puts it to
// the left.
void PaintContext::drawSidewaysCharacter(const QString& ch, QPointF at, const QFont& font, int alignment) {
    const QFontMetricsF metrics(font, m_dc->device());
    const double cell = metrics.ascent() + metrics.descent();
    const double top = alignment == TA_BOTTOM ? -cell : 0.0;
    QTransform place;
    place.translate(at.x(), at.y());
    place.rotate(90);  // the text runs downwards
    QPointF baseline(0, top + metrics.ascent());
    if (standsUprightSideways(ch)) {
        const double advance = metrics.horizontalAdvance(ch);
        const double shift = uprightShift(ch, cell);
        // Moves the origin to the middle of the character's place before turning back, so the
        // upright character is centred there. Both axes are still turned here: taking the shift
        // from each moves it up and to the right on the page.
        place.translate(advance / 2 - shift, top + cell / 2 - shift);
        place.rotate(-90);
        baseline = QPointF(-advance / 2, -cell / 2 + metrics.ascent());
    }
    if (isWatchingCutText() && (m_textCell || m_dc->hasClipping())) {
        watchClip(ch, font, baseline, place);
    }
    m_dc->save();
    // Combined with the painter's transformation, so one set by the caller stays in force.
    m_dc->setTransform(place, true);
    drawObservedText(*m_dc, baseline, ch);
    m_dc->restore();
}

// Draws one line of text from a point, across or downwards. Plain text of several characters goes
// to Qt whole; other text is walked by character, drawable ones gathered as glyphs and the rest
// drawn as text in between. Advances, when given, replace the shaped widths. Pen and font are put
// back at the end.
void PaintContext::drawRun(const QString& text, QPoint at, const QFont& font, bool sideways, int alignment,
                           std::span<const int> advances, int options) {
    const QFontMetricsF metrics(font, m_dc->device());
    const double ascent = metrics.ascent();
    const double descent = metrics.descent();
    const QPen savedPen = m_dc->pen();
    m_dc->setPen(toQColor(m_textColour));
    // Glyph runs carry their fonts; the painter takes the run's font only for what is drawn as text.
    std::optional<QFont> savedFont;
    // The font is set at most once, and not at all when everything is drawn as glyph runs.
    const auto useFont = [&] {
        if (!savedFont) {
            savedFont = m_dc->font();
            m_dc->setFont(font);
        }
    };
    // Top alignment puts the cell below the point, bottom alignment above it. With ascent 16 and
    // descent 4 the baseline is 16 below or 4 above.
    const double baseline = alignment == TA_BOTTOM ? -descent : ascent;
    // A string of several characters without advances is shaped as a whole (kerning, ligatures); one character
    // alone is what its kept shaping gives.
    if (!sideways && advances.empty() && characterLength(text, 0) != text.size()) {
        useFont();
        drawObservedText(*m_dc, QPointF(at.x(), at.y() + baseline), text);
    } else {
        // Characters are placed one by one but drawn together, in their order: upright ones (a sideways face
        // keeps full-width characters standing, which its turn there and back leaves unturned) in the painter's own
        // orientation, laid-down ones turned about the start of the run.
        const double cell = ascent + descent;
        const double top = alignment == TA_BOTTOM ? -cell : 0.0;
        GlyphRunCollector pending;
        bool pendingLaidDown = false;
        const auto drawPending = [&] {
            if (pending.empty()) {
                return;
            }
            if (!pendingLaidDown) {
                pending.draw(*m_dc);
                return;
            }
            m_dc->save();
            // Pens of laid-down glyphs count from the start of the run, so the origin moves there
            // before the turn. Those of upright glyphs are already in the painter's coordinates.
            m_dc->translate(at);
            m_dc->rotate(90);  // the text runs downwards
            pending.draw(*m_dc);
            m_dc->restore();
        };
        const bool observed = drawnTextObserved();
        const bool watched = sideways && isWatchingCutText() && (m_textCell || m_dc->hasClipping());
        // The same placing that drawPending gives laid-down glyphs; the observer and the watcher
        // need it at gathering time, before the painter is turned.
        const QTransform turned = QTransform::fromTranslate(at.x(), at.y()).rotate(90);
        const auto gather = [&](const CharacterGlyphs& glyphs, const QString& ch, QPointF pen, bool laidDown) {
            // One batch has one orientation. Drawing the old batch at each change also keeps the
            // characters in their order.
            if (laidDown != pendingLaidDown) {
                drawPending();
                pendingLaidDown = laidDown;
            }
            pending.add(glyphs, pen);
            if (observed) {
                noteDrawnText(*m_dc, font, pen, ch, laidDown ? turned : QTransform());
            }
            if (watched) {
                watchClip(ch, font, pen, laidDown ? turned : QTransform());
            }
        };
        // Advances run along the text: one per UTF-16 unit, or the first of each pair with ETO_PDY.
        const int stride = (options & ETO_PDY) ? 2 : 1;
        double running = 0;
        for (qsizetype i = 0; i < text.size();) {
            const int length = characterLength(text, i);
            const QString ch = text.mid(i, length);
            const std::shared_ptr<const CharacterGlyphs> glyphs = characterGlyphs(font, m_dc->device(), ch);
            double advance = 0;
            if (advances.empty()) {
                advance = glyphs->advance;
            } else {
                for (int k = 0; k < length; ++k) {
                    // With ETO_PDY the unit at 3 reads entry 6, the x of its pair. A surrogate
                    // pair adds up the entries of both its units, and units past the end of the
                    // array add nothing.
                    const auto index = static_cast<size_t>(stride * (i + k));
                    advance += index < advances.size() ? advances[index] : 0;
                }
            }
            if (!glyphs->drawable) {
                // What was gathered comes earlier in the text, so it is drawn before this
                // character.
                drawPending();
                useFont();
                if (sideways) {
                    drawSidewaysCharacter(ch, QPointF(at.x(), at.y() + running), font, alignment);
                } else {
                    drawObservedText(*m_dc, QPointF(at.x() + running, at.y() + baseline), ch);
                }
            } else if (!sideways) {
                gather(*glyphs, ch, QPointF(at.x() + running, at.y() + baseline), false);
            } else if (standsUprightSideways(ch)) {
                const double shift = uprightShift(ch, cell);
                // The page position of the centre that drawSidewaysCharacter reaches by turning: x
                // is the point less the turned y, and y runs down the text. With a cell of 20,
                // bottom alignment and no shift, the centre lies 10 to the right of the point.
                const QPointF centre(at.x() - (top + cell / 2 - shift), at.y() + running + glyphs->advance / 2 - shift);
                gather(*glyphs, ch, centre + QPointF(-glyphs->advance / 2, -cell / 2 + ascent), false);
            } else {
                // In the turned frame the text runs along x, so the distance so far is the pen's
                // x.
                gather(*glyphs, ch, QPointF(running, top + ascent), true);
            }
            running += advance;
            i += length;
        }
        // Must come before the pen is restored, because glyph runs are drawn in the painter's pen,
        // here the text colour.
        drawPending();
    }
    if (savedFont) {
        m_dc->setFont(*savedFont);
    }
    m_dc->setPen(savedPen);
}

void PaintContext::DrawTextAt(const QString& text, int x, int y, const Font* font, int characterSpacing) {
    if (text.isEmpty() || !font) {
        return;
    }
    // Stays set after the call: later measuring or drawing that gives no spacing of its own uses
    // it.
    m_characterExtra = characterSpacing;
    drawRun(text, QPoint(x, y), fontFor(*font), font->isSideways(), TA_TOP, {}, 0);
}

void PaintContext::DrawTextInRect(const Font* font, const QString& text, const QRect* rect, int characterSpacing) {
    if (!font || text.isEmpty() || !rect) {
        return;
    }
    m_characterExtra = characterSpacing;
    const QPen savedPen = m_dc->pen();
    m_dc->setPen(toQColor(m_textColour));
    formatText(m_dc, m_dc->device(), fontFor(*font), text, *rect, DT_WORDBREAK | DT_EXTERNALLEADING | DT_NOPREFIX);
    m_dc->setPen(savedPen);
}

// Gives a rectangle at the origin whose width and height are the text's size. Without a font the
// painter's font and the spacing left by an earlier call are used, and characterSpacing is
// ignored.
QRect PaintContext::MeasureText(const QString& text, const Font* font, int characterSpacing, bool multiLine) {
    if (text.isEmpty()) {
        return QRect(0, 0, 0, 0);
    }
    if (font) {
        m_characterExtra = characterSpacing;
    }
    const QFont qfont = font ? fontFor(*font) : withCharacterExtra(m_dc->font(), m_characterExtra);
    if (multiLine) {
        const TextBlock block = formatText(nullptr, m_dc->device(), qfont, text, QRect(0, 0, 0, 0), DT_CALCRECT);
        return QRect(0, 0, block.bounds.width(), block.bounds.height());
    }
    const QFontMetricsF metrics(qfont, m_dc->device());
    // The width is rounded up, so 12.1 takes 13 pixels and the text fits the box it is given.
    return QRect(0, 0, static_cast<int>(std::ceil(metrics.horizontalAdvance(text))), cellHeight(qfont));
}

// Estimates the height of the lines added by wrapping, not of the whole text: each paragraph adds
// its width divided by the box's, cut to a whole number. In a box of 100, paragraphs of 250 and 80
// add 2 and 0, so two line heights are returned; text that fits gives 0.
int PaintContext::MeasureWrappedHeight(const QString& text, const Font* font, int boxWidth) {
    if (boxWidth <= 0) {
        return 0;
    }
    if (font) {
        m_characterExtra = 0;
    }
    const QFont qfont = font ? fontFor(*font) : withCharacterExtra(m_dc->font(), m_characterExtra);
    const auto widthOf = [&](const QString& segment) {
        return formatText(nullptr, m_dc->device(), qfont, segment, QRect(0, 0, 0, 0), DT_CALCRECT).bounds.width();
    };
    int overflowLines = 0;
    for (QString segment : text.split(u'\n')) {
        if (segment.endsWith(u'\r')) {
            segment.chop(1);
        }
        overflowLines += widthOf(segment) / boxWidth;
    }
    if (overflowLines == 0) {
        return 0;
    }
    const QString line = QString::fromUtf16(kLineHeightCharacter);
    return overflowLines * formatText(nullptr, m_dc->device(), qfont, line, QRect(0, 0, 0, 0), DT_CALCRECT).height;
}

// Draws text in one font, or mixes two fonts down a column. The single-font way serves upright
// text and text wholly sideways; the mixed way needs both fonts and leaves each character's font,
// place and alignment to layoutVerticalText.
void PaintContext::OutputText(const Font* sideways, const QString& text, const QRect* rect, int options,
                              const Font* upright, std::span<const int> advances, bool bottomAligned,
                              bool perCharacterUpright, bool keepColumn, bool wholeSideways) {
    // Done even when nothing is drawn, so giving an upright font clears the spacing for later
    // calls as well.
    if (upright) {
        m_characterExtra = 0;
    }
    if (!rect || text.isEmpty()) {
        return;
    }
    if (!sideways || wholeSideways) {
        const Font* font = sideways ? sideways : upright;
        // The start is the rectangle's top left corner. Bottom alignment therefore puts upright
        // text above the rectangle's top edge, and sideways text to the right of its left edge.
        const int alignment = sideways || bottomAligned ? TA_BOTTOM : TA_TOP;
        const QFont qfont = font ? fontFor(*font) : withCharacterExtra(m_dc->font(), m_characterExtra);
        // Only a fill or a clip of the text's own needs the painter's state kept; the run gives back its pen and font.
        const bool ownState = options & (ETO_OPAQUE | ETO_CLIPPED);
        if (ownState) {
            m_dc->save();
        }
        if (options & ETO_OPAQUE) {
            m_dc->fillRect(*rect, toQColor(m_backColour));
        }
        if (options & ETO_CLIPPED) {
            // A clip already set must go on holding, so the rectangle only narrows it.
            m_dc->setClipRect(*rect, m_dc->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        }
        drawRun(text, rect->topLeft(), qfont, sideways != nullptr, alignment, advances, options);
        if (ownState) {
            m_dc->restore();
        }
        return;
    }
    if (!upright) {
        return;
    }
    VerticalTextRequest request;
    request.text = text;
    request.origin = rect->topLeft();
    request.uprightHeight = upright->logicalHeight();
    request.advances = advances;
    request.options = options;
    request.perCharacterUpright = perCharacterUpright;
    request.keepColumn = keepColumn;
    for (const GlyphPlacement& p : layoutVerticalText(request, m_lists)) {
        const Font& font = p.font == GlyphFont::Sideways ? *sideways : *upright;
        // No advances are passed on: the layout has taken them into the positions, and each call
        // draws a single placed character.
        drawRun(p.character, p.position, fontFor(font), p.font == GlyphFont::Sideways, p.alignment, {}, 0);
    }
}

int PaintContext::DrawText(const QString& text, QRect& rect, unsigned format, const Font* font) {
    return DrawText(text, rect, format, font ? font->qfont() : m_dc->font());
}

int PaintContext::DrawText(const QString& text, QRect& rect, unsigned format, const QFont& font) {
    const QPen savedPen = m_dc->pen();
    m_dc->setPen(toQColor(m_textColour));
    const TextBlock block =
        formatText(m_dc, m_dc->device(), withCharacterExtra(font, m_characterExtra), text, rect, format);
    m_dc->setPen(savedPen);
    if (format & DT_CALCRECT) {
        // Only a measuring call changes the caller's rectangle.
        rect = block.bounds;
    }
    return block.height;
}

// With both sizes at -1 the picture is drawn as large as it is, and in an indexed one the first
// colour table entry becomes transparent. Given sizes scale it smoothly, with its colours as they
// are.
void PaintContext::DrawImage(const QImage* image, int x, int y, int width, int height) {
    if (!image || image->isNull()) {
        return;
    }
    if (width == -1 && height == -1) {
        if (image->format() == QImage::Format_Indexed8) {
            m_dc->drawImage(QPoint(x, y), withTransparentFirstEntry(*image));
        } else {
            m_dc->drawImage(QPoint(x, y), *image);
        }
        return;
    }
    m_dc->save();
    m_dc->setRenderHint(QPainter::SmoothPixmapTransform);
    m_dc->drawImage(QRect(x, y, width, height), *image);
    m_dc->restore();
}

void PaintContext::DrawCachedImage(const QString& name, int x, int y) {
    if (name.isEmpty()) {
        return;
    }
    // Find gives null for a name never loaded, and DrawImage passes over null and empty images
    // alike.
    DrawImage(ImageCache::Find(name), x, y);
}

void PaintContext::FillSolidRect(const QRect& rect, ColorRef colour) {
    m_dc->fillRect(rect, toQColor(colour));
}

// Right and bottom are exclusive, and a rectangle without width or height draws nothing.
void PaintContext::Rectangle(int left, int top, int right, int bottom) {
    if (right - left < 1 || bottom - top < 1) {
        return;
    }
    if (m_dc->pen().style() == Qt::NoPen) {
        // Without an outline the fill is one pixel smaller each way: 10 to 20 fills columns 10 to
        // 18, leaving out the last one an outline would take.
        m_dc->fillRect(QRect(left, top, right - left - 1, bottom - top - 1), m_dc->brush());
        return;
    }
    // The half pixel centres the outline on whole pixels: from 10 to 20 the sides run at 10.5 and
    // 19.5, covering columns 10 and 19.
    m_dc->drawRect(QRectF(left + 0.5, top + 0.5, right - left - 1, bottom - top - 1));
}

void PaintContext::MoveTo(int x, int y) {
    m_currentPosition = QPoint(x, y);
}

void PaintContext::LineTo(int x, int y) {
    const QPoint from = m_currentPosition;
    QPoint to(x, y);
    // Moved before the drawing is decided, so the next line starts here even if this one draws
    // nothing.
    m_currentPosition = to;
    if (from == to) {
        return;
    }
    const QPen pen = m_dc->pen();
    if (pen.isCosmetic() || pen.width() <= 1) {
        // A thin line leaves out its last pixel, so that joined lines meet without overlap.
        const int dx = to.x() - from.x();
        const int dy = to.y() - from.y();
        // Shortens by one pixel along the longer axis and works out the other by proportion,
        // keeping the slope. From (0, 0) to (10, 4) the end becomes x 9 and y 3.6, rounded to 4. A
        // line of one pixel shrinks to its start and is drawn as a dot.
        if (std::abs(dx) >= std::abs(dy)) {
            to.rx() -= dx > 0 ? 1 : -1;
            to.ry() = from.y() + static_cast<int>(std::lround(static_cast<double>(dy) * (to.x() - from.x()) / dx));
        } else {
            to.ry() -= dy > 0 ? 1 : -1;
            to.rx() = from.x() + static_cast<int>(std::lround(static_cast<double>(dx) * (to.y() - from.y()) / dy));
        }
        if (to == from && (std::abs(dx) > 1 || std::abs(dy) > 1)) {
            return;
        }
        m_dc->drawLine(from, to);
        return;
    }
    // Thicker lines run their full length.
    m_dc->drawLine(from, to);
}

void PaintContext::Polygon(std::span<const QPoint> points) {
    if (points.size() < 2) {
        return;
    }
    // Qt joins the last point to the first and fills the inside with the current brush.
    m_dc->drawPolygon(points.data(), static_cast<int>(points.size()));
}

// Draws two frames of one pixel inside the rectangle, each with one colour for left and top and
// another for right and bottom. The palette is read at each call, so the edges follow its current
// colours. An unknown edge draws nothing.
void PaintContext::DrawEdge(const QRect& rect, int edge) {
    const QPalette palette = QGuiApplication::palette();
    const QColor highlight = palette.color(QPalette::Light);
    const QColor light = palette.color(QPalette::Midlight);
    const QColor shadow = palette.color(QPalette::Dark);
    const QColor darkShadow = palette.color(QPalette::Shadow);
    struct Ring {
        QColor topLeft;
        QColor bottomRight;
    };
    Ring outer;
    Ring inner;
    switch (edge) {
        case EDGE_RAISED:
            outer = {light, darkShadow};
            inner = {highlight, shadow};
            break;
        case EDGE_SUNKEN:
            outer = {shadow, highlight};
            inner = {darkShadow, light};
            break;
        case EDGE_ETCHED:
            outer = {shadow, highlight};
            // The outer pair swapped round, which makes the frame look like a groove.
            inner = {highlight, shadow};
            break;
        default:
            return;
    }
    const QPen savedPen = m_dc->pen();
    const auto ring = [&](const QRect& r, const Ring& colours) {
        m_dc->setPen(QPen(colours.topLeft, 0));
        // The left and top lines stop one pixel short, leaving the bottom left and top right
        // corners to the second colour.
        m_dc->drawLine(r.left(), r.bottom() - 1, r.left(), r.top());
        m_dc->drawLine(r.left(), r.top(), r.right() - 1, r.top());
        m_dc->setPen(QPen(colours.bottomRight, 0));
        m_dc->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        m_dc->drawLine(r.right(), r.top(), r.right(), r.bottom());
    };
    ring(rect, outer);
    ring(rect.adjusted(1, 1, -1, -1), inner);
    m_dc->setPen(savedPen);
}

}  // namespace platform::paint
