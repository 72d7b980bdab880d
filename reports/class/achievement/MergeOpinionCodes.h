#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace reports {

// A row of the opinion code table: five columns the merge leaves alone, then the five code slots.
inline constexpr int kOpinionCodeColumns = 10;
inline constexpr int kOpinionCodeSlots = 5;
using OpinionCodeRow = std::array<std::int32_t, kOpinionCodeColumns>;
using OpinionCodeList = std::array<std::int32_t, kOpinionCodeSlots>;

// Keeps the codes of the last five sentences pasted into the row, the most recent last: each of the caller's codes
// (up to the first of 0 or less) moves to the end when the row has it, else is appended, pushing the oldest out
// when all five slots are filled. The caller's list then holds the row's slots. A row outside the table changes
// nothing.
void MergeOpinionCodes(int row, std::span<OpinionCodeRow> table, OpinionCodeList& codes);

}  // namespace reports
