#include "platform/fs/FileAccessWait.h"

#include "platform/fs/FileLock.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace platform::fs {

bool waitFileAccessible(const QString& path, int tries, std::chrono::milliseconds pause) {
    for (int attempt = 1; attempt <= tries; ++attempt) {
        // Files are not locked against readers here; a copy of the program at work on the file holds its lock.
        if (QFile file(path);
            QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly) && !FileLock::isHeldElsewhere(path)) {
            return true;
        }
        if (attempt < tries) {
            QThread::msleep(static_cast<unsigned long>(pause.count()));
        }
    }
    return false;
}

}  // namespace platform::fs
