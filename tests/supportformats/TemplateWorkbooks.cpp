/*
 * Writes a workbook for tests from a spec: the sheets are added first, then each is selected and
 * filled cell by cell, and a single save comes last. A sheet that cannot be added or selected ends
 * the work with false before anything is saved.
 */
#include "tests/supportformats/TemplateWorkbooks.h"

#include "gridloom/CGridloomBuilder.h"

namespace tests {

namespace {

// Columns count from 1 and the letters have no zero, hence c - 1 in both places: 26 gives Z, and
// 28 gives B, then (28 - 1) / 26 = 1 puts A before it, AB.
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

bool WriteTemplateWorkbook(const QString& path, const TemplateWorkbookSpec& spec) {
    gridloom::CGridloomBuilder builder;
    for (int s = 1; s < spec.sheets; ++s) {
        if (!builder.NewSheet(u"S%1"_qs.arg(s + 1))) {
            return false;
        }
    }
    for (int s = 0; s < spec.sheets; ++s) {
        if (!builder.SelectSheet(static_cast<unsigned>(s + 1))) {
            return false;
        }
        for (int r = 1; r <= spec.rows; ++r) {
            for (int c = 1; c <= spec.columns; ++c) {
                const QString text = spec.text ? spec.text(s, r, c) : QString();
                if (!text.isEmpty()) {
                    builder.SelectRange(cellName(r, c));
                    builder.SetText(text);
                }
            }
        }
        // One past the counts: with 5 rows and 3 columns the markers go to A6 and D1.
        if (spec.markers) {
            builder.SelectRange(cellName(spec.rows + 1, 1));
            builder.SetText(u"$RowEnd$"_qs);
            builder.SelectRange(cellName(1, spec.columns + 1));
            builder.SetText(u"$ColEnd$"_qs);
        }
    }
    return builder.Save(path, true);
}

}  // namespace tests
