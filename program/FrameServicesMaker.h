#pragma once

#include "app/CMainFrame.h"

namespace program {

// The subsystems' long-lived services, new, for the main frame to own.
app::FrameServices MakeFrameServices();

}  // namespace program
