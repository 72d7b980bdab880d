#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace platform::spreadsheet {

using CsvTable = std::vector<std::vector<QString>>;

// Reads a comma-separated file (UTF-8, with or without a byte-order mark, or CP932) into rows of fields: quoted
// fields may hold commas, line breaks and doubled quotes. nullopt for a file that cannot be read, is too big,
// or is in neither encoding.
std::optional<CsvTable> readCsvFile(const QString& path);
CsvTable parseCsv(const QString& text);

}  // namespace platform::spreadsheet
