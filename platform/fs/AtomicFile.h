#pragma once

#include <QByteArray>
#include <QString>

namespace platform::fs {

// Replaces a file through a temporary file in the same folder: write, fsync, rename, fsync of the folder.
// On any failure the old file stays byte-identical and false is returned.
bool writeFileAtomically(const QString& path, const QByteArray& bytes);

// fsync of a folder, so that a rename in it survives a power cut.
bool syncFolder(const QString& folder);

}  // namespace platform::fs
