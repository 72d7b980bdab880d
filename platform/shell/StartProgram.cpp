/*
 * Launches a detached process after checking that its path is executable; a bare name is looked up
 * in the current directory, not on PATH.
 */
#include "platform/shell/StartProgram.h"

#include <QFileInfo>
#include <QProcess>

namespace platform::shell {

std::optional<qint64> startProgram(const QString& path, const QStringList& arguments, const QString& workingFolder) {
    if (!QFileInfo(path).isExecutable()) {
        return std::nullopt;
    }
    qint64 pid = 0;
    if (!QProcess::startDetached(path, arguments, workingFolder, &pid)) {
        return std::nullopt;
    }
    return pid;
}

}  // namespace platform::shell
