/*
 * Swaps the installed master archive for a new one, with the file copy run as a single change
 * under ChangeArchiveWhole.
 */
#include "version/MasterArchiveUpdate.h"

#include "classdata/ClassArchiveQueries.h"
#include "common/ConfigPaths.h"
#include "platform/fs/AtomicFile.h"
#include "store/WholeArchive.h"

namespace version {

bool ReplaceMasterArchive(const QString& newArchive) {
    const QString installed = common::GetBaseArchivePath();
    if (!store::ChangeArchiveWhole(installed, [&] { return platform::fs::copyFileReplacing(newArchive, installed); })) {
        return false;
    }
    // Stamped last, so a failed copy leaves the configuration's version untouched.
    classdata::StampDataVersion();
    return true;
}

}  // namespace version
