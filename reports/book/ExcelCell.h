#pragma once

#include "reports/book/ReportConstants.h"

#include <QString>

#include <array>
#include <vector>

namespace reports {

// The spreadsheet application's values a template cell carries, as the workbook builder reads them back.
inline constexpr int kLineNone = -4142;
inline constexpr int kLineContinuous = 1;
inline constexpr int kLineDotted = -4118;
inline constexpr int kLineDashDotDot = 5;
inline constexpr int kWeightThin = 2;
inline constexpr int kWeightMedium = -4138;
inline constexpr int kAlignLeft = -4131;
inline constexpr int kAlignCentre = -4108;
inline constexpr int kAlignRight = -4152;
inline constexpr int kAlignBottom = -4107;
inline constexpr int kOrientationVertical = -4166;
inline constexpr int kUnderlineSingle = 2;

// One border line of a workbook cell.
struct ExcelCellBorder {
    int lineStyle = kLineNone;
    int weight = kWeightThin;
    ColorRef colour = 0;
};

// One cell of a workbook as the builder reads it back: its value, borders (top, bottom, left, right, diagonal up,
// diagonal down), font, alignment, size, colours and merge situation. Every record the program makes starts with
// the defaults of InitExcelCell.
struct ExcelCell {
    QString value;  // at most 256 characters
    std::array<ExcelCellBorder, 6> borders{};
    QString fontName;
    int fontSize = 0;
    QString fontStyle;  // the application's style name: "標準", "太字", ...
    int underline = 0;
    int horizontal = 0;
    int vertical = 0;
    double columnWidth = 0;  // the application's character units
    double rowHeight = 0;    // points
    ColorRef fontColour = 0;
    ColorRef interiorColour = 0;
    int orientation = 0;
    bool wrap = false;
    bool mergeOrigin = false;  // the top-left cell of a merged area
    bool merged = false;       // any cell of a merged area
    int mergeOriginColumn = 0;
    int mergeOriginRow = 0;
    int mergeColumns = 0;
    int mergeRows = 0;

    ExcelCell();
};

// The default state of a workbook cell record: no borders (thin, black), 8-point "ＭＳ ゴシック" in "標準", left and
// centre alignment, no fill.
void InitExcelCell(ExcelCell& cell);

// One imported template sheet: rows top to bottom, each as wide as the sheet's used width.
using TemplateSheet = std::vector<std::vector<ExcelCell>>;

}  // namespace reports
