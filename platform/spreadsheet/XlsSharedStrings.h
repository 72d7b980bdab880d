#pragma once

#include <QHash>
#include <QString>

#include <cstdint>
#include <vector>

namespace platform::spreadsheet::xls {

class BiffStream;

// A run of formatted text: from this character on, the text is in this font (the file's index).
struct TextRun {
    std::uint16_t first = 0;
    std::uint16_t font = 0;
};

// The texts of all cells, each plain text once, as the SST record with its CONTINUE records and the EXTSST
// record that indexes it.
class XlsSharedStrings {
public:
    std::uint32_t plain(const QString& text);
    std::uint32_t rich(const QString& text, std::vector<TextRun> runs);

    void write(BiffStream& stream) const;

private:
    struct Item {
        QString text;
        std::vector<TextRun> runs;
    };
    std::vector<Item> m_items;
    QHash<QString, std::uint32_t> m_plain;
    std::uint32_t m_total = 0;
};

}  // namespace platform::spreadsheet::xls
