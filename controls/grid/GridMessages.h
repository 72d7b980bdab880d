#pragma once

#include "controls/grid/GridUndoRecord.h"
#include "platform/ui/Messages.h"

#include <QString>

#include <any>

namespace controls {

struct GridColumn;

// What the grid tells the window that holds it. Notices are sent (the grid waits for the parent and ignores its
// answer) unless their description says posted.
using platform::ui::kAppMessage;

// A cell was clicked: a clickable cell, a button, an active check box (also by paste, undo and redo).
inline constexpr int WM_EXGRID_CELLCLICK = kAppMessage + 101;
// A stored value differs from the old one.
inline constexpr int WM_EXGRID_CELLCHANGED = kAppMessage + 102;
// The current cell changed (grids with kGridCurrentCellNotices only).
inline constexpr int WM_EXGRID_CURCELLCHANGED = kAppMessage + 103;
// A stored value equals the old one.
inline constexpr int WM_EXGRID_CELLSET = kAppMessage + 104;
// A navigation key in key-forwarding mode; payload GridNavKeyNotice.
inline constexpr int WM_EXGRID_NAVKEY = kAppMessage + 105;
// The left button went down on a selectable, clickable cell.
inline constexpr int WM_EXGRID_CELLMOUSEDOWN = kAppMessage + 106;
// The undo stack changed; no payload.
inline constexpr int WM_EXGRID_UNDOCHANGED = kAppMessage + 107;
// An edit, a Delete or a paste has finished; no payload.
inline constexpr int WM_EXGRID_EDITDONE = kAppMessage + 108;
// A custom undo record is undone or redone; payload GridCustomUndoNotice.
inline constexpr int WM_EXGRID_UNDOCUSTOM = kAppMessage + 109;
inline constexpr int WM_EXGRID_REDOCUSTOM = kAppMessage + 110;
// The screen's own item of the context menu was chosen; no payload.
inline constexpr int WM_EXGRID_MENUCOMMAND = kAppMessage + 111;
// A cell joined or left the selection (grids with kGridSelectionNotices only). The selection notice has an id of
// its own so that it never meets the screens' current-cell query.
inline constexpr int WM_EXGRID_CELLDESELECTED = kAppMessage + 114;
inline constexpr int WM_EXGRID_CELLSELECTED = kAppMessage + 115;
// A copy of a key press that reached the grid without Ctrl, Shift or Alt, before the grid handles it; payload
// GridKeyDownNotice.
inline constexpr int WM_EXGRID_KEYDOWN = kAppMessage + 116;

// The payload of every notice about one cell.
struct GridCellNotice {
    const GridColumn* column = nullptr;
    QString columnName;
    int row = -1;
};

struct GridNavKeyNotice {
    int key = 0;  // Qt::Key
};

struct GridKeyDownNotice {
    int key = 0;  // Qt::Key
};

// kind CustomFlag: flag is the value to restore (the old one for undo, the new one for redo); kind CustomPayload:
// customId and the payload to restore, valid during the call.
struct GridCustomUndoNotice {
    GridUndoKind kind = GridUndoKind::CustomFlag;
    bool flag = false;
    int customId = 0;
    const std::any* payload = nullptr;
};

}  // namespace controls
