#pragma once

#include "platform/ui/Messages.h"

#include <QString>

namespace app {

// The messages between the shell and the screen it shows (a modeless child dialog of a main-menu page).

// Sent before a screen is left: the screen answers 1 when it may be left (after its own save question); any other
// answer keeps it open (entry screens answer -1 when the user cancelled that question).
inline constexpr int WM_SCREEN_MAYCLOSE = platform::ui::kAppMessage + 1;
// Sent once the screen's window exists, with its fonts, placed but not yet shown.
inline constexpr int WM_SCREEN_INIT = platform::ui::kAppMessage + 2;
// Posted after the screen's first show.
inline constexpr int WM_SCREEN_SHOWN = platform::ui::kAppMessage + 5;
// Sent to an entry screen at logout: the screen fills the query (payload CellStateQuery*) with its grid's current
// column and row. Not to be confused with the grid's cell-selected notice, which has a number of its own.
inline constexpr int WM_SCREEN_CELLSTATE = platform::ui::kAppMessage + 113;

// The answer that lets a screen be left.
inline constexpr long kScreenMayClose = 1;

struct CellStateQuery {
    QString column;  // the current grid column's name, up to 16 characters; empty when none
    int row = -1;    // the current row; -1 when none
};

}  // namespace app
