#include "platform/spreadsheet/SheetEdges.h"

#include "platform/spreadsheet/Sheet.h"
#include "platform/spreadsheet/SheetGeometry.h"

#include <algorithm>

namespace platform::spreadsheet {

SheetEdges::SheetEdges(const Sheet& sheet) : m_defaultRowHeight(sheet.defaultRowHeight()) {
    // Summed in the order rowTop and columnLeft sum them, so that each edge is the same number.
    m_rows.reserve(sheet.rows().size());
    m_extraAbove.reserve(sheet.rows().size() + 1);
    double extra = 0;
    for (const auto& [index, format] : sheet.rows()) {
        m_rows.push_back(index);
        m_extraAbove.push_back(extra);
        extra += rowHeightPoints(sheet, index) - m_defaultRowHeight;
    }
    m_extraAbove.push_back(extra);

    double left = 0;
    int start = 1;
    const auto& runs = sheet.columnRuns();
    for (auto next = runs.upper_bound(start);; next = runs.upper_bound(start)) {
        const double width = columnWidthPoints(sheet, start);
        m_runStarts.push_back(start);
        m_runLefts.push_back(left);
        m_runWidths.push_back(width);
        if (next == runs.end()) {
            break;
        }
        left += (next->first - start) * width;
        start = next->first;
    }
}

double SheetEdges::rowTop(int row) const {
    const auto above = std::lower_bound(m_rows.begin(), m_rows.end(), row) - m_rows.begin();
    return (row - 1) * m_defaultRowHeight + m_extraAbove[static_cast<size_t>(above)];
}

double SheetEdges::columnLeft(int column) const {
    if (column <= 1) {
        return 0;
    }
    const auto run = std::upper_bound(m_runStarts.begin(), m_runStarts.end(), column) - m_runStarts.begin() - 1;
    const auto at = static_cast<size_t>(run);
    return m_runLefts[at] + (column - m_runStarts[at]) * m_runWidths[at];
}

}  // namespace platform::spreadsheet
