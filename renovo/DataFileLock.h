#pragma once

#include "platform/fs/FileLock.h"

#include <QDateTime>
#include <QString>

namespace renovo {

// A file of the data folder is changed as the program changes its archives whole: under the archive's lock, which
// every copy of the program takes for each save, removal or replacement of the archive, with what saves killed
// half-way left beside it removed once it is held. No running copy's save is then half-way through the file, and none
// begins before the change is done.
class DataFileLock {
public:
    // Waits until the lock is held.
    explicit DataFileLock(const QString& path);

    bool held() const { return m_lock.held(); }

private:
    // Taken before the wait: what was written while this one waited is not its to judge.
    QDateTime m_asked = QDateTime::currentDateTime();
    platform::fs::FileLock m_lock;
};

}  // namespace renovo
