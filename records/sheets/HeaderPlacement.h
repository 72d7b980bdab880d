#pragma once

#include "reports/engine/CReportBook.h"
#include "reports/engine/CReportCell.h"

namespace records {

// The header position kinds of the engine's floating cells: a title at the printable area's left edge, a pupil line
// at its right edge, a legend below the body.
inline constexpr int kHeaderFromLeft = 8;
inline constexpr int kHeaderTopLeft = 9;
inline constexpr int kHeaderTopRight = 10;
inline constexpr int kHeaderBelowRight = 6;

// Gives a heading cell of the page its header position (the cell is made when missing): on every printed sheet it
// stands at that place, offset by the millimetres.
inline void PlaceHeaderCell(reports::CReportBook& book, int page, int column, int row, int kind, double offsetMm = 0) {
    if (reports::CReportCell* cell = book.GetCell(page, column, row, true)) {
        cell->floatFlags = kind;
        cell->floatPosition = offsetMm;
    }
}

}  // namespace records
