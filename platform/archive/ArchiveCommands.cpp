/*
 * Translates archive operations into command lines for the archiver library, runs them and judges
 * the result. The library is loaded anew for each operation and has to stay loaded while its entry
 * points are in use, so each function holds it in a local variable until it returns. RunArchiver
 * extracts or adds and can guard an add with a copy of the archive, CheckArchive reads a whole
 * archive, and entry times come from separate open, find and close calls.
 */
#include "platform/archive/ArchiveCommands.h"

#include "platform/archive/ArchiverApi.h"
#include "platform/archive/ArchiverLibrary.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/SameContent.h"

#include <QFile>

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>
#include <array>
#include <cerrno>

namespace platform::archive {

namespace {

// The length of the end record when it carries no archive comment, which is the only form
// IsZipComplete accepts.
constexpr qint64 kEndRecordSize = 22;
constexpr std::array<char, 4> kEndRecordSignature = {0x50, 0x4B, 0x05, 0x06};

bool hasQuote(const QString& text) {
    return text.contains(u'"');
}

// Nothing is escaped here, so callers have to refuse text that contains a double quote first.
QByteArray quoted(const QByteArray& text) {
    return '"' + text + '"';
}

// The password goes after -p; quotes keep a password with blanks in one token.
QByteArray passwordSwitch(const QString& password) {
    const QByteArray utf8 = password.toUtf8();
    // An empty password still yields a bare -p, which the command parser reads as an empty
    // password. With a blank the switch becomes -p"a b", and the tokenizer drops the quotes and
    // keeps the blank.
    return "-p" + (password.contains(u' ') || password.contains(u'\t') ? quoted(utf8) : utf8);
}

quint32 readLe32(const char* p) {
    // Each byte goes through quint8 because char may be signed: 0x80 would otherwise widen to
    // 0xFFFFFF80 and spoil the higher bytes. The bytes 16 00 00 00 give 22.
    return static_cast<quint32>(static_cast<quint8>(p[0])) | static_cast<quint32>(static_cast<quint8>(p[1])) << 8 |
           static_cast<quint32>(static_cast<quint8>(p[2])) << 16 |
           static_cast<quint32>(static_cast<quint8>(p[3])) << 24;
}

// The roll-back copy: the archive's bytes, permissions and times, not yet synced. An add writes the new archive to a
// temporary file of its own and renames it over the old one only when it is whole, so after a good add the copy is
// never needed; it is synced only when it has to be put back (see restoreRollBack).
bool copyForRollBack(const QString& from, const QString& to) {
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        return false;
    }
    struct stat source {};
    const int out = ::fstat(in, &source) == 0 ? ::open(QFile::encodeName(to).constData(),
                                                       O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, source.st_mode & 0777)
                                              : -1;
    bool ok = out >= 0;
    // One sendfile call may copy less than asked, so the loop counts down what is left. A result
    // of 0 before the end means that the source became shorter, and the copy then counts as
    // failed. An empty source skips the loop and succeeds.
    for (off_t left = source.st_size; ok && left > 0;) {
        const ssize_t n = ::sendfile(out, in, nullptr, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        ok = n > 0;
        left -= ok ? n : 0;
    }
    // The times are set after the last write, since writing would change the modification time
    // again.
    const struct timespec times[2] = {source.st_atim, source.st_mtim};
    ok = ok && ::futimens(out, times) == 0;
    if (out >= 0) {
        // The close comes first in the condition so that it also runs after an earlier failure;
        // its result counts because a write error may be reported only here.
        ok = ::close(out) == 0 && ok;
    }
    ::close(in);
    // A partial copy must not stay behind, where it could pass for a usable one.
    if (!ok) {
        QFile::remove(to);
    }
    return ok;
}

// Puts the roll-back copy back in place of the archive, synced first, so that the archive it restores survives a
// power cut.
bool restoreRollBack(const QString& rollBack, const QString& archive) {
    const int fd = ::open(QFile::encodeName(rollBack).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    // When the sync fails, nothing is moved and the copy stays at its own path.
    return synced && platform::fs::moveFileReplacing(rollBack, archive);
}

}  // namespace

std::optional<QByteArray> BuildArchiverCommand(const QString& archive, const QString& folder, const QString& file,
                                               bool add, const QString& password) {
    if (archive.isEmpty() || folder.isEmpty()) {
        return std::nullopt;
    }
    // A quote inside a value would end its quoted token early and let the remainder be read as
    // further switches or operands.
    if (hasQuote(archive) || hasQuote(folder) || hasQuote(file) || hasQuote(password)) {
        return std::nullopt;
    }
    const QByteArray archiveBytes = quoted(QFile::encodeName(archive));
    if (!add) {
        // The entry name is matched inside the archive and goes as UTF-8, while paths on disk use
        // the file system's encoding. Extracting b.xml from a.zip to /out without a password
        // gives: e "a.zip" -p -aoa -hide -o"/out" -ir!"b.xml".
        return "e " + archiveBytes + ' ' + passwordSwitch(password) + " -aoa -hide -o" +
               quoted(QFile::encodeName(folder)) + " -ir!" + quoted(file.toUtf8());
    }
    const QByteArray source = QFile::encodeName(folder + u'/' + file);
    return "a -tzip " + archiveBytes + ' ' + passwordSwitch(password) + " -hide " + quoted(source) + " -mx=1 -mfb=16";
}

std::optional<QByteArray> BuildArchiverTestCommand(const QString& archive, const QString& password) {
    if (archive.isEmpty() || hasQuote(archive) || hasQuote(password)) {
        return std::nullopt;
    }
    return "t " + quoted(QFile::encodeName(archive)) + ' ' + passwordSwitch(password);
}

ArchiveCheck CheckArchive(const QString& archive, const QString& password) {
    const std::optional<QByteArray> command = BuildArchiverTestCommand(archive, password);
    const auto library = command ? ArchiverLibrary::load() : nullptr;
    const auto run = library ? library->entry<ArchiverRunFn>(kRunEntry) : nullptr;
    // One test covers a refused command, a library that did not load and an absent entry point,
    // because each of them leaves run null. Past it, command is known to hold a value.
    if (!run) {
        return ArchiveCheck::Unreadable;
    }
    std::array<char, kOutputBufferSize> output{};
    switch (run(nullptr, command->constData(), output.data(), kOutputBufferSize)) {
        case 0:
            return ArchiveCheck::Sound;
        case kTooLargeResult:
            return ArchiveCheck::TooLarge;
        default:
            return ArchiveCheck::Unreadable;
    }
}

bool RunArchiver(const QString& file, bool add, const QString& archive, const QString& folder,
                 const std::optional<QString>& rollBackPath, const QString& password) {
    if (file.isEmpty() || archive.isEmpty() || folder.isEmpty()) {
        return false;
    }
    const auto library = ArchiverLibrary::load();
    if (!library) {
        return false;
    }
    const auto run = library->entry<ArchiverRunFn>(kRunEntry);
    if (!run) {
        return false;
    }
    // The command is built before the roll-back copy is made, so refused arguments leave no copy
    // behind.
    const std::optional<QByteArray> command = BuildArchiverCommand(archive, folder, file, add, password);
    if (!command) {
        return false;
    }
    const bool withRollBack = add && rollBackPath && !rollBackPath->isEmpty();
    // The copy needs an existing archive: with a roll-back path and no archive yet, the add is not
    // even tried. An add that creates the archive has to come without that path.
    if (withRollBack && !copyForRollBack(archive, *rollBackPath)) {
        return false;
    }
    std::array<char, kOutputBufferSize> output{};
    int code = run(nullptr, command->constData(), output.data(), kOutputBufferSize);
    // A reported success is not enough for an add. An archive with an incomplete end is turned
    // into a failure here, before the roll-back decision, so that the old archive is put back.
    if (add && code == 0 && !IsZipComplete(archive)) {
        code = -1;
    }
    if (withRollBack) {
        // An add that failed without touching the archive needs nothing put back; a move that could fail (the
        // archive's folder unwritable for a moment) would leave the copy behind to block the archive's saves.
        if (code == 0 || platform::fs::sameContent(*rollBackPath, archive)) {
            QFile::remove(*rollBackPath);
        } else {
            // Restoring does not change the code, so the caller still learns that the add failed.
            restoreRollBack(*rollBackPath, archive);
        }
    }
    return code == 0;
}

bool IsZipComplete(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const qint64 length = file.size();
    // The length test comes first, as a shorter file would give a negative seek position.
    if (length < kEndRecordSize || !file.seek(length - kEndRecordSize)) {
        return false;
    }
    const QByteArray record = file.read(kEndRecordSize);
    if (record.size() != kEndRecordSize || !record.startsWith(QByteArray(kEndRecordSignature.data(), 4))) {
        return false;
    }
    const quint32 size = readLe32(record.constData() + 12);
    const quint32 offset = readLe32(record.constData() + 16);
    // Byte 12 of the record holds the size of the central directory and byte 16 its start, so
    // start, size and record must add up to the file: 50 + 28 + 22 = 100 bytes. One trailing byte
    // moves the 22 bytes read and already fails the signature test.
    return static_cast<quint32>(length) == static_cast<quint32>(offset + size + kEndRecordSize);
}

std::optional<FileTime> GetArchiveEntryTime(const QString& entryName, const QString& archive, const QString& password) {
    if (entryName.isEmpty() || archive.isEmpty()) {
        return std::nullopt;
    }
    const auto library = ArchiverLibrary::load();
    if (!library) {
        return std::nullopt;
    }
    const auto openArchive = library->entry<ArchiverOpenFn>(kOpenEntry);
    const auto closeArchive = library->entry<ArchiverCloseFn>(kCloseEntry);
    const auto setPassword = library->entry<ArchiverSetPasswordFn>(kSetPasswordEntry);
    const auto findFirst = library->entry<ArchiverFindFirstFn>(kFindFirstEntry);
    const auto writeTime = library->entry<ArchiverWriteTimeFn>(kWriteTimeEntry);
    // All entry points are checked before the first call, so no archive is opened that could not
    // be closed again.
    if (!openArchive || !closeArchive || !setPassword || !findFirst || !writeTime) {
        return std::nullopt;
    }
    // The password applies to the archive opened next, so it is set before the open and without a
    // handle.
    if (setPassword(nullptr, password.toUtf8().constData()) != 0) {
        return std::nullopt;
    }
    ArchiverHandle handle = openArchive(nullptr, QFile::encodeName(archive).constData(), kOpenForEntryTimes);
    if (!handle) {
        return std::nullopt;
    }
    std::optional<FileTime> result;
    ArchiverEntryInfo info{};
    std::uint64_t time = 0;
    // The two calls report success in opposite ways: the finder with 0, the time reader with a
    // nonzero value. A failure of either leaves the result empty and still reaches closeArchive.
    if (findFirst(handle, entryName.toUtf8().constData(), &info) == 0 && writeTime(handle, &time) != 0) {
        result = time;
    }
    closeArchive(handle);
    return result;
}

}  // namespace platform::archive
