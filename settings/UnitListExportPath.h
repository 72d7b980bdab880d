#pragma once

#include <QString>

#include <vector>

namespace settings {

// Why a folder typed for the unit list workbook cannot take it.
enum class ExportFolderProblem { None, TooLong, ForbiddenCharacter, NotAFolder };

// Checks the folder text in turn: its length, the names between the "/" separators (no forbidden character, none
// empty, none longer than the file system takes), then that it is an existing folder. A trailing separator is
// allowed.
ExportFolderProblem CheckExportFolder(const QString& folder);

// The export's name suffix: the chosen terms (1-3, or 前 and 後 in a two-term class), then the first letter of each
// chosen subject's name.
QString UnitListNameSuffix(const std::vector<int>& terms, bool twoTerms, const std::vector<QString>& subjectNames);
// "単元設定データ(<grade>年<class>組_<suffix>).xls" in the folder.
QString UnitListPath(const QString& folder, int grade, const QString& className, const QString& suffix);

}  // namespace settings
