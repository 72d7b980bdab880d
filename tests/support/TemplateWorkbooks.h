#pragma once

#include <QString>

#include <functional>

namespace tests {

// What a template workbook's sheets hold: per sheet (from 0) its rows and columns, the text of a cell (row and
// column from 1; empty: none), and whether the sheet carries its extent markers.
struct TemplateWorkbookShape {
    int sheets = 6;
    int rows = 3;
    int columns = 3;
    std::function<QString(int sheet, int row, int column)> text = {};
    bool markers = true;
};

// Writes the template workbook as a board's office program saves it: "$RowEnd$" below the last row in column A,
// "$ColEnd$" right of the last column in row 1. False when it could not be written.
bool WriteTemplateWorkbook(const QString& path, const TemplateWorkbookShape& shape);

}  // namespace tests
