#pragma once

#include <QString>

namespace store {

// The first step of every query and update: both names given and a temporary folder to work in.
bool ReadyForQuery(const QString& archive, const QString& xml);

// "/root/T_table/R_table": the rows of a table. The root is the document element, so the path starts there rather
// than searching every node of the document for it.
QString TableRowsPath(const QString& root, const QString& table);
// "/root/T_table": the table element.
QString TablePath(const QString& root, const QString& table);

}  // namespace store
