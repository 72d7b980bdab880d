#pragma once

#include "platform/spreadsheet/Sheet.h"

#include <QHash>
#include <QString>

#include <string>
#include <vector>

// The two parts that hold a cell each: the sheet's cells and the shared strings. They are written as text
// straight into a buffer, because a document tree of every cell costs more than the writing; the text is what
// the tree would print, byte for byte. The rare pieces kept as XML (formulas, formatted runs) and texts that need
// more than the three usual escapes still go through a tree.
namespace platform::spreadsheet::xlsx {

// The texts of all cells, each once, as the shared-strings part.
class SharedStrings {
public:
    int plain(const QString& text);
    int rich(const QByteArray& runs);
    QByteArray bytes() const;

private:
    std::string m_items;
    QHash<QString, int> m_plain;
    int m_count = 0;
};

// The marker that stands for the cells in a sheet's document until they are put in: a processing instruction,
// which no element kept from a read file can hold, as they are parsed without them.
inline constexpr char kSheetDataMarkerName[] = "sheetData";
inline constexpr char kSheetDataMarker[] = "<?sheetData?>";

// The sheet's cells and row formats as its sheetData element. `styleNumbers` holds a format's number in the file
// by its index in the workbook's table.
void writeSheetData(std::string& out, const Sheet& sheet, const std::vector<int>& styleNumbers, SharedStrings& strings);

}  // namespace platform::spreadsheet::xlsx
