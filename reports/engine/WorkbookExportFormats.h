#pragma once

#include "reports/book/CReportBook.h"

#include <QSize>
#include <QString>

#include <optional>

namespace reports {

// How a book's sizes, fonts and lines become a workbook's. Mode 0 reads millimetres as points of 0.3528 mm, mode
// 1 as screen pixels of 0.2646 mm (the inverse of the template import).
inline constexpr int kExportModePoints = 0;
inline constexpr int kExportModePixels = 1;

// A slot whose style carries this bit is written with the text number format "@".
inline constexpr int kSlotTextFormat = 0x40;
inline constexpr char16_t kTextNumberFormat[] = u"@";

// Underline as the program passes it to the builder: none.
inline constexpr int kNoUnderline = 1;

// The columns a sheet of each workbook kind can take, and the reference limits of the writers.
inline constexpr int kXlsColumns = 256;
inline constexpr int kXlsxColumns = 16384;

// Whether a workbook written to the path is an .xlsx: when the writer's kind is, or the name ends so (a legacy
// workbook under an .xlsx name would not open).
bool writesXlsx(const QString& path, bool xlsxKind);
// Whether some built output page of the book is wider than an .xls sheet holds.
bool widerThanXls(const CReportBook& book);

// Row height in whole points, column width in character units, font size in whole points (the percent of the
// slot's face from the settings).
int exportRowPoints(double millimetres, int mode);
double exportColumnUnits(double millimetres, int mode);
int exportFontPoints(int tenths, int percent, int mode);

// The workbook line a book line's style becomes (the spreadsheet's own line style and weight numbers); nothing
// for a style that draws no line. Styles sharing a bit with the hairline set become hairlines.
struct ExportLine {
    int lineStyle = 0;
    int weight = 0;
    bool operator==(const ExportLine&) const = default;
};
std::optional<ExportLine> exportBorderLine(int style, int hairlineStyles);

// The pixels of the picture a graph or picture cell of the size becomes.
QSize exportPictureSize(double widthMm, double heightMm);

// The cell text as a workbook cell takes it: no carriage returns, line feeds kept.
QString withoutCarriageReturns(const QString& text);

// A slot's face and size percent: its own face, else the first or second face of the settings by its style.
struct ExportFace {
    QString face;
    int percent = 100;
};
ExportFace exportFace(const ReportFontSlot& slot);

}  // namespace reports
