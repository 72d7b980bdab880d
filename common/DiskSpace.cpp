/*
 * Reports the free space of a drive, sorting out network targets before the file system is
 * queried.
 */
#include "common/DiskSpace.h"

#include "platform/fs/DriveKind.h"
#include "platform/fs/ProgramFolder.h"

namespace common {

quint64 GetDiskFreeKB(const std::optional<QString>& path) {
    const QString target = path.value_or(platform::fs::programFolder());
    // "//server/share" counts as network by its text alone.
    if (target.startsWith(u"//") || platform::fs::driveKind(target) == platform::fs::DriveKind::Network) {
        return kNetworkFreeSpaceKB;
    }
    return platform::fs::freeSpaceKB(target).value_or(0);
}

}  // namespace common
