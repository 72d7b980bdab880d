/*
 * Converts between Unix times, file times and the extra fields of a zip entry. ntfsExtraField
 * builds the field that ntfsModified can read back, and entryWriteTime tries the sources of a time
 * from the finest to the coarsest. Each parser returns nullopt for a field that is missing or too
 * short, which sends the search on to the next source.
 */
#include "EntryTime.h"

namespace archiver {

namespace {

constexpr std::uint64_t kUnixEpochInFileTimeSeconds = 11644473600ULL;
constexpr std::uint64_t kTicksPerSecond = 10000000ULL;
constexpr zip_uint16_t kNtfsTimesTag = 0x0001;
constexpr zip_uint16_t kNtfsTimesSize = 24;

// Lowest byte first, whatever the machine's own order: 0x5455 in 2 bytes becomes 55 54. getLe
// reverses it.
void putLe(std::vector<zip_uint8_t>& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<zip_uint8_t>(value >> (8 * i)));
    }
}

std::uint64_t getLe(const zip_uint8_t* p, int bytes) {
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = (value << 8) | p[i];
    }
    return value;
}

std::optional<std::uint64_t> ntfsModified(const zip_uint8_t* data, zip_uint16_t length) {
    // Four reserved bytes, then tagged blocks; tag 1 holds modified, accessed and created times.
    zip_uint16_t pos = 4;
    while (data && pos + 4 <= length) {
        const auto tag = static_cast<zip_uint16_t>(getLe(data + pos, 2));
        const auto size = static_cast<zip_uint16_t>(getLe(data + pos + 2, 2));
        pos += 4;
        // A block that claims more than is left ends the search, so nothing is read behind the
        // field. The sum is computed as int and cannot wrap at 65535.
        if (pos + size > length) {
            break;
        }
        // In a field made by ntfsExtraField the tag stands at 4, the size at 6 and the modified
        // time at 8.
        if (tag == kNtfsTimesTag && size >= 8) {
            return getLe(data + pos, 8);
        }
        pos += size;
    }
    return std::nullopt;
}

std::optional<std::uint64_t> extendedModified(const zip_uint8_t* data, zip_uint16_t length) {
    // The lowest flag bit says that a modified time follows; with the flag byte it takes 1 + 4 = 5
    // bytes.
    if (!data || length < 5 || (data[0] & 1) == 0) {
        return std::nullopt;
    }
    // Signed, so that times before 1970 survive: FF FF FF FF is -1, one second before the epoch.
    const auto seconds = static_cast<std::int32_t>(getLe(data + 1, 4));
    return fileTimeFromUnix(seconds, 0);
}

}  // namespace

std::uint64_t fileTimeFromUnix(std::time_t seconds, long nanoseconds) {
    // A negative `seconds` wraps as unsigned and the addition brings it back: -1 gives 11644473599
    // seconds. Nanoseconds below a full 100 are dropped, so 1 s and 250 ns give
    // 116444736010000002.
    return (static_cast<std::uint64_t>(seconds) + kUnixEpochInFileTimeSeconds) * kTicksPerSecond +
           static_cast<std::uint64_t>(nanoseconds / 100);
}

std::vector<zip_uint8_t> ntfsExtraField(std::uint64_t modified, std::uint64_t accessed, std::uint64_t created) {
    std::vector<zip_uint8_t> field;
    putLe(field, 0, 4);
    putLe(field, kNtfsTimesTag, 2);
    putLe(field, kNtfsTimesSize, 2);
    putLe(field, modified, 8);
    putLe(field, accessed, 8);
    putLe(field, created, 8);
    return field;
}

std::optional<std::uint64_t> entryWriteTime(zip_t* archive, zip_uint64_t index) {
    // The central directory is asked before the local header; a copy that yields no time lets the
    // other one answer.
    for (const zip_flags_t where : {ZIP_FL_CENTRAL, ZIP_FL_LOCAL}) {
        zip_uint16_t length = 0;
        const zip_uint8_t* data = zip_file_extra_field_get_by_id(archive, index, kNtfsExtraField, 0, &length, where);
        if (auto time = ntfsModified(data, length)) {
            return time;
        }
    }
    for (const zip_flags_t where : {ZIP_FL_CENTRAL, ZIP_FL_LOCAL}) {
        zip_uint16_t length = 0;
        const zip_uint8_t* data =
            zip_file_extra_field_get_by_id(archive, index, kExtendedTimestampField, 0, &length, where);
        if (auto time = extendedModified(data, length)) {
            return time;
        }
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive, index, 0, &st) != 0 || (st.valid & ZIP_STAT_MTIME) == 0) {
        return std::nullopt;
    }
    return fileTimeFromUnix(st.mtime, 0);
}

}  // namespace archiver
