#pragma once

#include "common/ExactRates.h"

#include <optional>

namespace common {

// The rate of points over full marks where a figure is printed or drawn, by the program's one rounding: none without
// full marks, for nothing was measured and a 0 would read as a result; a negative rate (a reading of bad points) is
// none either.
inline std::optional<int> PercentOverFullMarks(long long points, long long fullMarks) {
    const int rate = RoundedPercent(points, fullMarks);
    return rate < 0 ? std::nullopt : std::optional(rate);
}

}  // namespace common
