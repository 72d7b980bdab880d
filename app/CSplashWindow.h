#pragma once

#include "platform/ui/Dialog.h"

namespace app {

inline constexpr int IDD_SPLASH = 237;
inline constexpr int IDC_SPLASH_PICTURE = 256;
inline constexpr int IDC_SPLASH_PROGRESS = 7060;

// The start-up window: the program's picture above a progress bar that advances while start-up runs.
class CSplashWindow : public platform::ui::Dialog {
public:
    CSplashWindow();

    void SetProgress(int position);
    int progress() const;
};

}  // namespace app
