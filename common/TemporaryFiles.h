#pragma once

#include <QString>

namespace common {

// Where this run's temporary files go (the store's decrypted documents, the pictures of a workbook export, the copies
// of an .xls conversion): never on removable or network media, which others carry away or reach. The data folder
// holds them, unless local copies are on or the data folder lies on such media: then the user's own data location
// does (when the system names one).
QString TemporaryFilesFolder();

// The two places the rule chooses from.
QString DataFolderForTemporaryFiles();
// Empty when the system names no data location of the user's.
QString LocalFolderForTemporaryFiles();

}  // namespace common
