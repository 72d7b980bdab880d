/*
 * Chooses the folder for temporary files from the configuration and the kind of drive that the
 * data folder lies on.
 */
#include "common/TemporaryFiles.h"

#include "common/CConfig.h"
#include "platform/fs/DriveKind.h"
#include "platform/fs/ProgramFolder.h"

namespace common {

namespace {

bool mayHoldTemporaryFiles(const QString& folder) {
    const platform::fs::DriveKind kind = platform::fs::driveKind(folder);
    return kind != platform::fs::DriveKind::Removable && kind != platform::fs::DriveKind::Network;
}

}  // namespace

QString DataFolderForTemporaryFiles() {
    return GetConfig().baseFolder() + u'/' + platform::fs::kDataFolderName;
}

QString LocalFolderForTemporaryFiles() {
    const QString appData = GetConfig().appDataFolder();
    // An empty location stays empty; with the suffix added it would name a folder at the root.
    return appData.isEmpty() ? QString() : appData + u"/Velmora/Talliard"_qs;
}

QString TemporaryFilesFolder() {
    const QString local = LocalFolderForTemporaryFiles();
    const QString data = DataFolderForTemporaryFiles();
    // Without a local folder the data folder is returned whatever its drive, since no other place
    // is left.
    if (!local.isEmpty() && (GetConfig().localCopy() || !mayHoldTemporaryFiles(data))) {
        return local;
    }
    return data;
}

}  // namespace common
