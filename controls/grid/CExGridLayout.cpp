/*
 * Works out where cells lie from column widths and cell heights, and turns this into repaints and
 * scroll positions. RecalcExtent must have run before anything is clamped, because the scroll
 * limits come from its content size. cellRect answers in content coordinates; code that paints or
 * compares with the mouse takes the scroll offset off. Repaint areas gather in m_pending until
 * Refresh is called with mode 2.
 */
#include "controls/grid/CExGrid.h"

#include <algorithm>

namespace controls {

namespace {

int columnHeight(const GridColumn& column) {
    int height = 0;
    for (const auto& cell : column.cells) {
        height += cell->height;
    }
    return height;
}

}  // namespace

void CExGrid::RecalcExtent() {
    m_contentWidth = 0;
    for (GridColumn* each : m_columns) {
        if (!each) {
            continue;
        }
        m_contentWidth += each->width;
        for (size_t row = 0; row < each->cells.size(); ++row) {
            // Row and column numbers stored in the cells are copies of their position, so they
            // hold only until cells are inserted, removed or reordered; this brings them up to
            // date.
            each->cells[row]->row = static_cast<int>(row);
            each->cells[row]->columnIndex = each->index;
        }
    }
    // Screens keep every column at the same length; the column last in name order stands for all.
    m_contentHeight = m_columnsByName.empty() ? 0 : columnHeight(*m_columnsByName.rbegin()->second);
    // ScrollCellIntoView looks at this flag and recalculates by itself while it is still set.
    m_relayout = false;
}

void CExGrid::Refresh(int mode) {
    switch (mode) {
        case 1:
        case 4:
            // Mode 1 goes back to the top left, mode 4 keeps the scroll position. Both need the
            // new extent before clamping, since content that has shrunk may leave the old position
            // past its end, and the scroll bars are set from the clamped result. The area is only
            // noted in m_pending here; mode 2 asks for its repaint.
            if (mode == 1) {
                m_scrollX = 0;
                m_scrollY = 0;
            }
            RecalcExtent();
            clampScroll();
            m_redrawAll = true;
            m_pending = rect();
            UpdateScrollBars(mode == 1);
            HideCellControls();
            break;
        case 2:
            if (!m_pending.isEmpty()) {
                update(m_pending);
                m_pending = QRect();
            }
            break;
        case 3:
            update();
            break;
        default:
            HideCellControls();
            m_redrawAll = true;
            update();
            break;
    }
}

// Adds to m_pending without asking for a repaint. A cell takes precedence over the area, and with
// neither the whole grid is noted. The area is in widget coordinates, and joining gives the
// bounding rectangle, so two distant cells also cover all that lies between them.
void CExGrid::InvalidateCell(const QRect* area, const GridCell* cell) {
    if (cell) {
        m_pending |= cellRect(cell).translated(-m_scrollX, -m_scrollY);
    } else if (area) {
        m_pending |= *area;
    } else {
        m_pending = rect();
    }
}

void CExGrid::HideCellControls() {
    // Check-box and button cells are drawn by the grid itself; only an open edit has a control, which is placed
    // again over its cell.
    placeEditControls();
}

void CExGrid::repaintCell(const GridCell* cell) {
    if (cell) {
        InvalidateCell(nullptr, cell);
        update(cellRect(cell).translated(-m_scrollX, -m_scrollY));
    }
}

int CExGrid::GetColumnLeft(const GridColumn* target) const {
    int left = 0;
    for (const GridColumn* each : m_columns) {
        if (!each || each == target) {
            break;
        }
        left += each->width;
    }
    return left;
}

int CExGrid::GetCellTop(const GridCell* cell) const {
    int top = 0;
    for (const auto& each : cell->column->cells) {
        if (each.get() == cell) {
            break;
        }
        top += each->height;
    }
    return top;
}

// Gives the rectangle in content coordinates, unscrolled. Any cell of a merged area yields the
// rectangle of the whole area, and a null cell or one without a column yields an empty one.
QRect CExGrid::cellRect(const GridCell* cell) const {
    if (!cell || !cell->column) {
        return {};
    }
    const GridCell* first = cell->merge.master ? cell->merge.master : cell;
    int height = first->height;
    if (first->merge.master) {
        const int row = first->column->positionOf(first);
        height = 0;
        // Adds up the real heights of the spanned rows: three rows of 20 make 60. Rows beyond the
        // end of the column add nothing.
        for (int i = 0; i < std::max(first->merge.rowSpan, 1); ++i) {
            if (const GridCell* part = first->column->cellAt(row + i)) {
                height += part->height;
            }
        }
    }
    return {GetColumnLeft(first->column), GetCellTop(first), first->column->width, height};
}

QPoint CExGrid::GetCellOrigin(const GridCell* cell) const {
    return cellRect(cell).topLeft() - QPoint(m_scrollX, m_scrollY);
}

void CExGrid::clampScroll() {
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp does
    // not allow. Content 300 wide in a view of 500 gives the limit 0, not -200.
    m_scrollX = std::clamp(m_scrollX, 0, std::max(m_contentWidth - clientSize().width(), 0));
    m_scrollY = std::clamp(m_scrollY, 0, std::max(m_contentHeight - clientSize().height(), 0));
}

void CExGrid::ScrollCellIntoView(GridCell* cell, int mode) {
    if (!cell || !cell->column) {
        return;
    }
    if (m_relayout) {
        RecalcExtent();
    }
    const QRect area = cellRect(cell);
    const QSize client = clientSize();
    // Brings [low, high) into the visible span starting at position; linked grids are measured at the same
    // edges, the smallest position taken going back and the largest going on.
    const auto scrollAxis = [mode](int position, int low, int high, int visible, int content) {
        // With position 100, a visible span of 200 and a cell from 320 to 340, mode 0 scrolls just
        // far enough: 340 - 200 = 140. Mode 1 puts the cell at the near edge, at 320, or as close
        // as the content allows. A cell before the position is brought to the near edge in either
        // mode.
        if (low < position) {
            return std::max(low, 0);
        }
        if (high > position + visible || mode == 1) {
            return mode == 1 ? std::min(low, content - visible) : high - visible;
        }
        return position;
    };
    int y = scrollAxis(m_scrollY, area.top(), area.top() + area.height(), client.height(), m_contentHeight);
    int x = scrollAxis(m_scrollX, area.left(), area.left() + area.width(), client.width(), m_contentWidth);
    for (const auto& partner : m_verticalPartners) {
        if (partner) {
            const QSize theirs = partner->clientSize();
            const int other = scrollAxis(partner->m_scrollY, area.top(), area.top() + area.height(), theirs.height(),
                                         partner->m_contentHeight);
            // A linked grid with a smaller view needs to scroll further: if its span is 100 in the
            // example above, it asks for 240 against 140, and the larger value is taken.
            y = y < m_scrollY ? std::min(y, other) : std::max(y, other);
        }
    }
    for (const auto& partner : m_horizontalPartners) {
        if (partner) {
            const QSize theirs = partner->clientSize();
            const int other = scrollAxis(partner->m_scrollX, area.left(), area.left() + area.width(), theirs.width(),
                                         partner->m_contentWidth);
            x = x < m_scrollX ? std::min(x, other) : std::max(x, other);
        }
    }
    // Results are held to this grid's own limits, which also catches a negative position from
    // content smaller than the view.
    setVerticalPosition(std::clamp(y, 0, std::max(m_contentHeight - client.height(), 0)));
    setHorizontalPosition(std::clamp(x, 0, std::max(m_contentWidth - client.width(), 0)), false);
}

void CExGrid::EnsureCellVisible(int row, int columnIndex, int mode) {
    // A negative row or column stands for the current cell, and the given mode is then ignored.
    if (row < 0 || columnIndex < 0) {
        ScrollCellIntoView(m_current, 0);
    } else {
        ScrollCellIntoView(GetCell(columnIndex, row), mode);
    }
}

void CExGrid::EnsureCellVisibleByName(const QString& columnName, int row) {
    ScrollCellIntoView(GetCell(columnName, row), 1);
}

// Replaces the contents of out with the selectable cells the rectangle touches, column by column,
// and returns their number. The corners may come in any order, as a drag can run up or to the
// left.
int CExGrid::CollectCellsInRect(QRect area, std::vector<GridCell*>& out) const {
    out.clear();
    const int rowHeight = std::max(m_rowHeight, 1);
    int left = area.left();
    int right = area.right();
    // Rows are counted in steps of m_rowHeight, not by each cell's own height. With height 20, a
    // rectangle from 45 to 87 snaps to 40 and 80 and covers rows 2 to 4. Snapping before the swap
    // keeps both end rows in, whichever way the drag ran.
    int top = area.top() / rowHeight * rowHeight;
    int bottom = area.bottom() / rowHeight * rowHeight;
    if (left > right) {
        std::swap(left, right);
    }
    if (top > bottom) {
        std::swap(top, bottom);
    }
    // A drag beyond the left or top edge of the content counts from the edge.
    left = std::max(left, 0);
    top = std::max(top, 0);
    const int firstRow = top / rowHeight;
    const int lastRow = firstRow + (bottom - top) / rowHeight;
    int columnLeft = 0;
    for (GridColumn* each : m_columns) {
        if (!each) {
            continue;
        }
        if (columnLeft <= right && columnLeft + each->width > left) {
            for (int row = firstRow; row <= std::min(lastRow, each->cellCount() - 1); ++row) {
                GridCell* cell = each->cellAt(row);
                if (cell->hasFlag(kCellSelectable)) {
                    out.push_back(cell);
                }
            }
        }
        columnLeft += each->width;
    }
    return static_cast<int>(out.size());
}

}  // namespace controls
