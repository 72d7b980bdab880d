#pragma once

#include "totals/YearComparisonRecords.h"

#include <QString>

#include <array>
#include <optional>
#include <set>
#include <vector>

namespace totals {

// The two documents of "interannual.zip": last year's pupils with their results per school year
// (interannual.xml) and the matches between them and this year's pupils (matching.xml). Every write goes through
// the store and ends with its save; a write that fails says so in its result, leaves the document loaded as its
// archive holds it, and the store has told the user why a save failed.

// Empties 経年情報 and 経年照合情報 and saves both documents, 経年照合情報 first. A document whose emptying or save
// fails is left loaded as its archive holds it; when the first save fails, neither document changes.
[[nodiscard]] bool ResetYearComparisonFiles(const QString& archive);
// Empties both tables in the loaded documents and saves neither: for a change that saves them together.
[[nodiscard]] bool EmptyYearComparisonTables(const QString& archive);

// Appends the pupils imported from the sheet of last year's grade: one R_経年情報 row each with a 年次情報 per
// school year 1 to the grade, every entry of the fixed order present. One change of the document, saved once at the
// end; a write that fails leaves the document as its archive holds it.
[[nodiscard]] bool WriteInterannualGrade(const QString& archive, int grade, const std::vector<LastYearPupil>& pupils);
// Appends one pupil's row so, unsaved.
[[nodiscard]] bool AppendInterannualPupil(const QString& archive, int grade, const LastYearPupil& pupil);

// Appends the matches in one call and saves; a match without both ids is left out.
[[nodiscard]] bool WriteMatches(const QString& archive, const std::vector<SavedMatch>& matches);
// The same, unsaved.
[[nodiscard]] bool AppendMatches(const QString& archive, const std::vector<SavedMatch>& matches);

// Replaces the matches of this year's grade by the given ones and saves.
[[nodiscard]] bool ReplaceGradeMatches(const QString& archive, int grade, const std::vector<SavedMatch>& matches);

// Whether the table of the document has a row; nullopt when the document cannot be read.
std::optional<bool> YearComparisonTableHasRows(const QString& archive, const QString& xml, const QString& table);

// Every match with both ids 0 or above, in document order; nullopt when matching.xml cannot be read.
std::optional<std::vector<SavedMatch>> ReadSavedMatches(const QString& archive);

// Last year's pupils by 前年度学年 (index 0 to 5), each grade by 経年生徒ID. With `wanted` only those pupils; their
// school years only when asked for. Nullopt when interannual.xml cannot be read.
using LastYearGrades = std::array<LastYearGrade, yearcomparison::kGrades>;
std::optional<LastYearGrades> ReadLastYearPupils(const QString& archive, const std::set<int>* wanted, bool withYears);

}  // namespace totals
