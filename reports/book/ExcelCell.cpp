/*
 * Puts a workbook cell record into its starting state, by one function that serves both the
 * constructor and a later reset, so a reused record equals a new one.
 */
#include "reports/book/ExcelCell.h"

namespace reports {

namespace {

constexpr int kDefaultFontSize = 8;
constexpr int kDefaultUnderline = 1;

}  // namespace

ExcelCell::ExcelCell() {
    InitExcelCell(*this);
}

// Sets every field of the record; a field added to ExcelCell needs a line here, or a reset would
// keep its old value.
void InitExcelCell(ExcelCell& cell) {
    cell.value.clear();
    for (ExcelCellBorder& b : cell.borders) {
        b = ExcelCellBorder{};
    }
    cell.fontName = QStringLiteral("ＭＳ ゴシック");
    cell.fontSize = kDefaultFontSize;
    cell.fontStyle = QStringLiteral("標準");
    cell.underline = kDefaultUnderline;
    cell.horizontal = kAlignLeft;
    cell.vertical = kAlignCentre;
    cell.columnWidth = 0;
    cell.rowHeight = 0;
    cell.fontColour = 0;
    cell.interiorColour = kNoFill;
    cell.orientation = 0;
    cell.wrap = false;
    cell.mergeOrigin = false;
    cell.merged = false;
    cell.mergeOriginColumn = 0;
    cell.mergeOriginRow = 0;
    cell.mergeColumns = 0;
    cell.mergeRows = 0;
}

}  // namespace reports
