/*
 * Writes the block row by row. A row is scanned for a floating cell before its cells are written,
 * because that decides whether its empty cells still hold their column.
 */
#include "reports/engine/CellTextTable.h"

namespace reports {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

bool isFloatingRow(const CReportPage& page, int row, int firstColumn) {
    for (int c = firstColumn; c <= page.lastUsedColumn; ++c) {
        const CReportCell* cell = page.cellAt(c, row);
        if (cell && cell->floatFlags != 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

QString quotedCellText(const QString& text) {
    if (text.isEmpty()) {
        return {};
    }
    // The inner quotes are doubled before the outer ones go on, so 5" becomes "5""".
    QString doubled = text;
    doubled.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

QString cellTextTable(const CReportPage& page, int firstColumn, int firstRow, QChar separator) {
    QString table;
    for (int r = firstRow; r <= page.lastUsedRow; ++r) {
        const bool floating = isFloatingRow(page, r, firstColumn);
        for (int c = firstColumn; c <= page.lastUsedColumn; ++c) {
            const CReportCell* cell = page.cellAt(c, r);
            const QString text = cell ? cell->text : QString();
            // With a comma, the cells A, empty, B give "A",,"B" in an ordinary row but "A","B" in
            // a floating one.
            if (text.isEmpty() && floating) {
                continue;
            }
            table += quotedCellText(text);
            if (c < page.lastUsedColumn) {
                table += separator;
            }
        }
        table += kLineEnd;
    }
    return table;
}

}  // namespace reports
