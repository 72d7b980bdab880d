/*
 * Forks a child that takes the archive's lock, notes how the archive looks, and then polls until
 * the archive changes or the parent is seen waiting for a lock. Two pipes carry one byte each: the
 * first tells the constructor whether the lock is held, the second brings the verdict. The order
 * is construct, check holding(), change the archive, then ask verdict().
 */
#include "tests/support/HeldArchiveLock.h"

#include "platform/fs/FileLock.h"

#include <QByteArray>
#include <QFile>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

namespace tests {

namespace {

// What another copy can see of the archive: whether it is there, which file it is, and what it holds.
struct Sight {
    bool exists = false;
    ino_t inode = 0;
    QByteArray bytes;
    bool operator==(const Sight&) const = default;
};

Sight sightOf(const QString& path) {
    struct stat st {};
    // An archive that is not there gives the default Sight, so two looks at a missing file are
    // equal and its creation counts as a change.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        return {};
    }
    QFile file(path);
    return {true, st.st_ino, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray()};
}

// Whether the process waits for an flock: the kernel lists such a waiter behind "->".
bool waitsForAnFlock(pid_t pid) {
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        std::istringstream words(line);
        std::string number, arrow, kind, advisory, mode, holder;
        // A waiter's line reads like "1: -> FLOCK ADVISORY WRITE 1234"; a holder's line has no
        // arrow, which puts FLOCK in the second word and fails the test below.
        words >> number >> arrow >> kind >> advisory >> mode >> holder;
        if (arrow == "->" && kind == "FLOCK" && holder == std::to_string(pid)) {
            return true;
        }
    }
    return false;
}

}  // namespace

HeldArchiveLock::HeldArchiveLock(const QString& archive) {
    int ready[2];
    int told[2];
    if (::pipe(ready) != 0 || ::pipe(told) != 0) {
        return;
    }
    // Taken before the fork, as getpid() in the child would give the child's own number.
    const pid_t self = ::getpid();
    m_child = ::fork();
    if (m_child == 0) {
        ::close(ready[0]);
        ::close(told[0]);
        const platform::fs::FileLock lock(archive);
        // Noted before the parent is told of the lock, so whatever the parent does after the
        // constructor is compared with the untouched archive.
        const Sight before = sightOf(archive);
        const char held = lock.held() ? '1' : '0';
        (void)!::write(ready[1], &held, 1);
        auto verdict = Verdict::Untold;
        for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
             lock.held() && std::chrono::steady_clock::now() < end;) {
            if (!(sightOf(archive) == before)) {
                verdict = Verdict::ChangedWhileHeld;
                break;
            }
            if (waitsForAnFlock(self)) {
                // Looked at again, because the parent may have changed the archive after the check
                // above and only then begun to wait.
                verdict = sightOf(archive) == before ? Verdict::Waited : Verdict::ChangedWhileHeld;
                break;
            }
            ::usleep(2000);
        }
        const char byte = static_cast<char>(verdict);
        (void)!::write(told[1], &byte, 1);
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(told[1]);
    // Stays '0' if the child dies early or the fork fails: with the parent's write end closed, the
    // read meets the end of the pipe instead of hanging.
    char held = '0';
    m_holding = m_child > 0 && ::read(ready[0], &held, 1) == 1 && held == '1';
    ::close(ready[0]);
    m_told = told[0];
}

HeldArchiveLock::~HeldArchiveLock() {
    // Blocks until the child ends, up to its full minute if it saw neither event.
    if (m_child > 0) {
        ::waitpid(m_child, nullptr, 0);
    }
    if (m_told >= 0) {
        ::close(m_told);
    }
}

// Blocks until the child has decided. The byte can be read once; a second call finds the pipe at
// its end and returns Untold.
HeldArchiveLock::Verdict HeldArchiveLock::verdict() {
    char byte = static_cast<char>(Verdict::Untold);
    return ::read(m_told, &byte, 1) == 1 ? static_cast<Verdict>(byte) : Verdict::Untold;
}

const char* HeldArchiveLock::describe(Verdict verdict) {
    return verdict == Verdict::Waited             ? "waited for the other copy's save"
           : verdict == Verdict::ChangedWhileHeld ? "changed the archive while the other copy's save held it"
                                                  : "neither, in a minute";
}

}  // namespace tests
