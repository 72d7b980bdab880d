#pragma once

#include <QString>

#include <vector>

namespace tests {

// What the sweep gives an import: the class's own data as a file, and the shapes a teacher's editing gives it.
// - AsMade: as the program (or the other program that makes it) writes it;
// - FullWidthDigits: every figure typed full-width, as a spreadsheet or a word processor with the input method on
//   leaves it (the digits inside a text are the text's own);
// - FullWidthFigures: the figures after a line's first text (its name) typed full-width, the names and numbers before
//   it as the roster gave them;
// - LongTexts: the texts of one column (a name, a reading: two letters or more, no number) made longer than any field
//   of the class takes; each such column in turn.
enum class FileVariant { AsMade, FullWidthDigits, FullWidthFigures, LongTexts };
QString describe(FileVariant variant);

// The file an import asks for, by the window and the command that asks for it: written by another command of the
// same window (an export), or by `make` from the class archive into the folder; the command pressed after the file
// was chosen, where choosing it only names it (読み込み); the variants it is given.
struct DeclaredImport {
    int window = 0;
    int control = -1;
    int exportControl = -1;
    // The command that writes the file the export command named (保存), -1 when the export writes it itself.
    int exportThen = -1;
    QString (*make)(const QString& archive, const QString& folder) = nullptr;
    int then = -1;
    std::vector<FileVariant> variants;
};
const std::vector<DeclaredImport>& DeclaredImports();
const DeclaredImport* FindImport(int window, int control);

// Writes the variant of a text file (a CSV, in the encoding it came in) beside it; its path. Empty when the file is
// not text or the variant changes nothing in it. `column` is the one LongTexts lengthens.
QString MakeVariant(const QString& path, FileVariant variant, int column = -1);
// The columns LongTexts lengthens in turn: those holding a text of two letters or more, no number, in the file's
// first line of data; none when the file is not text.
std::vector<int> TextColumns(const QString& path);

// The questionnaire's CSV of the class as the survey writes it: a heading, then a line per pupil who has answers
// (学年, 組, 番号, 氏名, the answers of questions 1 to 18, of question 19 once, of question 20), the class's stored
// answers as they stand; its path, empty when the class could not be read.
QString HeartCheckCsvOfClass(const QString& archive, const QString& folder);

// The school's workbook of pupils with their codes, as the school's register writes it: a title row (生徒管理コード,
// 番号, 姓, 名, 姓ふりがな, 名ふりがな, 性別), then a row per pupil of the class as the roster holds him; its path,
// empty when the class could not be read or the workbook not written.
QString PupilCodeWorkbookOfClass(const QString& archive, const QString& folder);

}  // namespace tests
