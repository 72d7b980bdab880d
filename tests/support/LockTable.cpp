/*
 * Takes a fresh snapshot of /proc/locks on each call and searches it for a waiter's line with the
 * given pid.
 */
#include "tests/support/LockTable.h"

#include <QByteArray>
#include <QFile>
#include <QList>

namespace tests {

bool waitingForALock(pid_t pid) {
    QFile table(QStringLiteral("/proc/locks"));
    if (!table.open(QIODevice::ReadOnly)) {
        return false;
    }
    // "1: -> POSIX  ADVISORY  WRITE 1234 08:01:5678 0 EOF": the pid follows the access.
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // A held lock has no "->", which puts its pid at index 4; only a waiter's stands at 5.
        if (fields.size() > 5 && fields[1] == "->" && fields[5].toLongLong() == pid) {
            return true;
        }
    }
    return false;
}

}  // namespace tests
