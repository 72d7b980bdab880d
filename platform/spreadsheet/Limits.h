#pragma once

#include <QtGlobal>

namespace platform::spreadsheet {

// The grid of a worksheet.
inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxColumns = 16384;
inline constexpr int kMaxSheetNameLength = 31;
inline constexpr int kMaxCellTextLength = 32767;

// Workbooks come from teachers' folders and are not trusted: what a read accepts at most. A file past any of
// these is refused as damaged instead of being read into memory.
inline constexpr int kMaxPackageEntries = 10000;
inline constexpr qint64 kMaxEntryBytes = 128LL * 1024 * 1024;
inline constexpr qint64 kMaxPackageBytes = 512LL * 1024 * 1024;
inline constexpr int kMaxSheets = 1024;
inline constexpr qint64 kMaxCellsPerWorkbook = 5'000'000;
inline constexpr int kMaxStyles = 64000;
inline constexpr int kMaxPicturesPerWorkbook = 2000;
inline constexpr int kMaxPictureAllocationMb = 256;
inline constexpr int kMaxPictureSide = 16384;

// What one formatting call may touch cell by cell; whole rows and columns go to the row and column formats.
inline constexpr qint64 kMaxCellsPerOperation = 4'000'000;

}  // namespace platform::spreadsheet
