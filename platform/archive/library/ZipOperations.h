#pragma once

#include "ArchiveCommand.h"
#include "platform/archive/ArchiverApi.h"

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
    kTooLarge = platform::archive::kTooLargeResult,  // an entry or the archive inflates past the bounds
};

// Extracts the entry named by each pattern (found by findNamedEntry: exactly that name, the first of it) into
// the output folder; existing files are replaced. Nothing of an entry that fails or passes the bounds is left.
int extractEntries(const ArchiveCommand& command, std::string& report);

// Reads every entry to its end within the bounds of an extraction, writing nothing, damaged entries or not: too
// large when any entry or the whole passes the bounds, else read failed when any entry is damaged or its password
// wrong, else ok.
int testEntries(const ArchiveCommand& command, std::string& report);

// Adds each file under its own file name, replacing an entry of that name; every other entry is kept as it is.
// New entries are encrypted with AES-256 when a password is given and carry the file's last-write time.
int addFiles(const ArchiveCommand& command, std::string& report);

}  // namespace archiver
