/*
 * Decides what a start of the updater does: give way to a run that holds the lock, repair an
 * earlier update, or open the check window. Errors gather in m_errors; the recovery branch shows
 * them itself, the check window gets them by reference. RunRenovoProgram sets up the notices
 * before any of this, as recovery and update speak through them.
 */
#include "renovo/dialogs/CRenovoApp.h"

#include "platform/notices/Notices.h"
#include "platform/ui/AppMessageBox.h"
#include "platform/ui/PromptNotices.h"
#include "platform/ui/Prompts.h"
#include "renovo/CCommonLogic.h"
#include "renovo/RenovoCommandLine.h"
#include "renovo/RenovoTexts.h"
#include "renovo/UpdateRecovery.h"
#include "renovo/dialogs/CCheckUpdate.h"
#include "renovo/dialogs/GuiThreadNotices.h"

namespace renovo {

CRenovoApp::CRenovoApp(Timing timing) : m_timing(timing) {}

void CRenovoApp::InitInstance(const QStringList& arguments, const Installation& installation) {
    // Held in a member, so the lock lasts as long as the application object and covers the whole
    // recovery or modal run.
    m_instance = std::make_unique<platform::fs::InstanceLock>(RenovoInstanceName(arguments));
    // Parsed before the lock is tried, because a refused lock is told only to a recovery start.
    const std::optional<RecoveryCommandLine> recovery = ParseRecoveryCommandLine(arguments);
    if (!m_instance->tryAcquire()) {
        // The program or the launcher that asked for the recovery ended: without a word the teacher would be
        // left with nothing. The update at work starts the program itself when it ends well.
        if (recovery) {
            platform::ui::messageBox(nullptr, QString::fromUtf16(texts::kUpdateRunning),
                                     platform::ui::applicationTitle(), platform::ui::MessageIcon::Exclamation);
        }
        return;
    }
    if (recovery) {
        CCommonLogic logic(m_errors, installation.ownFolder);
        RunRecovery(installation, *recovery, logic);
        // Asked whatever RunRecovery returned: a journal set aside is reported although the
        // program was started.
        if (m_errors.any()) {
            platform::ui::messageBox(nullptr, m_errors.report(), platform::ui::applicationTitle(),
                                     platform::ui::MessageIcon::Stop);
        }
        return;
    }
    const std::optional<RenovoCommandLine> commandLine = ParseRenovoCommandLine(arguments);
    if (!commandLine) {
        platform::ui::messageBox(nullptr, QString::fromUtf16(texts::kCannotStart), platform::ui::applicationTitle());
        return;
    }
    CCheckUpdate check(installation, *commandLine, m_errors, m_timing);
    check.doModal();
}

int RunRenovoProgram(const QStringList& arguments) {
    platform::ui::setApplicationTitle(u"Renovo"_qs);
    platform::ui::PromptNotices shown;
    GuiThreadNotices notices(shown);
    platform::notices::installNotices(&notices);
    CRenovoApp theApp;
    theApp.InitInstance(arguments, Installation::current());
    // Taken out while both notice objects still exist, so that the installed pointer never
    // outlives them.
    platform::notices::installNotices(nullptr);
    return 0;
}

}  // namespace renovo
