#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform::spreadsheet {

class Workbook;

// What of a workbook the legacy .xls format cannot hold: a sheet past 65,536 rows or 256 columns, a sheet name past
// 31 characters, a text past 32,767 characters, or more fonts, number formats, cell formats or pictures than it
// lists.
struct XlsLimitBreach {
    enum class Kind { Rows, Columns, SheetName, Text, Formats, Pictures };
    Kind kind = Kind::Rows;
    QString sheet;
    int row = 0;
    int column = 0;
};

// A sentence for the user about what the format cannot hold.
QString describeXlsLimitBreach(const XlsLimitBreach& breach);

// The workbook as a legacy .xls file (BIFF8 in a compound file), or else the first thing of it the format cannot
// hold; neither when the workbook has no sheet.
struct XlsEncoding {
    QByteArray bytes;
    std::optional<XlsLimitBreach> breach;
};
[[nodiscard]] XlsEncoding writeXls(const Workbook& workbook);

}  // namespace platform::spreadsheet
