#pragma once

#include <QJsonObject>
#include <QString>

namespace tests {

// Two readers of .xls files besides LibreOffice, each on its own reading of the format.

// Python's xlrd with its formatting information: the workbook as JSON. "sheets" lists per sheet its "name",
// "hidden", "cells" ({"r", "c", "type", "value", "xf"}, 0-based), "merges" ([top, bottom + 1, left, right + 1]),
// "widths" (column: 1/256 of a character), "heights" (row: "twips", "custom", "hidden"), "rowBreaks", and the
// "defaultHeight" (twips) and "hiddenByDefault" of rows without a record; "xfs" per XF its
// "font" ({"name", "points", "bold", "italic", "colour"}), "format", "fill" and "pattern", "horizontal",
// "vertical", "wrap", "rotation" and "borders" ({"top", "bottom", "left", "right"}: [line style, colour]); "names"
// their "name", "scope" and "formula". Colours are "#RRGGBB" or null. An empty object, and the running test
// failed, when the file could not be read.
QJsonObject readWithXlrd(const QString& path);

// Gnumeric's ssconvert: the file converted to an .xlsx in `outFolder`; its path, or an empty text (and the running
// test failed) when the conversion failed.
QString convertWithGnumeric(const QString& path, const QString& outFolder);

// Gnumeric's own document of the file, as ssconvert writes it (XML): what its .xlsx export leaves out (hidden
// sheets, page setup, page breaks) is there. Empty, and the running test failed, when the conversion failed.
QString gnumericDocument(const QString& path, const QString& outFolder);

// Python's xlrd's reading of the compound file alone: the bytes of the named stream, or nothing (and the test
// failed).
QByteArray compoundStreamWithXlrd(const QString& path, const QString& stream);

}  // namespace tests
