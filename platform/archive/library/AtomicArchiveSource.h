#pragma once

#include <zip.h>

#include <string>

namespace archiver {

// A libzip source over an archive file that libzip reads the old archive from and writes the new one through:
// the new archive goes to a temporary file in the same folder, which is synced, renamed over the archive and
// followed by a sync of the folder. Until that rename the old archive stays as it was, whatever fails.
zip_source_t* createAtomicArchiveSource(const std::string& path, zip_error_t* error);

// The last part of a path: the whole path when it has no folder.
std::string fileNameOf(const std::string& path);

}  // namespace archiver
