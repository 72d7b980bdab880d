#pragma once

#include "reports/class/achievement/MergeOpinionCodes.h"

#include <vector>

namespace support {

// The sentence codes of the pupil opinion list, shared by every opening of that screen: one row per listed pupil,
// the codes as loaded for the current term in the first five columns and the current codes in the last five. The
// main frame owns it; every load of the list sizes it to the class's roster.
struct OpinionCodesTable {
    std::vector<reports::OpinionCodeRow> rows;

    // The pupil's codes changed since the load: the two halves of his row differ.
    bool CodesChanged(int row) const;
    // The row's current codes, the second half.
    reports::OpinionCodeList CurrentCodes(int row) const;
};

}  // namespace support
