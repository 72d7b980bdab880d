#pragma once

#include <QByteArray>

#include <vector>

namespace platform::spreadsheet {
class Sheet;
}

namespace platform::spreadsheet::xls {

class XlsDrawings;
class XlsSharedStrings;
class XlsStyles;

// A worksheet's substream, written before the workbook's globals so that its texts and fonts are known when they
// are. Its stream positions are counted from the substream's start: `relocated` lists where a 4-byte position
// stands that must be moved by the substream's place in the workbook stream.
struct WorksheetStream {
    QByteArray bytes;
    std::vector<qsizetype> relocated;
    bool overlong = false;  // a record holds more than a record may: the file would be broken
};

WorksheetStream writeWorksheet(const Sheet& sheet, int index, bool active, XlsStyles& styles, XlsSharedStrings& strings,
                               const XlsDrawings& drawings);

}  // namespace platform::spreadsheet::xls
