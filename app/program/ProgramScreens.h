#pragma once

namespace app {

// Registers the screens of the subsystems with the shell's screen registry, by dialog id.
void RegisterProgramScreens();

}  // namespace app
