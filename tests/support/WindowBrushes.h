#pragma once

#include <QString>

#include <optional>
#include <span>

namespace platform::ui {
class Dialog;
}

namespace tests {

// What a window of the program fills its background with: one of the main frame's brushes, or its own painting.
enum class WindowBackground {
    DialogBrush,     // the configured dialog background (slot 0)
    ScreenBrush,     // the configured main-menu background (slot 17)
    LoginBrush,      // the title background, or the administrator's in administrator mode (slots 16, 18)
    DialogOrScreen,  // slot 0 where it serves the new-class wizard, slot 17 on the settings page
    Framework,       // the toolkit's own window colour: the window asks for no brush
    OwnPainting,     // a page with its own band, a preview, a picture: its painting is looked at elsewhere
};

struct WindowBrushRow {
    int templateId;
    WindowBackground background;
};

// Every dialog template of the program with the background its window takes.
std::span<const WindowBrushRow> windowBrushTable();
std::optional<WindowBackground> expectedBackground(int templateId);

// How the window's background differs from what its template's row says; empty when it matches, when the row
// leaves the window to its own painting, or when no main frame lends the brushes.
QString backgroundFault(const platform::ui::Dialog& window);

// A test's stand-in that borrows a template of the program's sets this property to true: it is not the
// program's window, and its background is its own.
inline constexpr char kStandInProperty[] = "talliardTestStandIn";

// From now on every dialog that initialises while a main frame lives is held to its row: a window painted with
// another brush, or of a template without a row, fails the running test; so does a dialog (not a screen, which its
// page lays out) with a layout fault that is not known (KnownLayoutFaults.h).
void watchWindows();

}  // namespace tests
