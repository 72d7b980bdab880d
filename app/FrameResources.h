#pragma once

#include "platform/paint/Font.h"

#include <QBrush>

#include <array>
#include <memory>
#include <optional>

namespace common {
class CConfig;
}  // namespace common

namespace app {

// The fonts and solid brushes the main frame makes once and every screen borrows by slot number.
inline constexpr int kFrameFontSlots = 64;
inline constexpr int kFrameBrushSlots = 64;

// Slots with a fixed use.
inline constexpr int kRegularDialogFont = 0;  // combo boxes
inline constexpr int kBoldDialogFont = 1;     // buttons

using FrameFontTable = std::array<std::unique_ptr<platform::paint::Font>, kFrameFontSlots>;
using FrameBrushTable = std::array<std::optional<QBrush>, kFrameBrushSlots>;

// Slots 0-29; the rest stay empty.
FrameFontTable CreateFrameFonts();
// Slots 0-18 but 2; the colours of slots 0, 16, 17 and 18 come from the settings.
FrameBrushTable CreateFrameBrushes(const common::CConfig& config);

}  // namespace app
