#pragma once

#include "platform/spreadsheet/CellStyle.h"
#include "platform/spreadsheet/XlsPalette.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <vector>

namespace platform::spreadsheet {
class Workbook;
}

namespace platform::spreadsheet::xls {

class BiffStream;

// What the legacy format holds at most of the formats.
// FONT records: the four copies of the first font count.
inline constexpr int kMaxFonts = 510;
inline constexpr int kMaxCustomNumberFormats = 210;
inline constexpr int kMaxCellFormats = 4050 - 16;
// The characters of a number format's code.
inline constexpr int kMaxNumberFormatLength = 255;

// The cell formats a workbook's cells, rows and columns use, as the file's fonts, number formats and extended
// formats (XF). The first sixteen XFs are the Normal style and its fifteen companions; the workbook's default
// format is XF 15, the cell XF every file has, and the others follow it in the order they are met.
class XlsStyles {
public:
    explicit XlsStyles(const Workbook& workbook);

    // The XF of a format index of the workbook's table; the default XF for a format no cell uses.
    std::uint16_t xf(int style) const {
        const auto index = static_cast<std::size_t>(style);
        return index < m_xfs.size() && m_xfs[index] >= 0 ? static_cast<std::uint16_t>(m_xfs[index]) : kDefaultXf;
    }
    const Font& cellFont(int style) const;
    // The file's index of a font, added when new (for formatted runs of text).
    std::uint16_t font(const Font& font);

    int fontCount() const { return static_cast<int>(m_fonts.size()); }
    // The FONT records the file holds: the first font four times, then the others.
    int fontRecordCount() const;
    int customFormatCount() const { return static_cast<int>(m_customFormats.size()); }
    int cellFormatCount() const { return static_cast<int>(m_used.size()); }

    // FONT, FORMAT, XF and STYLE records and the palette, in the order the format requires.
    void write(BiffStream& stream);

    static constexpr std::uint16_t kDefaultXf = 15;

private:
    void use(int style);
    std::uint16_t numberFormat(const QString& code);
    void writeXf(BiffStream& stream, const CellStyle& style, bool styleXf, std::uint8_t parts);

    const Workbook& m_workbook;
    std::vector<int> m_xfs;   // XF by format index, -1 when unused
    std::vector<int> m_used;  // format indexes of XF 16 and on
    std::vector<Font> m_fonts;
    QHash<QString, std::uint16_t> m_customFormats;
    std::vector<QString> m_customOrder;
    XlsPalette m_palette;
};

}  // namespace platform::spreadsheet::xls
