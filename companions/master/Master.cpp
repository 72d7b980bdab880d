/*
 * Starts the program in the folder below or, when an update's journal lies there, the updater in
 * its place.
 */
#include "companions/master/Master.h"

#include "platform/shell/StartProgram.h"

#include <QDir>
#include <QFileInfo>

namespace companions {

int RunMaster(const QString& ownFolder, const Tell& tell) {
    const QDir folder(ownFolder);
    // Looked for before the program file: a cut-short update may have left that file missing,
    // which would otherwise be told as a wrong placement.
    if (QFileInfo::exists(folder.filePath(QString::fromUtf16(kMasterJournal)))) {
        const QString updater = folder.filePath(QString::fromUtf16(kMasterUpdater));
        const QStringList recover{u"--recover"_qs, u"Talliard2019"_qs, u"/talliard"_qs};
        if (!platform::shell::startProgram(updater, recover, QFileInfo(updater).absolutePath())) {
            tell(QString::fromUtf16(kMasterRecoveryFailed));
            return 1;
        }
        // Returning here keeps the program from being started while the updater works on its
        // files.
        return 0;
    }
    const QString program = folder.filePath(QString::fromUtf16(kMasterProgram));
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
