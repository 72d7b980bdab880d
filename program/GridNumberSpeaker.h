#pragma once

namespace program {

// Digits typed into a grid are read back through the main frame, which knows whether the class wants sound.
void InstallGridNumberSpeaker();

}  // namespace program
