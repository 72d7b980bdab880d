#pragma once

#include "reports/book/CReportPage.h"

#include <QString>

namespace reports {

// The texts of a block of a page as separated text, one line (ending in CR LF) per row, from the column and row
// to the page's last used ones. A text is written in double quotes with its own quotes doubled; an empty or
// missing cell writes nothing. Each cell but the last of a row is followed by the separator, except an empty or
// missing cell of a floating row (a row with a floating cell among the columns written).
QString cellTextTable(const CReportPage& page, int firstColumn, int firstRow, QChar separator);

// A cell's text as it is written.
QString quotedCellText(const QString& text);

}  // namespace reports
