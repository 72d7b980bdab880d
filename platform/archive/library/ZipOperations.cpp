#include "ZipOperations.h"

#include "AtomicArchiveSource.h"
#include "EntryReader.h"
#include "EntryTime.h"
#include "InflateBudget.h"
#include "NamedEntry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace archiver {

namespace {

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveCloser>;

// The output folder and the folders above it, as far as they are missing.
bool makeFolders(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return !error && std::filesystem::is_directory(folder, error);
}

constexpr size_t kCopyChunk = 1 << 16;

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A declared size past the limit is refused before anything is inflated; the data it stands for would be.
bool declaresMoreThan(zip_t* archive, zip_uint64_t index, std::uint64_t limit) {
    zip_stat_t st;
    zip_stat_init(&st);
    return zip_stat_index(archive, index, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && st.size > limit;
}

// Reads the entry to its end, handing each piece to `take`, and checks its CRC or authentication code. No more
// than `limit` bytes may come out, whatever the entry declares; `inflated` tells how many did.
template <typename Take>
int readEntry(zip_t* archive, zip_uint64_t index, std::uint64_t limit, std::uint64_t& inflated, std::string& report,
              Take take) {
    inflated = 0;
    if (declaresMoreThan(archive, index, limit)) {
        report = "entry too large";
        return kTooLarge;
    }
    EntryReader entry(archive, index);
    if (!entry.isOpen()) {
        report = "cannot open entry: " + entry.error();
        return kReadFailed;
    }
    std::vector<char> buffer(kCopyChunk);
    for (;;) {
        const zip_int64_t n = entry.read(buffer.data(), buffer.size());
        if (n < 0) {
            report = "cannot read entry: " + entry.error();
            return kReadFailed;
        }
        if (n == 0) {
            break;
        }
        inflated += static_cast<std::uint64_t>(n);
        if (inflated > limit) {
            report = "entry too large";
            return kTooLarge;
        }
        if (!take(buffer.data(), static_cast<size_t>(n))) {
            return kWriteFailed;
        }
    }
    if (!entry.finish()) {
        report = entry.error();
        return kReadFailed;
    }
    return kOk;
}

// Writes one entry to the target through a temporary file, so a failed or refused extraction never leaves half a
// file.
int extractOne(zip_t* archive, zip_uint64_t index, const std::string& target, InflateBudget& budget,
               std::string& report) {
    std::string tmpl = target + ".XXXXXX";
    const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0) {
        report = "cannot create " + target;
        return kWriteFailed;
    }
    std::uint64_t inflated = 0;
    int code = readEntry(archive, index, budget.nextEntry(), inflated, report, [&](const char* data, size_t size) {
        if (writeAll(fd, data, size)) {
            return true;
        }
        report = "cannot write " + target;
        return false;
    });
    budget.spend(inflated);
    if (::close(fd) != 0 && code == kOk) {
        code = kWriteFailed;
    }
    if (code == kOk && ::rename(tmpl.c_str(), target.c_str()) != 0) {
        report = "cannot replace " + target;
        code = kWriteFailed;
    }
    if (code != kOk) {
        ::unlink(tmpl.c_str());
    }
    return code;
}

ArchivePtr openForReading(const ArchiveCommand& command, std::string& report) {
    int error = 0;
    ArchivePtr archive(zip_open(command.archive.c_str(), ZIP_RDONLY, &error));
    if (!archive) {
        report = "cannot open " + command.archive;
        return nullptr;
    }
    if (!command.password.empty()) {
        zip_set_default_password(archive.get(), command.password.c_str());
    }
    return archive;
}

}  // namespace

int extractEntries(const ArchiveCommand& command, std::string& report) {
    if (!makeFolders(command.outputFolder)) {
        report = "cannot create " + command.outputFolder;
        return kWriteFailed;
    }
    ArchivePtr archive = openForReading(command, report);
    if (!archive) {
        return kOpenFailed;
    }
    InflateBudget budget(platform::archive::kMaxEntryBytes, platform::archive::kMaxArchiveBytes);
    int extracted = 0;
    for (const std::string& name : command.patterns) {
        // The entry lands in the output folder under its own name, which names no folder: nothing can reach
        // outside it.
        const zip_int64_t index = findNamedEntry(archive.get(), name);
        if (index < 0 || name != fileNameOf(name) || name == "." || name == "..") {
            continue;
        }
        const int code = extractOne(archive.get(), static_cast<zip_uint64_t>(index), command.outputFolder + "/" + name,
                                    budget, report);
        if (code != kOk) {
            return code;
        }
        ++extracted;
    }
    if (extracted == 0) {
        report = "no entry matched";
        return kNothingMatched;
    }
    report = "ok";
    return kOk;
}

int testEntries(const ArchiveCommand& command, std::string& report) {
    ArchivePtr archive = openForReading(command, report);
    if (!archive) {
        return kOpenFailed;
    }
    InflateBudget budget(platform::archive::kMaxEntryBytes, platform::archive::kMaxArchiveBytes);
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    // A damaged entry does not end the check: an entry past the bounds behind it would pass unseen, and the
    // callers take a damaged archive on to readers that may never touch the damaged entry.
    int damaged = kOk;
    std::string damage;
    for (zip_int64_t i = 0; i < count; ++i) {
        std::uint64_t inflated = 0;
        std::string entryReport;
        const int code = readEntry(archive.get(), static_cast<zip_uint64_t>(i), budget.nextEntry(), inflated,
                                   entryReport, [](const char*, size_t) { return true; });
        budget.spend(inflated);
        if (code == kTooLarge) {
            report = entryReport;
            return code;
        }
        if (code != kOk && damaged == kOk) {
            damaged = code;
            damage = entryReport;
        }
    }
    if (damaged != kOk) {
        report = damage;
        return damaged;
    }
    report = "ok";
    return kOk;
}

int addFiles(const ArchiveCommand& command, std::string& report) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = createAtomicArchiveSource(command.archive, &error);
    if (!target) {
        report = zip_error_strerror(&error);
        zip_error_fini(&error);
        return kOpenFailed;
    }
    ArchivePtr archive(zip_open_from_source(target, ZIP_CREATE, &error));
    if (!archive) {
        zip_source_free(target);
        report = std::string("cannot open ") + command.archive + ": " + zip_error_strerror(&error);
        zip_error_fini(&error);
        return kOpenFailed;
    }
    zip_error_fini(&error);

    for (const std::string& file : command.files) {
        struct stat st {};
        if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            report = "cannot read " + file;
            return kReadFailed;
        }
        zip_source_t* data = zip_source_file(archive.get(), file.c_str(), 0, -1);
        if (!data) {
            report = "cannot read " + file;
            return kReadFailed;
        }
        const std::string name = fileNameOf(file);
        // libzip packs an entry replaced in place at its own default level whenever the method stays the same,
        // whatever level it is given: the old entry goes and the file comes in as a new one.
        if (!deleteNamedEntries(archive.get(), name)) {
            zip_source_free(data);
            report = std::string("cannot replace: ") + zip_strerror(archive.get());
            return kInternalError;
        }
        const zip_int64_t index = zip_file_add(archive.get(), name.c_str(), data, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(data);
            report = std::string("cannot add: ") + zip_strerror(archive.get());
            return kInternalError;
        }
        const auto entry = static_cast<zip_uint64_t>(index);
        const zip_int32_t method = command.level == 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
        if (zip_set_file_compression(archive.get(), entry, method, static_cast<zip_uint32_t>(command.level)) != 0) {
            report = std::string("cannot compress: ") + zip_strerror(archive.get());
            return kInternalError;
        }
        if (!command.password.empty() &&
            zip_file_set_encryption(archive.get(), entry, ZIP_EM_AES_256, command.password.c_str()) != 0) {
            report = std::string("cannot encrypt: ") + zip_strerror(archive.get());
            return kInternalError;
        }
        // A replaced entry must not keep the times of the file it had before.
        const zip_flags_t both = ZIP_FL_LOCAL | ZIP_FL_CENTRAL;
        zip_file_extra_field_delete_by_id(archive.get(), entry, kNtfsExtraField, ZIP_EXTRA_FIELD_ALL, both);
        zip_file_extra_field_delete_by_id(archive.get(), entry, kExtendedTimestampField, ZIP_EXTRA_FIELD_ALL, both);
        const std::vector<zip_uint8_t> times = ntfsExtraField(fileTimeFromUnix(st.st_mtim.tv_sec, st.st_mtim.tv_nsec),
                                                              fileTimeFromUnix(st.st_atim.tv_sec, st.st_atim.tv_nsec),
                                                              fileTimeFromUnix(st.st_mtim.tv_sec, st.st_mtim.tv_nsec));
        if (zip_file_extra_field_set(archive.get(), entry, kNtfsExtraField, ZIP_EXTRA_FIELD_NEW, times.data(),
                                     static_cast<zip_uint16_t>(times.size()), both) != 0) {
            report = std::string("cannot stamp: ") + zip_strerror(archive.get());
            return kInternalError;
        }
    }
    if (zip_close(archive.get()) != 0) {
        report = std::string("cannot write ") + command.archive + ": " + zip_strerror(archive.get());
        return kWriteFailed;
    }
    archive.release();
    report = "ok";
    return kOk;
}

}  // namespace archiver
