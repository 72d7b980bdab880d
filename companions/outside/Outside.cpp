/*
 * Starts the copy of the program in the take-out folder beside this launcher, or tells why it
 * could not.
 */
#include "companions/outside/Outside.h"

#include "platform/fs/ProgramFiles.h"
#include "platform/shell/StartProgram.h"

#include <QDir>
#include <QFileInfo>

namespace companions {

int RunOutside(const QString& ownFolder, const Tell& tell) {
    // Kept apart from the full path because both messages name the program by this shorter one.
    const QString relative = platform::fs::kTakeOutFolderName + u'/' + platform::fs::programFileName();
    const QString program = QDir(ownFolder).filePath(relative);
    if (!QFileInfo(program).isFile()) {
        tell(QString::fromUtf16(kOutsideMissing).arg(relative, platform::fs::kTakeOutFolderName));
        return 1;
    }
    if (!platform::shell::startProgram(program, {}, QFileInfo(program).absolutePath())) {
        tell(QString::fromUtf16(kOutsideStartFailed).arg(relative));
        return 1;
    }
    return 0;
}

}  // namespace companions
