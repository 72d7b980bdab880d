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

struct Slice {
    int first = 0;
    int end = 0;
    // The heading rows shown again where the slice goes on with their block.
    int repeatFirst = 0;
    int repeatEnd = 0;
};

struct Slices {
    int result = 0;
    std::vector<Slice> ranges;
};

// A block of the break list and what it is to the slicing.
struct Block {
    int first = 0;
    int end = 0;
    double size = 0;
    int group = -1;        // the headed rows it belongs to
    bool heading = false;  // the block of the group's heading
    bool filler = false;
};

// Where pagination lays the blocks of one direction: the break list, the sizes, the space of a sheet and what the
// page says of its headed rows and filler columns.
struct SliceInput {
    const std::vector<int>& breaks;
    int titleCount = 0;
    const std::vector<double>& sizesMm;
    double zoom = 1;
    double space = 0;
    int tooLarge = 0;
    const std::vector<CReportPage::HeadedRows>* headed = nullptr;
    int firstFiller = -1;
};

double rangeSize(const std::vector<double>& sizesMm, int first, int end) {
    double size = 0;
    for (int k = first; k < end && k < static_cast<int>(sizesMm.size()); ++k) {
        size += sizesMm[static_cast<size_t>(std::max(k, 0))];
    }
    return size;
}

// Blocks of the break list, gathered into slices that fit the space. A slice never ends with a heading block
// while the heading's rows go on; a slice that begins inside a heading's rows has the heading again above them;
// filler blocks join the last slice as far as it has room and never begin one.
Slices sliceBlocks(const SliceInput& in) {
    Slices s;
    if (in.breaks.front() != in.titleCount) {
        s.result = kPaginateBadPage;
        return s;
    }
    std::vector<Block> blocks;
    for (size_t i = 0; i + 1 < in.breaks.size(); ++i) {
        Block b{in.breaks[i], in.breaks[i + 1], rangeSize(in.sizesMm, in.breaks[i], in.breaks[i + 1]) * in.zoom};
        if (b.size > in.space) {
            s.result = in.tooLarge;
            return s;
        }
        if (in.headed) {
            for (size_t g = 0; g < in.headed->size(); ++g) {
                const CReportPage::HeadedRows& h = (*in.headed)[g];
                if (b.first >= h.heading && b.first < h.end && h.body > h.heading && h.end > h.body) {
                    b.group = static_cast<int>(g);
                    b.heading = b.first == h.heading;
                }
            }
        }
        b.filler = in.firstFiller > in.titleCount && b.first >= in.firstFiller;
        blocks.push_back(b);
    }
    if (blocks.empty()) {
        // A break list of its title count alone: one empty slice, as before any block.
        s.ranges.push_back({in.breaks.front(), in.breaks.back(), 0, 0});
        return s;
    }
    size_t content = blocks.size();
    while (content > 0 && blocks[content - 1].filler) {
        --content;
    }
    if (content == 0) {
        content = blocks.size();
    }
    // The heading a slice beginning at the block repeats, and the room it leaves.
    const auto repeatOf = [&](size_t start) -> std::pair<int, int> {
        const Block& b = blocks[start];
        if (b.group < 0 || b.heading) {
            return {0, 0};
        }
        const CReportPage::HeadedRows& h = (*in.headed)[static_cast<size_t>(b.group)];
        if (b.first < h.body || b.size + rangeSize(in.sizesMm, h.heading, h.body) * in.zoom > in.space) {
            return {0, 0};
        }
        return {h.heading, h.body};
    };
    const auto roomOf = [&](size_t start) {
        const auto [first, end] = repeatOf(start);
        return in.space - rangeSize(in.sizesMm, first, end) * in.zoom;
    };
    const auto fits = [&](size_t start, size_t end) {
        double used = 0;
        for (size_t i = start; i < end; ++i) {
            used += blocks[i].size;
        }
        return used <= roomOf(start);
    };

    // The first block of each slice.
    std::vector<size_t> starts;
    for (size_t i = 0; i < content;) {
        const size_t start = i;
        const double room = roomOf(start);
        double used = 0;
        while (i < content && used + blocks[i].size <= room) {
            used += blocks[i].size;
            ++i;
        }
        i = std::max(i, start + 1);
        // A heading goes on with its rows.
        if (i < content && i - 1 > start && blocks[i - 1].heading) {
            --i;
        }
        starts.push_back(start);
    }
    // The last slice holds no lone row: one pupil's row alone on the last sheet, or beside the list's closing rows.
    // It takes blocks over from the slice before until it holds kFewestLastBlocks, as long as that slice keeps more
    // than it gives, they fit and no heading is left at the foot of the slice before.
    if (const size_t n = starts.size(); n >= 2) {
        while (content - starts[n - 1] < kFewestLastBlocks && starts[n - 1] - starts[n - 2] > kFewestLastBlocks) {
            size_t start = starts[n - 1] - 1;
            if (blocks[start - 1].heading && start - 1 > starts[n - 2]) {
                --start;
            }
            if (start - starts[n - 2] < kFewestLastBlocks || blocks[start - 1].heading || !fits(start, content)) {
                break;
            }
            starts[n - 1] = start;
        }
    }
    // The filler blocks beside the last slice's, while they fit.
    size_t end = content;
    double used = 0;
    for (size_t i = starts.back(); i < content; ++i) {
        used += blocks[i].size;
    }
    while (end < blocks.size() && used + blocks[end].size <= roomOf(starts.back())) {
        used += blocks[end].size;
        ++end;
    }
    for (size_t k = 0; k < starts.size(); ++k) {
        const size_t last = k + 1 < starts.size() ? starts[k + 1] : end;
        const auto [repeatFirst, repeatEnd] = repeatOf(starts[k]);
        s.ranges.push_back({blocks[starts[k]].first, blocks[last - 1].end, repeatFirst, repeatEnd});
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
    const Slices columns = sliceBlocks({page.columnBreaks, page.titleColumns, page.columnWidthsMm, space.printZoom,
                                        width, kPaginateTooWide, nullptr, page.firstFillerColumn});
    if (columns.result != 0) {
        p.result = columns.result;
        return p;
    }
    const Slices rows = sliceBlocks({page.rowBreaks, page.titleRows, page.rowHeightsMm, space.printZoom, height,
                                     kPaginateTooHigh, &page.headedRows});
    if (rows.result != 0) {
        p.result = rows.result;
        return p;
    }
    for (const Slice& r : rows.ranges) {
        for (const Slice& c : columns.ranges) {
            p.sheets.push_back({c.first, r.first, c.end, r.end, r.repeatFirst, r.repeatEnd});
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
