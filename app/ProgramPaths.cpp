/*
 * Builds paths from the program folder and picks the background brush of screens.
 */
#include "app/ProgramPaths.h"

#include "app/CMainFrame.h"
#include "platform/fs/ProgramFolder.h"

namespace app {

QString GetExePath(const QString& name) {
    QString path = platform::fs::programFolder();
    if (name.startsWith(u'/') || name.startsWith(u'\\')) {
        // The folder ends in a separator; dropping it avoids a double one.
        path.chop(1);
    }
    return path + name;
}

QString GetModuleFolder() {
    return platform::fs::programFolder();
}

QString CutToFolder(const QString& path) {
    // "/a/b.txt" gives "/a/"; a path without a slash gives an empty string.
    return path.left(path.lastIndexOf(u'/') + 1);
}

const QBrush* GetScreenBackgroundBrush(int brushSlot, int controlType) {
    if (controlType != kColorRequestDialog && controlType != kColorRequestStatic) {
        return nullptr;
    }
    const CMainFrame* frame = GetMainFrame();
    return frame ? frame->GetBrush(brushSlot) : nullptr;
}

}  // namespace app
