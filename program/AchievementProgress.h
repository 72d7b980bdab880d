#pragma once

namespace app {

// Shows the achievement services' progress in the main frame's status bar.
void InstallAchievementProgressDisplay();

}  // namespace app
