/*
 * Decides whether the configured data folder can be used, and words the question for the user when
 * it cannot. The check looks at access to the folder first and then at the configuration archive;
 * its result goes to AskForAnotherDataFolder, which picks the wording by it.
 */
#include "accounts/DataFolderCheck.h"

#include "accounts/DataFolderIds.h"
#include "classdata/ClassArchiveQueries.h"
#include "common/CConfig.h"
#include "common/ConfigPaths.h"
#include "common/Product.h"
#include "platform/notices/Notices.h"

#include <QDir>

namespace accounts {

namespace {

constexpr int kConfigArchiveDbCode = 1;

// Read from the configuration at each call, so a changed folder is seen at once.
QString dataFolder() {
    return QDir::cleanPath(common::GetConfig().dataPaths().dataFolder);
}

}  // namespace

QString DataFolderQuestion(platform::fs::FolderAccess access, const QString& folder) {
    const QString shown = QDir::toNativeSeparators(folder);
    switch (access) {
        case platform::fs::FolderAccess::Unreadable:
            return QString::fromUtf16(datafolder::kDataFolderUnreadableQuestion).arg(shown);
        case platform::fs::FolderAccess::Unwritable:
            return QString::fromUtf16(datafolder::kDataFolderUnwritableQuestion).arg(shown);
        // This wording takes no folder name, unlike the two above.
        default:
            return QString::fromUtf16(datafolder::kDataFolderMissingQuestion);
    }
}

platform::fs::FolderAccess CheckDataFolder() {
    const platform::fs::FolderAccess access = platform::fs::folderAccess(dataFolder());
    if (access != platform::fs::FolderAccess::Usable) {
        return access;
    }
    // A folder with full access whose configuration archive fails the code check is reported as
    // missing, so the user gets the question for a missing folder.
    return classdata::CheckArchiveDbCode(common::GetConfigArchivePath(), kConfigArchiveDbCode)
               ? platform::fs::FolderAccess::Usable
               : platform::fs::FolderAccess::Missing;
}

bool AskForAnotherDataFolder(platform::fs::FolderAccess found) {
    return platform::notices::tell(DataFolderQuestion(found, dataFolder()), common::productTitle(),
                                   platform::notices::MessageIcon::Question,
                                   platform::notices::MessageButtons::YesNo) == platform::notices::IDYES;
}

}  // namespace accounts
