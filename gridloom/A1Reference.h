#pragma once

#include "gridloom/GridloomExport.h"

#include <QString>

namespace gridloom {

// The builder names columns A to ZZ only.
inline constexpr unsigned kMaxNamedColumn = 702;

// Column letters (none for column 0) followed by the row number (none for row 0); false, with an empty text,
// past column ZZ.
GRIDLOOM_EXPORT bool ColumnToLetters(unsigned column, unsigned row, QString& text);
// "B3:D7", or the first corner alone when the last row and column are both 0. False when a corner cannot be
// named.
GRIDLOOM_EXPORT bool MakeA1Range(unsigned firstRow, unsigned firstColumn, unsigned lastRow, unsigned lastColumn,
                                 QString& text);

}  // namespace gridloom
