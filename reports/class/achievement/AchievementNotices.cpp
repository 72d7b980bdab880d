#include "reports/class/achievement/AchievementNotices.h"

#include "platform/notices/Notices.h"
#include "platform/notices/Progress.h"

namespace reports {

void TellAchievementMessage(const QString& text) {
    platform::notices::notices().show(
        {text, std::nullopt, platform::notices::MessageIcon::None, platform::notices::MessageButtons::Ok});
}

void ShowAchievementProgress(int percent, const QString& text) {
    platform::notices::reportProgress({percent, text});
}

}  // namespace reports
