#include "support/reports/FormatTables.h"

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

constexpr std::array kLargeLayout = {6, 6, 7, 7, 9, 9};
constexpr int kLargeSheetCount = 44;

void addSheetRow(store::XmlTableCursor& cursor, const SheetPlace& place, const QString& name,
                 const TemplateSheet& sheet) {
    cursor.AddAttributeInt(brx::kGradeField, place.grade);
    cursor.AddAttribute(brx::kFormatNameField, name);
    cursor.AddAttributeInt(brx::kSheetNumberField, place.sheetNumber);
    cursor.AddFieldInt(brx::kGradeField, place.grade);
    cursor.AddField(brx::kFormatNameField, name);
    cursor.AddFieldInt(brx::kColumnCountField, sheet.empty() ? 0 : static_cast<int>(sheet.front().size()));
    cursor.AddFieldInt(brx::kRowCountField, static_cast<int>(sheet.size()));
    cursor.AddRow();
}

void addCellRow(store::XmlTableCursor& cursor, const SheetPlace& place, int row, int column, const ExcelCell& c) {
    cursor.AddAttributeInt(brx::kGradeField, place.grade);
    cursor.AddAttributeInt(brx::kRowField, row);
    cursor.AddAttributeInt(brx::kColumnField, column);
    cursor.AddAttributeInt(brx::kSheetNumberField, place.sheetNumber);
    cursor.AddFieldInt(brx::kGradeField, place.grade);
    cursor.AddFieldInt(brx::kRowField, row);
    cursor.AddFieldInt(brx::kColumnField, column);
    cursor.AddField(brx::kTextField, c.value.left(brx::kTextLength));
    cursor.AddFieldDouble(brx::kWidthField, c.columnWidth);
    cursor.AddFieldDouble(brx::kHeightField, c.rowHeight);
    cursor.AddFieldLong(brx::kFontColourField, c.fontColour);
    cursor.AddFieldLong(brx::kInteriorColourField, c.interiorColour);
    cursor.AddFieldInt(brx::kOrientationField, c.orientation);
    cursor.AddFieldBool(brx::kWrapField, c.wrap);
    cursor.AddFieldBool(brx::kMergeOriginField, c.mergeOrigin);
    cursor.AddFieldBool(brx::kMergedField, c.merged);
    cursor.AddFieldInt(brx::kMergeColumnField, c.mergeOriginColumn);
    cursor.AddFieldInt(brx::kMergeRowField, c.mergeOriginRow);
    cursor.AddFieldInt(brx::kMergeRowsField, c.mergeRows);
    cursor.AddFieldInt(brx::kMergeColumnsField, c.mergeColumns);
    cursor.AddField(brx::kFontNameField, c.fontName.left(brx::kFontNameLength));
    cursor.AddFieldLong(brx::kFontSizeField, c.fontSize);
    cursor.AddField(brx::kFontStyleField, c.fontStyle.left(brx::kFontStyleLength));
    cursor.AddFieldInt(brx::kUnderlineField, c.underline);
    cursor.AddFieldInt(brx::kHorizontalField, c.horizontal);
    cursor.AddFieldInt(brx::kVerticalField, c.vertical);
    cursor.AddRow();
}

void addBorderRows(store::XmlTableCursor& cursor, const SheetPlace& place, int row, int column, const ExcelCell& c) {
    for (int position = 0; position < brx::kBordersPerCell; ++position) {
        const reports::ExcelCellBorder& b = c.borders[static_cast<size_t>(position)];
        cursor.AddAttributeInt(brx::kGradeField, place.grade);
        cursor.AddAttributeInt(brx::kColumnField, column);
        cursor.AddAttributeInt(brx::kRowField, row);
        cursor.AddAttributeInt(brx::kBorderPositionField, position);
        cursor.AddAttributeInt(brx::kSheetNumberField, place.sheetNumber);
        cursor.AddFieldInt(brx::kLineStyleField, b.lineStyle);
        cursor.AddFieldInt(brx::kLineWeightField, b.weight);
        cursor.AddFieldLong(brx::kLineColourField, b.colour);
        cursor.AddRow();
    }
}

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
    const int count = static_cast<int>(sheets.size());
    for (int index = 0; index < count && written; ++index) {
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
    written = written && sheetRows.InsertRows({}, {}, brx::kSheetTable) &&
              cellRows.InsertRows({}, {}, brx::kCellTable) && borderRows.InsertRows({}, {}, brx::kBorderTable) &&
              sheetRows.Save();
    if (!written) {
        // Nothing half-written stays loaded for a later save to write.
        store::MyXmlRWApp::ReleaseXML(archive, brx::kDocument);
    }
    return written;
}

int CountFormatSheets(const QString& archive, int grade) {
    store::XmlTableCursor cursor;
    if (!cursor.Open(archive, brx::kDocument) ||
        !cursor.Select(brx::kSheetTable, platform::xml::attributeCondition(brx::kGradeField, grade), true)) {
        return -1;
    }
    // The cursor counts an empty selection as -1: here it is a format without the grade's sheets.
    return std::max(cursor.GetRowCount(), 0);
}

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
        if (sheet.empty() || row != previousRow) {
            sheet.emplace_back();
            previousRow = row;
        }
        ExcelCell& cell = sheet.back().emplace_back();
        readCell(cells, cell);
        for (auto& border : cell.borders) {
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
