#include "platform/spreadsheet/SheetGeometry.h"

#include "platform/spreadsheet/Sheet.h"

#include <cmath>

namespace platform::spreadsheet {

double fileWidthFromCharacters(double characters) {
    if (characters <= 0) {
        return 0;
    }
    return std::trunc((characters * kDigitWidthPixels + kColumnPaddingPixels) / kDigitWidthPixels * 256) / 256;
}

double charactersFromFileWidth(double fileWidth) {
    const double characters = (fileWidth * kDigitWidthPixels - kColumnPaddingPixels) / kDigitWidthPixels;
    return characters <= 0 ? 0 : std::trunc(characters * 100 + 0.5) / 100;
}

double pointsFromFileWidth(double fileWidth) {
    if (fileWidth <= 0) {
        return 0;
    }
    return std::trunc((256 * fileWidth + std::trunc(128 / kDigitWidthPixels)) / 256 * kDigitWidthPixels) *
           kPointsPerPixel;
}

double columnWidthPoints(const Sheet& sheet, int column) {
    const ColumnFormat format = sheet.column(column);
    if (format.hidden) {
        return 0;
    }
    return pointsFromFileWidth(format.width.value_or(sheet.defaultColumnWidth()));
}

double rowHeightPoints(const Sheet& sheet, int row) {
    const RowFormat format = sheet.row(row);
    if (format.hidden) {
        return 0;
    }
    return format.height.value_or(sheet.defaultRowHeight());
}

double columnLeft(const Sheet& sheet, int column) {
    // Runs of equal columns are summed at once, so far columns cost no more than near ones.
    double left = 0;
    const auto& runs = sheet.columnRuns();
    int current = 1;
    while (current < column) {
        const auto next = runs.upper_bound(current);
        const int runEnd = next == runs.end() ? column : std::min(column, next->first);
        left += (runEnd - current) * columnWidthPoints(sheet, current);
        current = runEnd;
    }
    return left;
}

double rowTop(const Sheet& sheet, int row) {
    // What the rows of their own add is summed apart, as SheetEdges sums it once for all rows.
    double extra = 0;
    for (const auto& [index, format] : sheet.rows()) {
        if (index >= row) {
            break;
        }
        extra += rowHeightPoints(sheet, index) - sheet.defaultRowHeight();
    }
    return (row - 1) * sheet.defaultRowHeight() + extra;
}

QRectF rangeRect(const Sheet& sheet, const CellRange& range) {
    const double left = columnLeft(sheet, range.left);
    const double top = rowTop(sheet, range.top);
    const double right = columnLeft(sheet, range.right + 1);
    const double bottom = rowTop(sheet, range.bottom + 1);
    return QRectF(left, top, right - left, bottom - top);
}

GridPosition columnAt(const Sheet& sheet, double x) {
    GridPosition at;
    double left = 0;
    for (at.index = 1; at.index < kMaxColumns; ++at.index) {
        const double width = columnWidthPoints(sheet, at.index);
        if (x < left + width) {
            break;
        }
        left += width;
    }
    at.offset = std::max(0.0, x - left);
    return at;
}

GridPosition rowAt(const Sheet& sheet, double y) {
    GridPosition at;
    double top = 0;
    for (at.index = 1; at.index < kMaxRows; ++at.index) {
        const double height = rowHeightPoints(sheet, at.index);
        if (y < top + height) {
            break;
        }
        top += height;
    }
    at.offset = std::max(0.0, y - top);
    return at;
}

}  // namespace platform::spreadsheet
