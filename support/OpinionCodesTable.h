#pragma once

#include <array>
#include <cstdint>

namespace support {

// The sentence codes of the pupil opinion list, shared by every opening of that screen: one row per listed
// pupil, the codes as loaded for the current term in the first five columns and the current codes in the last
// five. The main frame owns it; it starts all zero.
struct OpinionCodesTable {
    static constexpr int kRows = 45;
    static constexpr int kColumns = 10;

    std::array<std::array<std::int32_t, kColumns>, kRows> codes{};
};

}  // namespace support
