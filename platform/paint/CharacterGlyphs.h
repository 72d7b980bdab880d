#pragma once

#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>

#include <memory>
#include <vector>

class QFont;
class QPaintDevice;
class QPainter;

namespace platform::paint {

// One glyph of a character as Qt's text drawing shapes the character alone: the font that holds it (the font asked
// for or a fallback), its index there and its offset from the pen on the baseline.
struct CharacterGlyph {
    QRawFont font;
    quint32 index = 0;
    QPointF offset;
};

// A character shaped alone in a font on a device, and its advance there. A character that is not drawable as glyphs
// (a decorated font, or one Qt's shaping gives no glyph) is drawn as text.
struct CharacterGlyphs {
    bool drawable = false;
    double advance = 0;
    std::vector<CharacterGlyph> glyphs;
};

// The character's shaping in the font on the device, made once while the font database stays as it is. Text
// written character by character is shaped per character, which costs more than drawing it.
std::shared_ptr<const CharacterGlyphs> characterGlyphs(const QFont& font, const QPaintDevice* device,
                                                       const QString& character);

// Drawable characters gathered at their pens and drawn together, one glyph run per font: a printer then writes one
// text object where it wrote one per character.
class GlyphRunCollector {
public:
    void add(const CharacterGlyphs& glyphs, QPointF pen);
    bool empty() const { return m_runs.empty(); }
    // Draws what was gathered in the painter's pen and transformation, and forgets it.
    void draw(QPainter& painter);

private:
    struct Run {
        QRawFont font;
        QList<quint32> indexes;
        QList<QPointF> positions;
    };
    std::vector<Run> m_runs;
};

}  // namespace platform::paint
