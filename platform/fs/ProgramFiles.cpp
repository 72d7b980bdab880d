/*
 * Serves file names fixed at build time; the first entry of the comma-separated list is the
 * program itself.
 */
#include "platform/fs/ProgramFiles.h"

namespace platform::fs {

QStringList programFiles() {
    return QString::fromUtf8(TALLIARD_PROGRAM_FILES).split(u',', Qt::SkipEmptyParts);
}

QString programFileName() {
    return programFiles().value(0);
}

QString takeOutLauncherFileName() {
    return QString::fromUtf8(TALLIARD_TAKEOUT_LAUNCHER);
}

}  // namespace platform::fs
