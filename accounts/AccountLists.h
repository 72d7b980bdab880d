#pragma once

#include "accounts/ClassInfo.h"
#include "controls/grid/GridConstants.h"

#include <QRect>

#include <map>

class QPainter;

namespace controls {
class CExGrid;
struct GridCell;
}  // namespace controls
namespace platform::ui {
class Dialog;
}

namespace accounts {

// What the lists of the special-subject dialogs share.

// Their cells: locked, selectable, clickable, text centred vertically, lines from the left margin.
inline constexpr int kListCellFlags = controls::kCellLocked | controls::kCellSelectable |
                                      controls::kCellLinesAtLeftMargin | controls::kCellVCentred |
                                      controls::kCellClickable;

// A one-pixel grey frame around a list and its scroll bar, or around an area.
void FrameList(QPainter& painter, const platform::ui::Dialog& dialog, int gridId, int scrollBarId);
void FrameArea(QPainter& painter, const QRect& area);

// A row is chosen: selected, or in the selection the mouse is dragging.
bool IsRowChosen(const controls::GridCell* cell);
// The list's extent, scroll bars and picture after its rows changed.
void RefreshList(controls::CExGrid& grid);

// The classes of a teacher's subjects, each once: subject order, then the order of each subject's classes.
ClassRecords DistinctClasses(const std::map<int, ClassRecords>& subjects);

}  // namespace accounts
