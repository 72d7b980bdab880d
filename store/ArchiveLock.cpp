#include "store/ArchiveLock.h"

#include "platform/fs/AtomicFile.h"

namespace store {

// The time is taken before the wait for the lock: what was written while this save waited is not its to judge.
ArchiveLock::ArchiveLock(const QString& archive) : m_asked(QDateTime::currentDateTime()), m_lock(archive) {
    if (m_lock.held()) {
        platform::fs::removeLeftoverTemporaries(archive, m_asked);
    }
}

}  // namespace store
