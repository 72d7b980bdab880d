/*
 * Turns a workbook into the bytes of an .xls file, or reports the first thing found that the
 * format cannot hold. Limits that can be read off the workbook are checked first; then each sheet
 * is written to a stream of its own, which fills the shared tables of styles and strings. Only
 * after that can the globals, which hold those tables, be written and the sheets be joined on
 * behind them. Joining moves the sheets, so the stream positions inside them and the globals'
 * pointers to them are filled in last.
 */
#include "platform/spreadsheet/XlsWriter.h"

#include "platform/spreadsheet/BiffStream.h"
#include "platform/spreadsheet/CompoundFileWriter.h"
#include "platform/spreadsheet/Limits.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/XlsDrawing.h"
#include "platform/spreadsheet/XlsFormat.h"
#include "platform/spreadsheet/XlsNames.h"
#include "platform/spreadsheet/XlsSharedStrings.h"
#include "platform/spreadsheet/XlsSheet.h"
#include "platform/spreadsheet/XlsStyles.h"

#include <algorithm>
#include <cstring>

namespace platform::spreadsheet {

// Its own namespace: the .xlsx writer beside it names some of the same things.
namespace xls {
namespace {

constexpr std::uint16_t kInterfaceHdrRecord = 0x00E1;
constexpr std::uint16_t kMmsRecord = 0x00C1;
constexpr std::uint16_t kInterfaceEndRecord = 0x00E2;
constexpr std::uint16_t kWriteAccessRecord = 0x005C;
constexpr std::uint16_t kCodePageRecord = 0x0042;
constexpr std::uint16_t kDsfRecord = 0x0161;
constexpr std::uint16_t kRRTabIdRecord = 0x013D;
constexpr std::uint16_t kWinProtectRecord = 0x0019;
constexpr std::uint16_t kProtectRecord = 0x0012;
constexpr std::uint16_t kPasswordRecord = 0x0013;
constexpr std::uint16_t kProt4RevRecord = 0x01AF;
constexpr std::uint16_t kProt4RevPassRecord = 0x01BC;
constexpr std::uint16_t kWindow1Record = 0x003D;
constexpr std::uint16_t kBackupRecord = 0x0040;
constexpr std::uint16_t kHideObjRecord = 0x008D;
constexpr std::uint16_t kDate1904Record = 0x0022;
constexpr std::uint16_t kCalcPrecisionRecord = 0x000E;
constexpr std::uint16_t kRefreshAllRecord = 0x01B7;
constexpr std::uint16_t kBookBoolRecord = 0x00DA;
constexpr std::uint16_t kUsesElfsRecord = 0x0160;
constexpr std::uint16_t kBoundSheetRecord = 0x0085;
constexpr std::uint16_t kCountryRecord = 0x008C;

constexpr std::uint16_t kGlobalsSubstream = 0x0005;
constexpr std::uint16_t kUtf16CodePage = 1200;
constexpr int kWriteAccessLength = 112;
constexpr std::uint16_t kJapan = 81;
// The workbook window: its place and size in twips, scroll bars and sheet tabs shown, the tabs taking 60 percent.
constexpr std::uint16_t kWindowWidth = 0x4000;
constexpr std::uint16_t kWindowHeight = 0x2000;
constexpr std::uint16_t kBookWindowOptions = 0x0038;
constexpr std::uint16_t kTabRatio = 600;
constexpr std::uint8_t kHiddenSheet = 1;

const QString kWriterName = QStringLiteral("Talliard");
// Readers of BIFF8 look for the workbook's stream in the compound file under this name.
const QString kStreamName = QStringLiteral("Workbook");

// Writes the workbook-wide substream from BOF to EOF. The sheets must be finished by now, since
// fonts and texts are added to the tables while they are written. Where each sheet's offset field
// stands is appended to `sheetPositions` in sheet order, for writeXls() to fill in.
void writeGlobals(BiffStream& out, const Workbook& workbook, XlsStyles& styles, const XlsSharedStrings& strings,
                  const XlsNames& names, const XlsDrawings& drawings, std::vector<qsizetype>& sheetPositions) {
    out.begin(kBofRecord);
    out.put16(kBiff8);
    out.put16(kGlobalsSubstream);
    out.put16(kBuild);
    out.put16(kBuildYear);
    out.put32(kHistoryFlags);
    out.put32(kLowestVersion);
    out.end();
    out.record16(kInterfaceHdrRecord, kUtf16CodePage);
    out.record16(kMmsRecord, 0);
    out.empty(kInterfaceEndRecord);
    out.begin(kWriteAccessRecord);
    // The record has a fixed length. A 2-byte count, a flag byte for single-byte characters and
    // the 8 letters of the name make 11 bytes, so 101 spaces bring it to 112.
    out.put16(static_cast<std::uint16_t>(kWriterName.size()));
    out.put8(0);
    out.putLatin1(kWriterName);
    while (out.recordLength() < kWriteAccessLength) {
        out.put8(' ');
    }
    out.end();
    out.record16(kCodePageRecord, kUtf16CodePage);
    out.record16(kDsfRecord, 0);
    out.begin(kRRTabIdRecord);
    // One number for each sheet, from 1: three sheets give 1, 2, 3.
    for (int i = 0; i < workbook.sheetCount(); ++i) {
        out.put16(static_cast<std::uint16_t>(i + 1));
    }
    out.end();
    // Zeros in these five records mean that neither windows nor contents are protected and no
    // password is set.
    out.record16(kWinProtectRecord, 0);
    out.record16(kProtectRecord, 0);
    out.record16(kPasswordRecord, 0);
    out.record16(kProt4RevRecord, 0);
    out.record16(kProt4RevPassRecord, 0);
    out.begin(kWindow1Record);
    out.put16(0);
    out.put16(0);
    out.put16(kWindowWidth);
    out.put16(kWindowHeight);
    out.put16(kBookWindowOptions);
    // Counted from 0, as are the sheets in writeXls(). The 1 further down is the number of
    // selected tabs, in keeping with writeXls() passing one sheet at most as active.
    out.put16(static_cast<std::uint16_t>(workbook.activeSheet()));
    out.put16(0);
    out.put16(1);
    out.put16(kTabRatio);
    out.end();
    out.record16(kBackupRecord, 0);
    out.record16(kHideObjRecord, 0);
    // Zero counts dates from 1900; the 1 in the next record calculates with full precision, not
    // with values as displayed.
    out.record16(kDate1904Record, 0);
    out.record16(kCalcPrecisionRecord, 1);
    out.record16(kRefreshAllRecord, 0);
    out.record16(kBookBoolRecord, 0);
    styles.write(out);
    out.record16(kUsesElfsRecord, 0);
    for (int i = 0; i < workbook.sheetCount(); ++i) {
        out.begin(kBoundSheetRecord);
        // The sheet's offset depends on the full length of the globals, so only its place is noted
        // here, and a zero holds the four bytes.
        sheetPositions.push_back(out.position());
        out.put32(0);
        out.put8(workbook.sheet(i).hidden() ? kHiddenSheet : 0);
        out.put8(0);
        out.putShortString(workbook.sheet(i).name());
        out.end();
    }
    out.begin(kCountryRecord);
    out.put16(kJapan);
    out.put16(kJapan);
    out.end();
    if (!names.empty()) {
        names.write(out);
    }
    if (!drawings.empty()) {
        drawings.writeGroup(out);
    }
    strings.write(out);
    out.empty(kEofRecord);
}

XlsLimitBreach breachOf(XlsLimitBreach::Kind kind, const QString& sheet = {}, int row = 0, int column = 0,
                        const QString& other = {}, int position = 0) {
    XlsLimitBreach breach;
    breach.kind = kind;
    breach.sheet = sheet;
    breach.row = row;
    breach.column = column;
    breach.other = other;
    breach.position = position;
    return breach;
}

// Translates the workbook's own verdict on a sheet name into a breach. The place from 1 goes
// along, so that a sheet with no name can still be pointed out to the user.
std::optional<XlsLimitBreach> sheetNameBreach(const Workbook& workbook, int index) {
    const QString& name = workbook.sheet(index).name();
    switch (workbook.checkSheetName(name, index)) {
        case SheetNameProblem::None:
            return std::nullopt;
        case SheetNameProblem::Empty:
            return breachOf(XlsLimitBreach::Kind::EmptySheetName, name, 0, 0, {}, index + 1);
        case SheetNameProblem::TooLong:
            return breachOf(XlsLimitBreach::Kind::SheetName, name, 0, 0, {}, index + 1);
        case SheetNameProblem::BadCharacter: {
            // The workbook reports both faults of a name as one problem, so they are told apart
            // here. A forbidden or control character outweighs an apostrophe: 'ab gives
            // SheetNameApostrophe, but 'a/b gives SheetNameCharacter.
            const bool apostrophe = name.startsWith(u'\'') || name.endsWith(u'\'');
            const bool forbidden = std::any_of(name.begin(), name.end(), [](QChar c) {
                return QStringView(kForbiddenSheetNameCharacters).contains(c) || c.unicode() < 0x20;
            });
            return breachOf(apostrophe && !forbidden ? XlsLimitBreach::Kind::SheetNameApostrophe
                                                     : XlsLimitBreach::Kind::SheetNameCharacter,
                            name, 0, 0, {}, index + 1);
        }
        case SheetNameProblem::Taken:
            return breachOf(XlsLimitBreach::Kind::SheetNameTaken, name, 0, 0,
                            workbook.sheet(workbook.findSheet(name)).name(), index + 1);
    }
    return std::nullopt;
}

// Returns the first breach met, going sheet by sheet: a long text in the first sheet is reported
// before a bad name in the second. Within a sheet the cheap checks of name, pictures and extent
// come before the walk over the cells. The number of fonts and formats is left to beyondFormats().
std::optional<XlsLimitBreach> sheetLimitBreach(const Workbook& workbook) {
    // The formats whose number format is longer than a format record holds.
    std::vector<char> overlongFormat(static_cast<std::size_t>(workbook.styles().size()));
    // Measured once for each format, so that a cell costs only a lookup. A code of 255 characters
    // still fits, one of 256 does not.
    for (int i = 0; i < workbook.styles().size(); ++i) {
        overlongFormat[static_cast<std::size_t>(i)] =
            workbook.styles().at(i).numberFormat.size() > kMaxNumberFormatLength ? 1 : 0;
    }
    const auto overlong = [&](int style) {
        // An index outside the table, such as a negative one, counts as not overlong.
        return style >= 0 && static_cast<std::size_t>(style) < overlongFormat.size() &&
               overlongFormat[static_cast<std::size_t>(style)] != 0;
    };
    for (int i = 0; i < workbook.sheetCount(); ++i) {
        const Sheet& sheet = workbook.sheet(i);
        if (std::optional<XlsLimitBreach> named = sheetNameBreach(workbook, i)) {
            return named;
        }
        if (static_cast<int>(sheet.pictures().size()) > kMaxPicturesPerSheet) {
            return breachOf(XlsLimitBreach::Kind::Pictures, sheet.name());
        }
        const CellRange used = sheet.usedRange();
        // Rows are counted from 1, so the last used row is also the number of rows needed: 65,536
        // passes and 65,537 does not.
        if (used.bottom > kXlsRows) {
            return breachOf(XlsLimitBreach::Kind::Rows, sheet.name(), used.bottom, 0);
        }
        if (used.right > kXlsColumns) {
            return breachOf(XlsLimitBreach::Kind::Columns, sheet.name(), 0, used.right);
        }
        for (const auto& [row, cells] : sheet.cellRows()) {
            for (const ColumnCell& placed : cells) {
                if (placed.cell.kind == Cell::Kind::Text && placed.cell.text.size() > kMaxCellTextLength) {
                    return breachOf(XlsLimitBreach::Kind::Text, sheet.name(), row, placed.column);
                }
                if (overlong(placed.cell.style)) {
                    return breachOf(XlsLimitBreach::Kind::NumberFormat, sheet.name(), row, placed.column);
                }
            }
        }
        for (const auto& [row, format] : sheet.rows()) {
            if (overlong(format.style)) {
                // Column 0 tells describeXlsLimitBreach() that the format belongs to the whole
                // row; for a column's format below, the row is 0 instead.
                return breachOf(XlsLimitBreach::Kind::NumberFormat, sheet.name(), row, 0);
            }
        }
        for (const auto& [column, format] : sheet.columnRuns()) {
            if (overlong(format.style)) {
                return breachOf(XlsLimitBreach::Kind::NumberFormat, sheet.name(), 0, column);
            }
        }
    }
    return std::nullopt;
}

// The limits are compared with what the file will hold: 507 different fonts make 510 records and
// pass, 508 make 511 and do not. The cell formats are counted without the sixteen fixed XFs, which
// kMaxCellFormats has already taken off.
bool beyondFormats(const XlsStyles& styles) {
    return styles.fontRecordCount() > kMaxFonts || styles.customFormatCount() > kMaxCustomNumberFormats ||
           styles.cellFormatCount() > kMaxCellFormats;
}

}  // namespace
}  // namespace xls

// Which fields of the breach are read depends on its kind, so a new kind needs both its fields set
// where it is found and a case here.
QString describeXlsLimitBreach(const XlsLimitBreach& breach) {
    switch (breach.kind) {
        case XlsLimitBreach::Kind::Rows:
            return QStringLiteral("シート「%1」は65,536行を超えています（%2行目まで）。")
                .arg(breach.sheet)
                .arg(breach.row);
        case XlsLimitBreach::Kind::Columns:
            return QStringLiteral("シート「%1」は256列を超えています（%2列目まで）。")
                .arg(breach.sheet)
                .arg(breach.column);
        case XlsLimitBreach::Kind::SheetName:
            return QStringLiteral("シート名「%1」は31文字を超えています。").arg(breach.sheet);
        case XlsLimitBreach::Kind::Text:
            return QStringLiteral("シート「%1」のセル%2の文字列が32,767文字を超えています。")
                .arg(breach.sheet, cellReference(breach.row, breach.column));
        case XlsLimitBreach::Kind::Formats:
            return QStringLiteral("フォントやセルの書式の数がxls形式の上限を超えています。");
        case XlsLimitBreach::Kind::Pictures:
            return QStringLiteral("シート「%1」の図の数がxls形式の上限を超えています。").arg(breach.sheet);
        case XlsLimitBreach::Kind::EmptySheetName:
            return QStringLiteral("%1枚目のシートに名前がありません。").arg(breach.position);
        case XlsLimitBreach::Kind::SheetNameCharacter:
            return QStringLiteral("シート名「%1」に使えない文字（: \\ / ? * [ ]）が含まれています。").arg(breach.sheet);
        case XlsLimitBreach::Kind::SheetNameApostrophe:
            return QStringLiteral("シート名「%1」の先頭または末尾にアポストロフィ（'）があります。").arg(breach.sheet);
        case XlsLimitBreach::Kind::SheetNameTaken:
            // Identical names and names that differ only in case get different sentences, since in
            // the second case the user may not see why they clash.
            if (breach.other == breach.sheet) {
                return QStringLiteral("シート名「%1」のシートが二つあります。").arg(breach.sheet);
            }
            return QStringLiteral("シート名「%1」と「%2」は、大文字と小文字の違いしかないため同じ名前になります。")
                .arg(breach.other, breach.sheet);
        case XlsLimitBreach::Kind::NumberFormat:
            // The zeros tell the three cases apart: row 3 and column 2 name a cell, row 3 and
            // column 0 a whole row, row 0 and column 2 a whole column.
            if (breach.row > 0 && breach.column > 0) {
                return QStringLiteral("シート「%1」のセル%2の表示形式が255文字を超えています。")
                    .arg(breach.sheet, cellReference(breach.row, breach.column));
            }
            if (breach.row > 0) {
                return QStringLiteral("シート「%1」の%2行目の表示形式が255文字を超えています。")
                    .arg(breach.sheet)
                    .arg(breach.row);
            }
            return QStringLiteral("シート「%1」の%2列目の表示形式が255文字を超えています。")
                .arg(breach.sheet)
                .arg(breach.column);
        case XlsLimitBreach::Kind::Record:
            return QStringLiteral("ブックの内容の一部がxls形式の記録の大きさの上限（8,224バイト）を超えています。");
    }
    return {};
}

// The steps depend on each other: limits, tables, sheets, count of formats, globals, joining. Each
// failure returns a breach and no bytes, so a caller gets no partial file.
XlsEncoding writeXls(const Workbook& workbook) {
    if (workbook.sheetCount() == 0) {
        return {};
    }
    if (std::optional<XlsLimitBreach> breach = xls::sheetLimitBreach(workbook)) {
        return {{}, std::move(breach), {}};
    }
    // Built only after the limits have passed, because numberFormat() relies on codes short enough
    // for their records.
    xls::XlsStyles styles(workbook);
    xls::XlsSharedStrings strings;
    const xls::XlsDrawings drawings(workbook);
    const xls::XlsNames names(workbook);
    std::vector<xls::WorksheetStream> sheets;
    sheets.reserve(static_cast<std::size_t>(workbook.sheetCount()));
    // The sheets share `styles` and `strings`, so an index written into one sheet refers to the
    // same tables as in the others. Nothing goes to the output yet, as the globals must stand
    // before the sheets.
    for (int i = 0; i < workbook.sheetCount(); ++i) {
        sheets.push_back(
            xls::writeWorksheet(workbook.sheet(i), i, i == workbook.activeSheet(), styles, strings, drawings));
    }
    // Counted once the sheets are written: the fonts of formatted runs are known only then.
    if (xls::beyondFormats(styles)) {
        return {{}, xls::breachOf(XlsLimitBreach::Kind::Formats), {}};
    }
    xls::BiffStream out;
    std::vector<qsizetype> sheetPositions;
    xls::writeGlobals(out, workbook, styles, strings, names, drawings, sheetPositions);
    // The globals and the sheets are separate streams with a flag each, and one overlong record in
    // any of them rejects the whole file.
    const bool overlong =
        out.overlong() || std::any_of(sheets.begin(), sheets.end(), [](const auto& sheet) { return sheet.overlong; });
    if (overlong) {
        return {{}, xls::breachOf(XlsLimitBreach::Kind::Record), {}};
    }
    // Each sheet's substream follows the globals; the positions it holds move with it.
    qsizetype base = out.position();
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        // Fills the zero that writeGlobals() left for this sheet. With globals of 5,000 bytes and
        // a first sheet of 2,000, the first sheet starts at 5,000 and the second at 7,000.
        out.poke32(sheetPositions[i], static_cast<std::uint32_t>(base));
        xls::WorksheetStream& sheet = sheets[i];
        for (const qsizetype at : sheet.relocated) {
            std::uint32_t value = 0;
            // Copied out and back because the position may stand at an unaligned address. A
            // position of 300 in a sheet that starts at 7,000 becomes 7,300. This has to be done
            // before the bytes are appended below.
            std::memcpy(&value, sheet.bytes.constData() + at, 4);
            value += static_cast<std::uint32_t>(base);
            std::memcpy(sheet.bytes.data() + at, &value, 4);
        }
        out.putBytes(sheet.bytes);
        // Keeps `base` equal to the length of the output, which is where the next sheet will
        // start.
        base += sheet.bytes.size();
    }
    // Parts that were left out do not make the writing fail: the file is returned along with their
    // list, names first and then drawings.
    return {compoundFileWithStream(xls::kStreamName, out.take()), std::nullopt, names.leftOut() + drawings.leftOut()};
}

}  // namespace platform::spreadsheet
