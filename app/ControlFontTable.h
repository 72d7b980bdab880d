#pragma once

#include <vector>

namespace platform::ui {
class Dialog;
}

namespace app {

// A dialog's control table: which of the main frame's font slots each listed control takes when it opens.
struct ControlFont {
    int id;
    int slot;
};

// Gives the listed controls their fonts (none without a main frame). A listed control the dialog lacks is told
// ("ダイアログのIDが不正です") and the result is false.
bool ApplyControlFonts(platform::ui::Dialog& dialog, const std::vector<ControlFont>& table);

inline constexpr char16_t kBadDialogIdMessage[] = u"ダイアログのIDが不正です";

}  // namespace app
