/*
 * Builds unit rows as lists of texts and writes them into a one-sheet workbook for the import
 * tests to read back. A row starts with nine fixed cells and the viewpoint blocks are appended
 * from column 10, so a test can spoil one cell by its index before the workbook is written. The
 * writer places headings and rows by the same row constants the import uses, which keeps both
 * sides aligned.
 */
#include "tests/settings/UnitListWorkbook.h"

#include "gridloom/CGridloomBuilder.h"
#include "settings/UnitListImport.h"

namespace tests {

QStringList unitListRow(const QString& name, const QString& term, const QString& selfMade, const QStringList& blocks) {
    QStringList row = {name, term, u"1"_qs, u"10"_qs, u"1"_qs, selfMade, u"0"_qs, u"0"_qs, u"0"_qs};
    row << blocks;
    return row;
}

QStringList unitListBlock() {
    // The second block holds seven dashes, which end the viewpoints.
    return {u"知識・技能"_qs, u"0"_qs, u"50"_qs, u"40"_qs, u"A文"_qs, u"B文"_qs, u"C文"_qs,
            u"-"_qs,          u"-"_qs, u"-"_qs,  u"-"_qs,  u"-"_qs,   u"-"_qs,   u"-"_qs};
}

bool writeUnitListWorkbook(const QString& path, const QString& sheetName, const std::vector<QStringList>& unitRows,
                           bool legacy) {
    gridloom::CGridloomBuilder builder;
    builder.SelectSheet(1u);
    builder.SetSheetName(sheetName);
    const QStringList headings = {u"単元名"_qs,
                                  u"学期"_qs,
                                  u"回数"_qs,
                                  u"重み"_qs,
                                  u"使用フラグ"_qs,
                                  u"自作フラグ"_qs,
                                  u"得点\nロックフラグ"_qs,
                                  u"関意態\nロックフラグ"_qs,
                                  u"配点\nロックフラグ"_qs,
                                  u"観点1"_qs,
                                  u"裏フラグ1"_qs,
                                  u"満点1"_qs,
                                  u"期待得点1"_qs};
    // List indexes start at 0 and sheet columns at 1.
    for (int column = 0; column < headings.size(); ++column) {
        builder.SelectCells(settings::unitlist::kHeadingRow, column + 1, 1, 1);
        builder.SetText(headings[column]);
    }
    for (std::size_t row = 0; row < unitRows.size(); ++row) {
        for (int column = 0; column < unitRows[row].size(); ++column) {
            builder.SelectCells(settings::unitlist::kFirstUnitRow + static_cast<unsigned>(row), column + 1, 1, 1);
            builder.SetText(unitRows[row][column]);
        }
    }
    // The builder's flag has the opposite sense: legacy false is passed as true.
    return builder.Save(path, !legacy);
}

}  // namespace tests
