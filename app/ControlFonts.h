#pragma once

#include <initializer_list>
#include <span>

namespace platform::ui {
class Dialog;
}

namespace app {

// A dialog's own font table: the control and the main frame's font slot it is drawn in.
struct ControlFont {
    int controlId;
    int fontSlot;
};

// Gives each control of the table its frame font; a control the dialog lacks is reported (and the rest still get
// theirs). False when one was missing.
bool ApplyControlFonts(platform::ui::Dialog& dialog, std::span<const ControlFont> table);
inline bool ApplyControlFonts(platform::ui::Dialog& dialog, std::initializer_list<ControlFont> table) {
    return ApplyControlFonts(dialog, std::span<const ControlFont>(table.begin(), table.size()));
}

inline constexpr char16_t kInvalidDialogIdMessage[] = u"ダイアログのIDが不正です";

}  // namespace app
