// The cells of a sheet: five regions (body, title rows, title columns, corner, floating cells), visited twice,
// first for backgrounds, objects and texts, then for borders.
#include "platform/paint/PaintConstants.h"
#include "platform/paint/PaintContext.h"
#include "reports/engine/BookPrinter.h"
#include "reports/engine/PrintLayout.h"

#include <QDate>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace reports {

using namespace platform::paint;

namespace {

// Sheet view: the window's right edge less this is the printable width of floating cells.
constexpr int kSheetViewFloatingSlack = 16;
// Headings side by side may touch or ink a pixel into each other or past the printable edge.
constexpr int kFloatingSlackPixels = 1;
// A heading row is never drawn smaller than this share of its size.
constexpr int kSmallestHeadingPercent = 20;

// One drawn column (row): its index in the page and where it starts from the table's origin, in pixels at scale 1.
// An extra place only closes the block before it with its left (top) line.
struct Place {
    int index = 0;
    double start = 0;
    bool extra = false;
};

// One pane of the sheet. A cell is drawn where one of its columns crosses one of its rows; scroll
// is taken off the table's origin, and clip is in window or paper pixels.
struct Region {
    std::vector<Place> columns;
    std::vector<Place> rows;
    QPoint scroll;
    QRect clip;
};

// Appends the places of first up to but not including end and moves at past them, so a second call
// with the same at sets its block right behind the first. With sizes 10, 20, 30, a call for 1 to 3
// at 5 adds starts 5 and 25 and leaves at on 55. Indexes outside sizes add nothing.
void addRange(std::vector<Place>& places, int first, int end, const std::vector<double>& sizes, double& at) {
    for (int i = std::max(first, 0); i < end && i < static_cast<int>(sizes.size()); ++i) {
        places.push_back({i, at, false});
        at += sizes[static_cast<size_t>(i)];
    }
}

// Sums the page's own sizes and not the drawn places, so a block merged past the end of a printed
// sheet keeps its full length. A count running beyond the table is cut: sizes 10, 20, 30 from 1
// with count 5 give 50.
double spanLength(const std::vector<double>& sizes, int first, int count) {
    double s = 0;
    for (int i = first; i < first + count && i < static_cast<int>(sizes.size()); ++i) {
        s += sizes[static_cast<size_t>(std::max(i, 0))];
    }
    return s;
}

// Floating flags have an effect only in these rows. With a tail of 2 and last used row 10, rows 9
// and 10 count; on a short page head and tail overlap and the whole page qualifies.
bool isFloatingRow(const CReportPage& page, int row) {
    return row < kFloatingHeadRows || row > page.lastUsedRow - kFloatingTailRows;
}

// QRect's right() and bottom() name the last pixel inside, so one is added to pass the edge just
// beyond it.
void setClip(PaintContext& pc, const QRect& clip) {
    pc.SetClipRect(clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1);
}

}  // namespace

// Where the cells of the sheet drawn stand: the places of its columns and rows, the table's origin and the regions.
struct BookPrinter::CellSheet {
    // Borrowed from m_book, not owned; the layout is built anew for each drawCells call and must
    // not outlive the page.
    const CReportPage* page = nullptr;
    double ts = 1;  // the table's scale
    int titleColumns = 0;
    std::vector<Place> titleColumnPlaces;
    // Ends with an extra place for the closing line.
    std::vector<Place> bodyColumnPlaces;
    std::vector<Place> titleRowPlaces;
    // The extra place need not be the last one here: tail rows may follow it.
    std::vector<Place> bodyRowPlaces;
    // Still at scale 1, so users multiply it by ts.
    double bodyEnd = 0;  // below the body rows, before the tail rows
    bool paperView = false;
    QPoint origin;
    int w = 1;  // the border pens' width in pixels
    QPoint sheetScroll;
    // In the order body, title rows, title columns, corner. Each region holds its own copies of
    // the place lists, so a change to the lists above after the regions are filled does not reach
    // them.
    Region regions[4];

    // A cell's rectangle in the region, a merged block's whole.
    QRect cellRect(const Region& region, const Place& column, const Place& row, const CReportCell* cell) const {
        // Only an anchor spans more than one cell. A missing cell, or a merge count of zero, is
        // measured as a single cell.
        const int columns = cell && cell->isAnchor ? std::max(cell->mergeColumns, 1) : 1;
        const int rows = cell && cell->isAnchor ? std::max(cell->mergeRows, 1) : 1;
        const double width = spanLength(page->columnPixels, column.index, columns);
        const double height = spanLength(page->rowPixels, row.index, rows);
        const QPoint base = origin - region.scroll;
        const int left = base.x() + static_cast<int>(std::lround(column.start * ts));
        const int top = base.y() + static_cast<int>(std::lround(row.start * ts));
        // The far edge is rounded from its own position, not from a rounded width, so that
        // neighbours share an edge at any scale. Two columns of 10 at scale 1.25 have edges at 0,
        // 13 and 25: widths of 13 and 12 with neither gap nor overlap.
        const int right = base.x() + static_cast<int>(std::lround((column.start + width) * ts));
        const int bottom = base.y() + static_cast<int>(std::lround((row.start + height) * ts));
        // Corner points of a QRect lie inside it, hence the minus one; a size that rounds to zero
        // gives an empty rectangle.
        return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    }
};

// The layout is computed once and shared by the steps, so fills and lines agree to the pixel.
// Borders come after the contents because a cell's fill would otherwise cover lines on the edge it
// shares with a neighbour.
void BookPrinter::drawCells(PaintContext& pc) {
    const CellSheet sheet = layOutCellSheet();
    drawCellContents(pc, sheet);
    // On paper the title columns' region has the whole printable area as its clip, so their merged
    // cells already show in full and a second drawing would only repeat them.
    if (!sheet.paperView) {
        drawTitleCellsInBody(pc, sheet);
    }
    drawFloatingCells(pc, sheet);
    drawCellBorders(pc, sheet);
    // The border pass changes pens as styles change and leaves the last one selected, so it is
    // closed once here.
    pc.ClosePen();
}

// Turns m_draw and the page into the places and regions that the drawing steps read. m_draw must
// already name an existing page and hold a resolution, since both are dereferenced at once.
BookPrinter::CellSheet BookPrinter::layOutCellSheet() const {
    CellSheet sheet;
    const CReportPage& page = *m_book->pageAt(m_draw.page);
    sheet.page = &page;
    const ReportSheetSlice* slice = nullptr;
    // A slice is used only when the sheet number is valid and the page has both row and column
    // breaks. Otherwise the whole used area is laid out as one sheet.
    if (m_draw.sheet >= 0 && !page.rowBreaks.empty() && !page.columnBreaks.empty() &&
        m_draw.sheet < static_cast<int>(m_book->printedSheets.size())) {
        slice = &m_book->printedSheets[static_cast<size_t>(m_draw.sheet)];
    }
    const double ts = m_draw.tableScale;
    sheet.ts = ts;
    const int titleColumns = std::min(page.titleColumns, kReportColumns);
    sheet.titleColumns = titleColumns;
    const int titleRows = std::min(page.titleRows, kReportRows);
    // End values are exclusive, hence the + 1 on the last used column and row.
    const int bodyFirstColumn = slice ? slice->firstColumn : titleColumns;
    const int bodyEndColumn = slice ? slice->endColumn : page.lastUsedColumn + 1;
    const int bodyFirstRow = slice ? slice->firstRow : titleRows;
    const int bodyEndRow = slice ? slice->endRow : page.lastUsedRow + 1;

    // Places of the columns and rows drawn, from the table's origin.
    std::vector<Place>& titleColumnPlaces = sheet.titleColumnPlaces;
    std::vector<Place>& bodyColumnPlaces = sheet.bodyColumnPlaces;
    std::vector<Place>& titleRowPlaces = sheet.titleRowPlaces;
    std::vector<Place>& bodyRowPlaces = sheet.bodyRowPlaces;
    // x runs on from the titles into the body, so a slice's first column stands right beside the
    // titles whatever its index: with titles 40 wide, a slice beginning at column 12 puts that
    // column at 40. y does the same for rows.
    double x = 0;
    addRange(titleColumnPlaces, 0, titleColumns, page.columnPixels, x);
    const double titleWidth = x;
    addRange(bodyColumnPlaces, bodyFirstColumn, bodyEndColumn, page.columnPixels, x);
    // The index is that of the first column not drawn. Its cells lend their left line to close the
    // body, and the contents pass skips them.
    bodyColumnPlaces.push_back({bodyEndColumn, x, true});
    double y = 0;
    addRange(titleRowPlaces, 0, titleRows, page.rowPixels, y);
    // A sheet that goes on with a block shows its heading again below the titles.
    if (slice && slice->repeatEnd > slice->repeatFirst) {
        // The repeated heading joins the title rows, so it is drawn by the regions of the title
        // rows and the corner, counts in titleHeight and pushes the body down.
        addRange(titleRowPlaces, slice->repeatFirst, slice->repeatEnd, page.rowPixels, y);
    }
    const double titleHeight = y;
    addRange(bodyRowPlaces, bodyFirstRow, bodyEndRow, page.rowPixels, y);
    // Must be taken before the tail rows advance y: floating cells flagged as below the body are
    // placed at this height.
    sheet.bodyEnd = y;
    bodyRowPlaces.push_back({bodyEndRow, y, true});
    if (page.tailRows > 0) {
        // Starting no earlier than bodyEndRow keeps rows already in the body from being drawn
        // twice. Without a slice the body runs through the last used row, so this range is empty.
        const int tailFirst = std::max(page.lastUsedRow - page.tailRows, bodyEndRow);
        addRange(bodyRowPlaces, tailFirst, page.lastUsedRow + 1, page.rowPixels, y);
    }

    const ResolutionScale& res = *m_draw.resolution;
    const bool paperView = m_draw.printing || m_viewMode == kPageView;
    sheet.paperView = paperView;
    // Room for the date stamp, which drawStamps puts at the top of the printable area. The table
    // moves down by the band only when that stamp is drawn on paper or in page view.
    const int dateOffset =
        paperView && m_book->datePrinted() ? static_cast<int>(kStampBandMm * res.dotsPerMmY * m_draw.pageScale) : 0;
    const QPoint origin = m_draw.tableOrigin + m_draw.paperOffset + QPoint(0, dateOffset);
    sheet.origin = origin;
    // Whole pixels, and never less than one, so that thin lines do not vanish: 0.4 gives 1 and 2.9
    // gives 2.
    const int w = std::max(1, static_cast<int>(std::trunc(m_draw.borderWidth)));
    sheet.w = w;

    // Regions: in sheet view they stay like frozen panes, on paper they move with it.
    QRect paperClip = m_draw.printable;
    if (!m_draw.printing) {
        paperClip.adjust(-1, -1, 0, 0);
    }
    const QPoint sheetScroll = m_draw.scroll;
    sheet.sheetScroll = sheetScroll;
    // Rounded just as cellRect rounds, so the clip between titles and body falls exactly on a cell
    // edge.
    const int titleRight = origin.x() + static_cast<int>(std::lround(titleWidth * ts));
    const int titleBottom = origin.y() + static_cast<int>(std::lround(titleHeight * ts));
    const QRect& client = m_draw.client;
    // The two flags pick one of the four panes that titleRight and titleBottom divide the window
    // into. The title panes reach w pixels further, which leaves room for their closing lines.
    const auto sheetClip = [&](bool rightOfTitles, bool belowTitles) {
        // Without titles the body reaches the window's edge, so that the table's outer lines stay whole.
        const int bodyLeft = titleColumns > 0 ? titleRight : client.left();
        const int bodyTop = titleRows == 0 ? client.top() : titleRows <= 2 ? titleBottom - 1 : titleBottom;
        return QRect(
            QPoint(rightOfTitles ? bodyLeft : client.left(), belowTitles ? bodyTop : client.top()),
            QPoint(rightOfTitles ? client.right() : titleRight + w, belowTitles ? client.bottom() : titleBottom + w));
    };
    Region* regions = sheet.regions;
    // The scroll decides how a pane moves: the body both ways, title rows only sideways, title
    // columns only up and down, the corner not at all. drawTitleCellsInBody picks regions 0 and 1
    // by number, so the order must stay.
    regions[0] = {bodyColumnPlaces, bodyRowPlaces, sheetScroll, sheetClip(true, true)};
    regions[1] = {bodyColumnPlaces, titleRowPlaces, QPoint(sheetScroll.x(), 0), sheetClip(true, false)};
    regions[2] = {titleColumnPlaces, bodyRowPlaces, QPoint(0, sheetScroll.y()), sheetClip(false, true)};
    regions[3] = {titleColumnPlaces, titleRowPlaces, QPoint(), sheetClip(false, false)};
    if (paperView) {
        // Replaces the pane values set above: on paper the four regions share one scroll and one
        // clip, and the titles move along with the body.
        for (Region& r : sheet.regions) {
            r.scroll = m_draw.scroll;
            r.clip = paperClip;
        }
    }
    return sheet;
}

// Pass 1: backgrounds, objects and texts.
void BookPrinter::drawCellContents(PaintContext& pc, const CellSheet& sheet) {
    const CReportPage& page = *sheet.page;
    for (const Region& region : sheet.regions) {
        setClip(pc, region.clip);
        for (const Place& column : region.columns) {
            if (column.extra) {
                continue;
            }
            for (const Place& row : region.rows) {
                const CReportCell* cell = page.cellAt(column.index, row.index);
                // A covered cell's area is painted by its anchor, and floating cells have a pass
                // of their own. The extra row serves only the borders.
                if (row.extra || !cell || !cell->used || cell->isCovered() || cell->floatFlags != 0) {
                    continue;
                }
                const QRect r = sheet.cellRect(region, column, row, cell);
                // Cells out of sight are skipped only on screen; when printing they are all handed
                // on.
                if (!m_draw.printing && !r.intersects(region.clip)) {
                    continue;
                }
                drawCellContent(pc, *cell, r, region.clip);
            }
        }
    }
}

// In sheet view a cell of the title columns merged on into the body shows there too, moving with the body as the rest
// of its row does.
void BookPrinter::drawTitleCellsInBody(PaintContext& pc, const CellSheet& sheet) {
    // The title panes' clips cut such a cell off at the end of the titles. Here it is drawn again
    // with the scroll and clip of the body and title row regions, so just the part beyond the
    // titles appears. Nothing is painted over there, as the body cells under the block are covered
    // ones and were skipped.
    const CReportPage& page = *sheet.page;
    for (const Region* region : {&sheet.regions[0], &sheet.regions[1]}) {
        setClip(pc, region->clip);
        for (const Place& column : sheet.titleColumnPlaces) {
            for (const Place& row : region->rows) {
                const CReportCell* cell = page.cellAt(column.index, row.index);
                // The last test keeps blocks that end beyond the titles. With 2 title columns, a
                // cell in column 1 merged over 3 columns reaches 4 and is drawn; one merged over a
                // single column reaches 2 and is not. Cells with objects are left to their own
                // region.
                if (row.extra || !cell || !cell->used || !cell->isAnchor || cell->floatFlags != 0 || cell->object ||
                    column.index + cell->mergeColumns <= sheet.titleColumns) {
                    continue;
                }
                const QRect r = sheet.cellRect(*region, column, row, cell);
                if (r.intersects(region->clip)) {
                    drawCellContent(pc, *cell, r, region->clip);
                }
            }
        }
    }
}

// The floating cells: unclipped, in the first and last rows only.
void BookPrinter::drawFloatingCells(PaintContext& pc, const CellSheet& sheet) {
    // Works in two steps: first the rectangles of the floating cells are collected, then the head
    // rows are scaled and drawn. The scale of a row depends on all its headings, so none can be
    // drawn before the whole page is gathered.
    const CReportPage& page = *sheet.page;
    const double ts = sheet.ts;
    const ResolutionScale& res = *m_draw.resolution;
    const bool paperView = sheet.paperView;
    const QPoint origin = sheet.origin;
    pc.SetClipRect(m_draw.client.left() - 1, m_draw.client.top() - 1, m_draw.client.right() + 2,
                   m_draw.client.bottom() + 2);
    if (m_draw.printing) {
        pc.painter().setClipping(false);
    }
    std::vector<PlacedFloat> placed;
    // Goes over the page's used cells, not the drawn columns: a floating cell appears even on a
    // sheet whose slice leaves its column out.
    for (int c = 0; c <= page.lastUsedColumn; ++c) {
        for (int r = 0; r <= page.lastUsedRow; ++r) {
            const CReportCell* cell = page.cellAt(c, r);
            if (!cell || !cell->used || cell->floatFlags == 0 || cell->isCovered() || !isFloatingRow(page, r)) {
                continue;
            }
            // Floating cells below the body are left out of a dimmed drawing.
            if (m_dimmed && (cell->floatFlags & kFloatBelowBody)) {
                continue;
            }
            const double width = spanLength(page.columnPixels, c, cell->isAnchor ? cell->mergeColumns : 1) * ts;
            const double height = spanLength(page.rowPixels, r, cell->isAnchor ? cell->mergeRows : 1) * ts;
            // The distance is in millimetres and is measured from the table's origin or from the
            // right edge, not from the cell's own column.
            const double position = cell->floatPosition * res.dotsPerMmX * ts;
            const QPoint paperShift = paperView ? m_draw.scroll : QPoint();
            double left = 0;
            if (cell->floatFlags & kFloatFromRight) {
                // On paper the scroll is added here because paperShift takes it off again below,
                // which ties the cell to the printable edge. With that edge at 800, scroll 50,
                // position -20 and width 100, left is 730 and the final rectangle starts at 680
                // and ends at 780.
                const double printableRight = paperView ? m_draw.printable.right() + 1 + m_draw.scroll.x()
                                                        : m_draw.client.width() - kSheetViewFloatingSlack;
                left = printableRight + position - width;
            } else {
                left = origin.x() + position;
            }
            double top = 0;
            if (cell->floatFlags & kFloatBelowBody) {
                // The scroll must come off just once: here in sheet view, where paperShift is
                // zero, and through paperShift on paper.
                top = origin.y() + sheet.bodyEnd * ts - (paperView ? 0 : sheet.sheetScroll.y());
            } else {
                // Its own row's place among the drawn rows, never scrolled in sheet view.
                const Place* place = nullptr;
                // The search does not stop at the first match, so if a row stands in several
                // places the last one counts, and a body place wins over a title place.
                for (const auto* places : {&sheet.titleRowPlaces, &sheet.bodyRowPlaces}) {
                    for (const Place& p : *places) {
                        if (!p.extra && p.index == r) {
                            place = &p;
                        }
                    }
                }
                // The row is not on this sheet, so neither is its floating cell.
                if (!place) {
                    continue;
                }
                top = origin.y() + place->start * ts;
            }
            const QRect rect(QPoint(static_cast<int>(std::lround(left)) - paperShift.x(),
                                    static_cast<int>(std::lround(top)) - paperShift.y()),
                             QSize(static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height))));
            placed.push_back({cell, r, rect});
        }
    }
    const int printableLeft = m_draw.printable.left();
    const int printableRight = m_draw.printable.right() + 1;
    // Stays at 1 in sheet view, where headings are never shrunk.
    std::vector<double> rowScale(kFloatingHeadRows, 1.0);
    if (paperView) {
        for (int r = 0; r < kFloatingHeadRows; ++r) {
            rowScale[static_cast<size_t>(r)] = headingRowScale(placed, r, printableLeft, printableRight);
        }
    }
    for (const PlacedFloat& f : placed) {
        // Only head rows have an entry in rowScale, so the row test also guards the index. Tail
        // rows and cells below the body keep their full size.
        const double scale = f.row < kFloatingHeadRows && !(f.cell->floatFlags & kFloatBelowBody)
                                 ? rowScale[static_cast<size_t>(f.row)]
                                 : 1.0;
        if (scale >= 1.0) {
            // The empty rectangle stands for the clip, as a floating cell belongs to no region.
            drawCellContent(pc, *f.cell, f.rect, QRect());
            continue;
        }
        // Drawn smaller towards the edge it keeps to, in the middle of its own row's height.
        const double anchorX = (f.cell->floatFlags & kFloatFromRight) ? printableRight : printableLeft;
        const double anchorY = f.rect.top() + f.rect.height() / 2.0;
        QPainter& painter = pc.painter();
        painter.save();
        // Moving to the anchor, scaling and moving back leaves the anchor point where it is. With
        // an anchor at 100 and scale 0.5, a pixel at 300 lands on 200.
        painter.translate(anchorX, anchorY);
        painter.scale(scale, scale);
        painter.translate(-anchorX, -anchorY);
        drawCellContent(pc, *f.cell, f.rect, QRect());
        painter.restore();
    }
}

// The scale at which the floating headings of a head row fit side by side on the sheet: 1 when they already do;
// otherwise each is drawn smaller towards the edge it keeps to until none runs past the printable area or onto
// another (a narrow sheet at a large print zoom has no room for them at full size).
double BookPrinter::headingRowScale(const std::vector<PlacedFloat>& placed, int row, int printableLeft,
                                    int printableRight) {
    // What a heading inks from left to right, with right just past the last pixel, and the edge it
    // shrinks towards.
    struct Span {
        double left;
        double right;
        double anchor;
    };
    std::vector<Span> spans;
    for (const PlacedFloat& f : placed) {
        if (f.row != row || (f.cell->floatFlags & kFloatBelowBody)) {
            continue;
        }
        std::optional<std::pair<int, int>> span;
        // The same test by which drawCellContent decides to fill; the two must change together, or
        // the width measured here would differ from what is drawn.
        if (m_draw.printing ? f.cell->background < kNoFill : (f.cell->background & 0xFFFFFF) != kNoFill) {
            span = std::pair{f.rect.left(), f.rect.right() + 1};  // a filled cell shows its whole width
        } else {
            // Without a fill only the text takes up room, so empty parts of neighbouring cells may
            // overlap. A heading with no span, or an empty one, does not limit the scale.
            span = cellTextSpan(*f.cell, f.rect);
        }
        if (span && span->second > span->first) {
            const double anchor = (f.cell->floatFlags & kFloatFromRight) ? printableRight : printableLeft;
            spans.push_back({static_cast<double>(span->first), static_cast<double>(span->second), anchor});
        }
    }
    // Applies the scale to the spans and checks them against the printable area and each other.
    // Spans 0 to 500 kept left and 450 to 900 kept right on a width of 900 overlap at 0.95 (475
    // against 472.5), but at 0.94 they end at 470 and begin at 477, so 0.94 is the result.
    const auto fits = [&](double scale) {
        std::vector<std::pair<double, double>> at;
        for (const Span& s : spans) {
            const double left = s.anchor + (s.left - s.anchor) * scale;
            const double right = s.anchor + (s.right - s.anchor) * scale;
            if (left < printableLeft - kFloatingSlackPixels || right > printableRight + kFloatingSlackPixels) {
                return false;
            }
            at.emplace_back(left, right);
        }
        // Once sorted by left edge, comparing each span with the one before it is enough to find
        // an overlap.
        std::sort(at.begin(), at.end());
        for (size_t i = 1; i < at.size(); ++i) {
            if (at[i].first < at[i - 1].second - kFloatingSlackPixels) {
                return false;
            }
        }
        return true;
    };
    if (spans.empty() || fits(1.0)) {
        return 1.0;
    }
    // Goes down in steps of one percent, so the first scale that fits is the largest.
    for (int percent = 99; percent > kSmallestHeadingPercent; --percent) {
        if (fits(percent / 100.0)) {
            return percent / 100.0;
        }
    }
    // The lower limit is returned without a test. Headings kept to the same edge shrink together,
    // so an overlap of 200 pixels is still 40 at this scale.
    return kSmallestHeadingPercent / 100.0;
}

// Pass 2: the borders; on paper the clip reaches two border widths further, so edge lines stay whole.
void BookPrinter::drawCellBorders(PaintContext& pc, const CellSheet& sheet) {
    const CReportPage& page = *sheet.page;
    const int w = sheet.w;
    // No real style yet, so the first line drawn selects its pen. The value is kept across cells
    // and regions, and a new pen is selected only when the style changes.
    int lastStyle = -1;
    for (const Region& region : sheet.regions) {
        QRect clip = region.clip;
        if (sheet.paperView) {
            clip.adjust(-2 * w, -2 * w, 2 * w, 2 * w);
        }
        setClip(pc, clip);
        for (const Place& column : region.columns) {
            for (const Place& row : region.rows) {
                // Where both closing places meet there is no cell to close.
                if (column.extra && row.extra) {
                    continue;
                }
                const CReportCell* cell = page.cellAt(column.index, row.index);
                if (!cell || !cell->used || cell->isCovered() || cell->floatFlags != 0) {
                    continue;
                }
                const QRect r = sheet.cellRect(region, column, row, cell);
                // Lines lie on the cell's edges and are w wide, so a cell just outside the clip
                // can still have a line inside it. An extra place of zero width also passes thanks
                // to this margin.
                if (!m_draw.printing && !r.adjusted(-w, -w, w, w).intersects(clip)) {
                    continue;
                }
                // A copy, because the anchor's right and bottom lines are replaced below.
                std::array<BorderLine, kEdgeCount> lines = cell->borders;
                if (cell->isAnchor) {
                    // A merged block takes its right line from the last column of its first row
                    // and its bottom line from the last row of its first column. For an anchor at
                    // column 4, row 10, merged 3 by 2, these are cells (6, 10) and (4, 11). If the
                    // end cell does not exist, a default line is used.
                    const CReportCell* rightEnd =
                        page.cellAt(column.index + std::max(cell->mergeColumns, 1) - 1, row.index);
                    const CReportCell* bottomEnd =
                        page.cellAt(column.index, row.index + std::max(cell->mergeRows, 1) - 1);
                    lines[kEdgeRight] = rightEnd ? rightEnd->borders[kEdgeRight] : BorderLine{};
                    lines[kEdgeBottom] = bottomEnd ? bottomEnd->borders[kEdgeBottom] : BorderLine{};
                }
                const int left = r.left();
                const int top = r.top();
                // Just past the cell, which is where the next cell's left edge lies, so the lines
                // of both neighbours fall on the same pixels.
                const int right = r.right() + 1;
                const int bottom = r.bottom() + 1;
                struct Segment {
                    BorderEdge edge;
                    QPoint from;
                    QPoint to;
                };
                const Segment segments[] = {
                    {kEdgeTop, {left, top}, {right, top}},        {kEdgeLeft, {left, top}, {left, bottom}},
                    {kEdgeRight, {right, top}, {right, bottom}},  {kEdgeBottom, {left, bottom}, {right, bottom}},
                    {kEdgeFalling, {left, top}, {right, bottom}}, {kEdgeRising, {right, top}, {left, bottom}}};
                for (const Segment& s : segments) {
                    if (column.extra && s.edge != kEdgeLeft) {
                        continue;
                    }
                    if (row.extra && s.edge != kEdgeTop) {
                        continue;
                    }
                    const int style = lines[s.edge].style;
                    // Style 0 means no line.
                    if (style == 0) {
                        continue;
                    }
                    if (style != lastStyle) {
                        pc.SelectBorderPen(style);
                        lastStyle = style;
                    }
                    pc.MoveTo(s.from.x(), s.from.y());
                    pc.LineTo(s.to.x(), s.to.y());
                }
            }
        }
    }
}

// Shared by the region, title and floating passes. The fill goes first, under the rest; a cell
// with an object shows the object and its text is not drawn.
void BookPrinter::drawCellContent(PaintContext& pc, const CReportCell& cell, const QRect& rect, const QRect& clip) {
    // When printing the whole colour value is compared, on screen only its low 24 bits.
    if (m_draw.printing ? cell.background < kNoFill : (cell.background & 0xFFFFFF) != kNoFill) {
        pc.FillSolidRect(rect, m_dimmed ? dimmedColour(cell.background) : cell.background);
    }
    if (cell.object) {
        drawCellObject(pc, cell, rect);
        return;
    }
    if (!cell.text.isEmpty()) {
        drawCellText(pc, cell, rect, clip);
    }
}

// The cell must have an object; drawCellContent checks that before it calls.
void BookPrinter::drawCellObject(PaintContext& pc, const CReportCell& cell, const QRect& rect) {
    const CReportCellObject& object = *cell.object;
    // Keeps the object clear of the border lines by at least a pixel: a border width of 0.4 gives
    // 1, and 2.5 gives 3.
    const int inset = static_cast<int>(std::trunc(m_draw.borderWidth + 1));
    const QRect inner = rect.adjusted(inset, inset, -inset, -inset);
    if (object.kind == kObjectGraph) {
        // Graphs are drawn by the owner, so without one the cell shows just its background.
        if (!m_owner) {
            return;
        }
        // The request points to the painter context, fonts and graph data without owning them, and
        // it lives only for the length of this call.
        ReportGraphDrawRequest request;
        request.graphId = object.graphId;
        request.rect = inner;
        request.pixelsPerMm = m_draw.resolution->dotsPerMmX * m_draw.tableScale;
        request.page = m_draw.page;
        request.data = object.graphData.get();
        request.dimmed = m_dimmed;
        request.printing = m_draw.printing;
        request.context = &pc;
        request.fonts = &fontsFor(m_draw.printing);
        // A graph draws inside its cell: what it would draw beyond is cut, never laid over the cells beside it.
        pc.painter().save();
        pc.AddClipRect(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1);
        m_owner->DrawReportGraph(request);
        // Takes back the added clip together with any painter state the graph changed, so the
        // cells that follow are drawn as before.
        pc.painter().restore();
        pc.SetTextCharacterExtra(0);
        return;
    }
    // In a very small cell the inset can leave no width or height, and then there is nothing to
    // draw into.
    if (object.kind != kObjectImage || object.picture.isNull() || inner.width() <= 0 || inner.height() <= 0) {
        return;
    }
    // Without a kept aspect the picture is stretched to fill the inner rectangle.
    if (!object.keepAspect) {
        pc.DrawImage(&object.picture, inner.left(), inner.top(), inner.width(), inner.height());
        return;
    }
    // The smaller ratio makes both sides fit, and small pictures are enlarged too. A picture of
    // 400 by 200 in a space of 100 by 100 gets 0.25 and is drawn 100 by 50, moved down by 25 to
    // the middle.
    const double ratio = std::min(static_cast<double>(inner.width()) / object.picture.width(),
                                  static_cast<double>(inner.height()) / object.picture.height());
    const int width = static_cast<int>(object.picture.width() * ratio);
    const int height = static_cast<int>(object.picture.height() * ratio);
    pc.DrawImage(&object.picture, inner.left() + (inner.width() - width) / 2,
                 inner.top() + (inner.height() - height) / 2, width, height);
}

// Draws the date and the page number, each only if the book asks for it; without a stamp font
// there are neither. The item matters only when printing.
void BookPrinter::drawStamps(PaintContext& pc, const ReportPrintItem* item) {
    const Font* font = fontsFor(m_draw.printing).stampFont();
    if (!font || !m_book) {
        return;
    }
    const ResolutionScale& res = *m_draw.resolution;
    const double page = m_draw.pageScale;
    const int h = std::max(1, font->logicalHeight());
    // The page number stands in the band below the printable area: no region's clip holds it.
    pc.SetClipRect(m_draw.client.left(), m_draw.client.top(), m_draw.client.right() + 1, m_draw.client.bottom() + 1);
    pc.SetTextColor(0);
    if (m_book->datePrinted()) {
        const QDate today = QDate::currentDate();
        const QString text = printDateText(today.year(), today.month(), today.day());
        const std::vector<int> advances = printDateAdvances(text, h);
        // Hangs from the top right of the printable area, in the band that layOutCellSheet keeps
        // free by moving the table down. The rectangle gives a position and not the size of the
        // text.
        const QRect at(QPoint(m_draw.printable.right() + 1 -
                                  static_cast<int>(std::floor(kDateStampFromRightMm * res.dotsPerMmX * page)),
                              m_draw.printable.top()),
                       QSize(1, 1));
        pc.OutputText(nullptr, text, &at, 0, font, advances, false, false, false, false);
    }
    if (m_book->printPageNumber) {
        int running = 1;
        int count = 1;
        // A print job brings its own numbering. On screen, or without an item, the number is
        // worked out from the book's output pages and the sheet shown.
        if (m_draw.printing && item) {
            running = item->runningNumber;
            count = item->sheetCount;
        } else {
            running = runningSheetNumber(m_book->outputPages, m_draw.page,
                                         static_cast<int>(m_book->printedSheets.size()), m_draw.sheet);
            // Keeps the total at 1 or more.
            count = std::max(GetSheetCount(), 1);
        }
        const QString text = pageNumberText(running, count);
        const std::vector<int> advances = pageNumberAdvances(text, h);
        const int band = static_cast<int>(kStampBandMm * res.dotsPerMmY * page);
        // The text's height is taken off so that it ends with the band: with the printable area
        // ending at 1000, a band of 40 and a height of 12, it starts at 1028 and ends at 1040.
        const QRect at(QPoint(m_draw.printable.right() + 1 -
                                  static_cast<int>(std::floor(kPageStampFromRightMm * res.dotsPerMmX * page)),
                              m_draw.printable.bottom() + 1 + band - h),
                       QSize(1, 1));
        pc.OutputText(nullptr, text, &at, 0, font, advances, false, false, false, false);
    }
}

}  // namespace reports
