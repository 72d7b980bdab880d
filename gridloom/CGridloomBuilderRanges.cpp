/*
 * Selects cells on the current sheet and then reads, writes, copies or fills them. The Select
 * methods check their numbers and pass through selectBlock, which stores the result in m_range;
 * GetText, SetText, CopyCells and PasteCsv need that range and work from it, so a selection must
 * come first. Rows and columns count from 1 and a range includes its last row and column. Limits
 * are checked before the first cell is written, so a refused call leaves the cells as they were.
 */
#include "gridloom/A1Reference.h"
#include "gridloom/CGridloomBuilder.h"
#include "platform/spreadsheet/CsvTable.h"
#include "platform/spreadsheet/NumberShownAsTyped.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/text/WholeCharacters.h"

namespace gridloom {

using namespace platform::spreadsheet;

namespace {

// "@" is the spreadsheet Text format; in such a cell typed digits have to stay text, so
// putShownText passes this answer on to putText.
bool keepsText(const CellStyle& style) {
    return style.numberFormat == u"@";
}

// A number a writer puts in a cell of the General format reads as its text did ("95.0", not "95"); it stays a
// number the teacher can sum. A format the template or the writer chose stays.
void putShownText(Cell& cell, const QString& text, StyleTable& styles) {
    const CellStyle style = styles.at(cell.style);
    putText(cell, text, keepsText(style));
    // The kind is tested after putText because that call decides whether the text became a number.
    if (cell.kind != Cell::Kind::Number || !isGeneralFormat(style.numberFormat)) {
        return;
    }
    if (const std::optional<QString> code = numberFormatShowing(text)) {
        // A cell refers to its style by number, and other cells may hold the same one. So a
        // changed copy is interned and this cell pointed at the result, rather than the shared
        // style being edited.
        CellStyle shown = style;
        shown.numberFormat = *code;
        cell.style = styles.intern(shown);
    }
}

}  // namespace

bool CGridloomBuilder::selectBlock(const std::optional<CellRange>& range) {
    // A selection that fails leaves no range, so nothing lands in the range selected before.
    m_range = range;
    return SetErrorCode(range ? EGridloomErrorCode::Success : EGridloomErrorCode::NoRange);
}

bool CGridloomBuilder::SelectRange(const QString& reference) {
    return guarded(false, [&] {
        if (!need(Needs::Sheet)) {
            return false;
        }
        return selectBlock(parseRange(reference));
    });
}

// Two zero counts select the used range, whatever row and column say; a single zero count is an
// error that clears the selection. Otherwise the numbers go through A1 text and parseRange, which
// is why columns stop at kMaxNamedColumn here and not at kMaxColumns.
bool CGridloomBuilder::SelectCells(unsigned row, unsigned column, unsigned rowCount, unsigned columnCount) {
    return guarded(false, [&] {
        if (!need(Needs::Sheet)) {
            return false;
        }
        if (rowCount == 0 && columnCount == 0) {
            return selectBlock(m_sheet->usedRange());
        }
        if (row == 0 || column == 0 || rowCount == 0 || columnCount == 0) {
            return selectBlock(std::nullopt);
        }
        // The sum is made in 64 bits: row 5 with 3 rows ends at 7, while row 4294967295 with 2
        // rows would wrap to 0 in 32 bits and pass the limit below.
        const qint64 lastRow = qint64(row) + rowCount - 1;
        const qint64 lastColumn = qint64(column) + columnCount - 1;
        if (lastRow > kMaxRows || lastColumn > kMaxNamedColumn) {
            return selectBlock(std::nullopt);
        }
        QString reference;
        if (!MakeA1Range(row, column, static_cast<unsigned>(lastRow), static_cast<unsigned>(lastColumn), reference)) {
            return selectBlock(std::nullopt);
        }
        return selectBlock(parseRange(reference));
    });
}

// Builds the range directly from the numbers, without A1 text, so it reaches as far as
// kMaxColumns. Zero counts have no special meaning here: they clear the selection and give
// NoRange.
bool CGridloomBuilder::SelectBlock(unsigned row, unsigned column, unsigned rowCount, unsigned columnCount) {
    return guarded(false, [&] {
        if (!need(Needs::Sheet)) {
            return false;
        }
        const qint64 lastRow = qint64(row) + rowCount - 1;
        const qint64 lastColumn = qint64(column) + columnCount - 1;
        if (row == 0 || column == 0 || rowCount == 0 || columnCount == 0 || lastRow > kMaxRows ||
            lastColumn > kMaxColumns) {
            return selectBlock(std::nullopt);
        }
        return selectBlock(CellRange{static_cast<int>(row), static_cast<int>(column), static_cast<int>(lastRow),
                                     static_cast<int>(lastColumn)});
    });
}

bool CGridloomBuilder::SelectRows(unsigned first, unsigned count) {
    return guarded(false, [&] {
        if (!need(Needs::Sheet)) {
            return false;
        }
        // A zero count is refused without touching m_range, so the earlier selection survives. A
        // bad first row or an overrun goes through selectBlock instead and clears it.
        if (count == 0) {
            return SetErrorCode(EGridloomErrorCode::BadArgument);
        }
        const qint64 last = qint64(first) + count - 1;
        if (first == 0 || last > kMaxRows) {
            return selectBlock(std::nullopt);
        }
        return selectBlock(CellRange{static_cast<int>(first), 1, static_cast<int>(last), kMaxColumns});
    });
}

bool CGridloomBuilder::SelectCols(unsigned first, unsigned count) {
    return guarded(false, [&] {
        if (!need(Needs::Sheet)) {
            return false;
        }
        // As in SelectRows, a zero count keeps the earlier selection, while columns outside the
        // sheet clear it.
        if (count == 0) {
            return SetErrorCode(EGridloomErrorCode::BadArgument);
        }
        const qint64 last = qint64(first) + count - 1;
        if (first == 0 || last > kMaxColumns) {
            return selectBlock(std::nullopt);
        }
        return selectBlock(CellRange{1, static_cast<int>(first), kMaxRows, static_cast<int>(last)});
    });
}

bool CGridloomBuilder::GetText(QString& buffer, int size) {
    return guarded(false, [&] {
        if (!need(Needs::Range)) {
            return false;
        }
        // A block reads as its top-left cell.
        const Cell* cell = m_sheet->find(m_range->top, m_range->left);
        // A cell the sheet does not hold reads as empty text and still counts as success.
        buffer = cell ? platform::text::cutCharacters(valueText(*cell), size) : QString();
        return SetErrorCode(EGridloomErrorCode::Success);
    });
}

// Moves the selection to the cell it reads, so a caller that had a range selected must select it
// again. An empty result can mean an empty cell or a failure; the error code tells them apart.
QString CGridloomBuilder::CellText(unsigned row, unsigned column, int length) {
    QString text;
    if (!SelectCells(row, column, 1, 1) || !GetText(text, length)) {
        return {};
    }
    return text;
}

bool CGridloomBuilder::SetText(const QString& text) {
    return guarded(false, [&] {
        if (!need(Needs::Range)) {
            return false;
        }
        const CellRange range = *m_range;
        // Ranges from SelectRows and SelectCols span the full sheet, so the size is checked before
        // the loop visits cells one by one.
        if (range.cellCount() > kMaxCellsPerOperation) {
            return fail(QStringLiteral("範囲が大きすぎるため、値を設定できません。"));
        }
        const QString value = platform::text::cutCharacters(text, kMaxCellTextLength, platform::text::Measure::Units);
        for (int row = range.top; row <= range.bottom; ++row) {
            for (int column = range.left; column <= range.right; ++column) {
                // With A1:B2 merged and A1:C2 selected, the text lands in A1, C1 and C2.
                const auto area = m_sheet->mergeAt(row, column);
                if (area && (area->top != row || area->left != column)) {
                    continue;  // a merged area holds its value in its top-left cell
                }
                // Clearing a cell that does not exist would make touch create an empty one, so it
                // is skipped.
                if (value.isEmpty() && !m_sheet->find(row, column)) {
                    continue;
                }
                putShownText(m_sheet->touch(row, column), value, m_workbook->styles());
            }
        }
        return SetErrorCode(EGridloomErrorCode::Success);
    });
}

bool CGridloomBuilder::CopyCells(unsigned row, unsigned column) {
    return guarded(false, [&] {
        if (!need(Needs::Range)) {
            return false;
        }
        // Tested while still unsigned, so the conversions to int below cannot overflow.
        if (row < 1 || column < 1 || row > unsigned(kMaxRows) || column > unsigned(kMaxColumns)) {
            return SetErrorCode(EGridloomErrorCode::NoTarget);
        }
        const CellRange source = *m_range;
        // A block B2:C4 copied to row 10, column 5 has 3 rows and 2 columns, so the target is
        // E10:F12.
        const CellRange target{int(row), int(column), int(row) + source.rows() - 1, int(column) + source.columns() - 1};
        if (target.bottom > kMaxRows || target.right > kMaxColumns || source.cellCount() > kMaxCellsPerOperation) {
            return fail(QStringLiteral("コピー先がシートに収まりません。"));
        }
        // Everything of the block: values and formats, cell by cell, and its merged areas; taken before
        // writing, so an overlapping target reads the old cells.
        std::vector<std::pair<quint64, Cell>> copied;
        for (int r = source.top; r <= source.bottom; ++r) {
            for (int c = source.left; c <= source.right; ++c) {
                Cell cell;
                if (const Cell* found = m_sheet->find(r, c)) {
                    cell = *found;
                } else {
                    // A cell that is not stored is still copied, empty but with the style that
                    // applies at its place, so it overwrites whatever the target held there.
                    cell.style = m_sheet->styleAt(r, c);
                }
                copied.emplace_back(Sheet::key(r - source.top + target.top, c - source.left + target.left), cell);
            }
        }
        std::vector<CellRange> areas;
        for (const CellRange& area : m_sheet->merges()) {
            // A merged area is copied if it lies wholly inside the source; one that crosses the
            // edge is left out.
            if (area.top >= source.top && area.bottom <= source.bottom && area.left >= source.left &&
                area.right <= source.right) {
                const int dr = target.top - source.top;
                const int dc = target.left - source.left;
                areas.push_back({area.top + dr, area.left + dc, area.bottom + dr, area.right + dc});
            }
        }
        // Old merges in the target go before the cells are written. The copied areas were
        // collected earlier because an overlapping target could take source merges with it, and
        // they are added last so that this call does not remove them.
        m_sheet->unmerge(target);
        for (auto& [at, cell] : copied) {
            m_sheet->touch(Sheet::rowOf(at), Sheet::columnOf(at)) = std::move(cell);
        }
        for (const CellRange& area : areas) {
            m_sheet->addMergeAsRead(area);
        }
        return SetErrorCode(EGridloomErrorCode::Success);
    });
}

// Here row and column are the one-based start inside the CSV table, not on the sheet; the sheet
// position is the top-left cell of m_range, whose size is ignored.
bool CGridloomBuilder::PasteCsv(const QString& path, unsigned row, unsigned column, unsigned rowCount,
                                unsigned columnCount) {
    return guarded(false, [&] {
        if (!need(Needs::Range)) {
            return false;
        }
        const auto table = readCsvFile(path);
        if (!table || row == 0 || column == 0) {
            return SetErrorCode(EGridloomErrorCode::NoCsvBlock);
        }
        std::size_t widest = 0;
        for (const auto& line : *table) {
            widest = std::max(widest, line.size());
        }
        // A zero count means up to the end of the table: 10 lines starting at row 3 give 10 - 2 =
        // 8 rows. A start past the end gives zero or less and ends in NoCsvBlock.
        const qint64 rows = rowCount ? qint64(rowCount) : qint64(table->size()) - (row - 1);
        const qint64 columns = columnCount ? qint64(columnCount) : qint64(widest) - (column - 1);
        if (rows <= 0 || columns <= 0 || rows * columns > kMaxCellsPerOperation || m_range->top + rows - 1 > kMaxRows ||
            m_range->left + columns - 1 > kMaxColumns) {
            return SetErrorCode(EGridloomErrorCode::NoCsvBlock);
        }
        // Values only, at the range's top-left cell: numbers become numbers, as when the file is opened.
        for (qint64 r = 0; r < rows; ++r) {
            const std::size_t line = std::size_t(row - 1 + r);
            for (qint64 c = 0; c < columns; ++c) {
                const std::size_t field = std::size_t(column - 1 + c);
                // Lines may be shorter than the widest one, and given counts may reach past the
                // table; such fields read as empty and clear cells that exist.
                const QString value =
                    line < table->size() && field < (*table)[line].size() ? (*table)[line][field] : QString();
                const int targetRow = m_range->top + int(r);
                const int targetColumn = m_range->left + int(c);
                if (value.isEmpty() && !m_sheet->find(targetRow, targetColumn)) {
                    continue;
                }
                Cell& cell = m_sheet->touch(targetRow, targetColumn);
                // The false means that a cell's Text format does not keep digits as text here,
                // unlike in SetText.
                putText(cell, platform::text::cutCharacters(value, kMaxCellTextLength, platform::text::Measure::Units),
                        false);
            }
        }
        return SetErrorCode(EGridloomErrorCode::Success);
    });
}

}  // namespace gridloom
