/*
 * Compares and extracts the two halves of a pupil's code row. A row outside the table counts as
 * unchanged and yields value-initialised codes.
 */
#include "support/OpinionCodesTable.h"

namespace support {

bool OpinionCodesTable::CodesChanged(int row) const {
    if (row < 0 || row >= static_cast<int>(rows.size())) {
        return false;
    }
    const reports::OpinionCodeRow& r = rows[static_cast<size_t>(row)];
    for (int slot = 0; slot < reports::kOpinionCodeSlots; ++slot) {
        // Slot n as loaded sits kOpinionCodeSlots places before slot n as it is now.
        if (r[static_cast<size_t>(slot)] != r[static_cast<size_t>(slot + reports::kOpinionCodeSlots)]) {
            return true;
        }
    }
    return false;
}

reports::OpinionCodeList OpinionCodesTable::CurrentCodes(int row) const {
    reports::OpinionCodeList codes{};
    if (row >= 0 && row < static_cast<int>(rows.size())) {
        const reports::OpinionCodeRow& r = rows[static_cast<size_t>(row)];
        std::copy(r.begin() + reports::kOpinionCodeSlots, r.end(), codes.begin());
    }
    return codes;
}

}  // namespace support
