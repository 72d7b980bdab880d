/*
 * Builds a workbook in memory sheet by sheet and saves it once at the end. Sheets are created
 * first, then selected in turn and filled from the shape's text function, with the extent markers
 * placed just outside the filled area. A failure to add or select a sheet ends the work before
 * anything is saved.
 */
#include "tests/support/TemplateWorkbooks.h"

#include "gridloom/CGridloomBuilder.h"

namespace tests {

namespace {

// Column letters have no zero digit, hence the 1 taken off at each step: 28 gives B, then 1 gives
// A, so "AB".
QString columnLetters(int column) {
    QString letters;
    for (int c = column; c > 0; c = (c - 1) / 26) {
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    }
    return letters;
}

QString cellName(int row, int column) {
    return columnLetters(column) + QString::number(row);
}

}  // namespace

bool WriteTemplateWorkbook(const QString& path, const TemplateWorkbookShape& shape) {
    gridloom::CGridloomBuilder builder;
    // Starts at 1 because the builder's initial sheet serves as the first.
    for (int s = 1; s < shape.sheets; ++s) {
        if (!builder.NewSheet(u"S%1"_qs.arg(s + 1))) {
            return false;
        }
    }
    for (int s = 0; s < shape.sheets; ++s) {
        if (!builder.SelectSheet(static_cast<unsigned>(s + 1))) {
            return false;
        }
        for (int r = 1; r <= shape.rows; ++r) {
            for (int c = 1; c <= shape.columns; ++c) {
                const QString text = shape.text ? shape.text(s, r, c) : QString();
                if (!text.isEmpty()) {
                    builder.SelectRange(cellName(r, c));
                    builder.SetText(text);
                }
            }
        }
        if (shape.markers) {
            builder.SelectRange(cellName(shape.rows + 1, 1));
            builder.SetText(u"$RowEnd$"_qs);
            builder.SelectRange(cellName(1, shape.columns + 1));
            builder.SetText(u"$ColEnd$"_qs);
        }
    }
    return builder.Save(path, true);
}

}  // namespace tests
