/*
 * Fits the colours a workbook uses into a palette of 56 places and answers with the index the file
 * stores for a colour. The colours gathered by add are placed once, by settle, which runs on the
 * first call of index or write; a colour added later gets no place of its own and is matched to
 * what the palette holds. Alpha is dropped on the way in, so colours compare by red, green and
 * blue alone.
 */
#include "platform/spreadsheet/XlsPalette.h"

#include "platform/spreadsheet/BiffStream.h"

#include <algorithm>

namespace platform::spreadsheet::xls {

namespace {

constexpr std::uint16_t kPaletteRecord = 0x0092;
constexpr int kFirstIndex = 8;

// The standard colours of indexes 8 to 63.
constexpr std::array<QRgb, 56> kStandardColours = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
    0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
    0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
    0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
    0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

QRgb plain(QRgb colour) {
    return colour & 0xFFFFFF;
}

// The squared distance in RGB, at most 3 * 255 * 255 = 195075, which fits an int. Leaving out the
// root does not change which of two colours is nearer.
int distance(QRgb a, QRgb b) {
    const int red = qRed(a) - qRed(b);
    const int green = qGreen(a) - qGreen(b);
    const int blue = qBlue(a) - qBlue(b);
    return red * red + green * green + blue * blue;
}

}  // namespace

XlsPalette::XlsPalette() : m_colours(kStandardColours) {}

void XlsPalette::add(QRgb colour) {
    const QRgb rgb = plain(colour);
    if (std::find(m_wanted.begin(), m_wanted.end(), rgb) == m_wanted.end()) {
        m_wanted.push_back(rgb);
    }
}

void XlsPalette::settle() {
    m_settled = true;
    std::array<bool, 56> taken{};
    std::vector<QRgb> placeless;
    for (const QRgb rgb : m_wanted) {
        // A standard colour that occurs twice keeps its first place only: 0x0000FF stands at
        // places 4 and 31, and place 31 may still be given away.
        const auto standard = std::find(kStandardColours.begin(), kStandardColours.end(), rgb);
        if (standard != kStandardColours.end()) {
            taken[static_cast<std::size_t>(standard - kStandardColours.begin())] = true;
        } else {
            placeless.push_back(rgb);
        }
    }
    // The places give way from the last on, so that the basic colours of the first places go last.
    for (std::size_t place = m_colours.size(); place-- > 0 && !placeless.empty();) {
        // A single colour from outside the standard set takes place 55, which is index 63, unless
        // 0x333333 is used as well; then place 54 is tried next.
        if (!taken[place]) {
            m_colours[place] = placeless.front();
            taken[place] = true;
            placeless.erase(placeless.begin());
        }
    }
}

std::uint16_t XlsPalette::index(QRgb colour) {
    if (!m_settled) {
        settle();
    }
    const QRgb rgb = plain(colour);
    std::size_t best = 0;
    for (std::size_t place = 0; place < m_colours.size(); ++place) {
        if (m_colours[place] == rgb) {
            return static_cast<std::uint16_t>(kFirstIndex + place);
        }
        // Only a smaller distance replaces the best so far, so of two equally near colours the one
        // with the lower index wins.
        if (distance(m_colours[place], rgb) < distance(m_colours[best], rgb)) {
            best = place;
        }
    }
    return static_cast<std::uint16_t>(kFirstIndex + best);
}

void XlsPalette::write(BiffStream& stream) {
    if (!m_settled) {
        settle();
    }
    stream.begin(kPaletteRecord);
    stream.put16(static_cast<std::uint16_t>(m_colours.size()));
    for (const QRgb colour : m_colours) {
        stream.put8(static_cast<std::uint8_t>(qRed(colour)));
        stream.put8(static_cast<std::uint8_t>(qGreen(colour)));
        stream.put8(static_cast<std::uint8_t>(qBlue(colour)));
        stream.put8(0);
    }
    stream.end();
}

}  // namespace platform::spreadsheet::xls
