/*
 * Puts a grid control on a dialog's placeholder and draws plain rectangle outlines with a paint
 * context.
 */
#include "evalscreens/RuledGrid.h"

#include "app/CMainFrame.h"
#include "controls/grid/CExGrid.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/PaintContext.h"
#include "platform/ui/Dialog.h"

namespace evalscreens {

namespace {


}  // namespace

bool CreateDialogGrid(controls::CExGrid& grid, int placeholderId, platform::ui::Dialog& dialog, int rowHeight,
                      int style) {
    if (!grid.Create(placeholderId, &dialog)) {
        return false;
    }
    // Without a main frame the grid merely goes without a status bar; it is still set up and
    // counts as made.
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        grid.setStatusBar(frame->GetStatusBar());
    }
    grid.Setup(rowHeight, style);
    return true;
}

void DrawOutline(platform::paint::PaintContext& pc, int left, int top, int right, int bottom,
                 platform::paint::ColorRef colour, int width) {
    // Rectangle fills with the open brush, so a hollow one keeps what is already painted inside
    // the outline.
    pc.OpenBrush(platform::paint::BRUSH_HOLLOW, colour);
    pc.OpenPen(platform::paint::kCosmeticPen, colour, width, platform::paint::PS_SOLID);
    pc.Rectangle(left, top, right, bottom);
    pc.ClosePen();
    pc.CloseBrush();
}

}  // namespace evalscreens
