// The archiver's exported entry points. Nothing may escape them but their result codes.

#include "platform/archive/ArchiverApi.h"

#include "ArchiveCommand.h"
#include "EntryTime.h"
#include "NamedEntry.h"
#include "ZipOperations.h"

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <string>

#define ARCHIVER_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// What an ArchiverHandle points to: SevenZipOpenArchive makes it and SevenZipCloseArchive deletes
// it. SevenZipFindFirst leaves its result in `found` for SevenZipGetWriteTimeEx; -1 stands for no
// entry.
struct OpenArchive {
    zip_t* archive = nullptr;
    zip_int64_t found = -1;
};

// The password given for the archive opened next.
std::string& pendingPassword() {
    // Kept per thread, so a password reaches only archives opened on the thread that set it, and
    // it stays in force there until it is set again.
    static thread_local std::string password;
    return password;
}

void writeReport(const std::string& report, char* output, unsigned long size) {
    if (!output || size == 0) {
        return;
    }
    // One byte is kept for the terminator: with a size of 8, a report of 10 characters is cut to 7
    // and the zero goes to output[7].
    const size_t n = std::min<size_t>(report.size(), size - 1);
    std::memcpy(output, report.data(), n);
    output[n] = '\0';
}

}  // namespace

ARCHIVER_EXPORT int SevenZip(void* /*window*/, const char* command, char* output, unsigned long outputSize) {
    try {
        std::string report;
        // Stays the result when the command is null or does not parse; in the second case the
        // report carries the parser's reason.
        int code = archiver::kBadCommand;
        if (command) {
            if (auto parsed = archiver::parseCommand(command, report)) {
                switch (parsed->kind) {
                    case archiver::ArchiveCommand::Kind::Extract:
                        code = archiver::extractEntries(*parsed, report);
                        break;
                    case archiver::ArchiveCommand::Kind::Add:
                        code = archiver::addFiles(*parsed, report);
                        break;
                    case archiver::ArchiveCommand::Kind::Test:
                        code = archiver::testEntries(*parsed, report);
                        break;
                }
            }
        }
        writeReport(report, output, outputSize);
        return code;
    } catch (...) {
        return archiver::kInternalError;
    }
}

ARCHIVER_EXPORT int SevenZipSetDefaultPassword(ArchiverHandle /*archive*/, const char* password) {
    try {
        // The handle is ignored: the password counts for later opens, not for archives already
        // open. Null clears it.
        pendingPassword() = password ? password : "";
        return 0;
    } catch (...) {
        return archiver::kInternalError;
    }
}

ARCHIVER_EXPORT ArchiverHandle SevenZipOpenArchive(void* /*window*/, const char* path, unsigned long /*mode*/) {
    if (!path) {
        return nullptr;
    }
    try {
        int error = 0;
        zip_t* archive = zip_open(path, ZIP_RDONLY, &error);
        if (!archive) {
            return nullptr;
        }
        if (!pendingPassword().empty()) {
            zip_set_default_password(archive, pendingPassword().c_str());
        }
        return new OpenArchive{archive, -1};
    } catch (...) {
        return nullptr;
    }
}

// Looks the entry up by its exact name; wildcards are not expanded. A search that finds nothing
// sets `found` to -1, so the time of an earlier entry cannot be read after it.
ARCHIVER_EXPORT int SevenZipFindFirst(ArchiverHandle handle, const char* pattern, ArchiverEntryInfo* info) {
    auto* open = static_cast<OpenArchive*>(handle);
    if (!open || !pattern) {
        return -1;
    }
    try {
        // The entry an extraction of that name takes, so that its time is the time of what was read.
        open->found = archiver::findNamedEntry(open->archive, pattern);
        if (open->found < 0) {
            return -1;
        }
        if (info) {
            const auto index = static_cast<zip_uint64_t>(open->found);
            zip_stat_t st;
            zip_stat_init(&st);
            zip_stat_index(open->archive, index, 0, &st);
            // zip_stat_init cleared the valid bits, so a size that libzip does not supply is told
            // as 0.
            info->originalSize = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
            info->compressedSize = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
            std::strncpy(info->name, pattern, sizeof info->name - 1);
            info->name[sizeof info->name - 1] = '\0';
        }
        return 0;
    } catch (...) {
        return -1;
    }
}

// Needs a successful SevenZipFindFirst before it. Here 1 means success and 0 failure, while the
// lookup and the close return 0 for success.
ARCHIVER_EXPORT int SevenZipGetWriteTimeEx(ArchiverHandle handle, std::uint64_t* fileTime) {
    auto* open = static_cast<OpenArchive*>(handle);
    if (!open || open->found < 0 || !fileTime) {
        return 0;
    }
    const auto time = archiver::entryWriteTime(open->archive, static_cast<zip_uint64_t>(open->found));
    if (!time) {
        return 0;
    }
    *fileTime = *time;
    return 1;
}

ARCHIVER_EXPORT int SevenZipCloseArchive(ArchiverHandle handle) {
    auto* open = static_cast<OpenArchive*>(handle);
    if (!open) {
        return -1;
    }
    // The archive was opened read-only, so there is nothing to write back. zip_discard frees the
    // zip_t as well, and the handle must not be used afterwards.
    zip_discard(open->archive);
    delete open;
    return 0;
}
