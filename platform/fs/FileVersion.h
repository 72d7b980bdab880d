#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace platform::fs {

// What tells one state of a file from the next: its modification time in nanoseconds since the epoch and its size.
struct FileVersion {
    std::int64_t modifiedNs = 0;
    std::int64_t size = 0;

    friend bool operator==(const FileVersion&, const FileVersion&) = default;
};

// Opens the file for reading (others may read and write it meanwhile) and takes its version; nullopt when it
// cannot be opened.
std::optional<FileVersion> ReadFileVersion(const QString& path);

}  // namespace platform::fs
