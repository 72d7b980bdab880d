#pragma once

#include "tests/support/LayoutFaults.h"

#include <span>
#include <vector>

namespace tests {

// The faults of the screens and dialogs that are known and not mended yet, by window. A fault found that is not
// listed fails, and so does a listed fault no longer found: the list only shrinks.
std::span<const LayoutFault> knownScreenFaults();
std::span<const LayoutFault> knownDialogFaults();

// Fails the running test for every fault found that is not known and, when asked (a sweep that saw every window of
// the list), for every known fault not found.
void expectOnlyKnownFaults(const std::vector<LayoutFault>& found, std::span<const LayoutFault> known,
                           bool everyWindowSeen = true);

}  // namespace tests
