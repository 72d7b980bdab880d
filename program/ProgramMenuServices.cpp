#include "program/ProgramMenuServices.h"

#include "accounts/ApplicationState.h"
#include "app/CMainFrame.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "store/CExceptionAppDb.h"

namespace program {

bool ProgramMenuServices::WriteApplicationState(const classcontext::CClassContext& context) {
    try {
        return accounts::WriteApplicationState(context, false);
    } catch (const store::CExceptionAppDb&) {
        // The writer has told the user that the class's document is gone.
        return false;
    }
}

void ProgramMenuServices::OnScreenChanged(int currentSubScreen) {
    const app::CMainFrame* frame = app::GetMainFrame();
    if (!frame) {
        return;
    }
    for (const bool absentCountsAsZero : {true, false}) {
        if (reports::CDbClassAchievement* cache = frame->FindAchievementCache(absentCountsAsZero)) {
            cache->OnScreenChanged(currentSubScreen);
        }
    }
}

}  // namespace program
