/*
 * Turns a font request into a Qt font sized in pixels. The face is first replaced by its family,
 * because a positive height is divided by the cell proportion of the family really used. Font
 * keeps the request beside the result, as the Qt font no longer tells the sign of the height or
 * the escapement.
 */
#include "platform/paint/Font.h"

#include "platform/paint/FontFaces.h"

#include <QFontMetricsF>
#include <QHash>

#include <cmath>

namespace platform::paint {

namespace {

// The character height a default-height font gets.
constexpr int kDefaultHeight = 12;
// Size at which a family's cell proportions are measured once.
constexpr int kMeasureSize = 1000;

// Cell height (ascent plus descent) per em of a family; font mapping divides a wanted cell height by it.
double cellPerEm(const QString& family) {
    static QHash<QString, double> cache;
    const auto it = cache.constFind(family);
    if (it != cache.constEnd()) {
        return *it;
    }
    QFont probe(family);
    probe.setPixelSize(kMeasureSize);
    const QFontMetricsF metrics(probe);
    const double ratio = (metrics.ascent() + metrics.descent()) / kMeasureSize;
    // A proportion of 0.5 or less is not believed; the cell then counts as one em, which also
    // keeps the later division from a zero.
    const double result = ratio > 0.5 ? ratio : 1.0;
    cache.insert(family, result);
    return result;
}

QFont::Weight weightOf(int weight) {
    if (weight <= 0) {
        return QFont::Normal;
    }
    // Other weights are held within 100 to 900.
    return static_cast<QFont::Weight>(std::clamp(weight, 100, 900));
}

}  // namespace

QFont makeQFont(const FontRequest& fontRequest) {
    const QString family = substituteFamily(fontRequest.face);
    QFont font(family);
    int pixels = kDefaultHeight;
    if (fontRequest.height > 0) {
        // At a proportion of 1.2 a cell height of 24 gives 20 pixels. At least 1 remains, since Qt
        // does not accept a pixel size of zero.
        pixels = std::max(1, static_cast<int>(std::lround(fontRequest.height / cellPerEm(family))));
    } else if (fontRequest.height < 0) {
        pixels = -fontRequest.height;
    }
    font.setPixelSize(pixels);
    font.setWeight(weightOf(fontRequest.weight));
    font.setItalic(fontRequest.italic);
    font.setUnderline(fontRequest.underline);
    font.setStrikeOut(fontRequest.strikeOut);
    if (fontRequest.quality == FontQuality::NonAntialiased) {
        font.setStyleStrategy(QFont::NoAntialias);
    }
    if (fontRequest.quality == FontQuality::Unhinted) {
        font.setHintingPreference(QFont::PreferNoHinting);
    }
    return font;
}

Font::Font(FontRequest fontRequest) : m_request(std::move(fontRequest)), m_font(makeQFont(m_request)) {}

bool Font::isSideways() const {
    // Either sign is enough: the escapement or the "@" before the face.
    return m_request.escapement == kSidewaysEscapement || m_request.face.startsWith(u'@');
}

}  // namespace platform::paint
