#pragma once

#include "reports/book/CReportBase.h"

// The loop region of a school-support template sheet: the rows between "$LoopVertStart$" and "$LoopVertEnd$" (or
// the columns between "$LoopHorzStart$" and "$LoopHorzEnd$") are repeated once per pupil.
namespace support {

inline constexpr int kNoLoop = 0;
inline constexpr int kVerticalLoop = 1;
inline constexpr int kHorizontalLoop = 2;

// Removes the sheet's marker rows (or columns) and repeats the block between them so that every pupil has one; the
// region the sheet had (kind, start marker's row or column from 1, end marker's less one). A sheet without a
// complete region with at least one row or column between its markers is left as it is, with kind kNoLoop and
// start and end -1.
reports::LoopRegion ExpandLoopRegion(reports::TemplateSheet& sheet, int pupils);

// The pupil a cell (0-based) of the built page refers to: the pupil of its copy of the block, the first pupil
// outside the region.
int PupilIndexOfCell(const reports::LoopRegion& region, int column, int row, int pupils);

}  // namespace support
