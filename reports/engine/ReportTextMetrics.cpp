/*
 * Makes fonts and text measures on first request and hands out the same object on later ones. A
 * caller gets a measure by face and weight, sets its pixel height and then reads advances; before
 * a height is set they are 0. References from the cache hold until Clear, since the maps store
 * shared pointers and moving an entry leaves the object in place.
 */
#include "reports/engine/ReportTextMetrics.h"

#include <QFontMetricsF>

namespace reports {

using platform::paint::Font;
using platform::paint::FontRequest;

FontMeasure::FontMeasure(QString face, int weight) : m_face(std::move(face)), m_weight(weight) {}

void FontMeasure::SetHeight(int pixels) {
    // A height of 0 or less measures as 1 pixel.
    m_height = std::max(1, pixels);
    auto& size = m_sizes[m_height];
    if (!size) {
        size = std::make_shared<Size>();
        FontRequest fontRequest;
        fontRequest.face = m_face;
        fontRequest.height = m_height;
        fontRequest.weight = m_weight;
        size->font = platform::paint::makeQFont(fontRequest);
        size->font.setHintingPreference(QFont::PreferNoHinting);
        const QFontMetricsF metrics(size->font);
        size->lineHeight = metrics.ascent() + metrics.descent();
    }
    // The raw pointer outlives later inserts into m_sizes, because each Size sits behind its own
    // shared pointer.
    m_current = size.get();
}

double FontMeasure::advance(const QString& character) const {
    if (!m_current) {
        return 0;
    }
    // A character is measured once per height; width measures its string anew on each call.
    const auto it = m_current->advances.constFind(character);
    if (it != m_current->advances.constEnd()) {
        return *it;
    }
    const double a = QFontMetricsF(m_current->font).horizontalAdvance(character);
    m_current->advances.insert(character, a);
    return a;
}

double FontMeasure::lineHeight() const {
    return m_current ? m_current->lineHeight : 0;
}

double FontMeasure::width(const QString& text) const {
    return m_current ? QFontMetricsF(m_current->font).horizontalAdvance(text) : 0;
}

const Font& TextFontCache::font(const FontRequest& fontRequest) {
    auto& f = m_fonts[FontKey{fontRequest.face, fontRequest.height, fontRequest.weight, fontRequest.escapement,
                              fontRequest.quality}];
    if (!f) {
        f = std::make_shared<Font>(fontRequest);
    }
    return *f;
}

FontMeasure& TextFontCache::measure(const QString& face, int weight) {
    auto& m = m_measures[MeasureKey{face, weight}];
    if (!m) {
        m = std::make_shared<FontMeasure>(face, weight);
    }
    return *m;
}

void TextFontCache::Clear() {
    m_fonts.clear();
    m_measures.clear();
}

}  // namespace reports
