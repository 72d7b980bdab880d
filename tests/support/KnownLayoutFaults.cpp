#include "tests/support/KnownLayoutFaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace tests {

namespace {

// Every screen and dialog shows whole and apart today; a fault that cannot be mended at once goes here, by
// window, with what was measured.
const std::array<LayoutFault, 0> kScreenFaults = {};
const std::array<LayoutFault, 0> kDialogFaults = {};

}  // namespace

std::span<const LayoutFault> knownScreenFaults() {
    return kScreenFaults;
}

std::span<const LayoutFault> knownDialogFaults() {
    return kDialogFaults;
}

void expectOnlyKnownFaults(const std::vector<LayoutFault>& found, std::span<const LayoutFault> known,
                           bool everyWindowSeen) {
    for (const LayoutFault& f : found) {
        const bool listed = std::any_of(known.begin(), known.end(), [&](const LayoutFault& k) { return k.sameAs(f); });
        EXPECT_TRUE(listed) << "new: " << f.describe().toStdString();
    }
    if (!everyWindowSeen) {
        return;
    }
    for (const LayoutFault& k : known) {
        const bool seen = std::any_of(found.begin(), found.end(), [&](const LayoutFault& f) { return k.sameAs(f); });
        EXPECT_TRUE(seen) << "listed but no longer found, take it off the list: " << k.describe().toStdString();
    }
}

}  // namespace tests
