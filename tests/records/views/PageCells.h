#pragma once

#include "reports/book/CReportCell.h"
#include "reports/book/CReportPage.h"

#include <QString>

namespace tests {

// What a built page shows in a cell: its text, or nothing for a cell not in use.
inline QString PageCellText(const reports::CReportPage& page, int column, int row) {
    const reports::CReportCell* cell = page.cellAt(column, row);
    return cell && cell->used ? cell->text : QString();
}

// The first row whose first cell shows the text; -1 none.
inline int PageRowOf(const reports::CReportPage& page, const QString& text) {
    for (int row = 0; row < static_cast<int>(page.rows.size()); ++row) {
        if (PageCellText(page, 0, row) == text) {
            return row;
        }
    }
    return -1;
}

// The first of the row's first 40 columns that shows the text; -1 none.
inline int PageColumnOf(const reports::CReportPage& page, int row, const QString& text) {
    for (int column = 0; row >= 0 && column < 40; ++column) {
        if (PageCellText(page, column, row) == text) {
            return column;
        }
    }
    return -1;
}

}  // namespace tests
