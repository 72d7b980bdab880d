#pragma once

namespace platform::ui {

// Key codes the controls report to their parents (an edit tells the grid which key ended it).
inline constexpr int VK_TAB = 9;
inline constexpr int VK_RETURN = 13;
inline constexpr int VK_ESCAPE = 27;
inline constexpr int VK_SPACE = 32;
inline constexpr int VK_END = 35;
inline constexpr int VK_LEFT = 37;
inline constexpr int VK_UP = 38;
inline constexpr int VK_RIGHT = 39;
inline constexpr int VK_DOWN = 40;

// The code of a Qt key, or 0 for a key without one here.
int virtualKeyOf(int qtKey);

}  // namespace platform::ui
