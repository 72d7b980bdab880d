/*
 * Settles a page's used extent, then decides for each line two cells share which of them holds it.
 * The extent comes first because it bounds the border pass, which walks each column from top to
 * bottom. A cell takes greater styles from its neighbours on all four sides, so a line can be
 * pulled up or left at first and pulled on when the lower or right cell has its turn.
 */
#include "reports/book/PageRecalc.h"

#include "reports/book/CReportPage.h"

#include <algorithm>

namespace reports {

namespace {

// A row counts once it holds a cell, a column only where a cell is marked used; an empty page gets
// 0 for both.
void usedExtent(CReportPage& page) {
    int lastColumn = 0;
    int lastRow = 0;
    for (size_t r = 0; r < page.rows.size(); ++r) {
        const auto& line = page.rows[r];
        bool any = false;
        for (size_t c = 0; c < line.size(); ++c) {
            if (!line[c]) {
                continue;
            }
            any = true;
            if (line[c]->used) {
                lastColumn = std::max(lastColumn, static_cast<int>(c));
            }
        }
        if (any) {
            lastRow = static_cast<int>(r);
        }
    }
    page.lastUsedColumn = lastColumn;
    page.lastUsedRow = lastRow;
    if (!page.columnBreaks.empty()) {
        // Sorted, the last break is the greatest: breaks 12 and 5 give last column 11, whatever
        // the cells hold.
        std::sort(page.columnBreaks.begin(), page.columnBreaks.end());
        page.lastUsedColumn = std::max(0, page.columnBreaks.back() - 1);
    }
}

// The neighbour's line moves onto this cell when it is the greater one; the neighbour keeps it at the title edge.
void takeGreater(BorderLine& own, BorderLine& neighbours, bool titleEdge) {
    if (neighbours.style > own.style) {
        own.style = neighbours.style;
        if (!titleEdge) {
            neighbours.style = 0;
        }
    }
}

}  // namespace

void recalcPage(CReportPage& page) {
    usedExtent(page);
    for (int c = 0; c <= page.lastUsedColumn; ++c) {
        for (int r = 0; r <= page.lastUsedRow; ++r) {
            CReportCell* g = page.cellAt(c, r);
            if (!g) {
                continue;
            }
            if (CReportCell* above = page.cellAt(c, r - 1)) {
                takeGreater(g->borders[kEdgeTop], above->borders[kEdgeBottom], r == page.titleRows);
            }
            // Upper style 1 against lower 4 becomes 4 and 0 here, then 0 and 4 on the lower cell's
            // turn.
            if (CReportCell* below = page.cellAt(c, r + 1)) {
                takeGreater(g->borders[kEdgeBottom], below->borders[kEdgeTop], false);
            }
            if (CReportCell* left = page.cellAt(c - 1, r)) {
                takeGreater(g->borders[kEdgeLeft], left->borders[kEdgeRight], c == page.titleColumns);
            }
            if (CReportCell* right = page.cellAt(c + 1, r)) {
                takeGreater(g->borders[kEdgeRight], right->borders[kEdgeLeft], false);
            }
        }
    }
}

}  // namespace reports
