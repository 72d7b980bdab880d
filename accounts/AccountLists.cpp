/*
 * Gives the teacher and class lists their common drawing, selection test and refresh, and flattens
 * classes grouped by subject into one list. FrameList works out the area from the dialog's
 * controls and leaves the drawing to FrameArea.
 */
#include "accounts/AccountLists.h"

#include "controls/grid/CExGrid.h"
#include "platform/paint/ColorRef.h"
#include "platform/ui/Dialog.h"

#include <QPainter>

#include <algorithm>

namespace accounts {

namespace {

constexpr platform::paint::ColorRef kFrameColour = platform::paint::rgb(128, 128, 128);

}  // namespace

void FrameList(QPainter& painter, const platform::ui::Dialog& dialog, int gridId, int scrollBarId) {
    const QWidget* grid = dialog.item(gridId);
    const QWidget* scrollBar = dialog.item(scrollBarId);
    if (!grid) {
        return;
    }
    QRect area = grid->geometry();
    if (scrollBar) {
        // Without a scroll bar the frame goes round the grid alone.
        area = area.united(scrollBar->geometry());
    }
    FrameArea(painter, area);
}

void FrameArea(QPainter& painter, const QRect& area) {
    painter.save();
    painter.setPen(platform::paint::toQColor(kFrameColour));
    painter.setBrush(Qt::NoBrush);
    // drawRect puts its right and bottom lines at x + width and y + height. An area covering 10 to
    // 109 thus gets lines at 9 and 110, just outside it.
    painter.drawRect(area.adjusted(-1, -1, 0, 0));
    painter.restore();
}

bool IsRowChosen(const controls::GridCell* cell) {
    return cell && (cell->state & (controls::kStateSelected | controls::kStatePreview));
}

void RefreshList(controls::CExGrid& grid) {
    grid.RecalcExtent();
    grid.Refresh(4);
    grid.Refresh(3);
}

ClassRecords DistinctClasses(const std::map<int, ClassRecords>& subjects) {
    ClassRecords out;
    for (const auto& [code, classes] : subjects) {
        for (_stClassInfo* record : classes) {
            // Compares pointers, not contents; subjects holding A, B and B, C give A, B, C.
            if (std::find(out.begin(), out.end(), record) == out.end()) {
                out.push_back(record);
            }
        }
    }
    return out;
}

}  // namespace accounts
