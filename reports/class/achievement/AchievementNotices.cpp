#include "reports/class/achievement/AchievementNotices.h"

#include "platform/ui/AppMessageBox.h"
#include "platform/ui/Prompts.h"

namespace reports {

namespace {

AchievementProgress& installedProgress() {
    static AchievementProgress progress;
    return progress;
}

}  // namespace

void TellAchievementMessage(const QString& text) {
    platform::ui::messageBox(platform::ui::mainWindow(), text, platform::ui::applicationTitle(),
                             platform::ui::MessageIcon::None, platform::ui::MessageButtons::Ok);
}

void ShowAchievementProgress(int percent, const QString& text) {
    if (installedProgress()) {
        installedProgress()(percent, text);
    }
}

void InstallAchievementProgress(AchievementProgress progress) {
    installedProgress() = std::move(progress);
}

}  // namespace reports
