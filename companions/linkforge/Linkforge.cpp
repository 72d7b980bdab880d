/*
 * Writes a shortcut to the program beside this companion into the user's desktop and applications
 * folders, and reports what failed.
 */
#include "companions/linkforge/Linkforge.h"

#include "platform/shell/DesktopShortcut.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace companions {

ShortcutFolders ShortcutFolders::ofUser() {
    return {QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
            QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation)};
}

int RunLinkforge(const QString& ownFolder, const ShortcutFolders& folders, const Tell& tell) {
    const QDir folder(ownFolder);
    const QString program = folder.filePath(QString::fromUtf16(kLinkforgeProgram));
    // Checked before anything is written, so that no shortcut is made to a missing program; a
    // folder of that name does not pass either.
    if (!QFileInfo(program).isFile()) {
        tell(QString::fromUtf16(kLinkforgeMissing));
        return 1;
    }
    const platform::shell::DesktopShortcut shortcut{QString::fromUtf16(kShortcutName), program, folder.path(),
                                                    folder.filePath(QString::fromUtf16(kProgramIcon))};
    // The menus' folder is made when missing; a desktop that is not there is not made.
    if (!folders.applications.isEmpty()) {
        QDir().mkpath(folders.applications);
    }
    int result = 0;
    // A failure does not end the loop, so the other folder still gets its shortcut; each failure
    // is told with its file path and turns the exit code to 1.
    for (const QString& target : {folders.desktop, folders.applications}) {
        if (!platform::shell::writeDesktopShortcut(shortcut, target)) {
            tell(QString::fromUtf16(kShortcutFailedFormat).arg(QDir(target).filePath(shortcut.name + u".desktop"_qs)));
            result = 1;
        }
    }
    return result;
}

}  // namespace companions
