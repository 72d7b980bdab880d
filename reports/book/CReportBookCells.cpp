// The book's cells: texts, formats, fonts, borders, merges, objects, and the sizes of rows and columns.
#include "platform/text/WholeCharacters.h"
#include "reports/book/CReportBook.h"

#include "reports/book/ReportBookMessages.h"
#include "reports/book/ReportTexts.h"
#include "reports/book/ResolutionScale.h"

#include <algorithm>

namespace reports {

using bookmessages::tellPlain;
using bookmessages::tellStop;

// A negative place gives null quietly, while a place past kReportColumns or kReportRows also calls
// tellStop. With create off, null can simply mean that no cell has been made at that place yet.
CReportCell* CReportBook::GetCell(int page, int column, int row, bool create) {
    if (column < 0 || row < 0) {
        return nullptr;
    }
    CReportPage* p = GetPage(page);
    if (!p) {
        return nullptr;
    }
    if (column >= kReportColumns || row >= kReportRows) {
        tellStop(kCellLimitMessage);
        return nullptr;
    }
    return FindCell(p, column, row, create);
}

// Keeps the same limits as GetCell but gives no message, for callers that already hold the page. A
// cell that exists is returned whatever create says.
CReportCell* CReportBook::FindCell(CReportPage* page, int column, int row, bool create) {
    if (!page || column < 0 || row < 0 || column >= kReportColumns || row >= kReportRows) {
        return nullptr;
    }
    if (CReportCell* cell = page->cellAt(column, row)) {
        return cell;
    }
    return create ? CreateCell(*page, column, row) : nullptr;
}

// Makes a cell only where there is none, so a second call for the same place returns the first
// cell with its contents kept. Null comes back only for a place outside the limits, which lets a
// caller that has checked the range use the result directly.
CReportCell* CReportBook::CreateCell(CReportPage& page, int column, int row) {
    if (column < 0 || row < 0 || column >= kReportColumns || row >= kReportRows) {
        return nullptr;
    }
    if (CReportCell* existing = page.cellAt(column, row)) {
        return existing;
    }
    // The grid grows unevenly: on an empty page, a first cell at column 3, row 5 gives six rows,
    // of which row 5 has four places and the others none. Growing moves the owning pointers and
    // not the cells, so cell pointers handed out earlier stay valid.
    if (static_cast<int>(page.rows.size()) <= row) {
        page.rows.resize(static_cast<size_t>(row) + 1);
    }
    auto& line = page.rows[static_cast<size_t>(row)];
    if (static_cast<int>(line.size()) <= column) {
        line.resize(static_cast<size_t>(column) + 1);
    }
    // The extent only widens here, and it counts cells that were made, whether or not they are
    // marked used.
    page.lastUsedColumn = std::max(page.lastUsedColumn, column);
    page.lastUsedRow = std::max(page.lastUsedRow, row);
    line[static_cast<size_t>(column)] = std::make_unique<CReportCell>();
    changed = true;
    return line[static_cast<size_t>(column)].get();
}

// The setters reach their cell through this method, because a cell that is made but not marked
// used would not be drawn or counted.
CReportCell* CReportBook::usedCell(int page, int column, int row) {
    CReportCell* cell = GetCell(page, column, row, true);
    if (cell) {
        cell->used = true;
    }
    return cell;
}

int CReportBook::SetCellText(int page, int column, int row, const QString& text, bool fixedPitch) {
    CReportCell* cell = usedCell(page, column, row);
    if (!cell) {
        return 0;
    }
    // A text that is too long is shortened, not refused, so the call still returns 1.
    cell->text = platform::text::cutCharacters(text, kCellTextLimit);
    cell->fixedPitch = fixedPitch;
    changed = true;
    return 1;
}

int CReportBook::SetCellFormat(int page, int column, int row, int format) {
    CReportCell* cell = usedCell(page, column, row);
    if (!cell) {
        return 0;
    }
    cell->format = format;
    changed = true;
    return 1;
}

int CReportBook::SetCellFont(int slot, int page, int column, int row, ColorRef textColour) {
    if (slot < 0 || slot >= kFontSlots) {
        return 0;
    }
    // The slot is checked before the cell is fetched, so a refused font neither makes a cell nor
    // marks one as used.
    if (!fontSlots[static_cast<size_t>(slot)].created) {
        tellPlain(kFontMissingMessage);
        return 0;
    }
    CReportCell* cell = usedCell(page, column, row);
    if (!cell) {
        return 0;
    }
    cell->fontSlot = slot;
    cell->textColour = textColour;
    changed = true;
    return 1;
}

// Cells store the slot's number and not the font, so redefining a slot changes every cell that
// refers to it. The text colour is kept in the cell and stays as it was.
int CReportBook::SetFontSlot(int slot, int size, int style, const QString& face) {
    if (slot < 0 || slot >= kFontSlots) {
        return 0;
    }
    ReportFontSlot& s = fontSlots[static_cast<size_t>(slot)];
    s.size = size;
    s.style = style;
    s.face = platform::text::cutCharacters(face, kSheetNameLimit);
    s.created = true;
    moved();
    return 1;
}

// ---- borders

int CReportBook::SetCellBorder(int page, int column, int row, int sides, int style, ColorRef colour) {
    CReportPage* p = pageAt(page);
    CReportCell* cell = usedCell(page, column, row);
    if (!cell) {
        return 0;
    }
    const BorderLine line{style, colour};
    // An edge shared by two cells is stored in one of them, so that it has one style and is not
    // held twice. Here the cell takes the line and the neighbour above gives up its own; in row 0
    // cellAt returns null and there is nothing to clear. Style 0 erases the edge by the same path.
    if (sides & kSideTop) {
        cell->borders[kEdgeTop] = line;
        if (CReportCell* above = p->cellAt(column, row - 1)) {
            above->borders[kEdgeBottom] = {};
        }
    }
    if (sides & kSideBottom) {
        // The lower neighbour owns the shared edge once it exists; until then the line waits in
        // this cell. For example, a bottom line on row 3 stays there while row 4 has no cell in
        // this column, and a later top line on row 4 clears it.
        if (CReportCell* below = p->cellAt(column, row + 1)) {
            below->borders[kEdgeTop] = line;
            cell->borders[kEdgeBottom] = {};
        } else {
            cell->borders[kEdgeBottom] = line;
        }
    }
    if (sides & kSideLeft) {
        cell->borders[kEdgeLeft] = line;
        if (CReportCell* left = p->cellAt(column - 1, row)) {
            left->borders[kEdgeRight] = {};
        }
    }
    if (sides & kSideRight) {
        // The right edge follows the rule of the bottom edge: the neighbour's left line holds it
        // if that cell exists.
        if (CReportCell* right = p->cellAt(column + 1, row)) {
            right->borders[kEdgeLeft] = line;
            cell->borders[kEdgeRight] = {};
        } else {
            cell->borders[kEdgeRight] = line;
        }
    }
    if (sides & kSideRising) {
        cell->borders[kEdgeRising] = line;
    }
    if (sides & kSideFalling) {
        cell->borders[kEdgeFalling] = line;
    }
    changed = true;
    return 1;
}

// Works row by row in colour 0 and stops at the first cell that fails, leaving the borders already
// set in place. A block with no columns or no rows returns 1 and changes nothing.
int CReportBook::SetBlockBorder(int page, int column, int row, int columns, int rows, int sides, int style) {
    for (int r = row; r < row + rows; ++r) {
        for (int c = column; c < column + columns; ++c) {
            const int result = SetCellBorder(page, c, r, sides, style, 0);
            if (result != 1) {
                return result;
            }
        }
    }
    return 1;
}

int CReportBook::SetFrameBorder(int page, int firstColumn, int firstRow, int lastColumn, int lastRow, int sides,
                                int style) {
    const int columns = lastColumn - firstColumn + 1;
    const int rows = lastRow - firstRow + 1;
    struct Edge {
        int side;
        int column;
        int row;
        int columns;
        int rows;
    };
    // Each side is a strip one cell thick. For columns 2 to 4 and rows 1 to 3, the top strip is
    // three cells wide from column 2, row 1, and the right strip is three cells high from column
    // 4, row 1. Diagonal flags in sides have no strip and are ignored.
    const Edge edges[] = {{kSideTop, firstColumn, firstRow, columns, 1},
                          {kSideLeft, firstColumn, firstRow, 1, rows},
                          {kSideRight, lastColumn, firstRow, 1, rows},
                          {kSideBottom, firstColumn, lastRow, columns, 1}};
    for (const Edge& e : edges) {
        if (sides & e.side) {
            const int result = SetBlockBorder(page, e.column, e.row, e.columns, e.rows, e.side, style);
            if (result != 1) {
                return result;
            }
        }
    }
    return 1;
}

// ---- merges

int CReportBook::MergeCells(int page, int column, int row, int columnSpan, int rowSpan) {
    if (columnSpan < 1 || rowSpan < 1) {
        return 0;
    }
    CReportPage* p = GetPage(page);
    if (!p) {
        return 0;
    }
    // The spans are compared with what is left of the page, so that no span of a file can wrap the sum.
    if (column < 0 || row < 0 || column >= kReportColumns || row >= kReportRows ||
        columnSpan > kReportColumns - column || rowSpan > kReportRows - row) {
        tellStop(kCellLimitMessage);
        return 0;
    }
    const int lastColumn = column + columnSpan - 1;
    const int lastRow = row + rowSpan - 1;
    // The whole block is checked first, so that a refused merge leaves no half-merged block behind.
    for (int c = column; c <= lastColumn; ++c) {
        for (int r = row; r <= lastRow; ++r) {
            if (const CReportCell* cell = p->cellAt(c, r); cell && cell->mergeEdges != 0) {
                tellStop(kAlreadyMergedMessage);
                return 0;
            }
        }
    }
    // The anchor is made first because the loop below copies its background to the whole block.
    // The range was checked above, so CreateCell cannot return null here.
    CReportCell* anchor = CreateCell(*p, column, row);
    anchor->mergeColumns = columnSpan;
    anchor->mergeRows = rowSpan;
    anchor->isAnchor = true;
    anchor->used = true;
    for (int c = column; c <= lastColumn; ++c) {
        for (int r = row; r <= lastRow; ++r) {
            CReportCell* cell = CreateCell(*p, c, r);
            cell->used = true;
            cell->anchorColumn = column;
            cell->anchorRow = row;
            cell->background = anchor->background;
            // The flags tell on which sides the block goes on. In a 2 by 2 block the anchor gets
            // kMergeNotLastRow and kMergeNotLastColumn, the opposite corner the two "first" flags.
            // In a block of more than one cell no flag set is 0, which is what the check for an
            // earlier merge relies on.
            cell->mergeEdges = (r > row ? kMergeNotFirstRow : 0) | (r < lastRow ? kMergeNotLastRow : 0) |
                               (c > column ? kMergeNotFirstColumn : 0) | (c < lastColumn ? kMergeNotLastColumn : 0);
        }
    }
    changed = true;
    return 1;
}

// ---- objects

int CReportBook::AddCellGraph(int page, int column, int row, int graphId, std::unique_ptr<ReportGraphData> data) {
    CReportCell* cell = usedCell(page, column, row);
    if (!cell) {
        return 0;
    }
    // A cell holds at most one object, of either kind. When it already has one, that object stays,
    // the new data is freed with the parameter, and the call still returns 1.
    if (cell->object) {
        tellStop(kGraphExistsMessage);
    } else {
        cell->object = std::make_unique<CReportCellObject>();
        cell->object->kind = kObjectGraph;
        cell->object->graphId = graphId;
        cell->object->graphData = std::move(data);
    }
    changed = true;
    return 1;
}

int CReportBook::AddCellImage(int page, int column, int row, const QString& path, bool keepAspect) {
    CReportCell* cell = usedCell(page, column, row);
    if (!cell) {
        return 0;
    }
    if (cell->object) {
        tellStop(kImageExistsMessage);
    } else {
        auto object = std::make_unique<CReportCellObject>();
        object->kind = kObjectImage;
        object->graphId = 0;
        object->keepAspect = keepAspect;
        // A file that cannot be loaded leaves a small white picture, so the cell still owns an
        // image with a size. The fill is needed because a new QImage starts with undefined pixels.
        if (!object->picture.load(path)) {
            constexpr int kMissingPictureSize = 10;
            object->picture = QImage(kMissingPictureSize, kMissingPictureSize, QImage::Format_RGB888);
            object->picture.fill(Qt::white);
        }
        cell->object = std::move(object);
    }
    changed = true;
    return 1;
}

// Also takes the cell out of use. Its text, format and borders stay stored, and the next setter
// that goes through usedCell marks it as used again.
int CReportBook::RemoveCellObject(int page, int column, int row) {
    CReportCell* cell = GetCell(page, column, row, true);
    if (!cell) {
        return 0;
    }
    cell->used = false;
    cell->object.reset();
    return 1;
}

// ---- sizes and titles

// The pixels stand at the screen's 96 dots per inch until a view lays the page out for its device.
int CReportBook::setSize(int page, int index, double millimetres, bool rows) {
    CReportPage* p = GetPage(page);
    // The size tables have their full length from the page's constructor, so this range check is
    // all that the indexing below needs.
    if (!p || index < 0 || index >= (rows ? kReportRows : kReportColumns)) {
        return 0;
    }
    // At 96 dots per inch a size of 25.4 millimetres becomes 96 pixels. Both figures are written
    // together so that the pixels match the millimetres.
    const ResolutionScale screen;
    const auto i = static_cast<size_t>(index);
    (rows ? p->rowHeightsMm : p->columnWidthsMm)[i] = millimetres;
    (rows ? p->rowPixels : p->columnPixels)[i] = millimetres * (rows ? screen.dotsPerMmY : screen.dotsPerMmX);
    moved();
    return 1;
}

int CReportBook::SetRowHeight(int page, int row, double millimetres) {
    return setSize(page, row, millimetres, true);
}

int CReportBook::SetColumnWidth(int page, int column, double millimetres) {
    return setSize(page, column, millimetres, false);
}

int CReportBook::SetPrintTitles(int page, int titleColumns, int titleRows) {
    CReportPage* p = GetPage(page);
    if (!p) {
        return 0;
    }
    // Counts out of range are pulled to the nearest limit, not refused: -3 becomes 0, which means
    // no title columns.
    p->titleColumns = std::clamp(titleColumns, 0, kReportColumns);
    p->titleRows = std::clamp(titleRows, 0, kReportRows);
    return 1;
}

}  // namespace reports
