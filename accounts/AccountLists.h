#pragma once

#include "accounts/ClassInfo.h"
#include "controls/grid/GridConstants.h"

#include <map>

class QPainter;

namespace platform::ui {
class Dialog;
}

namespace accounts {

// What the lists of the special-subject dialogs share.

// Their cells: locked, selectable, clickable, text centred vertically, lines from the left margin.
inline constexpr int kListCellFlags = controls::kCellLocked | controls::kCellSelectable |
                                      controls::kCellLinesAtLeftMargin | controls::kCellVCentred |
                                      controls::kCellClickable;

// A one-pixel grey frame around a list and its scroll bar.
void FrameList(QPainter& painter, const platform::ui::Dialog& dialog, int gridId, int scrollBarId);

// The classes of a teacher's subjects, each once: subject order, then the order of each subject's classes.
ClassRecords DistinctClasses(const std::map<int, ClassRecords>& subjects);

}  // namespace accounts
