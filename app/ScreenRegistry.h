#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace platform::ui {
class Dialog;
}

namespace app {

// The screens of the subsystems above the shell, by dialog id: the main menu's pages and the entry screens make
// them here without knowing their classes. The program registers each screen as its subsystem lands; a control
// that would open a screen without an entry stays disabled.
//
// A factory gets the dialog that asks for the screen (the page hosting it, or the entry screen a keyboard, lock
// editor or criteria popup works for) and returns the screen not yet created.
using ScreenFactory = std::function<std::unique_ptr<platform::ui::Dialog>(platform::ui::Dialog& owner)>;

struct ScreenEntry {
    ScreenFactory make;
    // Before a page asks the open screen to close for this one (the grade-total class settings reconcile their
    // rows first).
    std::function<void()> beforeOpen{};
    // Right after a page showed the screen (a report builds its first page).
    std::function<void(platform::ui::Dialog& screen)> afterOpen{};
    // After the page's tally-range or evaluation-mark dialog (its dialog id given) closed while this screen was
    // shown: the screen's data are computed again and shown.
    std::function<void(platform::ui::Dialog& screen, int changedBy)> refresh{};
};

// Registers (or replaces) the screen of a dialog id.
void RegisterScreen(int dialogId, ScreenEntry entry);
// Forgets every screen (tests).
void ClearScreenRegistry();
// The entry of a dialog id; null when its screen is not built.
const ScreenEntry* FindScreen(int dialogId);
bool IsScreenAvailable(int dialogId);
// The dialog ids of every registered screen, ascending.
std::vector<int> RegisteredScreenIds();
// A new screen of the dialog id, not yet created; null when none is registered.
std::unique_ptr<platform::ui::Dialog> MakeScreen(int dialogId, platform::ui::Dialog& owner);

}  // namespace app
