#pragma once

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace platform::spreadsheet {

// The grid of a worksheet.
inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxColumns = 16384;
inline constexpr int kMaxSheetNameLength = 31;
// What a sheet's name never holds (beside control characters and an apostrophe at either end).
inline constexpr char16_t kForbiddenSheetNameCharacters[] = u":\\/?*[]";
inline constexpr int kMaxCellTextLength = 32767;
// The sizes a sheet holds: row heights in points, column widths in the file's characters, font sizes in points.
inline constexpr double kMaxRowHeight = 409.5;
inline constexpr double kMaxColumnWidth = 255;
inline constexpr double kMinFontSize = 1;
inline constexpr double kMaxFontSize = 409;

// A number of a file held to what a sheet holds; a number that is none (NaN) takes `otherwise`.
inline double heldTo(double value, double lowest, double highest, double otherwise) {
    return std::isnan(value) ? otherwise : std::clamp(value, lowest, highest);
}

// Workbooks come from teachers' folders and are not trusted: what a read accepts at most. A file past any of
// these is refused as damaged instead of being read into memory. The largest workbook the program reads is a
// year comparison of five full grades (900 pupils each, 260 columns): about 1.2 million cells, a part of about
// 10 MB a sheet. The bounds keep room above it, and a file past them is refused before its sheets are parsed, so
// that a wrong file costs at most a few hundred MB.
inline constexpr int kMaxPackageEntries = 10000;
inline constexpr qint64 kMaxEntryBytes = 64LL * 1024 * 1024;
inline constexpr qint64 kMaxPackageBytes = 256LL * 1024 * 1024;
inline constexpr int kMaxSheets = 1024;
inline constexpr qint64 kMaxCellsPerWorkbook = 1'500'000;
inline constexpr int kMaxStyles = 64000;
inline constexpr int kMaxPicturesPerWorkbook = 2000;
inline constexpr int kMaxPictureAllocationMb = 256;
inline constexpr int kMaxPictureSide = 16384;

// What one formatting call may touch cell by cell; whole rows and columns go to the row and column formats.
inline constexpr qint64 kMaxCellsPerOperation = 4'000'000;

}  // namespace platform::spreadsheet
