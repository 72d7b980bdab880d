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

// The first thing of the workbook the format cannot hold, or nothing.
std::optional<XlsLimitBreach> findXlsLimitBreach(const Workbook& workbook);
// A sentence for the user about it.
QString describeXlsLimitBreach(const XlsLimitBreach& breach);

// The workbook as a legacy .xls file (BIFF8 in a compound file); empty when it has no sheet or breaks a limit.
QByteArray writeXls(const Workbook& workbook);

}  // namespace platform::spreadsheet
