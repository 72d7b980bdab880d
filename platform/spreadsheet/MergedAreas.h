#pragma once

#include "platform/spreadsheet/CellRange.h"

#include <vector>

namespace platform::spreadsheet {

// The merged areas of a sheet as a file lists them, with every area that overlaps one starting before it (by row,
// then by column) left out: a cell belongs to one merged area at most. The areas kept stay in the file's order.
// Takes O(n log n) for n areas, so a file listing a great many cannot hold the reader up.
std::vector<CellRange> withoutOverlaps(const std::vector<CellRange>& areas);

}  // namespace platform::spreadsheet
