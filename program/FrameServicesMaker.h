#pragma once

#include "app/CMainFrame.h"

namespace app {

// The subsystems' long-lived services, new, for the main frame to own.
FrameServices MakeFrameServices();

}  // namespace app
