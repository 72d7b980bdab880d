/*
 * Serves libzip through one callback that gets a command at a time and keeps what lasts between
 * commands in a SourceState. Reading uses a descriptor on the archive, writing a second one on a
 * temporary file, so the old archive stays readable while the new one grows. A write goes from
 * begin through writes and seeks to either commit, which puts the temporary file in the archive's
 * place, or rollback, which removes it. Failures are stored in the state until libzip fetches them
 * with ZIP_SOURCE_ERROR.
 */
#include "AtomicArchiveSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <new>

namespace archiver {

namespace {

// Belongs to the libzip source and is deleted on ZIP_SOURCE_FREE. A descriptor of -1 is closed and
// an empty tempPath means there is no temporary file, so cleaning up twice does no harm.
struct SourceState {
    std::string path;
    std::string folder;
    int readFd = -1;
    zip_uint64_t readSize = 0;
    zip_uint64_t readOffset = 0;
    int writeFd = -1;
    std::string tempPath;
    zip_error_t error;

    SourceState() { zip_error_init(&error); }
    ~SourceState() {
        if (readFd >= 0) {
            ::close(readFd);
        }
        // Removes the temporary file of a write that was neither committed nor rolled back; after
        // a commit there is nothing left to remove.
        discardTemp();
        zip_error_fini(&error);
    }

    zip_int64_t fail(int zipError, int systemError = 0) {
        zip_error_set(&error, zipError, systemError);
        return -1;
    }

    void discardTemp() {
        if (writeFd >= 0) {
            ::close(writeFd);
            writeFd = -1;
        }
        if (!tempPath.empty()) {
            ::unlink(tempPath.c_str());
            tempPath.clear();
        }
    }
};

// The temporary file has to share the archive's folder, as rename works only within one file
// system. "a.zip" gives ".", "/a.zip" gives "/" and "/data/a.zip" gives "/data".
std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

mode_t newFileMode() {
    // The mask can be read only by setting it, so it is set to 0 and put back at once. A mask of
    // 022 gives the mode 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

zip_int64_t doOpen(SourceState& s) {
    s.readFd = ::open(s.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (s.readFd < 0) {
        return s.fail(ZIP_ER_OPEN, errno);
    }
    struct stat st {};
    if (::fstat(s.readFd, &st) != 0) {
        // The close may change errno, so the reason is saved first.
        const int e = errno;
        ::close(s.readFd);
        s.readFd = -1;
        return s.fail(ZIP_ER_READ, e);
    }
    s.readSize = static_cast<zip_uint64_t>(st.st_size);
    s.readOffset = 0;
    return 0;
}

zip_int64_t doRead(SourceState& s, void* data, zip_uint64_t len) {
    char* out = static_cast<char*>(data);
    zip_uint64_t total = 0;
    while (total < len) {
        // pread takes its position from readOffset, so a seek needs no system call. A short read
        // goes round again; fewer than `len` bytes come back only at the end of the file.
        const ssize_t n = ::pread(s.readFd, out + total, len - total, static_cast<off_t>(s.readOffset));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return s.fail(ZIP_ER_READ, errno);
        }
        if (n == 0) {
            break;
        }
        total += static_cast<zip_uint64_t>(n);
        s.readOffset += static_cast<zip_uint64_t>(n);
    }
    return static_cast<zip_int64_t>(total);
}

zip_int64_t doStat(SourceState& s, void* data, zip_uint64_t len) {
    if (len < sizeof(zip_stat_t)) {
        return s.fail(ZIP_ER_INVAL);
    }
    struct stat st {};
    if (::stat(s.path.c_str(), &st) != 0) {
        // libzip tells a missing archive (to be created) from other failures by this pair.
        return s.fail(ZIP_ER_READ, errno);
    }
    auto* zs = static_cast<zip_stat_t*>(data);
    zip_stat_init(zs);
    zs->size = static_cast<zip_uint64_t>(st.st_size);
    zs->mtime = st.st_mtime;
    zs->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME;
    return sizeof(zip_stat_t);
}

zip_int64_t doBeginWrite(SourceState& s) {
    // The name platform::fs::removeLeftoverTemporaries knows: the next save clears what a killed one left.
    std::string tmpl = s.folder + "/." + fileNameOf(s.path) + ".tmpXXXXXX";
    // mkostemp replaces the six X in place, so tmpl holds the real name afterwards. tempPath is
    // set only once the file exists.
    const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0) {
        return s.fail(ZIP_ER_TMPOPEN, errno);
    }
    s.writeFd = fd;
    s.tempPath = tmpl;
    return 0;
}

zip_int64_t doWrite(SourceState& s, const void* data, zip_uint64_t len) {
    const char* in = static_cast<const char*>(data);
    zip_uint64_t total = 0;
    while (total < len) {
        const ssize_t n = ::write(s.writeFd, in + total, len - total);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return s.fail(ZIP_ER_WRITE, errno);
        }
        total += static_cast<zip_uint64_t>(n);
    }
    return static_cast<zip_int64_t>(total);
}

zip_int64_t doCommit(SourceState& s) {
    // The content must reach the disk before the rename; otherwise a crash could leave the
    // archive's name on a file with missing data.
    if (::fsync(s.writeFd) != 0) {
        return s.fail(ZIP_ER_WRITE, errno);
    }
    struct stat old {};
    // mkostemp creates the file for its owner alone, so the permissions of the replaced archive
    // are carried over: an st_mode of 0100640 gives 0640.
    const mode_t mode = ::stat(s.path.c_str(), &old) == 0 ? (old.st_mode & 07777) : newFileMode();
    if (::fchmod(s.writeFd, mode) != 0) {
        return s.fail(ZIP_ER_WRITE, errno);
    }
    const int fd = s.writeFd;
    // Reset before the close, so that discardTemp does not close the same descriptor number again
    // when the close fails.
    s.writeFd = -1;
    if (::close(fd) != 0) {
        return s.fail(ZIP_ER_WRITE, errno);
    }
    if (::rename(s.tempPath.c_str(), s.path.c_str()) != 0) {
        return s.fail(ZIP_ER_RENAME, errno);
    }
    // The new archive is in place now: the cleanup has no name left to unlink, and a failed folder
    // sync does not turn the commit into an error.
    s.tempPath.clear();
    syncFolder(s.folder);
    return 0;
}

zip_int64_t seekWrite(SourceState& s, void* data, zip_uint64_t len) {
    auto* args = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, len, &s.error);
    if (!args) {
        return -1;
    }
    if (::lseek(s.writeFd, args->offset, args->whence) < 0) {
        return s.fail(ZIP_ER_SEEK, errno);
    }
    return 0;
}

zip_int64_t callback(void* userdata, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto& s = *static_cast<SourceState*>(userdata);
    switch (cmd) {
        case ZIP_SOURCE_OPEN:
            return doOpen(s);
        case ZIP_SOURCE_READ:
            return doRead(s, data, len);
        case ZIP_SOURCE_CLOSE:
            if (s.readFd >= 0) {
                ::close(s.readFd);
                s.readFd = -1;
            }
            return 0;
        case ZIP_SOURCE_STAT:
            return doStat(s, data, len);
        case ZIP_SOURCE_SEEK: {
            // Turns an offset from the start, the current position or the end into an absolute
            // one: at 100, a SEEK_CUR of -30 gives 70. The end is the size that doOpen took, and a
            // result outside the file is an error.
            const zip_int64_t offset = zip_source_seek_compute_offset(s.readOffset, s.readSize, data, len, &s.error);
            if (offset < 0) {
                return -1;
            }
            s.readOffset = static_cast<zip_uint64_t>(offset);
            return 0;
        }
        case ZIP_SOURCE_TELL:
            return static_cast<zip_int64_t>(s.readOffset);
        case ZIP_SOURCE_BEGIN_WRITE:
            return doBeginWrite(s);
        case ZIP_SOURCE_WRITE:
            return doWrite(s, data, len);
        case ZIP_SOURCE_SEEK_WRITE:
            return seekWrite(s, data, len);
        case ZIP_SOURCE_TELL_WRITE: {
            const off_t pos = ::lseek(s.writeFd, 0, SEEK_CUR);
            return pos < 0 ? s.fail(ZIP_ER_TELL, errno) : static_cast<zip_int64_t>(pos);
        }
        case ZIP_SOURCE_COMMIT_WRITE:
            return doCommit(s);
        case ZIP_SOURCE_ROLLBACK_WRITE:
            s.discardTemp();
            return 0;
        case ZIP_SOURCE_REMOVE:
            if (::unlink(s.path.c_str()) != 0 && errno != ENOENT) {
                return s.fail(ZIP_ER_REMOVE, errno);
            }
            return 0;
        case ZIP_SOURCE_ACCEPT_EMPTY:
            // An empty file is no archive.
            return 0;
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&s.error, data, len);
        case ZIP_SOURCE_FREE:
            delete &s;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            // Tells libzip what this source can do, so a command added to the switch belongs in
            // this list too. The -1 ends the list.
            return zip_source_make_command_bitmap(
                ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS, ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_WRITE,
                ZIP_SOURCE_SEEK_WRITE, ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_COMMIT_WRITE, ZIP_SOURCE_ROLLBACK_WRITE,
                ZIP_SOURCE_REMOVE, ZIP_SOURCE_ACCEPT_EMPTY, -1);
        default:
            return s.fail(ZIP_ER_OPNOTSUPP);
    }
}

}  // namespace

zip_source_t* createAtomicArchiveSource(const std::string& path, zip_error_t* error) {
    auto* state = new (std::nothrow) SourceState;
    if (!state) {
        zip_error_set(error, ZIP_ER_MEMORY, 0);
        return nullptr;
    }
    state->path = path;
    state->folder = folderOf(path);
    zip_source_t* source = zip_source_function_create(callback, state, error);
    if (!source) {
        // The source takes over the state only when it is created; otherwise no ZIP_SOURCE_FREE
        // follows and the state must be deleted here.
        delete state;
    }
    return source;
}

std::string fileNameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace archiver
