#pragma once

#include "app/CMainFrame.h"

namespace program {

// The services of one open class, new.
app::ClassServices MakeClassServices();
// The subsystems' long-lived services, new, for the main frame to own, with the maker of a class's services.
app::FrameServices MakeFrameServices();

}  // namespace program
