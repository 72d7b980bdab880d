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

// How a CSV file's bytes are read: UTF-8 alone, or UTF-8 and otherwise the Japanese code page CP932 (files that
// spreadsheet programs on a Japanese system save).
enum class CsvEncoding { Utf8, Utf8OrCp932 };

// The program's one reading of a CSV file's bytes: UTF-8, with or without a byte-order mark, and with Utf8OrCp932
// CP932 for bytes that are not UTF-8. nullopt for more than kMaxCsvBytes or for bytes the encoding cannot decode,
// which are refused rather than guessed at.
std::optional<QString> decodeCsv(const QByteArray& bytes, CsvEncoding encoding = CsvEncoding::Utf8);

// Reads a comma-separated file decoded as above into rows of fields: quoted fields may hold commas, line breaks
// and doubled quotes. nullopt for a file that cannot be read or decoded.
std::optional<CsvTable> readCsvFile(const QString& path, CsvEncoding encoding = CsvEncoding::Utf8);
CsvTable parseCsv(const QString& text);

}  // namespace platform::spreadsheet
