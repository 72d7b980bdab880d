#include "program/ProgramMenuServices.h"

#include "accounts/ApplicationState.h"
#include "app/CMainFrame.h"
#include "classdata/CExceptionAppDb.h"
#include "reports/class/achievement/CDbClassAchievement.h"

namespace app {

bool ProgramMenuServices::WriteApplicationState(const CClassContext& context) {
    try {
        return accounts::WriteApplicationState(context, false);
    } catch (const store::CExceptionAppDb&) {
        // The writer has told the user that the class's document is gone.
        return false;
    }
}

void ProgramMenuServices::OnScreenChanged(int currentSubScreen) {
    const CMainFrame* frame = GetMainFrame();
    if (!frame) {
        return;
    }
    for (const bool absentCountsAsZero : {true, false}) {
        if (reports::CDbClassAchievement* cache = frame->FindAchievementCache(absentCountsAsZero)) {
            cache->OnScreenChanged(currentSubScreen);
        }
    }
}

}  // namespace app
