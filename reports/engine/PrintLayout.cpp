#include "reports/engine/PrintLayout.h"

#include <algorithm>
#include <cmath>

namespace reports {

namespace {

// A sheet's space is shortened by this much, so that rounding never pushes a block over the edge.
constexpr double kSheetSlackMm = 0.1;
// Default margins, hundredths of a millimetre.
constexpr int kBindingMargin = 1700;
constexpr int kPlainMargin = 1000;
constexpr int kCentredMinimum = 500;
// The fit zoom leaves 3 mm; default margins count 2 mm of the table's width and height.
constexpr double kFitSlackMm = 3;
constexpr double kCentreSlackMm = 2;

// The blocks the last slice of a list holds at least, where the slice before can spare them.
constexpr size_t kFewestLastBlocks = 3;

struct Slices {
    int result = 0;
    std::vector<std::pair<int, int>> ranges;  // first, end
};

// Blocks of the break list, gathered into slices that fit the space.
Slices sliceBlocks(const std::vector<int>& breaks, int titleCount, const std::vector<double>& sizesMm, double zoom,
                   double space, int tooLarge) {
    Slices s;
    if (breaks.front() != titleCount) {
        s.result = kPaginateBadPage;
        return s;
    }
    std::vector<double> blocks;
    for (size_t i = 0; i + 1 < breaks.size(); ++i) {
        double block = 0;
        for (int k = breaks[i]; k < breaks[i + 1] && k < static_cast<int>(sizesMm.size()); ++k) {
            block += sizesMm[static_cast<size_t>(std::max(k, 0))];
        }
        block *= zoom;
        if (block > space) {
            s.result = tooLarge;
            return s;
        }
        blocks.push_back(block);
    }
    // The first block of each slice, by its place in the break list.
    std::vector<size_t> starts{0};
    double used = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (used + blocks[i] > space) {
            starts.push_back(i);
            used = 0;
        }
        used += blocks[i];
    }
    // The last slice holds no lone row: one pupil's row alone on the last sheet, or beside the list's closing rows.
    // It takes blocks over from the slice before until it holds kFewestLastBlocks, as long as that slice keeps more
    // than it gives and they fit.
    if (const size_t n = starts.size(); n >= 2) {
        double last = 0;
        for (size_t i = starts[n - 1]; i < blocks.size(); ++i) {
            last += blocks[i];
        }
        while (blocks.size() - starts[n - 1] < kFewestLastBlocks && starts[n - 1] - starts[n - 2] > kFewestLastBlocks &&
               last + blocks[starts[n - 1] - 1] <= space) {
            --starts[n - 1];
            last += blocks[starts[n - 1]];
        }
    }
    for (size_t k = 0; k < starts.size(); ++k) {
        s.ranges.emplace_back(breaks[starts[k]], k + 1 < starts.size() ? breaks[starts[k + 1]] : breaks.back());
    }
    return s;
}

}  // namespace

Pagination paginate(CReportPage& page, const PaperSpace& space) {
    Pagination p;
    if (page.rowBreaks.empty() || page.columnBreaks.empty()) {
        p.result = 1;
        p.across = 1;
        p.down = 1;
        return p;
    }
    std::sort(page.rowBreaks.begin(), page.rowBreaks.end());
    std::sort(page.columnBreaks.begin(), page.columnBreaks.end());
    page.lastBodyColumn = std::max(0, page.columnBreaks.back() - 1);
    page.lastBodyRow = std::max(0, page.rowBreaks.back() - 1);

    const double titleWidth = page.widthMm(0, page.titleColumns - 1);
    const double trailingWidth = page.widthMm(page.lastBodyColumn + 1, page.lastUsedColumn);
    const double titleHeight = page.heightMm(0, page.titleRows - 1);
    const double trailingHeight = page.heightMm(page.lastBodyRow + 1, page.lastUsedRow);
    const double width = space.paperMm.width() - (space.margins.left + space.margins.right) / 100.0 -
                         (titleWidth + trailingWidth) * space.printZoom - kSheetSlackMm;
    const double height = space.paperMm.height() - (space.margins.top + space.margins.bottom) / 100.0 -
                          (space.pageNumbers ? kStampBandMm : 0) - (space.printDate ? kStampBandMm : 0) -
                          (titleHeight + trailingHeight) * space.printZoom - kSheetSlackMm;
    if (width <= 0) {
        p.result = kPaginateTooWide;
        return p;
    }
    if (height <= 0) {
        p.result = kPaginateTooHigh;
        return p;
    }
    const Slices columns = sliceBlocks(page.columnBreaks, page.titleColumns, page.columnWidthsMm, space.printZoom,
                                       width, kPaginateTooWide);
    if (columns.result != 0) {
        p.result = columns.result;
        return p;
    }
    const Slices rows =
        sliceBlocks(page.rowBreaks, page.titleRows, page.rowHeightsMm, space.printZoom, height, kPaginateTooHigh);
    if (rows.result != 0) {
        p.result = rows.result;
        return p;
    }
    for (const auto& [firstRow, endRow] : rows.ranges) {
        for (const auto& [firstColumn, endColumn] : columns.ranges) {
            p.sheets.push_back({firstColumn, firstRow, endColumn, endRow});
        }
    }
    p.across = static_cast<int>(columns.ranges.size());
    p.down = static_cast<int>(rows.ranges.size());
    p.result = p.across * p.down;
    return p;
}

StoredMargins defaultMargins(double usedWidthMm, double usedHeightMm, const PaperSpace& space, bool landscape,
                             bool centre, const StoredMargins& unprintable) {
    if (!centre) {
        return landscape ? StoredMargins{kPlainMargin, kBindingMargin, kPlainMargin, kPlainMargin}
                         : StoredMargins{kBindingMargin, kPlainMargin, kPlainMargin, kPlainMargin};
    }
    const int halfWidth = static_cast<int>(std::trunc((space.paperMm.width() - usedWidthMm - kCentreSlackMm) * 50));
    const int halfHeight =
        static_cast<int>(std::trunc((space.paperMm.height() - usedHeightMm - kCentreSlackMm -
                                     (space.pageNumbers ? kStampBandMm : 0) - (space.printDate ? kStampBandMm : 0)) *
                                    50));
    const int side = std::max(halfWidth, unprintable.left);
    const int topBottom = std::max(halfHeight, unprintable.top);
    if (landscape) {
        return {std::max(side, kCentredMinimum), std::max(topBottom, kBindingMargin), std::max(side, kCentredMinimum),
                std::max(topBottom, kCentredMinimum)};
    }
    return {std::max(side, kBindingMargin), std::max(topBottom, kCentredMinimum), std::max(side, kCentredMinimum),
            std::max(topBottom, kCentredMinimum)};
}

int printFitZoom(double usedWidthMm, double usedHeightMm, const PaperSpace& space, int mode) {
    if (mode >= 1000) {
        return mode - 1000;
    }
    if (usedWidthMm <= 0 || usedHeightMm <= 0) {
        return 100;
    }
    const StoredMargins& m = space.margins;
    const double across = (space.paperMm.width() - kFitSlackMm - (m.left + m.right) / 100.0) / usedWidthMm;
    const double down = (space.paperMm.height() - kFitSlackMm -
                         (m.top + m.bottom + (space.pageNumbers ? kStampBandMm * 100 : 0) +
                          (space.printDate ? kStampBandMm * 100 : 0)) /
                             100.0) /
                        usedHeightMm;
    switch (mode) {
        case 1:
            return static_cast<int>(std::trunc(std::min(across, down) * 100));
        case 2:
            return static_cast<int>(std::trunc(down * 100));
        case 3:
            return static_cast<int>(std::trunc(across * 100));
        default:
            return 100;
    }
}

StoredMargins rotateMargins(const StoredMargins& m, bool toLandscape) {
    if (toLandscape) {
        return {m.bottom, m.left, m.top, m.right};
    }
    return {m.top, m.right, m.bottom, m.left};
}

int runningSheetNumber(const std::vector<int>& outputPages, int page, int sheetsPerPage, int sheet) {
    const auto found = std::find(outputPages.begin(), outputPages.end(), page);
    const int position = found == outputPages.end() ? 0 : static_cast<int>(found - outputPages.begin());
    return position * std::max(sheetsPerPage, 1) + std::max(sheet, 0) + 1;
}

QString printDateText(int year, int month, int day) {
    return QStringLiteral("印刷日:%1/%2/%3").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2).arg(day, 2);
}

QString pageNumberText(int running, int count) {
    return QStringLiteral("%1/%2ページ").arg(running, 2).arg(count, 2);
}

namespace {

std::vector<int> stampAdvances(const QString& text, int leading, int leadingAdvance, int followingAdvance) {
    std::vector<int> advances;
    for (qsizetype i = 0; i < text.size(); ++i) {
        advances.push_back(i < leading ? leadingAdvance : followingAdvance);
    }
    return advances;
}

int sixTenths(int height) {
    return static_cast<int>(std::trunc(0.6 * height));
}

}  // namespace

std::vector<int> printDateAdvances(const QString& text, int height) {
    constexpr int kWideCharacters = 4;
    return stampAdvances(text, kWideCharacters, height, sixTenths(height));
}

std::vector<int> pageNumberAdvances(const QString& text, int height) {
    constexpr int kNarrowCharacters = 5;
    return stampAdvances(text, kNarrowCharacters, sixTenths(height), height);
}

}  // namespace reports
