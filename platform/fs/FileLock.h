#pragma once

#include <QString>

namespace platform::fs {

// An advisory lock that program copies sharing one data folder take before they change a file: a POSIX record
// lock on a hidden lock file beside it (".<name>.lock"), which works on network file systems too and which
// the kernel drops when its holder dies. Within one process the lock is reentrant, so an operation that holds
// it may call another that takes it again.
class FileLock {
public:
    // Waits until the lock of `path` is held; `held()` tells whether that succeeded.
    explicit FileLock(const QString& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return m_held; }

    static QString lockFilePath(const QString& path);

    // True while another process holds the lock of `path`; asks without taking it and without waiting.
    static bool isHeldElsewhere(const QString& path);

private:
    QString m_lockPath;
    bool m_held = false;
};

}  // namespace platform::fs
