#include "common/DataFolderArchives.h"

#include "common/CConfig.h"

#include <QFileInfo>

namespace common {

namespace {

bool keptThere(const QFileInfo& file, const QString& dataFolder) {
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return file.isFile() && !folder.isEmpty() && folder == dataFolder &&
           file.fileName().endsWith(u".zip"_qs, Qt::CaseInsensitive);
}

}  // namespace

bool IsDataFolderArchive(const QString& path) {
    const QString dataFolder = QFileInfo(GetConfig().dataPaths().dataFolder).canonicalFilePath();
    const QFileInfo named(path);
    if (dataFolder.isEmpty() || path.isEmpty() || !named.exists()) {
        return false;
    }
    // The name as given, and the file it leads to when it is a link.
    return keptThere(named, dataFolder) || keptThere(QFileInfo(named.canonicalFilePath()), dataFolder);
}

}  // namespace common
