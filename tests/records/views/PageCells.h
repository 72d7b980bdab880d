#pragma once

#include "reports/book/CReportCell.h"
#include "reports/book/CReportPage.h"

#include <QString>

#include <optional>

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

// The figure columns of a sheet of units, found by their headings on the row whose first cell is 単元名.
struct FigureColumns {
    int fullMarks;  // 配点
    int score;      // 得点
    int average;    // 学級平均
    int rate;       // 到達度％
};

// Nullopt when the heading row or one of the columns is not on the page.
inline std::optional<FigureColumns> FigureColumnsOf(const reports::CReportPage& page) {
    const int heading = PageRowOf(page, u"単元名"_qs);
    const FigureColumns columns{PageColumnOf(page, heading, u"配点"_qs), PageColumnOf(page, heading, u"得点"_qs),
                                PageColumnOf(page, heading, u"学級平均"_qs),
                                PageColumnOf(page, heading, u"到達度％"_qs)};
    if (heading < 0 || columns.fullMarks < 0 || columns.score < 0 || columns.average < 0 || columns.rate < 0) {
        return std::nullopt;
    }
    return columns;
}

}  // namespace tests
