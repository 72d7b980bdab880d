#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace platform::fs {

// Replaces a file through a temporary file in the same folder: write, fsync, rename, fsync of the folder.
// On any failure the old file stays byte-identical and false is returned.
[[nodiscard]] bool writeFileAtomically(const QString& path, const QByteArray& bytes);

// Copies a file over another through a temporary file in the target's folder (fsync, rename, fsync of the
// folder). The copy keeps the source's last-write time: the store tells by it whether an archive changed
// while it worked on its copy. On failure the target stays as it was.
[[nodiscard]] bool copyFileReplacing(const QString& from, const QString& to);

// Moves a file over another: a rename, or a copy as above and a removal when the two lie on different file
// systems. With a mode (permission bits), the file has it before it takes the target's name.
[[nodiscard]] bool moveFileReplacing(const QString& from, const QString& to,
                                     std::optional<unsigned> mode = std::nullopt);

// Gives a file another name in the same file system, never over a file of that name (false then, and for every
// other failure, with the file where it was). The name is taken whole or not at all.
[[nodiscard]] bool moveFileNoReplace(const QString& from, const QString& to);

// Gives a folder another name in the same file system, never over anything of that name: the folder is there whole
// under one name or the other. False for every failure, with the folder where it was.
[[nodiscard]] bool moveFolderNoReplace(const QString& from, const QString& to);

// Removes what replacements of `path` killed half-way left beside it: their temporary files
// (".<name>.tmpXXXXXX", as the functions above and the archiver write them) last written before `before`.
// The caller holds the file's lock, so no replacement that began before it took the lock is still at work;
// a temporary file written since may belong to one that does not take the lock. The functions above hold each of
// their temporary files' flock until it has its name: one held so is being written, and stays. The number removed.
int removeLeftoverTemporaries(const QString& path, const QDateTime& before);

// The same for every target in the folder whose name `owned` takes: the clean-up at a program's start of what copies
// that were killed or lost their power left. Only files of that name form, last written before `before`, and not
// held by a writer, go; the archiver's temporary files are written only under their archive's lock, which the caller
// finds free first. The number removed.
int removeAbandonedTemporaries(const QString& folder, const std::function<bool(const QString& target)>& owned,
                               const QDateTime& before);

// Tests that end a process at each step of a sequence of replacements: called on the replacing thread right after
// a file of the functions above took its name (its path given). None by default.
using ReplacedHook = void (*)(const QString& path);
void setReplacedHookForTests(ReplacedHook hook);

// Writes every byte to a file descriptor, going on after interruptions; false on a write error (errno says which).
[[nodiscard]] bool writeAll(int fd, const char* data, qsizetype size);

// fsync of a folder, so that a rename in it survives a power cut. After a rename that already took place a failure
// only weakens that guarantee, so its result may be left unread.
bool syncFolder(const QString& folder);

}  // namespace platform::fs
