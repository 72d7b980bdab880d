#pragma once

#include <cstdint>

// What the writers of the legacy workbook stream share: its grid and the start of every substream.
namespace platform::spreadsheet::xls {

inline constexpr int kXlsRows = 65536;
inline constexpr int kXlsColumns = 256;
inline constexpr int kTwipsPerPoint = 20;
// A string's flag byte: its characters take two bytes each.
inline constexpr std::uint8_t kHighByteCharacters = 0x01;

inline constexpr std::uint16_t kBofRecord = 0x0809;
inline constexpr std::uint16_t kEofRecord = 0x000A;
inline constexpr std::uint16_t kBiff8 = 0x0600;
inline constexpr std::uint16_t kBuild = 0x0DBB;
inline constexpr std::uint16_t kBuildYear = 0x07CC;
// Last edited and ever edited on Windows; readable from the BIFF8 version on.
inline constexpr std::uint32_t kHistoryFlags = 0x00000009;
inline constexpr std::uint32_t kLowestVersion = 0x00000006;

}  // namespace platform::spreadsheet::xls
