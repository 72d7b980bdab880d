/*
 * Writes a workbook with the builder, imports it through the template reader and builds a report
 * page from one of its sheets. The reader reaches the import through an installed factory, and the
 * imported sheets stay with the definition, which hands their cells to OnTemplateCell while a page
 * is built. Files that cannot be opened as workbooks are tried on the reader directly.
 */
#include "gridloom/CGridloomBuilder.h"
#include "reports/book/CReportBase.h"
#include "reports/book/GridloomTemplateReader.h"
#include "reports/book/TemplateWorkbookReader.h"
#include "reports/engine/CExReport.h"
#include "tests/reports/engine/ReportFixture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace reports;
using gridloom::CGridloomBuilder;
using gridloom::EBorder;
using gridloom::ELineStyle;
using gridloom::ELineWeight;

namespace {

// A definition that writes every template cell's value.
class CopyingDefinition : public CReportBase {
public:
    using CReportBase::CReportBase;
    // Copies the text and nothing else. The border, bold font and merge checked on the built page
    // come from BuildPageFromTemplate itself.
    void OnTemplateCell(int page, int column, int row, ExcelCell& cell) override {
        if (!cell.value.isEmpty()) {
            book()->SetCellText(page, column, row, cell.value);
        }
    }
};

// A template of six sheets as a teacher's office program would save it: every sheet three rows by three columns
// (the extent markers one past them), a bold heading with a top line and a merged pair below it.
QString writeTemplate(const QString& path) {
    CGridloomBuilder builder;
    // A new builder already has one sheet, so the loop starts at 1 and adds five to make six.
    for (int i = 1; i < kTemplateSheetsSmall; ++i) {
        EXPECT_TRUE(builder.NewSheet(QStringLiteral("S%1").arg(i)));
    }
    for (unsigned s = 1; s <= kTemplateSheetsSmall; ++s) {
        EXPECT_TRUE(builder.SelectSheet(s));
        // Text, font, border and merge apply to the range selected last, so a selection has to
        // come before them.
        builder.SelectRange(u"A4"_qs);
        builder.SetText(u"$RowEnd$"_qs);
        builder.SelectRange(u"D1"_qs);
        builder.SetText(u"$ColEnd$"_qs);
        builder.SelectRange(u"B2"_qs);
        builder.SetText(QStringLiteral("見出し%1").arg(s));
        builder.SetFont(u"ＭＳ ゴシック"_qs, 12, u"太字"_qs, 1);
        builder.SetBorder(EBorder::EdgeTop, ELineStyle::Continuous, ELineWeight::Medium, 0);
        builder.SelectRange(u"B3:C3"_qs);
        EXPECT_TRUE(builder.MergeCells(true));
    }
    EXPECT_TRUE(builder.Save(path, true));
    return path;
}

}  // namespace

TEST(GridloomTemplateReader, ImportsAWorkbookTheBuilderWrote) {
    tests::TempFolder folder;
    const QString path = writeTemplate(folder.file(u"template.xlsx"_qs));
    InstallTemplateReaderFactory(MakeGridloomTemplateReader);
    CExReport control;
    CReportBook book;
    CopyingDefinition definition(book, tests::NoClassSource(), &control);
    ASSERT_TRUE(definition.ImportTemplateWorkbook(path));
    // The factory is shared by the whole program, so it is taken out again once the import is
    // done.
    InstallTemplateReaderFactory({});

    ASSERT_EQ(definition.templateSheets().size(), size_t(kTemplateSheetsSmall));
    const TemplateSheet& sheet = definition.templateSheets().back();
    ASSERT_EQ(sheet.size(), 3u) << "rows up to the $RowEnd$ marker";
    ASSERT_EQ(sheet[0].size(), 3u) << "columns up to the $ColEnd$ marker";
    // Template sheets are indexed by row and then column, from 0: B2 is [1][1] and B3 is [2][1].
    const ExcelCell& heading = sheet[1][1];
    EXPECT_EQ(heading.value, u"見出し6"_qs);
    EXPECT_EQ(heading.fontStyle, u"太字"_qs);
    EXPECT_EQ(heading.fontSize, 12);
    EXPECT_EQ(heading.borders[0].lineStyle, kLineContinuous);
    EXPECT_EQ(heading.borders[0].weight, kWeightMedium);
    EXPECT_TRUE(sheet[2][1].mergeOrigin);
    EXPECT_EQ(sheet[2][1].mergeColumns, 2);
    EXPECT_TRUE(sheet[2][2].merged);

    control.SetBook(definition.book(), kSheetView, kPortrait);
    definition.BuildPageFromTemplate(0, sheet);
    const CReportCell* cell = definition.book()->pageAt(0)->cellAt(1, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text, u"見出し6"_qs);
    EXPECT_EQ(cell->borders[kEdgeTop].style, kBorderMedium);
    EXPECT_TRUE(definition.book()->fontSlots[static_cast<size_t>(cell->fontSlot)].style & kSlotBold);
    // Here the column comes first, so (1, 2) is B3, the cell the template holds at [2][1].
    EXPECT_TRUE(definition.book()->pageAt(0)->cellAt(1, 2)->isAnchor);
    // The control is declared before the book and outlives it, so it is unbound here.
    control.SetBook(nullptr, kSheetView, kPortrait);
}

TEST(GridloomTemplateReader, AFileThatIsNoWorkbookDoesNotOpen) {
    tests::TempFolder folder;
    GridloomTemplateReader reader;
    EXPECT_FALSE(reader.Open(folder.write(u"plain.xls"_qs, "not a workbook")));
    EXPECT_FALSE(reader.Open(folder.file(u"missing.xls"_qs)));
    EXPECT_EQ(reader.SheetCount(), 0);
}
