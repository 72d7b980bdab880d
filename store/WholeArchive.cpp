/*
 * Runs the caller's change within the lifetime of an `ArchiveLock`, after `ForgetArchive`; without
 * the lock neither happens.
 */
#include "store/WholeArchive.h"

#include "store/ArchiveLock.h"
#include "store/GetDocument.h"

namespace store {

bool ChangeArchiveWhole(const QString& archive, const std::function<bool()>& change) {
    const ArchiveLock lock(archive);
    if (!lock.held()) {
        return false;
    }
    ForgetArchive(archive);
    return change();
}

}  // namespace store
