/*
 * Connects the main menu to the accounts code and to the achievement caches of the main frame. A
 * failed write of the application state is turned into a message and a false result, and a screen
 * change is passed on to the caches that exist.
 */
#include "program/ProgramMenuServices.h"

#include "accounts/ApplicationState.h"
#include "app/CMainFrame.h"
#include "app/ScreenGuard.h"
#include "platform/notices/Notices.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "store/CExceptionAppDb.h"

namespace program {

bool ProgramMenuServices::WriteApplicationState(const classcontext::CClassContext& context) {
    try {
        // Only a store failure is turned into false here; an exception of another type passes
        // through to the caller.
        return accounts::WriteApplicationState(context, false);
    } catch (const store::CExceptionAppDb& failure) {
        // A session that ends because the class cannot be read has said so: this is the same failure.
        if (failure.message && !app::SessionEnding()) {
            platform::notices::tell(QString::fromUtf16(failure.message));
        }
        // The caller gets false even when nothing was shown, so the result, not the message, tells
        // whether the write succeeded.
        return false;
    }
}

void ProgramMenuServices::OnScreenChanged(int currentSubScreen) {
    const app::CMainFrame* frame = app::GetMainFrame();
    if (!frame) {
        return;
    }
    // The frame looks caches up by how absences count, so both settings are tried; a lookup that
    // finds nothing is skipped.
    for (const bool absentCountsAsZero : {true, false}) {
        if (reports::CDbClassAchievement* cache = frame->FindAchievementCache(absentCountsAsZero)) {
            cache->OnScreenChanged(currentSubScreen);
        }
    }
}

}  // namespace program
