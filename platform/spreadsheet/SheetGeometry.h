#pragma once

#include "platform/spreadsheet/CellRange.h"

#include <QRectF>

namespace platform::spreadsheet {

class Sheet;

// Widths in characters are those of the default font's digits (7 pixels); the file stores a width with 5
// pixels of padding, and points are pixels at 96 an inch.
inline constexpr double kDigitWidthPixels = 7;
inline constexpr double kColumnPaddingPixels = 5;
inline constexpr double kPointsPerPixel = 0.75;
inline constexpr double kDefaultRowHeightPoints = 13.5;
inline constexpr double kDefaultColumnCharacters = 8.43;

double fileWidthFromCharacters(double characters);
double charactersFromFileWidth(double fileWidth);
double pointsFromFileWidth(double fileWidth);

double columnWidthPoints(const Sheet& sheet, int column);
double rowHeightPoints(const Sheet& sheet, int row);
// Left edge of a column and top edge of a row, in points from the sheet's corner; each walks the formats before it
// (SheetEdges answers many at once).
double columnLeft(const Sheet& sheet, int column);
double rowTop(const Sheet& sheet, int row);
QRectF rangeRect(const Sheet& sheet, const CellRange& range);

// The column (row) that holds a distance from the corner, and the distance's offset into it, in points.
struct GridPosition {
    int index = 1;
    double offset = 0;
};
GridPosition columnAt(const Sheet& sheet, double x);
GridPosition rowAt(const Sheet& sheet, double y);

}  // namespace platform::spreadsheet
