#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform::spreadsheet {

class Workbook;

// What of a workbook the legacy .xls format cannot hold: a sheet past 65,536 rows or 256 columns, a sheet name
// past 31 characters, empty, with a character the format forbids or an apostrophe at either end, or equal to another
// but for case, a text past 32,767 characters, a number format past 255 characters, more fonts, number formats,
// cell formats or pictures than it lists, or anything else that would make a record longer than a record holds.
struct XlsLimitBreach {
    enum class Kind {
        Rows,
        Columns,
        SheetName,
        Text,
        Formats,
        Pictures,
        EmptySheetName,
        SheetNameCharacter,
        SheetNameApostrophe,
        SheetNameTaken,
        NumberFormat,
        Record,
    };
    Kind kind = Kind::Rows;
    QString sheet;
    int row = 0;       // 0: not about a row (a column's format)
    int column = 0;    // 0: not about a column (a row's format)
    QString other;     // the name another sheet already has
    int position = 0;  // the sheet's place in the workbook, from 1
};

// A sentence for the user about what the format cannot hold.
QString describeXlsLimitBreach(const XlsLimitBreach& breach);

// The workbook as a legacy .xls file (BIFF8 in a compound file), or else the first thing of it the format cannot
// hold; neither when the workbook has no sheet. What the file holds without some parts of the workbook it cannot
// carry (defined names that are more than references to cells, pictures that are no picture it knows or lie past
// its grid) is named in `leftOut`, one line each, for the user to be told.
struct XlsEncoding {
    QByteArray bytes;
    std::optional<XlsLimitBreach> breach;
    QStringList leftOut;
};
[[nodiscard]] XlsEncoding writeXls(const Workbook& workbook);

}  // namespace platform::spreadsheet
