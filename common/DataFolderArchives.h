#pragma once

#include <QString>

namespace common {

// Whether a file written to the path would replace an archive the data folder keeps: an existing ".zip" file in the
// data folder (a class's archive, the class list's, the class template), reached by that name or through a link.
// Exports, settings files and backups are never written there.
bool IsDataFolderArchive(const QString& path);

}  // namespace common
