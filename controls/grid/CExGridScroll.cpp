#include "controls/grid/CExGrid.h"
#include "controls/grid/GridScrollStep.h"

namespace controls {

void CExGrid::ScrollHorizontally(int code, int position, bool force) {
    if (m_relayout) {
        RecalcExtent();
    }
    std::vector<ScrollItem> items;
    int left = 0;
    for (const GridColumn* each : m_columns) {
        if (each) {
            items.push_back({left, each->width});
            left += each->width;
        }
    }
    const int next = ScrollStep(items, m_scrollX, clientSize().width(), m_contentWidth, code, position);
    if (next == m_scrollX && !force) {
        return;
    }
    m_scrollX = next;
    m_redrawAll = true;
    m_pending = rect();
    update();
}

void CExGrid::OnVScroll(int code, int position) {
    if (m_relayout) {
        RecalcExtent();
    }
    std::vector<ScrollItem> items;
    if (const GridColumn* first = column(0)) {
        int top = 0;
        for (const auto& cell : first->cells) {
            items.push_back({top, cell->height});
            top += cell->height;
        }
    }
    const int next = ScrollStep(items, m_scrollY, clientSize().height(), m_contentHeight, code, position);
    if (next == m_scrollY) {
        return;
    }
    m_scrollY = next;
    m_redrawAll = true;
    m_pending = rect();
    update();
}

}  // namespace controls
