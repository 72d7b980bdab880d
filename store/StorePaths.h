#pragma once

#include <QString>

namespace store {

// Paths the store derives from an archive path.

// The text after the last separator.
QString ArchiveFileName(const QString& archivePath);
// The file name up to its first "."; empty when it has none.
QString ArchiveBaseName(const QString& archivePath);
// Where the working copy of the archive lies in the temporary folder, one for each archive path.
QString LocalCopyPath(const QString& tempFolder, const QString& archivePath);
// The roll-back copy an add leaves when it did not finish.
QString RecoveryCopyPath(const QString& tempFolder, const QString& archivePath);
// The parent of the temporary folder, where old temporary folders and rescue backups lie.
QString TempParentFolder(const QString& tempFolder);

}  // namespace store
