#pragma once

#include "platform/fs/ProgramFiles.h"
#include "tests/support/TempFolder.h"

#include <QFileInfo>

namespace tests {

// Stand-ins for what of the installation's manifest (the program, its libraries) and the take-out's launcher the
// test's program folder lacks, as an installation has them beside the program: a take-out copies them all or none.
inline void WriteMissingProgramFiles(const TempFolder& programFolder) {
    const QStringList needed = platform::fs::programFiles() << platform::fs::takeOutLauncherFileName();
    for (const QString& name : needed) {
        if (!QFileInfo::exists(programFolder.file(name))) {
            programFolder.write(name, "a stand-in for " + name.toUtf8());
        }
    }
}

}  // namespace tests
