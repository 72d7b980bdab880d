/*
 * Turns single characters into glyphs with offsets, keeps the results, and gathers them again into
 * glyph runs by font. characterGlyphs looks up font, resolution and character in a hash of the
 * calling thread and lets shape work out a miss. The atomic font generation is shared by the
 * threads: once it is bumped, each cache empties itself at its next lookup. Callers pass drawable
 * results to GlyphRunCollector::add and then call draw, since add itself paints nothing.
 */
#include "platform/paint/CharacterGlyphs.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QHashFunctions>
#include <QPaintDevice>
#include <QPainter>
#include <QPointer>
#include <QTextLayout>
#include <QThread>

#include <atomic>
#include <memory>

namespace platform::paint {

namespace {

// Enough for the characters of every font a report uses; a cache past it starts again.
constexpr qsizetype kCacheLimit = 8192;

// Holds the device's vertical resolution, not the device, so devices of equal resolution share
// entries.
struct Key {
    QFont font;
    int dpi = 0;
    QString character;
    bool operator==(const Key&) const = default;
};

size_t qHash(const Key& key, size_t seed) {
    return qHashMulti(seed, key.font, key.dpi, key.character);
}

// Bumped when fonts are added or removed: the shaping kept names font engines that may no longer be chosen.
std::atomic<unsigned> g_fontGeneration{0};

// The connection is made from the application's own thread, once per application object. The
// QPointer goes null when that object is destroyed, so a later one is connected anew.
void watchFontDatabase() {
    static QPointer<QGuiApplication> watched;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || watched == app || QThread::currentThread() != app->thread()) {
        return;
    }
    watched = app;
    QObject::connect(app, &QGuiApplication::fontDatabaseChanged, app, [] { ++g_fontGeneration; });
}

CharacterGlyphs shape(const QFont& font, const QPaintDevice* device, const QString& character) {
    CharacterGlyphs result;
    // Set before the early returns, so a character that must be drawn as text still has its
    // advance.
    result.advance = QFontMetricsF(font, device).horizontalAdvance(character);
    if (font.underline() || font.overline() || font.strikeOut()) {
        return result;  // decorations are drawn along the text item
    }
    QTextLayout layout(character, font, device);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid()) {
        return result;
    }
    // Qt measures glyph positions from the layout's origin; subtracting the baseline makes them
    // offsets from the pen. With an ascent of 10, a glyph at y 10 gets offset 0.
    const QPointF baseline(line.x(), line.y() + line.ascent());
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        if (!raw.isValid() || indexes.size() != positions.size()) {
            // Half a character must not be drawn, so glyphs of earlier runs are dropped too.
            result.glyphs.clear();
            return result;
        }
        for (qsizetype i = 0; i < indexes.size(); ++i) {
            result.glyphs.push_back({raw, indexes[i], positions[i] - baseline});
        }
    }
    result.drawable = !result.glyphs.empty();
    return result;
}

}  // namespace

std::shared_ptr<const CharacterGlyphs> characterGlyphs(const QFont& font, const QPaintDevice* device,
                                                       const QString& character) {
    struct Cache {
        unsigned generation = 0;
        QHash<Key, std::shared_ptr<const CharacterGlyphs>> entries;
    };
    thread_local Cache cache;
    watchFontDatabase();
    const unsigned generation = g_fontGeneration.load();
    // Checked before the lookup, so a full cache is emptied even for a character it holds. Results
    // already handed out live on through their shared pointers.
    if (cache.generation != generation || cache.entries.size() >= kCacheLimit) {
        cache.entries.clear();
        cache.generation = generation;
    }
    Key key{font, device ? device->logicalDpiY() : 0, character};
    const auto found = cache.entries.constFind(key);
    if (found != cache.entries.constEnd()) {
        return *found;
    }
    auto glyphs = std::make_shared<const CharacterGlyphs>(shape(font, device, character));
    cache.entries.insert(std::move(key), glyphs);
    return glyphs;
}

// Glyphs keep their order within a font, but not between fonts: a run is drawn where its font
// first appeared.
void GlyphRunCollector::add(const CharacterGlyphs& glyphs, QPointF pen) {
    for (const CharacterGlyph& glyph : glyphs.glyphs) {
        Run* run = nullptr;
        for (Run& r : m_runs) {
            if (r.font == glyph.font) {
                run = &r;
                break;
            }
        }
        if (!run) {
            run = &m_runs.emplace_back();
            run->font = glyph.font;
        }
        run->indexes.push_back(glyph.index);
        run->positions.push_back(pen + glyph.offset);
    }
}

void GlyphRunCollector::draw(QPainter& painter) {
    for (const Run& run : m_runs) {
        QGlyphRun glyphs;
        glyphs.setRawFont(run.font);
        glyphs.setGlyphIndexes(run.indexes);
        glyphs.setPositions(run.positions);
        // The positions already include the pens, hence the origin of zero.
        painter.drawGlyphRun(QPointF(0, 0), glyphs);
    }
    m_runs.clear();
}

}  // namespace platform::paint
