#pragma once

#include <QString>

namespace platform::fs {

// A named lock that marks one running copy of a program for the user. It is an flock on a file in the
// user's runtime folder, so the kernel releases it when the holder dies: a crashed copy never blocks the next.
class InstanceLock {
public:
    explicit InstanceLock(const QString& name);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this object now holds the lock; false when another holder has it or the file cannot be made.
    bool tryAcquire();
    bool held() const { return m_fd >= 0; }

    static QString lockFolder();

private:
    QString m_path;
    int m_fd = -1;
};

}  // namespace platform::fs
