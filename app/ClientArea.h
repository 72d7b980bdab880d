#pragma once

namespace app {

// The main frame's client area, which the hosted screens fill and are never smaller than.
inline constexpr int kClientWidth = 950;
inline constexpr int kClientHeight = 685;

}  // namespace app
