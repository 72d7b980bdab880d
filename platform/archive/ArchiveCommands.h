#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform::archive {

// A last-write time in 100 ns units since 1601-01-01 UTC, as the archive entries keep it.
using FileTime = quint64;

// The archiver's command for extracting `file` from `archive` into `folder`, or for adding `folder`/`file` to
// `archive`. Nullopt when the archive or the folder is missing, or a value holds a double quote, which the
// command cannot carry.
std::optional<QByteArray> BuildArchiverCommand(const QString& archive, const QString& folder, const QString& file,
                                               bool add, const QString& password);

// Extracts one entry, or adds one file. An add with a roll-back path first copies the archive there and, when
// the add fails or leaves an incomplete zip file, puts that copy back; after a good add the copy is deleted.
// True when the archiver reported success (and, for an add, the archive is complete).
bool RunArchiver(const QString& file, bool add, const QString& archive, const QString& folder,
                 const std::optional<QString>& rollBackPath, const QString& password);

// What reading a whole archive found: every entry reads to its end within the bounds every extraction keeps
// (kMaxEntryBytes and kMaxArchiveBytes of ArchiverApi.h), an entry or the whole passes them (whatever entries
// before or after it are damaged), or the archive cannot be read (no zip file, damaged data, a wrong password, no
// archiver).
enum class ArchiveCheck { Sound, TooLarge, Unreadable };

// The archiver's command for reading every entry of `archive` and writing nothing; nullopt as for the others.
std::optional<QByteArray> BuildArchiverTestCommand(const QString& archive, const QString& password);

// Reads every entry of the archive to its end, checking its data, and writes nothing. An archive that is to be
// copied whole (a format, a backup, a master archive) is checked first, so that nothing of it lands when an
// extraction would later refuse it.
ArchiveCheck CheckArchive(const QString& archive, const QString& password);

// True when the file ends with an end-of-central-directory record that accounts for exactly the rest of it:
// an archive comment, trailing bytes or a truncated file all fail.
bool IsZipComplete(const QString& path);

// The write time of the named entry, or nullopt when the archive cannot be read or lacks the entry.
std::optional<FileTime> GetArchiveEntryTime(const QString& entryName, const QString& archive, const QString& password);

}  // namespace platform::archive
