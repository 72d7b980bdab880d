/*
 * Asks the installed rule for a folder on every call, so its answer may change during the run, and
 * makes that folder on demand.
 */
#include "platform/fs/TemporaryFiles.h"

#include <QDir>

namespace platform::fs {

namespace {

TemporaryFolderRule g_rule = nullptr;

}  // namespace

void installTemporaryFolderRule(TemporaryFolderRule rule) {
    g_rule = rule;
}

QString temporaryFilesFolder() {
    const QString folder = g_rule ? g_rule() : QString();
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        return QDir::tempPath();
    }
    return folder;
}

}  // namespace platform::fs
