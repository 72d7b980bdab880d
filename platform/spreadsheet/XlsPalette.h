#pragma once

#include <QRgb>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform::spreadsheet::xls {

class BiffStream;

// The legacy format names colours by index into a palette of 56 that the file may set. The colours a workbook
// uses keep the standard places they have there; the others take the places no used colour needs, and past 56
// colours a colour takes the nearest of the palette.
class XlsPalette {
public:
    // The indexes that stand for the system's text and window colours.
    static constexpr std::uint16_t kAutomaticText = 64;
    static constexpr std::uint16_t kAutomaticBackground = 65;
    static constexpr std::uint16_t kAutomaticFont = 0x7FFF;

    XlsPalette();

    // Every colour is added before the first index is asked for.
    void add(QRgb colour);
    std::uint16_t index(QRgb colour);
    std::uint16_t index(const std::optional<QRgb>& colour, std::uint16_t automatic) {
        return colour ? index(*colour) : automatic;
    }

    // The PALETTE record.
    void write(BiffStream& stream);

private:
    void settle();

    std::array<QRgb, 56> m_colours;
    std::vector<QRgb> m_wanted;
    bool m_settled = false;
};

}  // namespace platform::spreadsheet::xls
