/*
 * Gives a page size tables of full length at construction, while its grid of cells starts empty
 * and grows elsewhere. The lookup reads that uneven grid without extending it, and the two sums
 * add up the stored millimetres.
 */
#include "reports/book/CReportPage.h"

#include <algorithm>

namespace reports {

CReportPage::CReportPage()
    : rowPixels(kReportRows, kDefaultRowHeightMm),
      columnPixels(kReportColumns, kDefaultColumnWidthMm),
      rowHeightsMm(kReportRows, kDefaultRowHeightMm),
      columnWidthsMm(kReportColumns, kDefaultColumnWidthMm) {}

CReportCell* CReportPage::cellAt(int column, int row) const {
    if (column < 0 || row < 0 || row >= static_cast<int>(rows.size())) {
        return nullptr;
    }
    const auto& line = rows[static_cast<size_t>(row)];
    return column < static_cast<int>(line.size()) ? line[static_cast<size_t>(column)].get() : nullptr;
}

double CReportPage::widthMm(int first, int last) const {
    double sum = 0;
    // Both ends are clamped, so first -2 and last 1 add columns 0 and 1.
    for (int c = std::max(first, 0); c <= std::min(last, kReportColumns - 1); ++c) {
        sum += columnWidthsMm[static_cast<size_t>(c)];
    }
    return sum;
}

double CReportPage::heightMm(int first, int last) const {
    double sum = 0;
    for (int r = std::max(first, 0); r <= std::min(last, kReportRows - 1); ++r) {
        sum += rowHeightsMm[static_cast<size_t>(r)];
    }
    return sum;
}

}  // namespace reports
