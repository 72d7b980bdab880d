#pragma once

#include "platform/spreadsheet/XlsxPackage.h"

#include <QByteArray>
#include <QRgb>

#include <array>
#include <optional>
#include <vector>

namespace platform::spreadsheet {
class Workbook;
}

namespace platform::spreadsheet::xlsx {

// The colours a read file names by number: its palette (the legacy 64 unless the file has its own) and its
// theme's twelve.
struct Palette {
    std::vector<QRgb> indexed;
    std::array<QRgb, 12> theme{};
    Palette();
    void readTheme(const QByteArray& themeXml);
    std::optional<QRgb> resolve(const pugi::xml_node& colour) const;
};

// Reads the styles part into the workbook's format table: the index of each cell format of the file in it.
// False for a part past the limits or not well formed.
bool readStyles(const QByteArray& bytes, Palette& palette, Workbook& workbook, std::vector<int>& formatIndex);

// Writes the formats `used` (indexes into the workbook's table) as the styles part; a format's number in the
// file is its position in `used`.
QByteArray writeStyles(const Workbook& workbook, const std::vector<int>& used);

}  // namespace platform::spreadsheet::xlsx
