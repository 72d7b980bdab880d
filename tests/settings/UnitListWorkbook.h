#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace tests {

// A unit row of the unit list workbook, columns A onwards: name, term, count, weight, used, self-made, three locks,
// then the viewpoint blocks.
QStringList unitListRow(const QString& name, const QString& term, const QString& selfMade,
                        const QStringList& blocks = {});

// One viewpoint block (知識・技能, 50 points, 40 expected, three sentences) followed by an empty one.
QStringList unitListBlock();

// Writes a workbook of one sheet named after the subject, the headings in row 3 and the unit rows from row 4, as
// the builder writes it (.xls through the office suite when legacy). True when saved.
bool writeUnitListWorkbook(const QString& path, const QString& sheetName, const std::vector<QStringList>& unitRows,
                           bool legacy = false);

}  // namespace tests
