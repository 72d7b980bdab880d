#include "platform/fs/AtomicFile.h"

#include "platform/fs/ProcessUmask.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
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
// Temporary files made in turn while a clean-up takes each away before its writer holds it: never more than one.
constexpr int kTemporaryAttempts = 3;

QString temporaryPrefix(const QFileInfo& target) {
    return u'.' + target.fileName() + u".tmp"_qs;
}

// The target a temporary file's name (".<name>.tmpXXXXXX") was written for; empty for any other name.
QString targetOfTemporary(const QString& name) {
    static const QString kTmp = u".tmp"_qs;
    const qsizetype head = name.size() - kTemporarySuffixLetters - kTmp.size();
    if (head < 2 || !name.startsWith(u'.') || QStringView(name).mid(head, kTmp.size()) != kTmp) {
        return {};
    }
    for (qsizetype i = name.size() - kTemporarySuffixLetters; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))) {
            return {};
        }
    }
    return name.mid(1, head - 1);
}

// Removes a temporary file unless a program is still writing it: every writer holds the file's flock from its
// making to its rename (the archiver writes only under its archive's lock, which the callers ask after). One that
// cannot be opened (another user's) cannot tell, and stays.
bool removeUnlessWritten(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool idle = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    const bool removed = idle && ::unlink(name.constData()) == 0;
    ::close(fd);
    return removed;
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
    QByteArray tmpl;
    int fd = -1;
    // The file's flock tells the clean-up of what killed writers left that this one is at work: it is held from the
    // file's making until it has its name, through a second descriptor that stays open past the first one's close.
    // A clean-up that took the file in the moment before the lock finds it gone, and another file is made.
    int writing = -1;
    for (int attempt = 0; attempt < kTemporaryAttempts && writing < 0; ++attempt) {
        tmpl = QFile::encodeName(folder + u'/' + temporaryPrefix(info) + u"XXXXXX"_qs);
        fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
        if (fd < 0) {
            return false;
        }
        struct stat made {};
        writing = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (writing < 0 || ::flock(writing, LOCK_EX) != 0 || ::fstat(fd, &made) != 0 || made.st_nlink == 0) {
            if (writing >= 0) {
                ::close(writing);
                writing = -1;
            }
            ::close(fd);
            ::unlink(tmpl.constData());
        }
    }
    if (writing < 0) {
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
    }
    ::close(writing);
    if (!ok) {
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
    const QString name = QFileInfo(path).fileName();
    return removeAbandonedTemporaries(
        QFileInfo(path).absolutePath(), [&](const QString& target) { return target == name; }, before);
}

int removeAbandonedTemporaries(const QString& folder, const std::function<bool(const QString& target)>& owned,
                               const QDateTime& before) {
    int removed = 0;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        const QString target = targetOfTemporary(entry.fileName());
        if (!target.isEmpty() && owned(target) && entry.lastModified() < before &&
            removeUnlessWritten(entry.absoluteFilePath())) {
            ++removed;
        }
    }
    return removed;
}

}  // namespace platform::fs
