#pragma once

#include <QString>

#include <sys/types.h>

namespace tests {

// Another copy of the program half-way through a save of an archive: a child process that holds the archive's lock
// (platform::fs::FileLock of its path) until this process either waits for that lock or changes the archive without
// waiting, and tells which. A whole-archive change that takes the lock as it must waits.
class HeldArchiveLock {
public:
    enum class Verdict : char { Waited = 'W', ChangedWhileHeld = 'C', Untold = 'U' };

    explicit HeldArchiveLock(const QString& archive);
    ~HeldArchiveLock();
    HeldArchiveLock(const HeldArchiveLock&) = delete;
    HeldArchiveLock& operator=(const HeldArchiveLock&) = delete;

    bool holding() const { return m_holding; }
    // What the other copy found, once this process's change has returned.
    Verdict verdict();

    static const char* describe(Verdict verdict);

private:
    pid_t m_child = -1;
    int m_told = -1;
    bool m_holding = false;
};

}  // namespace tests
