#pragma once

#include "ArchiveCommand.h"

#include <string>

namespace archiver {

// Result codes of the command runner.
enum ResultCode : int {
    kOk = 0,
    kBadCommand = 1,
    kOpenFailed = 2,
    kNothingMatched = 3,
    kReadFailed = 4,
    kWriteFailed = 5,
    kInternalError = 6,
};

// Extracts every entry whose file name matches one of the patterns into the output folder, without the
// entry's folders; existing files are replaced.
int extractEntries(const ArchiveCommand& command, std::string& report);

// Adds each file under its own file name, replacing an entry of that name; every other entry is kept as it is.
// New entries are encrypted with AES-256 when a password is given and carry the file's last-write time.
int addFiles(const ArchiveCommand& command, std::string& report);

}  // namespace archiver
