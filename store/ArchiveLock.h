#pragma once

#include "platform/fs/FileLock.h"

#include <QDateTime>
#include <QString>

namespace store {

// The lock a change of an archive holds while it checks and rewrites the archive (see platform::fs::FileLock).
// Once it is held, no save that began before can still be at work: the temporary files that saves killed
// half-way left beside the archive are removed then.
class ArchiveLock {
public:
    explicit ArchiveLock(const QString& archive);

    bool held() const { return m_lock.held(); }

private:
    QDateTime m_asked;
    platform::fs::FileLock m_lock;
};

}  // namespace store
