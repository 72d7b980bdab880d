#include "version/MasterArchiveUpdate.h"

#include "classdata/ClassArchiveQueries.h"
#include "common/ConfigPaths.h"
#include "platform/fs/AtomicFile.h"
#include "store/GetDocument.h"

namespace version {

bool ReplaceMasterArchive(const QString& newArchive) {
    const QString installed = common::GetBaseArchivePath();
    if (!platform::fs::copyFileReplacing(newArchive, installed)) {
        return false;
    }
    store::ForgetArchive(installed);
    classdata::StampDataVersion();
    return true;
}

}  // namespace version
