#pragma once

#include <zip.h>

#include <cstdint>
#include <ctime>
#include <optional>
#include <vector>

namespace archiver {

// File times count 100 ns units since 1601-01-01 UTC.
std::uint64_t fileTimeFromUnix(std::time_t seconds, long nanoseconds);

// The NTFS extra field (id 0x000a) carrying the three times with their full resolution.
inline constexpr zip_uint16_t kNtfsExtraField = 0x000a;
// The extended timestamp field (id 0x5455) that carries Unix seconds.
inline constexpr zip_uint16_t kExtendedTimestampField = 0x5455;

std::vector<zip_uint8_t> ntfsExtraField(std::uint64_t modified, std::uint64_t accessed, std::uint64_t created);

// The last-write time of an entry: the NTFS field when there is one, then the extended timestamp, then the
// DOS time of the entry header.
std::optional<std::uint64_t> entryWriteTime(zip_t* archive, zip_uint64_t index);

}  // namespace archiver
