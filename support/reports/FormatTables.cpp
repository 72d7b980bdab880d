/*
 * Stores the sheets of an output format as three tables of one XML document and reads them back.
 * Writing and measuring run through the same row templates: WriteFormatSheets gives them table
 * cursors and FormatDocumentBytes gives them RowText counters, so a change to the rows reaches
 * both. Reading relies on the order of writing: cells come row by row, and their borders follow in
 * the same order in a table of their own. CountFormatSheets tells how many sheets a grade has, and
 * ReadFormatSheet then fetches one of them.
 */
#include "support/reports/FormatTables.h"

#include "platform/text/WholeCharacters.h"
#include "platform/xml/XPathText.h"
#include "store/MyXmlRWApp.h"
#include "store/XmlTableCursor.h"
#include "support/BaseReportXml.h"

#include <algorithm>
#include <array>

namespace support {

namespace {

namespace brx = basereportxml;
using reports::ExcelCell;
using reports::TemplateSheet;

// Sheets per grade, from grade 1 to grade 6. They add up to 44, so kLargeSheetCount has to change
// with them.
constexpr std::array kLargeLayout = {6, 6, 7, 7, 9, 9};
constexpr int kLargeSheetCount = 44;

// The rows are added through a table cursor, or through a RowText that counts what they take in the document.
template <typename Rows>
void addSheetRow(Rows& rows, const SheetPlace& place, const QString& name, const TemplateSheet& sheet) {
    // Grade and sheet number are attributes because sheetCondition selects by attribute; the
    // fields are what a reader gets by position.
    rows.AddAttributeInt(brx::kGradeField, place.grade);
    rows.AddAttribute(brx::kFormatNameField, name);
    rows.AddAttributeInt(brx::kSheetNumberField, place.sheetNumber);
    rows.AddFieldInt(brx::kGradeField, place.grade);
    rows.AddField(brx::kFormatNameField, name);
    rows.AddFieldInt(brx::kColumnCountField, sheet.empty() ? 0 : static_cast<int>(sheet.front().size()));
    rows.AddFieldInt(brx::kRowCountField, static_cast<int>(sheet.size()));
    rows.AddRow();
}

template <typename Rows>
void addCellRow(Rows& rows, const SheetPlace& place, int row, int column, const ExcelCell& c) {
    rows.AddAttributeInt(brx::kGradeField, place.grade);
    rows.AddAttributeInt(brx::kRowField, row);
    rows.AddAttributeInt(brx::kColumnField, column);
    rows.AddAttributeInt(brx::kSheetNumberField, place.sheetNumber);
    // readCell takes the fields by position, so their order and the positions it uses go together:
    // a field put in the middle would shift the ones after it.
    rows.AddFieldInt(brx::kGradeField, place.grade);
    rows.AddFieldInt(brx::kRowField, row);
    rows.AddFieldInt(brx::kColumnField, column);
    rows.AddField(brx::kTextField, platform::text::cutCharacters(c.value, brx::kTextLength));
    rows.AddFieldDouble(brx::kWidthField, c.columnWidth);
    rows.AddFieldDouble(brx::kHeightField, c.rowHeight);
    rows.AddFieldLong(brx::kFontColourField, c.fontColour);
    rows.AddFieldLong(brx::kInteriorColourField, c.interiorColour);
    rows.AddFieldInt(brx::kOrientationField, c.orientation);
    rows.AddFieldBool(brx::kWrapField, c.wrap);
    rows.AddFieldBool(brx::kMergeOriginField, c.mergeOrigin);
    rows.AddFieldBool(brx::kMergedField, c.merged);
    rows.AddFieldInt(brx::kMergeColumnField, c.mergeOriginColumn);
    rows.AddFieldInt(brx::kMergeRowField, c.mergeOriginRow);
    rows.AddFieldInt(brx::kMergeRowsField, c.mergeRows);
    rows.AddFieldInt(brx::kMergeColumnsField, c.mergeColumns);
    rows.AddField(brx::kFontNameField, platform::text::cutCharacters(c.fontName, brx::kFontNameLength));
    rows.AddFieldLong(brx::kFontSizeField, c.fontSize);
    rows.AddField(brx::kFontStyleField, platform::text::cutCharacters(c.fontStyle, brx::kFontStyleLength));
    rows.AddFieldInt(brx::kUnderlineField, c.underline);
    rows.AddFieldInt(brx::kHorizontalField, c.horizontal);
    rows.AddFieldInt(brx::kVerticalField, c.vertical);
    rows.AddRow();
}

template <typename Rows>
void addBorderRows(Rows& rows, const SheetPlace& place, int row, int column, const ExcelCell& c) {
    // Every cell writes the full number of border rows, blank ones too. ReadFormatSheet takes them
    // by count and not by cell, so a skipped row would move the borders of the cells after it.
    for (int position = 0; position < brx::kBordersPerCell; ++position) {
        const reports::ExcelCellBorder& b = c.borders[static_cast<size_t>(position)];
        rows.AddAttributeInt(brx::kGradeField, place.grade);
        rows.AddAttributeInt(brx::kColumnField, column);
        rows.AddAttributeInt(brx::kRowField, row);
        rows.AddAttributeInt(brx::kBorderPositionField, position);
        rows.AddAttributeInt(brx::kSheetNumberField, place.sheetNumber);
        rows.AddFieldInt(brx::kLineStyleField, b.lineStyle);
        rows.AddFieldInt(brx::kLineWeightField, b.weight);
        rows.AddFieldLong(brx::kLineColourField, b.colour);
        rows.AddRow();
    }
}

// Every row of the sheets, in the tables' order: per sheet its 帳票情報 row, then per cell its セル情報 row and
// its 罫線情報 rows.
template <typename Rows>
void addFormatRows(Rows& sheetRows, Rows& cellRows, Rows& borderRows, const QString& formatName,
                   const std::vector<TemplateSheet>& sheets) {
    const int count = static_cast<int>(sheets.size());
    for (int index = 0; index < count; ++index) {
        const TemplateSheet& sheet = sheets[static_cast<size_t>(index)];
        const SheetPlace place = TemplateSheetPlace(count, index);
        addSheetRow(sheetRows, place, formatName, sheet);
        for (size_t r = 0; r < sheet.size(); ++r) {
            for (size_t c = 0; c < sheet[r].size(); ++c) {
                const int row = static_cast<int>(r) + 1;
                const int column = static_cast<int>(c) + 1;
                addCellRow(cellRows, place, row, column, sheet[r][c]);
                addBorderRows(borderRows, place, row, column, sheet[r][c]);
            }
        }
    }
}

// What the rows a table cursor is given take in the document, counted in UTF-16 code units as the store writes
// them: `<R_table key="value"><field>text</field><empty/></R_table>`, the texts escaped, a text ending at a NUL.
// The numbers are formatted as the cursor formats them.
class RowText {
public:
    explicit RowText(const QString& table) : m_rowNameUnits(2 + table.size()) {}

    void AddAttribute(const QString& name, const QString& value) {
        // A space, the name, equals sign and quote, the value and a quote: a 4-unit name with the
        // value 12 takes 1 + 4 + 2 + 2 + 1 = 10.
        m_units += 1 + name.size() + 2 + escapedUnits(value, true) + 1;
    }
    void AddAttributeInt(const QString& name, int value) { AddAttribute(name, QString::number(value)); }
    void AddField(const QString& name, const QString& value) {
        const qint64 text = escapedUnits(value, false);
        // An empty text is one self-closing tag; otherwise the name stands twice. A 4-unit name
        // takes 1 + 4 + 2 = 7 when empty and 8 + 5 + 3 = 16 with a 3-unit text.
        m_units += text == 0 ? 1 + name.size() + 2 : 2 * name.size() + 5 + text;
    }
    void AddFieldInt(const QString& name, int value) { AddField(name, QString::number(value)); }
    void AddFieldBool(const QString& name, bool value) { AddField(name, value ? u"1"_qs : u"0"_qs); }
    void AddFieldDouble(const QString& name, double value) { AddField(name, QString::number(value, 'f', 6)); }
    void AddFieldLong(const QString& name, qint64 value) { AddField(name, QString::number(value)); }
    void AddRow() { m_units += 2 * m_rowNameUnits + 5; }

    qint64 units() const { return m_units; }

private:
    // `&` `<` `>` and control characters are written as references, and `"` too in an attribute; tabs and line
    // breaks stand as they are in a text.
    static qint64 escapedUnits(const QString& text, bool attribute) {
        // Works in code units, so a surrogate pair adds 2. In a field, three letters with a
        // less-than sign and an ampersand count 3 + 4 + 5 = 12. In an attribute a greater-than
        // sign adds 1, and a tab or line break 5.
        qint64 units = 0;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u == 0) {
                break;
            }
            if (u == u'&') {
                units += 5;
            } else if (u == u'<' || (u == u'>' && !attribute)) {
                units += 4;
            } else if (u == u'"' && attribute) {
                units += 6;
            } else if (u < 32 && (attribute || (u != u'\t' && u != u'\n' && u != u'\r'))) {
                units += 5;
            } else {
                ++units;
            }
        }
        return units;
    }

    qint64 m_rowNameUnits;
    qint64 m_units = 0;
};

// What the document holds besides the rows, in code units: its declaration, a comment, the root and the three
// tables' tags (about 300 in the template every format archive is copied from), with room to spare.
constexpr qint64 kDocumentFrameUnits = 4096;

// Narrows a selection to one sheet of the grade. A grade's only sheet is found by the grade alone,
// whatever sheet number its rows carry.
QString sheetCondition(int grade, int sheetNumber, bool onlySheet) {
    QString condition = platform::xml::attributeCondition(brx::kGradeField, grade);
    if (!onlySheet) {
        condition += platform::xml::attributeCondition(brx::kSheetNumberField, sheetNumber);
    }
    return condition;
}

void readCell(store::XmlTableCursor& cells, ExcelCell& c) {
    using namespace brx;
    c.value = cells.GetStringAt(kCellTextAt);
    c.columnWidth = cells.GetDoubleAt(kCellWidthAt);
    c.rowHeight = cells.GetDoubleAt(kCellHeightAt);
    // Colours are read as text and converted as 64-bit numbers, in line with the AddFieldLong that
    // wrote them; text that is no number gives 0.
    c.fontColour = static_cast<reports::ColorRef>(cells.GetStringAt(kCellFontColourAt).toLongLong());
    c.interiorColour = static_cast<reports::ColorRef>(cells.GetStringAt(kCellInteriorAt).toLongLong());
    c.orientation = cells.GetIntAt(kCellOrientationAt);
    c.wrap = cells.GetBoolAt(kCellWrapAt);
    c.mergeOrigin = cells.GetBoolAt(kCellMergeOriginAt);
    c.merged = cells.GetBoolAt(kCellMergedAt);
    c.mergeOriginColumn = cells.GetIntAt(kCellMergeColumnAt);
    c.mergeOriginRow = cells.GetIntAt(kCellMergeRowAt);
    c.mergeRows = cells.GetIntAt(kCellMergeRowsAt);
    c.mergeColumns = cells.GetIntAt(kCellMergeColumnsAt);
    c.fontName = cells.GetStringAt(kCellFontNameAt);
    c.fontSize = cells.GetIntAt(kCellFontSizeAt);
    c.fontStyle = cells.GetStringAt(kCellFontStyleAt);
    c.underline = cells.GetIntAt(kCellUnderlineAt);
    c.horizontal = cells.GetIntAt(kCellHorizontalAt);
    c.vertical = cells.GetIntAt(kCellVerticalAt);
}

}  // namespace

// Says which grade and sheet number a template sheet stands for. Any count but 44 is taken as one
// sheet a grade, so index 5 is grade 6, sheet 1. With 44, index 14 passes grades 1 and 2 (first =
// 12) and is grade 3, sheet 14 - 12 + 1 = 3.
SheetPlace TemplateSheetPlace(int sheetCount, int index) {
    if (sheetCount != kLargeSheetCount) {
        return {index + 1, 1};
    }
    int first = 0;
    for (size_t g = 0; g < kLargeLayout.size(); ++g) {
        if (index < first + kLargeLayout[g]) {
            return {static_cast<int>(g) + 1, index - first + 1};
        }
        first += kLargeLayout[g];
    }
    return {};
}

// Replaces the format's rows in the archive's document and says whether they were saved. The first
// step that fails skips the rest. After a success, releasing the document is left to the caller.
bool WriteFormatSheets(const QString& archive, const QString& formatName, const std::vector<TemplateSheet>& sheets) {
    store::XmlTableCursor sheetRows;
    store::XmlTableCursor cellRows;
    store::XmlTableCursor borderRows;
    if (!sheetRows.Open(archive, brx::kDocument) || !cellRows.Open(archive, brx::kDocument) ||
        !borderRows.Open(archive, brx::kDocument)) {
        return false;
    }
    bool written = sheetRows.DeleteRows(brx::kSheetTable, {}) && cellRows.DeleteRows(brx::kCellTable, {}) &&
                   borderRows.DeleteRows(brx::kBorderTable, {});
    if (written) {
        addFormatRows(sheetRows, cellRows, borderRows, formatName, sheets);
    }
    // Each cursor inserts the rows gathered in it. The one Save comes last, as the three work on
    // the same document and an earlier one would store an incomplete format.
    written = written && sheetRows.InsertRows({}, {}, brx::kSheetTable) &&
              cellRows.InsertRows({}, {}, brx::kCellTable) && borderRows.InsertRows({}, {}, brx::kBorderTable) &&
              sheetRows.Save();
    if (!written) {
        // Nothing half-written stays loaded for a later save to write.
        store::MyXmlRWApp::ReleaseXML(archive, brx::kDocument);
    }
    return written;
}

// Counts without touching an archive, so a caller can refuse a format before creating one. Code
// units are doubled for bytes: no sheets at all give 2 * (1 + 4096) = 8194.
qint64 FormatDocumentBytes(const QString& formatName, const std::vector<TemplateSheet>& sheets) {
    RowText sheetRows(brx::kSheetTable);
    RowText cellRows(brx::kCellTable);
    RowText borderRows(brx::kBorderTable);
    addFormatRows(sheetRows, cellRows, borderRows, formatName, sheets);
    // UTF-16 and its byte-order mark.
    return 2 * (1 + kDocumentFrameUnits + sheetRows.units() + cellRows.units() + borderRows.units());
}

// Counts the grade's rows in the sheet table, one per sheet. A negative result means that the
// document could not be opened or searched.
int CountFormatSheets(const QString& archive, int grade) {
    store::XmlTableCursor cursor;
    if (!cursor.Open(archive, brx::kDocument) ||
        !cursor.Select(brx::kSheetTable, platform::xml::attributeCondition(brx::kGradeField, grade), true)) {
        return -1;
    }
    // The cursor counts an empty selection as -1: here it is a format without the grade's sheets.
    return std::max(cursor.GetRowCount(), 0);
}

// Rebuilds one sheet from its cell rows while a second cursor walks the border rows beside them.
// False leaves the sheet as it was; true can come with an empty sheet when no cell matches, so the
// caller has to check for that.
bool ReadFormatSheet(const QString& archive, int grade, int sheetNumber, bool onlySheet, TemplateSheet& sheet) {
    store::XmlTableCursor cells;
    store::XmlTableCursor borders;
    const QString condition = sheetCondition(grade, sheetNumber, onlySheet);
    if (!cells.Open(archive, brx::kDocument) || !borders.Open(archive, brx::kDocument) ||
        !cells.Select(brx::kCellTable, condition, true) || !borders.Select(brx::kBorderTable, condition, true)) {
        return false;
    }
    sheet.clear();
    int previousRow = 0;
    for (; cells.HasRow(); cells.MoveNext()) {
        const int row = cells.GetIntAt(brx::kCellRowAt);
        // A changed row number opens a new row, so cells numbered 1, 1, 2, 2 give two rows of two.
        // Within a row the cells keep the order they come in, as the column number is not read.
        // The empty check opens the first row even for a cell numbered 0.
        if (sheet.empty() || row != previousRow) {
            sheet.emplace_back();
            previousRow = row;
        }
        ExcelCell& cell = sheet.back().emplace_back();
        readCell(cells, cell);
        for (auto& border : cell.borders) {
            // When the border rows run out, the remaining borders keep their defaults and the
            // cells are still read.
            if (!borders.HasRow()) {
                break;
            }
            border.lineStyle = borders.GetIntAt(0);
            border.weight = borders.GetIntAt(1);
            border.colour = static_cast<reports::ColorRef>(borders.GetStringAt(2).toLongLong());
            borders.MoveNext();
        }
    }
    return true;
}

}  // namespace support
