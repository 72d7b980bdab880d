#pragma once

#include "reports/book/CReportCell.h"

#include <QString>

#include <memory>
#include <vector>

namespace reports {

// One page of a book: a grid of at most kReportRows by kReportColumns cells with their own row heights and column
// widths, the title rows and columns repeated on every printed sheet, and the break lists pagination splits by.
struct CReportPage {
    CReportPage();

    // Device pixels of the last layout; millimetres as the report set them.
    std::vector<double> rowPixels;
    std::vector<double> columnPixels;
    std::vector<double> rowHeightsMm;
    std::vector<double> columnWidthsMm;
    // By row, then column; null where no cell exists. Both levels grow on demand.
    std::vector<std::vector<std::unique_ptr<CReportCell>>> rows;
    QString sheetName;
    int lastUsedColumn = 0;
    int lastUsedRow = 0;
    // When positive: the last tailRows + 1 used rows follow the body block of every printed sheet.
    int tailRows = 0;
    int titleColumns = 0;
    int titleRows = 0;
    int lastBodyRow = -1;
    int lastBodyColumn = -1;
    // The first row (column) of every block, ending with one past the last body row (column); the first entry is
    // the title count.
    std::vector<int> rowBreaks;
    std::vector<int> columnBreaks;
    // Rows under a heading row (a subject's units under its heading): a sheet never ends with the heading and none
    // of its rows, and a sheet that goes on with the rows shows the heading again below the title rows.
    struct HeadedRows {
        int heading = 0;
        int body = 0;  // the first row under the heading
        int end = 0;   // one past the last
    };
    std::vector<HeadedRows> headedRows;
    // The first of the empty columns that fill out the last sheet of a form (-1: none): they stand beside the last
    // columns as far as that sheet has room and never begin a sheet of their own.
    int firstFillerColumn = -1;

    // The cell, or null; negative or missing places give null.
    CReportCell* cellAt(int column, int row) const;
    // Millimetres of columns first..last and rows first..last (inclusive); nothing for an empty range.
    double widthMm(int first, int last) const;
    double heightMm(int first, int last) const;
};

}  // namespace reports
