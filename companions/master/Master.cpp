#include "companions/master/Master.h"

#include "platform/shell/StartProgram.h"

#include <QDir>
#include <QFileInfo>

namespace companions {

int RunMaster(const QString& ownFolder, const Tell& tell) {
    const QString program = QDir(ownFolder).filePath(QString::fromUtf16(kMasterProgram));
    if (!QFileInfo(program).isFile()) {
        tell(QString::fromUtf16(kMasterMissing));
        return 1;
    }
    if (!platform::shell::startProgram(program, {}, QFileInfo(program).absolutePath())) {
        tell(QString::fromUtf16(kMasterStartFailed));
        return 1;
    }
    return 0;
}

}  // namespace companions
