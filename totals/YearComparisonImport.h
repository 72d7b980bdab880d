#pragma once

#include "totals/CDbYearComparison.h"
#include "totals/YearComparisonRecords.h"

#include <QString>

#include <optional>
#include <vector>

namespace gridloom {
class CGridloomBuilder;
}  // namespace gridloom

namespace totals {

// The pupils of one sheet of last year's workbook (sheet k holds grade k): the rows from row 4 to the first empty
// cell in column A, ids from firstId in row order. Nullopt when a row's grade is not k or its name is empty: the
// whole sheet fails. A sheet without pupils (A4 empty) gives an empty list.
std::optional<std::vector<LastYearPupil>> ReadComparisonSheet(gridloom::CGridloomBuilder& builder, int sheet,
                                                              int firstId);

// The matches made at import for last year's pupils of one grade with this year's pupils one grade higher: by
// equal 生徒管理番号 and equal, non-empty 氏名. A key held by two of this year's pupils matches none of last year's
// pupils, a key held by two of last year's pupils matches neither of them.
std::vector<SavedMatch> BuildImportMatches(const std::vector<LastYearPupil>& lastYear,
                                           const std::vector<MatchRecord>& thisYear, int thisYearGrade);

// How an import ended: imported, or failed (both documents are left empty).
enum class YearImportResult { Imported, Failed };

// Imports last year's workbook into the archive: both documents emptied, then per sheet 1 to 5 its pupils and
// their school years written and matched with this year's pupils of the next grade. Any failure, or a workbook of
// five empty sheets, empties both documents again. Progress is reported as it goes.
YearImportResult ImportLastYearWorkbook(const QString& workbook, const QString& archive,
                                        const ThisYearPupils& thisYear);

// The progress text of the import, with the percentage.
inline constexpr char16_t kImportProgressFormat[] = u"取込中...(%1%)";

}  // namespace totals
