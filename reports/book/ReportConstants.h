#pragma once

#include "platform/paint/ColorRef.h"

namespace reports {

using platform::paint::ColorRef;

// The size of a report page and what a cell may hold.
inline constexpr int kReportColumns = 1024;
inline constexpr int kReportRows = 2048;
inline constexpr int kFontSlots = 17;
// A cell keeps every text a definition writes whole: the longest, a subject's 学習の様子 with each viewpoint's
// opinion of 255 characters, stays below this bound by far.
inline constexpr int kCellTextLimit = 4096;
inline constexpr int kSheetNameLimit = 31;
inline constexpr int kPitchTableSize = 512;

// A new page's row heights and column widths in millimetres.
inline constexpr double kDefaultRowHeightMm = 40.0;
inline constexpr double kDefaultColumnWidthMm = 100.0;

// The left offset (mm) of a right-aligned number, which keeps its last digit clear of the cell's right line.
inline constexpr double kNumberShift = -0.6;

// A cell background of this colour is not filled.
inline constexpr ColorRef kNoFill = 0xFFFFFF;

// Cell format flags.
inline constexpr int kFormatVertical = 0x1;
inline constexpr int kFormatWrap = 0x2;
inline constexpr int kFormatMiddle = 0x4;
inline constexpr int kFormatBottom = 0x8;
inline constexpr int kFormatCentre = 0x10;
inline constexpr int kFormatRight = 0x20;
inline constexpr int kFormatShrink = 0x40;
inline constexpr int kFormatDistribute = 0x80;

// Border sides of the border operations.
inline constexpr int kSideTop = 0x1;
inline constexpr int kSideBottom = 0x2;
inline constexpr int kSideLeft = 0x4;
inline constexpr int kSideRight = 0x8;
inline constexpr int kSideRising = 0x10;
inline constexpr int kSideFalling = 0x20;

// Border style codes (a line's style selects its pen by its first bit in the pen order).
inline constexpr int kBorderThin = 0x1;
inline constexpr int kBorderDotted = 0x2;
inline constexpr int kBorderThick = 0x4;
inline constexpr int kBorderThick2 = 0x8;
inline constexpr int kBorderDashed = 0x10;
inline constexpr int kBorderDashDot = 0x20;
inline constexpr int kBorderDashDotDot = 0x40;
inline constexpr int kBorderMedium = 0x80;
inline constexpr int kBorderHairline = 0x100;

// Merge edge flags: where a cell lies in its merged block.
inline constexpr int kMergeNotFirstRow = 0x1;
inline constexpr int kMergeNotLastRow = 0x2;
inline constexpr int kMergeNotFirstColumn = 0x4;
inline constexpr int kMergeNotLastColumn = 0x8;

// Floating flags: any bit makes the cell floating; these two place it.
inline constexpr int kFloatFromRight = 0x2;
inline constexpr int kFloatBelowBody = 0x4;
// Floating cells are drawn only in the first rows and the last rows of a page.
inline constexpr int kFloatingHeadRows = 3;
inline constexpr int kFloatingTailRows = 6;

// Cell object kinds.
inline constexpr int kObjectGraph = 4;
inline constexpr int kObjectImage = 7;

// Font slot style bits.
inline constexpr int kSlotBold = 0x1;
inline constexpr int kSlotFirstFace = 0x2;

// Orientation and view mode.
inline constexpr int kPortrait = 0;
inline constexpr int kLandscape = 1;
inline constexpr int kSheetView = 0;
inline constexpr int kPageView = 1;

// Paper and margins of a new control: A4, 10 mm on every side (hundredths of a millimetre).
inline constexpr int kA4ShortMm = 210;
inline constexpr int kA4LongMm = 297;
inline constexpr int kDefaultMarginHundredths = 1000;

}  // namespace reports
