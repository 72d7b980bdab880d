/*
 * Takes modification time and size from one open descriptor, so both belong to the same file even
 * if the path is replaced meanwhile.
 */
#include "platform/fs/FileVersion.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::fs {

std::optional<FileVersion> ReadFileVersion(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat st {};
    const bool known = ::fstat(fd, &st) == 0;
    ::close(fd);
    if (!known) {
        return std::nullopt;
    }
    constexpr std::int64_t kNsPerSecond = 1'000'000'000;
    // Seconds and nanoseconds join in one number: 2 s and 5 ns give 2,000,000,005.
    return FileVersion{static_cast<std::int64_t>(st.st_mtim.tv_sec) * kNsPerSecond + st.st_mtim.tv_nsec,
                       static_cast<std::int64_t>(st.st_size)};
}

}  // namespace platform::fs
