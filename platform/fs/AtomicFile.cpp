#include "platform/fs/AtomicFile.h"

#include "platform/fs/ProcessUmask.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <functional>

namespace platform::fs {

namespace {

// mkstemp's letters.
constexpr qsizetype kTemporarySuffixLetters = 6;

QString temporaryPrefix(const QFileInfo& target) {
    return u'.' + target.fileName() + u".tmp"_qs;
}

bool isTemporaryOf(const QString& name, const QString& prefix) {
    if (name.size() != prefix.size() + kTemporarySuffixLetters || !name.startsWith(prefix)) {
        return false;
    }
    for (qsizetype i = prefix.size(); i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))) {
            return false;
        }
    }
    return true;
}

std::atomic<ReplacedHook> g_replacedHook{nullptr};

void replaced(const QString& path) {
    if (const ReplacedHook hook = g_replacedHook.load()) {
        hook(path);
    }
}

}  // namespace

void setReplacedHookForTests(ReplacedHook hook) {
    g_replacedHook = hook;
}

bool writeAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

bool syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

namespace {

// Writes a file through a temporary file beside it: `fill` writes the content, the file gets the permissions of
// the file it replaces (or `modeWhenNew`; `mode` when given), is synced and renamed over the path, and the folder is
// synced.
bool replaceFile(const QString& path, mode_t modeWhenNew, const std::function<bool(int)>& fill,
                 std::optional<unsigned> mode = std::nullopt) {
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    QByteArray tmpl = QFile::encodeName(folder + u'/' + temporaryPrefix(info) + u"XXXXXX"_qs);
    const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool ok = fill(fd);
    if (ok) {
        // mkostemp makes the file private; give it the permissions of the file it replaces, or the usual ones.
        struct stat st {};
        const mode_t bits = mode                                                    ? static_cast<mode_t>(*mode & 07777)
                            : ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777)
                                                                                    : modeWhenNew;
        ok = ::fchmod(fd, bits) == 0 && ::fsync(fd) == 0;
    }
    ok = (::close(fd) == 0) && ok;
    if (ok) {
        ok = ::rename(tmpl.constData(), QFile::encodeName(info.absoluteFilePath()).constData()) == 0;
    }
    if (!ok) {
        ::unlink(tmpl.constData());
        return false;
    }
    syncFolder(folder);
    replaced(info.absoluteFilePath());
    return true;
}

}  // namespace

bool writeFileAtomically(const QString& path, const QByteArray& bytes) {
    return replaceFile(path, newFileMode(), [&](int fd) { return writeAll(fd, bytes.constData(), bytes.size()); });
}

namespace {

// The copy of copyFileReplacing, with the mode the copy gets when one is given.
bool copyReplacing(const QString& from, const QString& to, std::optional<unsigned> mode) {
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        return false;
    }
    struct stat source {};
    if (::fstat(in, &source) != 0 || !S_ISREG(source.st_mode)) {
        ::close(in);
        return false;
    }
    const bool ok = replaceFile(
        to, source.st_mode & 0777,
        [&](int out) {
            char buffer[1 << 16];
            for (;;) {
                const ssize_t n = ::read(in, buffer, sizeof buffer);
                if (n < 0 && errno == EINTR) {
                    continue;
                }
                if (n < 0) {
                    return false;
                }
                if (n == 0) {
                    break;
                }
                if (!writeAll(out, buffer, n)) {
                    return false;
                }
            }
            const struct timespec times[2] = {source.st_atim, source.st_mtim};
            return ::futimens(out, times) == 0;
        },
        mode);
    ::close(in);
    return ok;
}

}  // namespace

bool copyFileReplacing(const QString& from, const QString& to) {
    return copyReplacing(from, to, std::nullopt);
}

bool moveFileReplacing(const QString& from, const QString& to, std::optional<unsigned> mode) {
    const QByteArray source = QFile::encodeName(from);
    if (mode && ::chmod(source.constData(), static_cast<mode_t>(*mode & 07777)) != 0) {
        return false;
    }
    if (::rename(source.constData(), QFile::encodeName(to).constData()) == 0) {
        syncFolder(QFileInfo(to).absolutePath());
        replaced(to);
        return true;
    }
    if (errno != EXDEV) {
        return false;
    }
    return copyReplacing(from, to, mode) && ::unlink(source.constData()) == 0;
}

bool moveFileNoReplace(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) != 0) {
        // A file system that knows no such rename (some network and user-space ones): a second name made by a link
        // never replaces one either, and the first is then given up.
        if ((errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) ||
            ::link(source.constData(), target.constData()) != 0 || ::unlink(source.constData()) != 0) {
            return false;
        }
    }
    syncFolder(QFileInfo(to).absolutePath());
    replaced(to);
    return true;
}

bool moveFolderNoReplace(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) != 0) {
        // A file system that knows no such rename (a stick's, some network ones): a plain rename, which would take
        // the place of an empty folder, only while nothing is there.
        struct stat st {};
        if ((errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) || ::lstat(target.constData(), &st) == 0 ||
            errno != ENOENT || ::rename(source.constData(), target.constData()) != 0) {
            return false;
        }
    }
    syncFolder(QFileInfo(to).absolutePath());
    return true;
}

int removeLeftoverTemporaries(const QString& path, const QDateTime& before) {
    const QFileInfo target(path);
    const QString prefix = temporaryPrefix(target);
    int removed = 0;
    const QFileInfoList entries =
        QDir(target.absolutePath()).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        if (isTemporaryOf(entry.fileName(), prefix) && entry.lastModified() < before &&
            QFile::remove(entry.absoluteFilePath())) {
            ++removed;
        }
    }
    return removed;
}

}  // namespace platform::fs
