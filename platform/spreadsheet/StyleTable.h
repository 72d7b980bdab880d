#pragma once

#include "platform/spreadsheet/CellStyle.h"

#include <unordered_map>
#include <vector>

namespace platform::spreadsheet {

// The workbook's distinct cell formats; cells hold an index into it. Index 0 is the default format.
class StyleTable {
public:
    StyleTable();

    const CellStyle& at(int index) const;
    // The index of an equal format, added when new.
    int intern(const CellStyle& style);
    int size() const { return static_cast<int>(m_styles.size()); }

private:
    struct Hash {
        std::size_t operator()(const CellStyle& style) const { return hashStyle(style); }
    };
    std::vector<CellStyle> m_styles;
    std::unordered_map<CellStyle, int, Hash> m_index;
};

}  // namespace platform::spreadsheet
