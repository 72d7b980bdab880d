#pragma once

#include "settings/CTestSettings.h"
#include "tests/support/XmlRows.h"

#include <QString>

#include <map>
#include <vector>

namespace tests {

// The rows of a table of a document of an archive, as the archive holds them now (read afresh, forgotten again).
std::vector<TableRow> archiveRows(const QString& archive, const QString& xml, const QString& table,
                                  const QString& condition = {});
// The texts of every child of that name of the table's first row, in order.
QStringList childTexts(const QString& archive, const QString& xml, const QString& table, const QString& child);

// Chooses the maker's test of that code as the subject's test for the year; false when the master has none.
bool chooseYearlyTest(settings::CTestSettings& model, int subjectCode, const QString& testCode);

// The files of the folder, hidden ones included.
QStringList folderEntries(const QString& folder);

}  // namespace tests
