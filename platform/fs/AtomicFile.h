#pragma once

#include <QByteArray>
#include <QString>

namespace platform::fs {

// Replaces a file through a temporary file in the same folder: write, fsync, rename, fsync of the folder.
// On any failure the old file stays byte-identical and false is returned.
bool writeFileAtomically(const QString& path, const QByteArray& bytes);

// Copies a file over another through a temporary file in the target's folder (fsync, rename, fsync of the
// folder). The copy keeps the source's last-write time: the store tells by it whether an archive changed
// while it worked on its copy. On failure the target stays as it was.
bool copyFileReplacing(const QString& from, const QString& to);

// Moves a file over another: a rename, or a copy as above and a removal when the two lie on different file
// systems.
bool moveFileReplacing(const QString& from, const QString& to);

// fsync of a folder, so that a rename in it survives a power cut.
bool syncFolder(const QString& folder);

}  // namespace platform::fs
