#pragma once

#include "reports/book/ReportConstants.h"

#include <array>

// The measures and styles of the class score list's sheet.
namespace reports::classdefinitions::scoresheet {

inline constexpr int kThin = kBorderThin;
inline constexpr int kHeavy = kBorderThick;
inline constexpr int kAllSides = kSideTop | kSideBottom | kSideLeft | kSideRight;

// Font slots of the class report font set.
inline constexpr int kSmallSlot = 0;
inline constexpr int kNameHeadingSlot = 2;
inline constexpr int kHeadingSlot = 5;
inline constexpr int kThreeDigitSlot = 9;
inline constexpr int kTitleSlot = 10;
inline constexpr int kNumberSlot = 12;
inline constexpr int kMarkSlot = 14;

// The text colours of the levels A to E (the highest grade first in the tally).
inline constexpr std::array<ColorRef, 5> kLevelColours = {0x0000FF, 0x008000, 0x8B0000, 0x802EAB, 0x2A4ABD};

inline constexpr int kTitleRows = 4;
inline constexpr int kTitleColumns = 2;
inline constexpr int kSheetColumns = 30;
inline constexpr int kSubjectRow = 2;
inline constexpr int kViewpointRow = 3;
inline constexpr int kFirstBodyRow = 4;
inline constexpr int kFirstBodyColumn = 2;
inline constexpr double kColumnMm = 5.0;
inline constexpr double kBodyRowMm = 4.0;
inline constexpr double kViewpointRowMm = 5.0;
inline constexpr double kPupilColumnMm = 9.0;
inline constexpr double kTallyMm = 25.0;
// The height a character of the heading slot's 10-point font takes written downwards, with its spacing: a subject's
// rows together are at least as tall as its name written so in the down layout.
inline constexpr double kDownwardCharacterMm = 4.0;
// The down layout fills the sheet with empty pupil columns up to these columns.
inline constexpr int kLastPrintedFiller = 19;
inline constexpr int kLastScreenFiller = 26;

}  // namespace reports::classdefinitions::scoresheet
