#pragma once

#include <QString>

namespace platform::fs {

// An advisory lock that program copies sharing one data folder take before they change a file: an flock on a
// hidden lock file beside it (".<name>.lock"), which the kernel drops when its holder dies, and which NFS and
// SMB mounts take on the server as a lock of the whole file. Copies of several users share it: a new lock file
// gets the permission bits of the file it locks, so whoever may change the file may write its lock file (which
// NFS needs); one this user may not write is locked through a descriptor opened for reading, which is enough
// on a local disk. Within one process the lock is reentrant, so an operation that holds it may call another
// that takes it again.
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
