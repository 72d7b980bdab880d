/*
 * Puts earlier updater runs that were cut short right and tells the user of a restore; RunRecovery
 * builds on this and starts the program again unless the repair failed.
 */
#include "renovo/UpdateRecovery.h"

#include "platform/notices/Notices.h"
#include "platform/shell/StartProgram.h"
#include "renovo/CCommonLogic.h"
#include "renovo/Installation.h"
#include "renovo/RenovoTexts.h"
#include "renovo/VersionCheck.h"

namespace renovo {

Recovery RecoverEarlierRuns(const Installation& installation, CCommonLogic& logic) {
    RemoveLeftoverVersionFiles(installation);
    const Recovery recovery = RecoverInterruptedUpdate(installation, logic);
    // Only a restore is told here, since Failed and SetAside already left their own report.
    if (recovery == Recovery::Restored) {
        using namespace platform::notices;
        tell(QString::fromUtf16(texts::kInterruptedRestored), QString::fromUtf16(texts::kUpdateCaption),
             MessageIcon::Information);
    }
    return recovery;
}

bool RunRecovery(const Installation& installation, const RecoveryCommandLine& commandLine, CCommonLogic& logic) {
    // Nothing, Restored and SetAside all go on to start the program.
    if (RecoverEarlierRuns(installation, logic) == Recovery::Failed) {
        return false;
    }
    const std::optional<QString> program = ProgramPathIn(installation.ownFolder, commandLine.programFile);
    if (!program || !platform::shell::startProgram(*program, {}, installation.folder)) {
        ReportUpdateError(QString::fromUtf16(texts::kRestartFailed), logic);
        return false;
    }
    return true;
}

}  // namespace renovo
