#pragma once

#include "classcontext/ClassRecords.h"
#include "settings/UnitTables.h"
#include "store/ClassValues.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <variant>
#include <vector>

// Reading a subject's sheet of the unit-list workbook: the self-made units of the chosen terms, checked column by
// column, and merged into the subject's units. Nothing here writes.
namespace settings::unitlist {

// A cell of the sheet as text; empty past the sheet's end.
using SheetCells = std::function<QString(int row, int column)>;

inline constexpr int kFirstUnitRow = 4;
inline constexpr int kLastUnitRow = 103;
inline constexpr int kHeadingRow = 3;

// The cell that failed its check.
struct CellError {
    int row = 0;
    int column = 0;
    bool operator==(const CellError&) const = default;
};

struct ImportTerms {
    bool twoTerms = false;
    std::vector<int> chosen;  // 1-3, or 4-5 in a two-term class
};

// Per term of the class, in term order: the positions (counted from 1 within the term's run of rows) of the rows
// that hold a self-made unit.
std::vector<std::vector<int>> ReadSelfMadeRowPositions(const SheetCells& cells, bool twoTerms);

struct ImportedUnit {
    classcontext::_stClassUnit unit;
    int row = 0;
};
// The self-made units of the chosen terms in rows 4 to 103, up to the first row without a term, with what the sheet
// carries of them; the first cell that fails its check instead.
std::variant<std::vector<ImportedUnit>, CellError> ReadUnitRows(const SheetCells& cells, int subjectCode,
                                                                const ImportTerms& terms);

struct MergeInput {
    int subjectCode = 0;
    int grade = 0;
    ImportTerms terms;
    // The class's evaluation levels: the thresholds a new unit starts with.
    int evaluationLevels = store::classxml::kThreeLevels;
    // The subject's units of a term as the class has them, used or not, in their order.
    std::function<std::vector<classcontext::_stClassUnit>(int term)> classUnits;
    // Whether the term's slot uses the maker's test.
    std::function<bool(int term)> makerTerm;
};

// A row stands for the class's self-made unit of its term and name: the n-th row of a term and name for the n-th
// such unit in the class's order. That unit keeps its code, and with it its pupils' data, and all the sheet does not
// carry (thresholds, pictures, entry and tally flags, its test); the sheet's values replace the rest. A row of no
// such unit is a new unit, with the thresholds the unit settings screen gives a new unit. Gives back the class's
// self-made units of the chosen terms that no row stands for.
std::vector<classcontext::_stClassUnit> MatchImportedUnits(const MergeInput& input,
                                                           std::vector<ImportedUnit>& imported);

// The subject's new unit list: per term, the class's units where the term is not chosen; in a chosen term the
// imported self-made units instead of the class's, placed among the maker's units at their rows when the term uses
// the maker's test. Orders run from 1; imported units without a code get the smallest free serials. `codes`, when
// given, receives each imported unit's code, in the order of `imported`.
std::vector<classcontext::_stClassUnit> MergeImportedUnits(const MergeInput& input,
                                                           const std::vector<ImportedUnit>& imported,
                                                           const std::vector<std::vector<int>>& positions,
                                                           std::vector<QString>* codes = nullptr);

// The code of a self-made unit: "00", subject, "0", grade, "0", serial in three digits, "01".
QString ImportedUnitCode(int subjectCode, int grade, int serial);

// One standard unit sentence (標準単元所見文) read from the sheet.
struct UnitOpinion {
    QString unitCode;
    int rank = 0;
    int viewpointCode = 0;
    QString grade;  // "A", "B" or "C"
    QString text;
    int subjectCode = 0;
};

// What a subject's sheet gives: its new unit list, the viewpoints of those units and the sentences read.
struct SubjectImport {
    std::vector<classcontext::_stClassUnit> units;
    std::vector<classcontext::_stUnitPointEval> viewpoints;
    std::vector<UnitOpinion> opinions;
    // The codes of the class's units the rows stand for: they keep their code and what the sheet does not carry.
    QStringList kept;
    // Those of them whose viewpoints the sheet changes so that their pupils' scores no longer fit: their scores,
    // absences and pupils' unit sentences go, as when the viewpoints are changed on the unit settings screen.
    std::vector<classcontext::_stClassUnit> rescored;
};
// The sheet would leave the subject with more units than it may have.
struct UnitLimitReached {};
// Self-made units of the chosen terms whose scores or evaluations are entered stand on no row: a unit renamed or
// moved to another term in the sheet cannot be told from a new one, and reading the sheet would lose its marks.
struct EnteredUnitsMissing {
    std::vector<classcontext::_stClassUnit> units;
};

struct SheetInput {
    MergeInput merge;
    // The class's 観点コード of a viewpoint name of the subject; -1 when it has none.
    std::function<int(const QString& name)> viewpointCode;
    // The class's viewpoint rows of a unit that the import keeps.
    std::function<std::vector<classcontext::_stUnitPointEval>(const QString& unitCode)> keptViewpoints;
};
// Reads and checks the whole sheet of one subject; nothing is written.
using SheetRead = std::variant<SubjectImport, CellError, UnitLimitReached, EnteredUnitsMissing>;
SheetRead ReadUnitListSheet(const SheetCells& cells, const SheetInput& input);

// "読み込みに失敗しました。…" naming the column by its heading in row 3 and the row.
QString CellErrorMessage(const SheetCells& cells, const CellError& error);
// The refusal naming the units (term and name), the list cut after a few.
QString EnteredUnitsMissingMessage(const EnteredUnitsMissing& missing, bool twoTerms);
// The question before the sheets are written when units lose their scores, naming them as the refusal does.
QString RescoredUnitsQuestion(const std::vector<classcontext::_stClassUnit>& units, bool twoTerms);

}  // namespace settings::unitlist
