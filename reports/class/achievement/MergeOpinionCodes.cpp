/*
 * Works in place on the last five columns of one table row, treating them as a list from oldest to
 * newest whose length is the run of positive codes at its front.
 */
#include "reports/class/achievement/MergeOpinionCodes.h"

namespace reports {

void MergeOpinionCodes(int row, std::span<OpinionCodeRow> table, OpinionCodeList& codes) {
    if (row < 0 || static_cast<size_t>(row) >= table.size()) {
        return;
    }
    constexpr int kFirstSlot = kOpinionCodeColumns - kOpinionCodeSlots;
    std::int32_t* codeSlots = table[static_cast<size_t>(row)].data() + kFirstSlot;
    int filled = 0;
    while (filled < kOpinionCodeSlots && codeSlots[filled] > 0) {
        ++filled;
    }
    for (const std::int32_t code : codes) {
        if (code <= 0) {
            break;
        }
        int found = 0;
        while (found < filled && codeSlots[found] != code) {
            ++found;
        }
        if (found < filled) {
            // Slots 3 7 9 0 0 and the code 3 give 7 9 3 0 0: the codes behind the found one move
            // up, and it takes the last filled slot.
            for (int k = found; k + 1 < filled; ++k) {
                codeSlots[k] = codeSlots[k + 1];
            }
            codeSlots[filled - 1] = code;
        } else if (filled < kOpinionCodeSlots) {
            codeSlots[filled++] = code;
        } else {
            for (int k = 0; k + 1 < kOpinionCodeSlots; ++k) {
                codeSlots[k] = codeSlots[k + 1];
            }
            codeSlots[kOpinionCodeSlots - 1] = code;
        }
    }
    for (int k = 0; k < kOpinionCodeSlots; ++k) {
        codes[static_cast<size_t>(k)] = codeSlots[k];
    }
}

}  // namespace reports
