
#include "platform/text/FixedDecimal.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace platform::text {

QString fixedDecimal(double value, int decimals) {
    // Enough for any double in fixed form: 309 digits before the point, the sign, the point and the decimals.
    constexpr int kLongestWhole = 312;
    constexpr int kMostDecimals = 64;
    std::array<char, kLongestWhole + kMostDecimals> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed,
                                            std::clamp(decimals, 0, kMostDecimals));
    return error == std::errc() ? QString::fromLatin1(text.data(), end - text.data()) : QString();
}

}  // namespace platform::text
