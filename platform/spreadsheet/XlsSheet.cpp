/*
 * Writes one worksheet as a stream of BIFF8 records. writeWorksheet sets the order of the records
 * and SheetWriter fills them from the sheet, asking the shared styles and strings for the indexes
 * that rows, columns and cells store. Rows go out in blocks of 32, each with its row records
 * first, then its cells, then a DBCELL record that locates them. The INDEX record near the start
 * points forward to these, so its fields are reserved first and filled in once the positions are
 * known. Sheet coordinates count from 1, those in the file from 0.
 */
#include "platform/spreadsheet/XlsSheet.h"

#include "platform/spreadsheet/BiffStream.h"
#include "platform/spreadsheet/SheetGeometry.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/XlsDrawing.h"
#include "platform/spreadsheet/XlsFormat.h"
#include "platform/spreadsheet/XlsPageSetup.h"
#include "platform/spreadsheet/XlsRichText.h"
#include "platform/spreadsheet/XlsSharedStrings.h"
#include "platform/spreadsheet/XlsStyles.h"
#include "platform/text/WholeCharacters.h"

#include <algorithm>
#include <cmath>

namespace platform::spreadsheet::xls {

namespace {

constexpr std::uint16_t kIndexRecord = 0x020B;
constexpr std::uint16_t kCalcModeRecord = 0x000D;
constexpr std::uint16_t kCalcCountRecord = 0x000C;
constexpr std::uint16_t kCalcRefModeRecord = 0x000F;
constexpr std::uint16_t kCalcIterRecord = 0x0011;
constexpr std::uint16_t kCalcDeltaRecord = 0x0010;
constexpr std::uint16_t kCalcSaveRecalcRecord = 0x005F;
constexpr std::uint16_t kPrintRowColRecord = 0x002A;
constexpr std::uint16_t kPrintGridRecord = 0x002B;
constexpr std::uint16_t kGridSetRecord = 0x0082;
constexpr std::uint16_t kGutsRecord = 0x0080;
constexpr std::uint16_t kDefaultRowHeightRecord = 0x0225;
constexpr std::uint16_t kWsBoolRecord = 0x0081;
constexpr std::uint16_t kDefColWidthRecord = 0x0055;
constexpr std::uint16_t kColInfoRecord = 0x007D;
constexpr std::uint16_t kDimensionsRecord = 0x0200;
constexpr std::uint16_t kRowRecord = 0x0208;
constexpr std::uint16_t kDbCellRecord = 0x00D7;
constexpr std::uint16_t kBlankRecord = 0x0201;
constexpr std::uint16_t kNumberRecord = 0x0203;
constexpr std::uint16_t kBoolErrRecord = 0x0205;
constexpr std::uint16_t kLabelSstRecord = 0x00FD;
constexpr std::uint16_t kWindow2Record = 0x023E;
constexpr std::uint16_t kMergeCellsRecord = 0x00E5;
constexpr std::uint16_t kDefaultWidthRecord = 0x0099;

constexpr std::uint16_t kWorksheetSubstream = 0x0010;

constexpr std::uint16_t kAutomaticCalculation = 1;
constexpr std::uint16_t kIterations = 100;
constexpr double kCalculationDelta = 0.001;
constexpr std::uint16_t kSheetOptions = 0x04C1;
constexpr std::uint16_t kFitToPage = 0x0100;
constexpr std::uint16_t kCustomDefaultHeight = 0x0001;
constexpr std::uint16_t kHiddenByDefault = 0x0002;

// Rows 1 to 32 form block 0, rows 33 to 64 block 1. Grouping in writeWorksheet divides by this in
// two places, which have to agree.
constexpr int kRowBlock = 32;
constexpr int kMaxColumnInfos = 255;
// An area takes 8 bytes, so a full record holds 2 + 1026 * 8 = 8210 bytes.
constexpr int kMaxMergesPerRecord = 1026;
constexpr double kWidthUnits = 256;
constexpr int kMaxWidthUnits = 0xFFFF;

constexpr std::uint32_t kRowOutlineMask = 0x07;
constexpr std::uint32_t kRowHidden = 0x20;
constexpr std::uint32_t kRowCustomHeight = 0x40;
constexpr std::uint32_t kRowFormatted = 0x80;
constexpr std::uint32_t kRowReserved = 0x0100;
constexpr std::uint16_t kColumnHidden = 0x0001;
constexpr std::uint16_t kColumnCustomWidth = 0x0002;

// Window: gridlines, headings, zeros, automatic grid colour and outline symbols shown; the active sheet is
// selected and shown.
constexpr std::uint16_t kWindowOptions = 0x00B6;
constexpr std::uint16_t kWindowActive = 0x0600;
constexpr std::uint16_t kAutomaticGridColour = 64;

// An error value as a cell shows it and the byte that stands for it in a BOOLERR record.
struct ErrorCode {
    const char16_t* text;
    std::uint8_t code;
};
constexpr ErrorCode kErrors[] = {{u"#NULL!", 0x00}, {u"#DIV/0!", 0x07}, {u"#VALUE!", 0x0F}, {u"#REF!", 0x17},
                                 {u"#NAME?", 0x1D}, {u"#NUM!", 0x24},   {u"#N/A", 0x2A}};
constexpr std::uint8_t kNotAvailable = 0x2A;

// The match is exact, and a text that is not in the table is written as #N/A.
std::uint8_t errorCode(const QString& text) {
    for (const ErrorCode& error : kErrors) {
        if (text == QStringView(error.text)) {
            return error.code;
        }
    }
    return kNotAvailable;
}

// Twentieths of a point, so 15 points become 300. The result is held to 15 bits, as the top bit of
// a row's height field is not part of the height.
std::uint16_t twips(double points) {
    return static_cast<std::uint16_t>(std::clamp<long>(std::lround(points * kTwipsPerPoint), 0, 0x7FFF));
}

// A height of nothing is a hidden row: readers take a row record of height 0 as a row of their own default
// height, or draw it as a line. The file holds it hidden, with the height it has when shown again.
bool noHeight(double points) {
    // Judged after rounding to twips, as the file would hold it: 0.02 points are 0.4 twips, round
    // to 0 and count as no height. A negative height counts as none too.
    return !(std::lround(points * kTwipsPerPoint) > 0);
}

// The first height that is not nothing: the row's own, then the sheet's default, then the
// application's default.
double shownHeight(double points, double sheetDefault) {
    if (!noHeight(points)) {
        return points;
    }
    return noHeight(sheetDefault) ? kDefaultRowHeightPoints : sheetDefault;
}

// An empty cell with a style of its own still has to be written, or its borders and fill would be
// lost. rowsToWrite, writeRow and writeCells share this test, so that the rows chosen, the column
// bounds and the cell records agree.
bool written(const Cell& cell) {
    return cell.holdsValue() || cell.style != 0;
}

// Writes the parts of one sheet. It keeps references only, so the sheet, styles and strings have
// to outlive it. It holds no position in the stream: the order of the records is up to the caller.
class SheetWriter {
public:
    SheetWriter(const Sheet& sheet, XlsStyles& styles, XlsSharedStrings& strings)
        : m_sheet(sheet), m_styles(styles), m_strings(strings) {}

    void begin(BiffStream& out) {
        out.begin(kBofRecord);
        out.put16(kBiff8);
        out.put16(kWorksheetSubstream);
        out.put16(kBuild);
        out.put16(kBuildYear);
        out.put32(kHistoryFlags);
        out.put32(kLowestVersion);
        out.end();
    }

    // Walks the formatted rows and the rows with cells side by side, both in ascending order, and
    // returns each row once, also ascending. writeWorksheet relies on that order for its blocks.
    // With formats on rows 2 and 5 and values in rows 2 and 3, the result is 2, 3, 5.
    std::vector<int> rowsToWrite() const {
        std::vector<int> rows;
        auto format = m_sheet.rows().begin();
        auto cells = m_sheet.cellRows().begin();
        while (format != m_sheet.rows().end() || cells != m_sheet.cellRows().end()) {
            // A side that has run out stands past the last row, so the other side supplies the
            // minimum until it ends too.
            const int cellRow = cells != m_sheet.cellRows().end() ? cells->first : kMaxRows + 1;
            const int formatRow = format != m_sheet.rows().end() ? format->first : kMaxRows + 1;
            const int row = std::min(cellRow, formatRow);
            bool wanted = false;
            if (formatRow == row) {
                // A row whose format equals the default says nothing and is left out unless it has
                // a cell to write.
                wanted = !(format->second == RowFormat{});
                ++format;
            }
            if (cellRow == row) {
                wanted = wanted || std::any_of(cells->second.begin(), cells->second.end(),
                                               [](const ColumnCell& placed) { return written(placed.cell); });
                ++cells;
            }
            // Rows beyond what the legacy format can hold are dropped here, after both iterators
            // have moved on.
            if (wanted && row <= kXlsRows) {
                rows.push_back(row);
            }
        }
        return rows;
    }

    void writeGlobals(BiffStream& out, const PageSetup& setup) {
        out.record16(kCalcModeRecord, kAutomaticCalculation);
        out.record16(kCalcCountRecord, kIterations);
        out.record16(kCalcRefModeRecord, 1);
        out.record16(kCalcIterRecord, 0);
        out.begin(kCalcDeltaRecord);
        out.putDouble(kCalculationDelta);
        out.end();
        out.record16(kCalcSaveRecalcRecord, 1);
        out.record16(kPrintRowColRecord, setup.headings ? 1 : 0);
        out.record16(kPrintGridRecord, setup.gridLines ? 1 : 0);
        out.record16(kGridSetRecord, 1);
        int rowLevels = 0;
        int columnLevels = 0;
        // The outline levels are gathered over the whole sheet because GUTS comes before the rows
        // and columns. It stores one more than the deepest level: levels up to 2 give 3, no
        // outline gives 0.
        for (const auto& [row, format] : m_sheet.rows()) {
            rowLevels = std::max(rowLevels, format.outline);
        }
        for (const auto& [column, format] : m_sheet.columnRuns()) {
            columnLevels = std::max(columnLevels, format.outline);
        }
        out.begin(kGutsRecord);
        out.put16(0);
        out.put16(0);
        out.put16(static_cast<std::uint16_t>(rowLevels > 0 ? rowLevels + 1 : 0));
        out.put16(static_cast<std::uint16_t>(columnLevels > 0 ? columnLevels + 1 : 0));
        out.end();
        out.begin(kDefaultRowHeightRecord);
        const double height = m_sheet.defaultRowHeight();
        // A default height of 0 sets both flags, and the height written with them is the
        // application's default, so that rows have a size when they are shown again.
        out.put16((height != kDefaultRowHeightPoints ? kCustomDefaultHeight : 0) |
                  (noHeight(height) ? kHiddenByDefault : 0));
        out.put16(twips(shownHeight(height, height)));
        out.end();
        out.record16(kWsBoolRecord, kSheetOptions | (setup.fitToPage ? kFitToPage : 0));
    }

    void writeColumns(BiffStream& out) {
        out.record16(kDefColWidthRecord,
                     static_cast<std::uint16_t>(std::lround(charactersFromFileWidth(m_sheet.defaultColumnWidth()))));
        const auto& runs = m_sheet.columnRuns();
        int records = 0;
        // A run of columns reaches from its key to the column before the next key, and the last
        // one to the sheet's edge.
        for (auto run = runs.begin(); run != runs.end() && records < kMaxColumnInfos; ++run) {
            const ColumnFormat& format = run->second;
            // A run with the default format needs no record, but it still ends the run before it,
            // as that one looks at its neighbour's key.
            if (format == ColumnFormat{} || run->first > kXlsColumns) {
                continue;
            }
            const auto next = std::next(run);
            // With runs starting at columns 2 and 5, the first covers 2 to 4 and is stored as 1 to
            // 3. The bound also cuts a run that crosses the format's last column.
            const int last = std::min(next == runs.end() ? kXlsColumns : next->first - 1, kXlsColumns);
            const double width = format.width.value_or(m_sheet.defaultColumnWidth());
            out.begin(kColInfoRecord);
            out.put16(static_cast<std::uint16_t>(run->first - 1));
            out.put16(static_cast<std::uint16_t>(last - 1));
            // Widths are in 1/256 of a character: 10 becomes 2560.
            out.put16(
                static_cast<std::uint16_t>(std::clamp<long>(std::lround(width * kWidthUnits), 0, kMaxWidthUnits)));
            // A negative style means that the column has none.
            out.put16(format.style >= 0 ? m_styles.xf(format.style) : XlsStyles::kDefaultXf);
            // The outline level sits from bit 8 on: a hidden column of level 2 without its own
            // width gives 0x0201.
            out.put16(static_cast<std::uint16_t>((format.hidden ? kColumnHidden : 0) |
                                                 (format.width ? kColumnCustomWidth : 0) |
                                                 ((std::clamp(format.outline, 0, 7)) << 8)));
            out.put16(0);
            out.end();
            // Counted here and not in the loop's head, so that skipped runs do not use up the
            // limit.
            ++records;
        }
    }

    // The first row and column count from 0, the last ones are one past the end, which is the same
    // number as the last counted from 1: B2 to D10 is stored as 1, 10, 1, 4. A sheet without cells
    // and merges stores zeros.
    void writeDimensions(BiffStream& out) {
        const bool blank = m_sheet.cellRows().empty() && m_sheet.merges().empty();
        const CellRange used = m_sheet.usedRange();
        out.begin(kDimensionsRecord);
        out.put32(blank ? 0 : static_cast<std::uint32_t>(used.top - 1));
        out.put32(blank ? 0 : static_cast<std::uint32_t>(std::min(used.bottom, kXlsRows)));
        out.put16(blank ? 0 : static_cast<std::uint16_t>(used.left - 1));
        out.put16(blank ? 0 : static_cast<std::uint16_t>(std::min(used.right, kXlsColumns)));
        out.put16(0);
        out.end();
    }

    void writeRow(BiffStream& out, int row) {
        const RowFormat format = m_sheet.row(row);
        int first = 0;
        int last = 0;
        // Finds the first and last written column, which relies on the cells being in column
        // order. They are stored like the dimensions: cells in B to D give 1 and 4, a row without
        // cells gives 0 and 0.
        if (const auto cells = m_sheet.cellRows().find(row); cells != m_sheet.cellRows().end()) {
            for (const ColumnCell& placed : cells->second) {
                if (written(placed.cell) && placed.column <= kXlsColumns) {
                    first = first == 0 ? placed.column : first;
                    last = placed.column;
                }
            }
        }
        out.begin(kRowRecord);
        out.put16(static_cast<std::uint16_t>(row - 1));
        out.put16(static_cast<std::uint16_t>(first == 0 ? 0 : first - 1));
        out.put16(static_cast<std::uint16_t>(last));
        // A row without its own height follows the sheet's default. If the outcome is no height,
        // the row is flagged as hidden below and keeps a height to be shown with.
        const double height = format.height.value_or(m_sheet.defaultRowHeight());
        out.put16(twips(shownHeight(height, m_sheet.defaultRowHeight())));
        out.put16(0);
        out.put16(0);
        std::uint32_t flags =
            (static_cast<std::uint32_t>(std::clamp(format.outline, 0, 7)) & kRowOutlineMask) | kRowReserved;
        flags |= format.hidden || noHeight(height) ? kRowHidden : 0;
        flags |= format.height ? kRowCustomHeight : 0;
        // The XF index fills the upper half of the flags. kRowFormatted marks it as the row's own,
        // so a row without a style carries the default XF without that flag.
        if (format.style >= 0) {
            flags |= kRowFormatted | (std::uint32_t(m_styles.xf(format.style)) << 16);
        } else {
            flags |= std::uint32_t(XlsStyles::kDefaultXf) << 16;
        }
        out.put32(flags);
        out.end();
    }

    // Writes one record per cell, passing over the same cells that writeRow leaves out of its
    // bounds. A row that is there for its format alone writes nothing.
    void writeCells(BiffStream& out, int row) {
        const auto cells = m_sheet.cellRows().find(row);
        if (cells == m_sheet.cellRows().end()) {
            return;
        }
        for (const ColumnCell& placed : cells->second) {
            const Cell& cell = placed.cell;
            if (!written(cell) || placed.column > kXlsColumns) {
                continue;
            }
            // Opens a cell's record with the row, column and XF that each kind begins with. The
            // case adds its value and the end after the switch closes the record.
            const auto head = [&](std::uint16_t type) {
                out.begin(type);
                out.put16(static_cast<std::uint16_t>(row - 1));
                out.put16(static_cast<std::uint16_t>(placed.column - 1));
                out.put16(m_styles.xf(cell.style));
            };
            // A formula kept from a read file goes as the value it had last.
            switch (cell.kind) {
                case Cell::Kind::Number:
                    head(kNumberRecord);
                    out.putDouble(cell.number);
                    break;
                case Cell::Kind::Text:
                    head(kLabelSstRecord);
                    // Called once per written cell, as each call also raises the use count in the
                    // shared strings.
                    out.put32(text(cell));
                    break;
                case Cell::Kind::Boolean:
                    head(kBoolErrRecord);
                    // BOOLERR serves two kinds: the first byte is the value, the second tells a
                    // boolean (0) from an error (1).
                    out.put8(cell.number != 0 ? 1 : 0);
                    out.put8(0);
                    break;
                case Cell::Kind::Error:
                    head(kBoolErrRecord);
                    out.put8(errorCode(cell.text));
                    out.put8(1);
                    break;
                // Only a styled cell gets this far, since written() holds back an empty one
                // without a style.
                case Cell::Kind::Empty:
                    head(kBlankRecord);
                    break;
            }
            out.end();
        }
    }

    void writeWindow(BiffStream& out, bool active) {
        out.begin(kWindow2Record);
        out.put16(kWindowOptions | (active ? kWindowActive : 0));
        out.put16(0);
        out.put16(0);
        out.put16(kAutomaticGridColour);
        out.put16(0);
        out.put16(0);
        out.put16(0);
        out.put32(0);
        out.end();
    }

    // The default width exactly, in 1/256 of a character: DefColWidth holds whole characters only.
    void writeDefaultWidth(BiffStream& out) {
        // A width of 8.43 is stored as 2158, where whole characters would leave just 8.
        out.record16(kDefaultWidthRecord,
                     static_cast<std::uint16_t>(
                         std::clamp<long>(std::lround(m_sheet.defaultColumnWidth() * kWidthUnits), 0, kMaxWidthUnits)));
    }

    void writeMerges(BiffStream& out) {
        std::vector<CellRange> merges;
        // An area that reaches past the legacy limits is dropped whole, not cut to size.
        std::copy_if(m_sheet.merges().begin(), m_sheet.merges().end(), std::back_inserter(merges),
                     [](const CellRange& area) { return area.bottom <= kXlsRows && area.right <= kXlsColumns; });
        // A long list is spread over several records: 3000 areas go as 1026, 1026 and 948. Without
        // areas no record is written.
        for (std::size_t from = 0; from < merges.size(); from += kMaxMergesPerRecord) {
            const std::size_t count = std::min<std::size_t>(kMaxMergesPerRecord, merges.size() - from);
            out.begin(kMergeCellsRecord);
            out.put16(static_cast<std::uint16_t>(count));
            for (std::size_t i = from; i < from + count; ++i) {
                out.put16(static_cast<std::uint16_t>(merges[i].top - 1));
                out.put16(static_cast<std::uint16_t>(merges[i].bottom - 1));
                out.put16(static_cast<std::uint16_t>(merges[i].left - 1));
                out.put16(static_cast<std::uint16_t>(merges[i].right - 1));
            }
            out.end();
        }
    }

private:
    // The index of the cell's text in the shared strings. Formatted runs are preferred; if they
    // cannot be parsed or hold no run, the cell's plain text is used instead.
    std::uint32_t text(const Cell& cell) {
        if (!cell.richText().isEmpty()) {
            // The font of the cell is the base for its runs, so it is needed before parsing.
            const Font& cellFont = m_styles.cellFont(cell.style);
            if (const std::optional<RichText> rich = parseRichText(cell.richText(), cellFont);
                rich && !rich->runs.empty()) {
                const QString text = platform::text::leftWholeCharacters(rich->text, kMaxCellTextLength);
                std::vector<TextRun> runs;
                for (const auto& [first, font] : rich->runs) {
                    // A run that starts at or beyond the cut has no characters left. Dropping it
                    // also keeps the starts within the text that is written.
                    if (first < text.size()) {
                        runs.push_back({static_cast<std::uint16_t>(first), m_styles.font(font)});
                    }
                }
                return m_strings.rich(text, std::move(runs));
            }
        }
        return m_strings.plain(cell.text);
    }

    const Sheet& m_sheet;
    XlsStyles& m_styles;
    XlsSharedStrings& m_strings;
};

}  // namespace

// Builds the sheet's bytes on their own, with positions counted from the start of this stream.
// Where such a position is stored, its place is added to result.relocated, so that the caller can
// shift it once the sheet's place in the whole file is known. A new field that holds a stream
// position has to be listed there too.
WorksheetStream writeWorksheet(const Sheet& sheet, int index, bool active, XlsStyles& styles, XlsSharedStrings& strings,
                               const XlsDrawings& drawings) {
    BiffStream out;
    WorksheetStream result;
    SheetWriter writer(sheet, styles, strings);
    const PageSetup setup = readPageSetup(sheet);
    const std::vector<int> rows = writer.rowsToWrite();
    // Only blocks that have a row are listed: rows 1, 5 and 70 give blocks 0 and 2. Their number
    // has to be known now, as it sets the size of the INDEX record.
    std::vector<int> blocks;
    for (const int row : rows) {
        const int block = (row - 1) / kRowBlock;
        if (blocks.empty() || blocks.back() != block) {
            blocks.push_back(block);
        }
    }

    writer.begin(out);
    out.begin(kIndexRecord);
    out.put32(0);
    // The first row counts from 0 and the end is one past the last: rows 3 to 10 are stored as 2
    // and 10.
    out.put32(rows.empty() ? 0 : static_cast<std::uint32_t>(rows.front() - 1));
    out.put32(rows.empty() ? 0 : static_cast<std::uint32_t>(rows.back()));
    // Remembers where the position of the column defaults belongs; four zero bytes hold the place.
    const qsizetype columnsAt = out.position();
    out.put32(0);
    const qsizetype blocksAt = out.position();
    // Four bytes for each block, filled in with the position of its DBCELL record as the blocks
    // are written.
    out.putZeros(static_cast<int>(blocks.size()) * 4);
    out.end();

    writer.writeGlobals(out, setup);
    writePageBreaks(out, setup);
    writePageSetup(out, setup);
    // Has to stay directly before writeColumns, whose first record is the DefColWidth that this
    // position points to.
    out.poke32(columnsAt, static_cast<std::uint32_t>(out.position()));
    result.relocated.push_back(columnsAt);
    writer.writeColumns(out);
    writer.writeDimensions(out);

    std::size_t next = 0;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        std::vector<int> blockRows;
        // The rows ascend, so next passes over them once and each block takes up where the one
        // before it stopped.
        while (next < rows.size() && (rows[next] - 1) / kRowBlock == blocks[b]) {
            blockRows.push_back(rows[next++]);
        }
        const qsizetype firstRow = out.position();
        for (const int row : blockRows) {
            writer.writeRow(out, row);
        }
        std::vector<std::uint16_t> offsets;
        // The first offset counts from the second row record, and a row record is 20 bytes long: 4
        // of header and 16 of data. With three rows the cells begin 60 bytes after firstRow, so
        // the offset is 40. If writeRow changes its size, this number has to follow.
        qsizetype previous = firstRow + 20;
        for (const int row : blockRows) {
            // Later offsets are the length of the previous row's cells: a row with a single number
            // gives 18, a row without cells 0.
            offsets.push_back(static_cast<std::uint16_t>(out.position() - previous));
            previous = out.position();
            writer.writeCells(out, row);
        }
        const qsizetype cellBlock = out.position();
        out.begin(kDbCellRecord);
        // The distance back from this record to the block's first row record.
        out.put32(static_cast<std::uint32_t>(cellBlock - firstRow));
        for (const std::uint16_t offset : offsets) {
            out.put16(offset);
        }
        out.end();
        // Block b owns the b-th reserved field, and the field is listed for shifting like the one
        // for the columns.
        out.poke32(blocksAt + static_cast<qsizetype>(b) * 4, static_cast<std::uint32_t>(cellBlock));
        result.relocated.push_back(blocksAt + static_cast<qsizetype>(b) * 4);
    }

    drawings.writeSheet(out, index);
    writer.writeWindow(out, active);
    writer.writeDefaultWidth(out);
    writer.writeMerges(out);
    out.empty(kEofRecord);
    result.overlong = out.overlong();
    result.bytes = out.take();
    return result;
}

}  // namespace platform::spreadsheet::xls
