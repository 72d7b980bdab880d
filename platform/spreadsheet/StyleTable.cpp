#include "platform/spreadsheet/StyleTable.h"

#include <QHash>

namespace platform::spreadsheet {

namespace {

void mix(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

std::size_t colourKey(const std::optional<QRgb>& colour) {
    return colour ? (std::size_t(*colour) << 1) | 1 : 0;
}

}  // namespace

std::size_t hashStyle(const CellStyle& style) {
    std::size_t seed = qHash(style.font.name);
    mix(seed, std::hash<double>()(style.font.size));
    mix(seed, (style.font.bold ? 1 : 0) | (style.font.italic ? 2 : 0) | (style.font.strike ? 4 : 0) |
                  (static_cast<int>(style.font.underline) << 3));
    mix(seed, colourKey(style.font.colour));
    mix(seed, colourKey(style.fill));
    for (const Border& border : style.borders) {
        mix(seed, (std::size_t(border.colour) << 5) | static_cast<std::size_t>(border.line));
    }
    mix(seed, static_cast<std::size_t>(style.horizontal) | (static_cast<std::size_t>(style.vertical) << 4) |
                  (std::size_t(style.rotation) << 8) | (style.wrap ? 1 << 17 : 0) | (style.shrink ? 1 << 18 : 0));
    mix(seed, qHash(style.numberFormat));
    return seed;
}

int charsetForFace(const QString& face) {
    for (const QChar c : face) {
        if (c.unicode() > 0xff) {
            return kShiftJisCharset;
        }
    }
    return 0;
}

StyleTable::StyleTable() {
    intern(CellStyle{});
}

const CellStyle& StyleTable::at(int index) const {
    if (index < 0 || index >= size()) {
        return m_styles.front();
    }
    return m_styles[static_cast<std::size_t>(index)];
}

int StyleTable::intern(const CellStyle& style) {
    const auto found = m_index.find(style);
    if (found != m_index.end()) {
        return found->second;
    }
    const int index = size();
    m_styles.push_back(style);
    m_index.emplace(style, index);
    return index;
}

}  // namespace platform::spreadsheet
