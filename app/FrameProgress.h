#pragma once

#include "platform/notices/Progress.h"

namespace app {

// The program's progress display: each step a service reports goes to the main frame's status bar, as long as
// there is a frame.
class FrameProgress final : public platform::notices::Progress {
public:
    void show(const platform::notices::ProgressStep& step) override;
};

}  // namespace app
