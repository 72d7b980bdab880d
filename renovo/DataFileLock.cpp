/*
 * Clears leftover temporaries once the lock is held, judged by the time before waiting.
 */
#include "renovo/DataFileLock.h"

#include "platform/fs/AtomicFile.h"

namespace renovo {

DataFileLock::DataFileLock(const QString& path) : m_lock(path) {
    if (m_lock.held()) {
        platform::fs::removeLeftoverTemporaries(path, m_asked);
    }
}

}  // namespace renovo
