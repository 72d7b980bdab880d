#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <span>
#include <vector>

namespace reports {

// How a cell's text is placed in its rectangle: broken into lines (or columns of vertical text) and turned into
// runs of characters that the drawing writes one run at a time. Two methods exist: fixed pitch, where every
// character advances by the slot's pitch table (narrow characters half of it), and measured, where characters
// advance by their measured widths in a font at the printer's resolution, so that the screen breaks lines where
// the paper does. Both keep the characters of the no-begin list off the start of a line.

// One run: characters written from a point, each advancing by its entry (per UTF-16 unit; a surrogate pair's
// second unit advances 0). A vertical run is a column written downwards, its cell's left edge at the point.
struct TextRun {
    QString text;
    QPoint at;
    std::vector<int> advances;
    bool vertical = false;
};

struct CellTextPlacement {
    QString laidOut;  // the lines, each followed by a line feed (vertical fixed pitch: the rows of the columns)
    QRect rect;       // the text rectangle after alignment
    int lines = 0;
    double linePitch = 0;
    bool overflow = false;  // the text does not fit: drawing clips it to the cell
    int fontHeight = 0;     // measured method: the height of the font to draw with, device pixels
    std::vector<TextRun> runs;
};

struct CellTextInput {
    QString text;
    int format = 0;
    QRect rect;
    double em = 1;  // the slot's size on the device at the table scale, pixels
    int charsPerLine = 0;
    int columnCount = 0;
    double lineGap = 0;         // pixels
    double textOffsetLeft = 0;  // pixels
    double textOffsetTop = 0;   // pixels: the drawing moves the text down by it
    int verticalStart = 0;      // pixels: moves vertical text down
    QString noBegin;            // characters that must not begin a line
};

// Characters as the layouts count them, as the teacher sees them: a surrogate pair is one, and so is a base with its
// variation selectors and combining marks (葛󠄀, a decomposed が take one cell); a carriage return before a line
// feed is dropped (the pair is one line feed) and so is a lone one.
std::vector<QString> textCharacters(const QString& text);
QString joinCharacters(const std::vector<QString>& characters);
// A half-width character (U+0020 to U+007E): fixed pitch gives it half a pitch, vertical text lays it on its side.
bool isHalfWidth(const QString& character);
// A single vertical column wider than its cell by at most this part of its pitch is drawn whole, centred over the
// cell, as both methods place it.
inline constexpr int kNearlyFitsShare = 6;

// How many characters a full line gives to the next one so that the next character does not begin a line: one, or
// two when the line's last character is itself in the list. paragraphCount counts the characters since the start
// or the last line feed, this line included: a paragraph of one character gives none, one of two at most one. A
// line always keeps at least one character.
int charactersToMove(const std::vector<QString>& line, const QString& next, int paragraphCount, const QString& noBegin);

// ---- fixed pitch

// Vertical wrapping: t rows of c columns, row r holding the characters r + (c-1)t, ..., r + t, r (the first column
// rightmost), U+3000 where the text has ended; every row followed by a line feed.
QString arrangeVerticalRows(const std::vector<QString>& characters, int rows, int columns);
// Breaks into lines of at most charsPerLine characters by the no-begin rule: at most 512 characters of the text
// (the line feeds not counted) in at most 9999 lines; each line followed by a line feed.
QString breakFixedLines(const QString& text, int charsPerLine, const QString& noBegin);

// Characters per line of wrapped fixed-pitch text in a width: with the cell's own flag as many pitch-table entries
// as stay below the width less the text offset, else the width over the em. Characters per column of wrapped
// vertical text: the height over the em, less half.
int fixedCharsPerLine(double width, double textOffset, std::span<const int> pitch, double em, bool cellFixedPitch);
int fixedCharsPerColumn(double height, double em);

struct FixedPitchInput : CellTextInput {
    std::span<const int> pitch;   // the slot's pitch table
    bool cellFixedPitch = false;  // the cell asks for it; else only the class's switch does
};

// measure: the width of a string in the cell's font, pixels (used where only the class's switch asks for fixed
// pitch).
using MeasureWidth = std::function<double(const QString&)>;
CellTextPlacement layoutFixedPitch(const FixedPitchInput& in, const MeasureWidth& measure);

// ---- measured

// The measuring font at the printer's resolution: the advance of a character and the height of a line, for a font
// height it can be set to (printer pixels).
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual void SetHeight(int pixels) = 0;
    virtual int height() const = 0;
    virtual double advance(const QString& character) const = 0;
    virtual double lineHeight() const = 0;
};

// The smallest share of the size its cell asks that a text is shrunk to and still read: past it a text that keeps to
// one line is carried on to the next line (or column) of its cell instead, and a report carries on what its cell
// cannot hold even so.
inline constexpr double kLegibleShare = 0.5;

struct MeasuredInput : CellTextInput {
    int printerDpi = 600;
    int measureHeight = 1;  // the slot's size at the printer's resolution, pixels
    // Device pixels per printer pixel at scale 1 times the table scale: how measured lengths become drawn ones.
    double drawScale = 1;
    double wrapMargin = 0;  // pixels: the right edge moves in by this much for plain wrapped text
};

CellTextPlacement layoutMeasured(const MeasuredInput& in, TextMeasure& measure);

}  // namespace reports
