#pragma once

#include "reports/book/ExcelCell.h"

#include <QString>

#include <vector>

// The template sheets of an output-format archive, written by the import and read back by the workbook build.
namespace support {

// Grade and sheet number (from 1 within the grade) of the sheet of that index (from 0) of a template workbook of
// 6 sheets (one per grade) or 44 (one per grade and subject: 6, 6, 7, 7, 9 and 9).
struct SheetPlace {
    int grade = 0;
    int sheetNumber = 0;
};
SheetPlace TemplateSheetPlace(int sheetCount, int index);

// Replaces the three tables of the archive's "BaseReportXML.xml" by the sheets, named after the format, and saves
// the document; false when a write failed (nothing of it then stays loaded).
[[nodiscard]] bool WriteFormatSheets(const QString& archive, const QString& formatName,
                                     const std::vector<reports::TemplateSheet>& sheets);

// What "BaseReportXML.xml" takes once WriteFormatSheets has written the sheets into it, in bytes as the store
// saves it, known before anything is built: each row exactly, and room for what the document holds besides them.
qint64 FormatDocumentBytes(const QString& formatName, const std::vector<reports::TemplateSheet>& sheets);

// How many sheets the format has for the grade; -1 when the document cannot be read.
int CountFormatSheets(const QString& archive, int grade);

// The sheet of the grade with that number (any of the grade's when the format has only one), rows as they were
// stored; false when the document cannot be read.
bool ReadFormatSheet(const QString& archive, int grade, int sheetNumber, bool onlySheet, reports::TemplateSheet& sheet);

}  // namespace support
