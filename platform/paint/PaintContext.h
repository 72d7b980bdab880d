#pragma once

#include "platform/paint/ChartRecords.h"
#include "platform/paint/ColorRef.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/VerticalText.h"

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRect>

#include <array>
#include <memory>
#include <optional>
#include <span>

class QPaintDevice;
class QPaintEvent;

namespace platform::paint {

class Font;

// The drawing object of every custom paint: built on the stack for one paint, drawn through, let go.
// It draws on a painter the caller gives, or begins the paint of a window itself (inside its paint event),
// optionally into an off-screen image of the window's size that Blit copies to the window. It keeps one open
// pen and one open brush at a time, sixteen numbered pens and brushes the painter creates once and then selects,
// a clip, and the vertical-writing lists. Text is placed by the top of its character cell; a font's height is
// the cell height; text is measured on the device drawn on.
class PaintContext {
public:
    // Draws on the caller's painter, which stays the caller's.
    explicit PaintContext(QPainter& painter);
    // Begins the paint of the window; only inside its paint event. Buffered: draws into an image of the window's
    // size, or into the target image (whose size is the buffer's), until Blit.
    PaintContext(QPaintDevice& window, const QPaintEvent* event, bool buffered = false, QImage* target = nullptr);
    ~PaintContext();
    PaintContext(const PaintContext&) = delete;
    PaintContext& operator=(const PaintContext&) = delete;

    QPainter& painter() { return *m_dc; }
    bool isBuffered() const { return m_buffered; }
    // The region the window asked to be painted (the whole window when the context began no paint).
    const QRect& updateRect() const { return m_updateRect; }
    // Buffered only: copies the buffer block from (source x, source y) to the window at (x, y), of size
    // (width - source x) by (height - source y). -1 means the buffer's width or height, or 0 for a source.
    void Blit(int x, int y, int width = -1, int height = -1, int sourceX = -1, int sourceY = -1);

    // Kind 0 solid, 1 hollow, 2 diagonal cross-hatch; 0x1000-0x100F select a numbered brush; 3-0xFFF nothing.
    void OpenBrush(int kind, ColorRef colour);
    void CloseBrush();
    // Flags 0: a cosmetic pen of style 0-3 or 5 (others nothing). Otherwise a geometric pen of style
    // (flags | style). Style 0x2000-0x200F selects a numbered pen, which is never the open pen.
    void OpenPen(int flags, ColorRef colour, int width, int style);
    void ClosePen();
    // (Re)creates numbered pen id (0x2000-0x200F) or brush id (0x1000-0x100F); 0 for an id out of range.
    int CreatePen(int style, int width, ColorRef colour, int endFlags, int id);
    int CreateBrush(int id, ColorRef colour);
    // Closes the open pen and opens the numbered pen of the first border bit, in the order 0x1, 0x4, 0x8, 0x2,
    // 0x10, 0x20, 0x40, 0x80, 0x100; returns the bit chosen (4 for 0x80, 1 for none).
    int SelectBorderPen(int borderBits);
    // The colour of the last brush OpenBrush created.
    ColorRef brushColour() const { return m_brushColour; }

    // Buffered: coordinates clamped to the buffer first and remembered as the clip rectangle.
    void SetClipRect(int left, int top, int right, int bottom);
    // Intersects the clip with the rectangle; with no clip yet the same as SetClipRect.
    void AddClipRect(int left, int top, int right, int bottom);
    // The remembered clip rectangle (empty unless buffered).
    QRect clipRect() const { return m_clipRect; }

    // The cell that clips the text that follows (none: the painter's clip does; a null rectangle: only the
    // window's edge, which cuts what is scrolled out of sight); vertical text whose ink it cuts is told to the
    // cut-text watcher (CutTextWatch.h).
    void SetTextCell(std::optional<QRect> cell) { m_textCell = cell; }

    // The lists that steer the vertical text it writes: those installed when it began (VerticalText.h), or a
    // caller's own.
    void SetVerticalTextLists(const VerticalTextLists& lists) { m_lists = lists; }

    // Text: transparent, in the text colour, with extra spacing after every character.
    void SetTextColor(ColorRef colour) { m_textColour = colour; }
    ColorRef textColor() const { return m_textColour; }
    void SetBkColor(ColorRef colour) { m_backColour = colour; }
    void SetTextCharacterExtra(int extra) { m_characterExtra = extra; }
    int textCharacterExtra() const { return m_characterExtra; }

    // The text with the top-left corner of its cell at (x, y); nothing without a text or font.
    void DrawTextAt(const QString& text, int x, int y, const Font* font, int characterSpacing);
    // Word-wrapped text in the rectangle; nothing without a font, text or rectangle.
    void DrawTextInRect(const Font* font, const QString& text, const QRect* rect, int characterSpacing);
    // Multi-line: the extent of the text broken at its line feeds; otherwise the extent of it as one line.
    QRect MeasureText(const QString& text, const Font* font, int characterSpacing, bool multiLine);
    // The extra height of the wrapped lines of a text in a box of the width: per line (cut at line feeds),
    // whole box widths it overflows, times the height of "あ"; 0 when it fits.
    int MeasureWrappedHeight(const QString& text, const Font* font, int boxWidth);
    // Horizontal text (no sideways font) or vertical writing character by character; see the layout rules in
    // VerticalText.h. Advances are x and y per UTF-16 unit.
    void OutputText(const Font* sideways, const QString& text, const QRect* rect, int options, const Font* upright,
                    std::span<const int> advances, bool bottomAligned, bool perCharacterUpright, bool keepColumn,
                    bool wholeSideways);
    // Text in a rectangle by DT_ format bits, in the font (or the context's font); returns the text height and,
    // with DT_CALCRECT, sets the rectangle to the text's extent without drawing.
    int DrawText(const QString& text, QRect& rect, unsigned format, const Font* font = nullptr);
    int DrawText(const QString& text, QRect& rect, unsigned format, const QFont& font);

    // At its own size when width and height are -1 (palette entry 0 of an 8-bit image left out), else stretched
    // smoothly; nothing for a null image.
    void DrawImage(const QImage* image, int x, int y, int width = -1, int height = -1);
    void DrawCachedImage(const QString& name, int x, int y);

    // Plain drawing in the current pen and brush, right and bottom edges excluded as the stored layouts expect.
    void FillSolidRect(const QRect& rect, ColorRef colour);
    void Rectangle(int left, int top, int right, int bottom);
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Polygon(std::span<const QPoint> points);
    // Raised, sunken or etched 3D edge around the rectangle in the system's 3D colours.
    void DrawEdge(const QRect& rect, int edge);

    // Charts of the reports: a rate bar (its percentage written into the record), and boxed legends of line
    // samples or marker characters.
    void DrawRateBar(RateBarSettings& rateBar, int percent);
    void DrawLineLegend(const LineLegendSettings& legend);
    void DrawMarkerLegend(const MarkerLegendSettings& legend);

private:
    void begin();
    QFont fontFor(const Font& font) const;
    int cellHeight(const QFont& font) const;
    void drawRun(const QString& text, QPoint at, const QFont& font, bool sideways, int alignment,
                 std::span<const int> advances, int options);
    void drawSidewaysCharacter(const QString& ch, QPointF at, const QFont& font, int alignment);
    // Whether a character of a sideways run stands upright, and how far it moves up and right when it does.
    bool standsUprightSideways(const QString& ch) const;
    double uprightShift(const QString& ch, double cell) const;
    // Tells the cut-text watcher of the character drawn at the baseline under `place` when the clip cuts its ink.
    void watchClip(const QString& ch, const QFont& font, QPointF baseline, const QTransform& place) const;
    QRect clamped(int left, int top, int right, int bottom) const;

    QRect m_clipRect;
    bool m_hasClip = false;
    std::optional<QRect> m_textCell;
    std::optional<QPen> m_openPen;
    std::optional<QPen> m_previousPen;
    std::optional<QBrush> m_openBrush;
    std::optional<QBrush> m_previousBrush;
    VerticalTextLists m_lists;
    ColorRef m_brushColour = 0;
    ColorRef m_textColour = 0;
    ColorRef m_backColour = rgb(255, 255, 255);
    int m_characterExtra = 0;
    bool m_buffered = false;
    QImage m_ownImage;
    QImage* m_buffer = nullptr;
    QRect m_updateRect;
    std::unique_ptr<QPainter> m_ownScreen;  // the window paint the context began
    std::unique_ptr<QPainter> m_ownMemory;  // the painter on the buffer
    QPainter* m_screen = nullptr;
    QPainter* m_dc = nullptr;
    QPoint m_currentPosition;
    std::array<std::optional<QBrush>, kSlotCount> m_brushes;
    std::array<std::optional<QPen>, kSlotCount> m_pens;
};

}  // namespace platform::paint
