#include "ZipOperations.h"

#include "AtomicArchiveSource.h"
#include "EntryReader.h"
#include "EntryTime.h"

#include <fcntl.h>
#include <fnmatch.h>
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

bool matchesAny(const std::vector<std::string>& patterns, const std::string& name) {
    for (const std::string& p : patterns) {
        if (::fnmatch(p.c_str(), name.c_str(), FNM_NOESCAPE) == 0) {
            return true;
        }
    }
    return false;
}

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

// Writes one entry to the target through a temporary file, so a failed extraction never leaves half a file.
int extractOne(zip_t* archive, zip_uint64_t index, const std::string& target, std::string& report) {
    EntryReader entry(archive, index);
    if (!entry.isOpen()) {
        report = "cannot open entry: " + entry.error();
        return kReadFailed;
    }
    std::string tmpl = target + ".XXXXXX";
    const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0) {
        report = "cannot create " + target;
        return kWriteFailed;
    }
    std::vector<char> buffer(1 << 16);
    int code = kOk;
    for (;;) {
        const zip_int64_t n = entry.read(buffer.data(), buffer.size());
        if (n < 0) {
            report = "cannot read entry: " + entry.error();
            code = kReadFailed;
            break;
        }
        if (n == 0) {
            break;
        }
        if (!writeAll(fd, buffer.data(), static_cast<size_t>(n))) {
            report = "cannot write " + target;
            code = kWriteFailed;
            break;
        }
    }
    if (code == kOk && !entry.finish()) {
        report = entry.error();
        code = kReadFailed;
    }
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

}  // namespace

int extractEntries(const ArchiveCommand& command, std::string& report) {
    if (!makeFolders(command.outputFolder)) {
        report = "cannot create " + command.outputFolder;
        return kWriteFailed;
    }
    int error = 0;
    ArchivePtr archive(zip_open(command.archive.c_str(), ZIP_RDONLY, &error));
    if (!archive) {
        report = "cannot open " + command.archive;
        return kOpenFailed;
    }
    if (!command.password.empty()) {
        zip_set_default_password(archive.get(), command.password.c_str());
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    int extracted = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* fullName = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), 0);
        if (!fullName) {
            continue;
        }
        // Entries land in the output folder by their file name alone, so no name can reach outside it.
        const std::string name = fileNameOf(fullName);
        if (name.empty() || name == "." || name == ".." || !matchesAny(command.patterns, name)) {
            continue;
        }
        const int code =
            extractOne(archive.get(), static_cast<zip_uint64_t>(i), command.outputFolder + "/" + name, report);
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
        const zip_int64_t old = zip_name_locate(archive.get(), name.c_str(), 0);
        if (old >= 0 && zip_delete(archive.get(), static_cast<zip_uint64_t>(old)) != 0) {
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
