/*
 * Hands the percentage and text on to the platform's progress report, without range checks.
 */
#include "reports/class/achievement/AchievementNotices.h"

#include "platform/notices/Progress.h"

namespace reports {

void ShowAchievementProgress(int percent, const QString& text) {
    platform::notices::reportProgress({percent, text});
}

}  // namespace reports
