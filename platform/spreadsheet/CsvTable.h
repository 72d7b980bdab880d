#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace platform::spreadsheet {

using CsvTable = std::vector<std::vector<QString>>;

// The largest CSV file the program reads: far above any roster or block it exchanges, small enough that a file
// from elsewhere cannot make its table take much memory.
inline constexpr qint64 kMaxCsvBytes = 2LL * 1024 * 1024;

// The program's one reading of a CSV file's bytes: UTF-8, with or without a byte-order mark. nullopt for more
// than kMaxCsvBytes or for bytes that are not UTF-8, which are refused rather than guessed at.
std::optional<QString> decodeCsv(const QByteArray& bytes);

// Reads a comma-separated file decoded as above into rows of fields: quoted fields may hold commas, line breaks
// and doubled quotes. nullopt for a file that cannot be read or decoded.
std::optional<CsvTable> readCsvFile(const QString& path);
CsvTable parseCsv(const QString& text);

}  // namespace platform::spreadsheet
