#pragma once

#include <QString>

#include <optional>

namespace common {

// Free space in KiB of the drive that holds the path, or of the program's drive without a path.
// A network drive answers 268435455 without asking; a failed query gives 0.
quint64 GetDiskFreeKB(const std::optional<QString>& path = std::nullopt);

inline constexpr quint64 kNetworkFreeSpaceKB = 268435455;

}  // namespace common
