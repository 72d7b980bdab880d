#include "app/ProgramPaths.h"

#include "app/CMainFrame.h"
#include "platform/fs/FileLock.h"
#include "platform/fs/ProgramFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace app {

QString GetExePath(const QString& name) {
    QString path = platform::fs::programFolder();
    if (name.startsWith(u'/') || name.startsWith(u'\\')) {
        path.chop(1);
    }
    return path + name;
}

QString GetModuleFolder() {
    return platform::fs::programFolder();
}

QString CutToFolder(const QString& path) {
    return path.left(path.lastIndexOf(u'/') + 1);
}

bool WaitFileAccessible(const QString& path, int tries, std::chrono::milliseconds pause) {
    for (int attempt = 1; attempt <= tries; ++attempt) {
        // Files are not locked against readers here; a copy of the program at work on the file holds its lock.
        if (QFile file(path); QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly) &&
                              !platform::fs::FileLock::isHeldElsewhere(path)) {
            return true;
        }
        if (attempt < tries) {
            QThread::msleep(static_cast<unsigned long>(pause.count()));
        }
    }
    return false;
}

const QBrush* GetScreenBackgroundBrush(int brushSlot, int controlType) {
    if (controlType != kColorRequestDialog && controlType != kColorRequestStatic) {
        return nullptr;
    }
    const CMainFrame* frame = GetMainFrame();
    return frame ? frame->GetBrush(brushSlot) : nullptr;
}

}  // namespace app
