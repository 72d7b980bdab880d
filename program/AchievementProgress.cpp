#include "program/AchievementProgress.h"

#include "app/CMainFrame.h"
#include "reports/class/achievement/AchievementNotices.h"

namespace app {

void InstallAchievementProgressDisplay() {
    reports::InstallAchievementProgress([](int percent, const QString& text) {
        if (CMainFrame* frame = GetMainFrame()) {
            frame->ShowProgress(percent, text);
        }
    });
}

}  // namespace app
