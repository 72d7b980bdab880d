#pragma once

#include "platform/paint/ColorRef.h"

namespace controls {
class CExGrid;
}
namespace platform::paint {
class PaintContext;
}
namespace platform::ui {
class Dialog;
}

// The grids of the small evaluation dialogs and the ruled frames they draw around them.
namespace evalscreens {

// Makes the grid on the dialog's placeholder, showing its hints in the main frame's status bar, and sets it up;
// false when the dialog has no such placeholder.
bool CreateDialogGrid(controls::CExGrid& grid, int placeholderId, platform::ui::Dialog& dialog, int rowHeight,
                      int style);

// The outline of a rectangle (right and bottom exclusive) in a solid pen of the colour and width.
void DrawOutline(platform::paint::PaintContext& pc, int left, int top, int right, int bottom,
                 platform::paint::ColorRef colour, int width = 1);

}  // namespace evalscreens
