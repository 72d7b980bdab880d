#pragma once

#include "totals/CDbYearComparison.h"
#include "totals/YearComparisonRecords.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace gridloom {
class CGridloomBuilder;
}  // namespace gridloom

namespace totals {

// The most pupils a sheet of last year's workbook may hold: a grade of 20 classes of 45. A sheet of more is no
// workbook of a school's grade, and is refused before its rows are read.
inline constexpr int kMaxPupilsPerGrade = 20 * 45;

// Told after each pupil row a sheet's reading took, with the rows taken and the rows of the sheet; false stops the
// reading.
using SheetRowsRead = std::function<bool(int read, int rows)>;

// The pupils of one sheet of last year's workbook (sheet k holds grade k): the rows from row 4 to the first empty
// cell in column A, ids from firstId in row order. Nullopt when a row's grade is not k or its name is empty, or the
// sheet holds more than kMaxPupilsPerGrade rows: the whole sheet fails; also when `rowRead` stops it. A sheet
// without pupils (A4 empty) gives an empty list.
std::optional<std::vector<LastYearPupil>> ReadComparisonSheet(gridloom::CGridloomBuilder& builder, int sheet,
                                                              int firstId, const SheetRowsRead& rowRead = {});

// The matches made at import for last year's pupils of one grade with this year's pupils one grade higher: by
// equal 生徒管理番号 and equal, non-empty 氏名. A key held by two of this year's pupils matches none of last year's
// pupils, a key held by two of last year's pupils matches neither of them.
std::vector<SavedMatch> BuildImportMatches(const std::vector<LastYearPupil>& lastYear,
                                           const std::vector<MatchRecord>& thisYear, int thisYearGrade);

// How an import ended: imported; failed (both documents are left empty); or stopped at the user's request (both
// documents are left as they were before it).
enum class YearImportResult { Imported, Failed, Stopped };

// Asked after every pupil row: true stops the import.
using ImportStopRequest = std::function<bool()>;

// Imports last year's workbook into the archive: both documents emptied, then per sheet 1 to 5 its pupils and
// their school years written and matched with this year's pupils of the next grade; both documents are saved
// together at the end, as one change. Any failure, or a workbook of five empty sheets, empties both documents
// again. Progress is reported as it goes, row by row; a stop leaves both documents as the archive holds them.
YearImportResult ImportLastYearWorkbook(const QString& workbook, const QString& archive, const ThisYearPupils& thisYear,
                                        const ImportStopRequest& stopRequested = {});

// The progress text of the import, with the percentage.
inline constexpr char16_t kImportProgressFormat[] = u"取込中...(%1%)";

}  // namespace totals
