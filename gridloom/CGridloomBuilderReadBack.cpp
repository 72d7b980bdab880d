/*
 * Reads a sheet back into the caller's table of cells and looks for marker texts that tell where a
 * template ends or how it repeats. Reading starts at A1; the sheet counts from 1, while table
 * indexes and returned positions count from 0. GetExcelData checks sizes and merged areas first,
 * then fills sizes, borders, merge data and contents cell by cell. The reads and searches move
 * m_range along with them, so a range selected before is lost.
 */
#include "gridloom/CGridloomBuilder.h"
#include "gridloom/CellCodes.h"
#include "platform/spreadsheet/Colour.h"
#include "platform/spreadsheet/MergedAreas.h"
#include "platform/spreadsheet/SheetGeometry.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/text/WholeCharacters.h"

namespace gridloom {

using namespace platform::spreadsheet;

namespace {

constexpr int kRowEndProbes = 100;
constexpr int kLoopProbes = 50;
const QString kRowEnd = QStringLiteral("$RowEnd$");
const QString kColEnd = QStringLiteral("$ColEnd$");
const QString kLoopHorizontal = QStringLiteral("$LoopHorizontal$");
const QString kLoopVertical = QStringLiteral("$LoopVertical$");

// The place in this array is the index into ExcelCell::borders, so changing the order changes
// which side a reader of that array gets. It needs at least kExcelCellBorders entries.
constexpr BorderSide kReadOrder[] = {BorderSide::Top,   BorderSide::Bottom,     BorderSide::Left,
                                     BorderSide::Right, BorderSide::DiagonalUp, BorderSide::DiagonalDown};

}  // namespace

void CGridloomBuilder::readCell(int row, int column, ExcelCell& cell) const {
    // The style comes from styleAt and not from the stored cell, so a place without a cell still
    // yields its font, fill and alignment.
    const CellStyle& style = m_workbook->styles().at(m_sheet->styleAt(row, column));
    if (const Cell* found = m_sheet->find(row, column)) {
        cell.value =
            platform::text::cutCharacters(valueText(*found), kExcelCellValueLength, platform::text::Measure::Units);
    }
    // A style without its own colours reads as black text on a white background.
    cell.fontColour = bgrFromRgb(style.font.colour.value_or(qRgb(0, 0, 0)));
    cell.interiorColour = bgrFromRgb(style.fill.value_or(qRgb(255, 255, 255)));
    cell.font.name =
        platform::text::cutCharacters(style.font.name, kExcelFontTextLength, platform::text::Measure::Units);
    // The cast drops the fraction: a size of 10.5 is given as 10.
    cell.font.size = static_cast<int>(style.font.size);
    cell.font.style = codes::fontStyleName(style.font.bold, style.font.italic);
    cell.font.underline = codes::underlineCode(style.font.underline);
    cell.alignment.horizontal = codes::horizontalCode(style.horizontal);
    cell.alignment.vertical = codes::verticalCode(style.vertical);
    cell.orientation = codes::orientationCode(style.rotation);
    cell.wrap = style.wrap;
}

bool CGridloomBuilder::GetExcelData(int rows, int columns, std::vector<std::vector<ExcelCell>>& block) {
    return guarded(false, [&] {
        if (!need(Needs::Sheet)) {
            return false;
        }
        // An empty request succeeds without touching the table or the selection.
        if (rows <= 0 || columns <= 0) {
            return SetErrorCode(EGridloomErrorCode::Success);
        }
        // Everything the read will write must be there before anything is read: the block, and every merged
        // area that starts in it must end in it too.
        if (rows > kMaxRows || columns > kMaxColumns || block.size() < std::size_t(rows)) {
            return fail(QStringLiteral("読み込み先の表が小さすぎます。"));
        }
        for (int i = 0; i < rows; ++i) {
            if (block[std::size_t(i)].size() < std::size_t(columns)) {
                return fail(QStringLiteral("読み込み先の表が小さすぎます。"));
            }
        }
        std::vector<CellRange> inBlock;
        for (const CellRange& area : m_sheet->merges()) {
            // The read starts at A1, so comparing the area's first row and column is enough to see
            // that it begins in the block. In a 5 by 5 read, F1:G1 is ignored, but E5:F6 starts
            // inside, ends outside and fails the call.
            if (area.top <= rows && area.left <= columns) {
                if (area.bottom > rows || area.right > columns) {
                    return fail(QStringLiteral("結合されたセル %1 が読み込む範囲からはみ出しています。")
                                    .arg(rangeReference(area)));
                }
                inBlock.push_back(area);
            }
        }
        // Each cell of the block is given the merged area it belongs to, before anything is read: every index
        // written stays inside the block, and a cell claimed by two areas goes to the one that starts first.
        const auto at = [columns](int i, int j) { return std::size_t(i) * std::size_t(columns) + std::size_t(j); };
        // Stored row after row: with 3 columns, row 1 and column 2 give entry 1 * 3 + 2 = 5. The
        // entries point into areas, which must therefore stay unchanged until the loop below ends.
        std::vector<const CellRange*> areaOf(std::size_t(rows) * std::size_t(columns), nullptr);
        const std::vector<CellRange> areas = withoutOverlaps(inBlock);
        for (const CellRange& area : areas) {
            // Turns one-based inclusive bounds into zero-based ones: rows 2 to 3 become i = 1 and
            // 2.
            for (int i = area.top - 1; i < area.bottom; ++i) {
                for (int j = area.left - 1; j < area.right; ++j) {
                    areaOf[at(i, j)] = &area;
                }
            }
        }
        for (int i = 0; i < rows; ++i) {
            for (int j = 0; j < columns; ++j) {
                const int row = i + 1;
                const int column = j + 1;
                m_range = CellRange::cell(row, column);
                ExcelCell& cell = block[std::size_t(i)][std::size_t(j)];
                cell.rowHeight = rowHeightPoints(*m_sheet, row);
                // A column without a width of its own takes the sheet's default width.
                cell.columnWidth =
                    charactersFromFileWidth(m_sheet->column(column).width.value_or(m_sheet->defaultColumnWidth()));
                for (std::size_t k = 0; k < kExcelCellBorders; ++k) {
                    cell.borders[k] = readBorder(row, column, int(kReadOrder[k]));
                }
                const CellRange* area = areaOf[at(i, j)];
                if (area) {
                    cell.merged = true;
                    // Origins are zero-based, so they can index the caller's table directly.
                    cell.mergeOriginRow = area->top - 1;
                    cell.mergeOriginColumn = area->left - 1;
                    if (area->top != row || area->left != column) {
                        continue;  // inside a merged area: only its borders and sizes are read
                    }
                    cell.mergeOrigin = true;
                    cell.mergeRows = area->rows();
                    cell.mergeColumns = area->columns();
                }
                readCell(row, column, cell);
            }
        }
        return SetErrorCode(EGridloomErrorCode::Success);
    });
}

// Walks down column A or along row 1 and returns the zero-based place of the first cell whose
// whole text equals the marker: A4 gives 3. Without a match it returns -1 and still reports
// Success. A missing sheet gives 0, the same number as a marker in A1, so the error code has to be
// checked too.
int CGridloomBuilder::scanForMarker(int count, bool downColumnA, const QString& marker) {
    if (!need(Needs::Sheet)) {
        return 0;
    }
    for (int n = 1; n <= count; ++n) {
        const int row = downColumnA ? n : 1;
        const int column = downColumnA ? 1 : n;
        m_range = CellRange::cell(row, column);
        const Cell* cell = m_sheet->find(row, column);
        if (cell && valueText(*cell) == marker) {
            SetErrorCode(EGridloomErrorCode::Success);
            return n - 1;
        }
    }
    SetErrorCode(EGridloomErrorCode::Success);
    return -1;
}

int CGridloomBuilder::SearchRowEnd() {
    return guarded(0, [&] { return scanForMarker(kRowEndProbes, true, kRowEnd); });
}

int CGridloomBuilder::SearchColEnd() {
    return guarded(0, [&] { return scanForMarker(kRowEndProbes, false, kColEnd); });
}

// Returns 2 for the horizontal marker, 1 for the vertical one and 0 for none. Cells are tried
// column by column, so a marker in A5 wins over one in B1.
int CGridloomBuilder::SearchLoopType(int& column, int& row) {
    return guarded(0, [&] {
        if (!need(Needs::Sheet)) {
            return 0;
        }
        SetErrorCode(EGridloomErrorCode::Success);
        for (int c = 0; c < kLoopProbes; ++c) {
            for (int r = 0; r < kLoopProbes; ++r) {
                // The outputs follow the probe: after a hit they hold its zero-based place, and
                // without one they end at the last cell tried, 49 and 49.
                column = c;
                row = r;
                m_range = CellRange::cell(r + 1, c + 1);
                const Cell* cell = m_sheet->find(r + 1, c + 1);
                const QString text = cell ? valueText(*cell) : QString();
                if (text == kLoopHorizontal) {
                    return 2;
                }
                if (text == kLoopVertical) {
                    return 1;
                }
            }
        }
        return 0;
    });
}

}  // namespace gridloom
