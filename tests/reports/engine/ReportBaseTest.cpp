/*
 * Exercises the base of the report definitions without a real template file: building a page step
 * by step, writing cells from descriptors, importing a template workbook and laying a page out
 * from one of its sheets. Small subclasses record which hooks the base class calls, and a reader
 * that serves sheets from memory takes the place of the workbook parser. The tests act through the
 * definition or the view's book and then read the result back from the book's pages. Tests that
 * expect message boxes queue an answer first and then check which messages appeared.
 */
#include "reports/book/CReportBase.h"
#include "reports/book/ReportTexts.h"
#include "reports/book/TemplateWorkbookReader.h"
#include "reports/engine/CExReport.h"
#include "reports/engine/ReportFileDialogs.h"
#include "tests/reports/engine/ReportFixture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace reports;

namespace {

// A definition that records the building steps it is asked for and the template cells it sees.
class RecordingDefinition : public CReportBase {
public:
    using CReportBase::CReportBase;

    int SetupFonts() override { return step("fonts"); }
    int SetupRowHeights() override { return step("rows"); }
    int SetupColumnWidths() override { return step("columns"); }
    int SetupBorders() override { return step("borders"); }
    int SetupMerges() override { return step("merges"); }
    int SetupHeadings() override { return step("headings"); }
    int SetupNotes() override { return step("notes"); }
    int SetupExtras() override { return step("extras"); }
    // Returns a value unlike the 0 of the other steps, so that a test can tell that BuildPage
    // hands back the body's result and not that of an earlier step.
    int SetupBody() override {
        step("body");
        return 7;
    }
    // Laying out a template page leaves the texts to this hook, so a cell's value reaches the page
    // only if it is written here. The place is recorded even for an empty value, which lets a test
    // count the calls separately from the texts.
    void OnTemplateCell(int page, int column, int row, ExcelCell& cell) override {
        hooked.push_back({column, row});
        if (!cell.value.isEmpty()) {
            book()->SetCellText(page, column, row, cell.value);
        }
    }

    std::vector<std::string> steps;
    std::vector<std::pair<int, int>> hooked;

private:
    int step(const char* name) {
        steps.emplace_back(name);
        return 0;
    }
};

// A definition that shows the page it built at a zoom of its own, as the per-pupil sheets do.
class ZoomingDefinition : public CReportBase {
public:
    using CReportBase::CReportBase;
    static constexpr int kZoom = 85;

    // Page numbers are one-based here and zero-based in BuildPage and ShowBuiltPage, so
    // ShowPage(2) builds and shows page 1. The zoom hint is given before the page is shown, and is
    // skipped when the definition has no view.
    int ShowPage(int pageNumber) override {
        BuildPage(pageNumber - 1);
        if (view()) {
            view()->SetZoomHint(kZoom);
        }
        ShowBuiltPage(pageNumber - 1);
        return 1;
    }
};

// A workbook of sheets given in code.
class FakeWorkbook final : public TemplateWorkbookReader {
public:
    explicit FakeWorkbook(std::vector<TemplateSheet> sheets) : m_sheets(std::move(sheets)) {}
    bool Open(const QString&) override { return true; }
    int SheetCount() override { return static_cast<int>(m_sheets.size()); }
    // Sheets are selected from 1 and stored from 0. The index is stored even when it is out of
    // range, so after a false result sheet() must not be used until a valid sheet has been
    // selected.
    bool SelectSheet(int index) override {
        m_selected = index - 1;
        return m_selected >= 0 && m_selected < SheetCount();
    }
    int RowEnd() override { return static_cast<int>(sheet().size()); }
    // The first row stands for all rows, which fits the rectangular sheets that sheetOf makes. A
    // sheet without rows has no first row to ask and reports 0 columns.
    int ColumnEnd() override { return sheet().empty() ? 0 : static_cast<int>(sheet().front().size()); }
    bool ReadCells(TemplateSheet& block) override {
        block = sheet();
        return true;
    }
    void Close() override {}

private:
    const TemplateSheet& sheet() const { return m_sheets[static_cast<size_t>(m_selected)]; }
    std::vector<TemplateSheet> m_sheets;
    int m_selected = 0;
};

// The outer vector holds the rows, so a template cell is sheet[row][column], while the page's
// cellAt takes the column first: sheet[0][2] becomes cellAt(2, 0).
TemplateSheet sheetOf(int rows, int columns) {
    return TemplateSheet(static_cast<size_t>(rows), std::vector<ExcelCell>(static_cast<size_t>(columns)));
}

struct DefinitionTest : testing::Test {
    CExReport control;
    CReportBook book;
    // Must stay declared after the control and the book: members are constructed in order of
    // declaration, and the definition is handed both of them.
    RecordingDefinition definition{book, tests::NoClassSource(), &control};
    tests::TempFolder folder;

    // Imports the sheets as a workbook on disk.
    bool import(std::vector<TemplateSheet> sheets) {
        // The lambda keeps its own copy of the sheets and gives each reader a fresh one. The
        // file's content does not matter, because the fake's Open ignores the path, but the file
        // has to exist: a missing one is refused with a message of its own.
        InstallTemplateReaderFactory([sheets] { return std::make_unique<FakeWorkbook>(sheets); });
        const bool imported = definition.ImportTemplateWorkbook(folder.write(u"template.xls"_qs, "xls"));
        // The factory is global state. Clearing it keeps these sheets out of later imports, and
        // the check for an import without a reader depends on it.
        InstallTemplateReaderFactory({});
        return imported;
    }
};

}  // namespace

TEST_F(DefinitionTest, BuildPageRunsTheStepsInOrderOnAFreshPage) {
    control.book()->AddOutputPage(0);
    control.book()->AddOutputPage(1);
    definition.BuildPage(0);
    // Drops the steps recorded for page 0, so that the list compared below belongs to the build of
    // page 1 alone.
    definition.steps.clear();
    EXPECT_EQ(definition.BuildPage(1), 7) << "the body's result";
    EXPECT_EQ(definition.steps, (std::vector<std::string>{"fonts", "rows", "columns", "borders", "merges", "headings",
                                                          "notes", "extras", "body"}));
    EXPECT_EQ(definition.currentPage(), 1);
    // None of the recording steps writes a cell, so this text can only be gone after the next
    // build if the page was emptied first.
    control.book()->SetCellText(1, 0, 0, u"古い"_qs);
    definition.BuildPage(1);
    EXPECT_EQ(definition.book()->pageAt(1)->cellAt(0, 0), nullptr) << "built afresh";
    EXPECT_EQ(definition.book()->outputPages, (std::vector<int>{0, 1}));

    definition.SetLandscape();
    EXPECT_EQ(control.paperMm(), QSize(297, 210));
    EXPECT_TRUE(definition.landscape());
    definition.SetPortrait();
    EXPECT_EQ(control.paperMm(), QSize(210, 297));
}

TEST(ReportViews, TheControlTakesTheDefinitionsZoomAndAPrinterTheBookAndThePage) {
    CExReport control;
    BookPrinter printer;
    for (BookPrinter* view : {static_cast<BookPrinter*>(&control), &printer}) {
        const bool shown = view == &control;
        CReportBook book;
        ZoomingDefinition definition(book, tests::NoClassSource(), view);
        definition.SetLandscape();
        definition.ShowPage(2);
        EXPECT_EQ(view->book(), &book) << shown;
        EXPECT_EQ(view->currentPage(), 1) << shown;
        EXPECT_EQ(view->paperMm(), QSize(297, 210)) << shown;
    }
    // The zoom is a factor, 0.85 for a hint of 85. Rounding after multiplying by 100 keeps a
    // floating-point remainder from failing the comparison.
    EXPECT_EQ(qRound(control.zoom() * 100), ZoomingDefinition::kZoom);
}

TEST_F(DefinitionTest, CellHelpersWriteFromTheirDescriptors) {
    definition.BuildPage(0);
    control.book()->SetFontSlot(2, 105, 0);
    const CellDescriptor cells[] = {
        {1, 1, u"見出し", kFormatCentre, 0x00FFFF, 0x0000FF, 2},
        {-1, 2, u"場所なし", 0, kNoFill, 0, 2},
        {2, -1, u"場所なし", 0, kNoFill, 0, 2},
        {3, 3, nullptr, 0, kNoFill, 0, 2},
        {4, 4, u"黒", 0, kNoFill, 0, 2},
    };
    definition.PutCells(cells);
    const CReportPage& page = *definition.book()->pageAt(0);
    ASSERT_NE(page.cellAt(1, 1), nullptr);
    EXPECT_EQ(page.cellAt(1, 1)->text, u"見出し"_qs);
    EXPECT_EQ(page.cellAt(1, 1)->format, kFormatCentre);
    EXPECT_EQ(page.cellAt(1, 1)->background, 0x00FFFFu);
    EXPECT_EQ(page.cellAt(1, 1)->textColour, 0x0000FFu);
    EXPECT_EQ(page.cellAt(4, 4)->textColour, 0u) << "a descriptor's 0 is black";
    EXPECT_EQ(page.cellAt(3, 3), nullptr) << "without a text the descriptor is left out";
    EXPECT_EQ(page.lastUsedRow, 4);

    // Format, background and font come from the descriptor, while the text and the place (5, 6)
    // are given by the call. A colour of 0 means "take the descriptor's" here, whereas in a
    // descriptor itself 0 is plain black.
    definition.PutCell(cells[0], u"赤"_qs, 5, 6, 0x000080);
    EXPECT_EQ(page.cellAt(5, 6)->textColour, 0x000080u);
    definition.PutCell(cells[0], u"既定"_qs, 5, 7, 0);
    EXPECT_EQ(page.cellAt(5, 7)->textColour, 0x0000FFu) << "0 takes the descriptor's colour";

    const CellDescriptor number{0, 0, nullptr, kFormatRight, kNoFill, 0, 2};
    struct Case {
        double numerator;
        double denominator;
        const char16_t* text;
    };
    int row = 10;
    // Percentages are cut towards zero, not rounded: 2 of 3 is 66.67 and gives 66, and -1 of 3 is
    // -33.3 and gives -33, where rounding down would give -34. A denominator of 0 gives 0 instead
    // of a division.
    for (const Case& c : {Case{1, 0, u"0"}, Case{2, 3, u"66"}, Case{-1, 3, u"-33"}}) {
        definition.PutPercent(number, 0, row, c.numerator, c.denominator);
        EXPECT_EQ(page.cellAt(0, row)->text, QString::fromUtf16(c.text));
        ++row;
    }
    definition.PutNumberWithOffsets(number, 42, 1, 10, 0.5, -1.0);
    EXPECT_EQ(page.cellAt(1, 10)->text, u"42"_qs);
    EXPECT_EQ(page.cellAt(1, 10)->textOffsetTop, -1.0);
}

TEST_F(DefinitionTest, AlternateRowsAreShadedOnThePageBeingBuilt) {
    definition.BuildPage(0);
    definition.BuildPage(1);
    // The second argument is a count of columns: with 3, column 2 is shaded and column 3 is not.
    // No page is passed, so the shading has to land on page 1, the one built last.
    EXPECT_EQ(definition.ShadeAlternateRows(10, 3), 1);
    const CReportPage& built = *definition.book()->pageAt(1);
    for (const int row : {6, 8}) {
        EXPECT_EQ(built.cellAt(2, row)->background, kAlternateRowColour) << row;
    }
    EXPECT_EQ(built.cellAt(2, 7), nullptr);
    EXPECT_EQ(built.cellAt(3, 6), nullptr);
    EXPECT_EQ(definition.book()->pageAt(0)->cellAt(0, 6), nullptr) << "the first page is left alone";
}

TEST(ExcelCellRecord, StartsWithTheProgramsDefaults) {
    ExcelCell cell;
    // A value other than the default, to show that InitExcelCell overwrites what a cell already
    // holds.
    cell.fontSize = 20;
    InitExcelCell(cell);
    EXPECT_EQ(cell.fontName, u"ＭＳ ゴシック"_qs);
    EXPECT_EQ(cell.fontSize, 8);
    EXPECT_EQ(cell.fontStyle, u"標準"_qs);
    EXPECT_EQ(cell.underline, 1);
    EXPECT_EQ(cell.horizontal, -4131);
    EXPECT_EQ(cell.vertical, -4108);
    EXPECT_EQ(cell.interiorColour, 0xFFFFFFu);
    EXPECT_EQ(cell.borders[5].lineStyle, -4142);
    EXPECT_EQ(cell.borders[5].weight, 2);
}

TEST_F(DefinitionTest, AWorkbookThatIsNoTemplateLeavesTheEarlierTemplates) {
    tests::ScriptedPrompter prompts;
    // This import is the baseline: its six sheets must still be there after each refused import
    // below.
    ASSERT_TRUE(import(std::vector<TemplateSheet>(6, sheetOf(2, 2))));
    ASSERT_EQ(definition.templateSheets().size(), 6u);

    prompts.answerMessage();
    EXPECT_FALSE(import(std::vector<TemplateSheet>(7, sheetOf(2, 2))));
    EXPECT_EQ(prompts.messageTexts().back(), QString::fromUtf16(kTemplateSheetCountMessage));
    EXPECT_EQ(definition.templateSheets().size(), 6u) << "the earlier import stays";

    std::vector<TemplateSheet> withEmpty(6, sheetOf(2, 2));
    // A sheet without rows, for which the fake reports 0 rows and 0 columns. No answer is queued
    // because this refusal must not open a message box, so the count of messages stays at 1.
    withEmpty[3] = TemplateSheet{};
    EXPECT_FALSE(import(withEmpty));
    EXPECT_EQ(prompts.messages().size(), 1u) << "an empty sheet says nothing";
    EXPECT_EQ(definition.templateSheets().size(), 6u);

    std::vector<TemplateSheet> manyFonts(6, sheetOf(1, 18));
    for (int c = 0; c < 18; ++c) {
        // Sizes 8 to 25 make 18 different fonts, one more than the 17 allowed.
        manyFonts[2][0][static_cast<size_t>(c)].fontSize = 8 + c;
    }
    prompts.answerMessage();
    EXPECT_FALSE(import(manyFonts));
    EXPECT_TRUE(prompts.messageTexts().back().contains(u"17"_qs)) << "the message names the limit";

    prompts.answerMessage();
    // A workbook of 44 sheets gets past the check on the number of sheets, so it is the width that
    // is refused: 1025 columns is one more than the limit of 1024.
    EXPECT_FALSE(import(std::vector<TemplateSheet>(44, sheetOf(1, 1025))));
    EXPECT_TRUE(prompts.messageTexts().back().contains(u"1024"_qs));

    prompts.answerMessage();
    // No reader is installed at this point either, yet the message is the one for a missing file,
    // so the file is looked for before a reader is needed.
    EXPECT_FALSE(definition.ImportTemplateWorkbook(folder.file(u"gone.xls"_qs)));
    EXPECT_EQ(prompts.messageTexts().back(), QString::fromUtf16(kTemplateMissingMessage));
    prompts.answerFile(std::nullopt);
    EXPECT_EQ(AskTemplateWorkbook(nullptr), std::nullopt) << "cancelled";
    EXPECT_FALSE(prompts.fileQuestions().back().save);
    EXPECT_EQ(prompts.fileQuestions().back().filter, u"Microsoft Office Excelブック(*.xls)"_qs);

    prompts.answerMessage();
    // The file exists this time, so the import gets as far as asking for a reader and fails there
    // with the other message.
    EXPECT_FALSE(definition.ImportTemplateWorkbook(folder.write(u"template.xls"_qs, "xls")))
        << "no workbook reader is installed";
    EXPECT_EQ(prompts.messageTexts().back(), QString::fromUtf16(kTemplateUnreadableMessage));
    EXPECT_EQ(definition.templateSheets().size(), 6u);
}

TEST_F(DefinitionTest, APageFromATemplateTakesItsCellsApartFromTheirTexts) {
    TemplateSheet sheet = sheetOf(3, 4);
    for (auto& row : sheet) {
        for (ExcelCell& cell : row) {
            // Row heights are taken at 96 units to the inch: 10 mm is about 37.8 units, and 37.8 *
            // 25.4 / 96 gives the 10 mm back.
            cell.rowHeight = 96 / 25.4 * 10;  // 10 mm
            cell.columnWidth = 2;
            cell.value = u"値"_qs;
        }
    }
    // A template cell's borders are ordered top, bottom, left, right, as the expectations on the
    // page's edges show.
    auto& thin = sheet[0][0];
    thin.borders[0] = {kLineContinuous, kWeightThin, 0};
    thin.borders[3] = {kLineContinuous, kWeightMedium, 0};
    thin.borders[1] = {-4119, kWeightThin, 0};  // double
    thin.borders[2] = {kLineContinuous, 1, 0};  // hairline
    thin.horizontal = kAlignRight;
    thin.wrap = true;
    thin.interiorColour = 0x00FF00;
    sheet[0][1].underline = kUnderlineSingle;  // same face, size and style: another font for the underline
    // A merged area of 2 columns by 3 rows from (2, 0).
    for (int r = 0; r < 3; ++r) {
        for (int c = 2; c < 4; ++c) {
            ExcelCell& cell = sheet[static_cast<size_t>(r)][static_cast<size_t>(c)];
            cell.merged = true;
            cell.borders[0] = {kLineContinuous, kWeightThin, 0};
            // The covered cells get a size of their own so that the count of fonts at the end can
            // show that they take no font slot. The anchor, also set by this loop, is put back to
            // 12 below.
            cell.fontSize = 30;
        }
    }
    sheet[0][2].mergeOrigin = true;
    sheet[0][2].mergeColumns = 2;
    sheet[0][2].mergeRows = 3;
    sheet[0][2].fontSize = 12;

    definition.BuildPageFromTemplate(0, sheet);
    const CReportPage& page = *definition.book()->pageAt(0);
    EXPECT_NEAR(page.rowHeightsMm[0], 10, 1e-9);
    // A column width counts characters of 11 pixels each: 2 characters are 22 pixels, which at 96
    // pixels to the inch is about 5.82 mm.
    EXPECT_NEAR(page.columnWidthsMm[0], 2 * 11 * 25.4 / 96, 1e-9);
    const CReportCell& first = *page.cellAt(0, 0);
    EXPECT_EQ(first.borders[kEdgeTop].style, kBorderThin);
    EXPECT_EQ(first.borders[kEdgeBottom].style, 0) << "double lines are not drawn";
    EXPECT_EQ(first.borders[kEdgeLeft].style, 0) << "nor hairlines";
    // The neighbour's left edge is read only after this call. The medium line was given as the
    // right border of (0, 0) and is expected as the left edge of (1, 0).
    control.book()->RecalcPage(0);
    EXPECT_EQ(page.cellAt(1, 0)->borders[kEdgeLeft].style, kBorderMedium) << "the right line moves to the neighbour";
    // Only right alignment and wrapping were set on this cell. The middle part comes from its
    // vertical alignment, which was left at the default.
    EXPECT_EQ(first.format, kFormatRight | kFormatMiddle | kFormatWrap);
    EXPECT_EQ(first.background, 0x00FF00u);
    EXPECT_EQ(first.text, u"値"_qs) << "the hook wrote it";
    EXPECT_NE(first.fontSlot, page.cellAt(1, 0)->fontSlot);
    const ReportFontSlot& slot = definition.book()->fontSlots[static_cast<size_t>(page.cellAt(1, 0)->fontSlot)];
    EXPECT_EQ(slot.style, 64 | 16 | 4) << "text, underlined, gothic";
    // Slots hold sizes in tenths of a point, so 8 points are stored as 80 and the anchor's 12
    // points as 120.
    EXPECT_EQ(slot.size, 80);

    const CReportCell& anchor = *page.cellAt(2, 0);
    EXPECT_TRUE(anchor.isAnchor);
    EXPECT_EQ(anchor.mergeColumns, 2);
    EXPECT_EQ(anchor.mergeRows, 3);
    EXPECT_EQ(definition.book()->fontSlots[static_cast<size_t>(anchor.fontSlot)].size, 120);
    const CReportCell& covered = *page.cellAt(3, 2);
    EXPECT_EQ(covered.borders[kEdgeTop].style, kBorderThin) << "covered cells keep their borders";
    EXPECT_TRUE(covered.text.isEmpty());
    // The area covers 2 * 3 = 6 cells, each with a value. As the hook is what writes texts, a
    // single call for the anchor is also why the covered cell above has none.
    int hookedInArea = 0;
    for (const auto& [c, r] : definition.hooked) {
        hookedInArea += c >= 2 ? 1 : 0;
    }
    EXPECT_EQ(hookedInArea, 1) << "only the anchor of the area is hooked";
    int defined = 0;
    for (const ReportFontSlot& s : definition.book()->fontSlots) {
        defined += s.created ? 1 : 0;
    }
    EXPECT_EQ(defined, 3) << "the plain font, the underlined one and the anchor's";
}

// A template's numbers come from a file: font sizes, row heights and column widths are held to what a sheet holds
// (no overflow of the font's size, no NaN on the page), and a merge running off the page is refused once.
TEST_F(DefinitionTest, ATemplatesSizesAreHeldToWhatASheetHolds) {
    tests::ScriptedPrompter prompts;
    // One answer for one expected box: the sizes are corrected silently, and only the merge is
    // reported.
    prompts.answerMessage();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // A row takes the height of its last cell, a column the width of its last row's cell.
    TemplateSheet sheet = sheetOf(3, 3);
    // Stored in tenths of a point, this size would overflow an int, so it has to be limited before
    // it is multiplied: 409 * 10 gives the 4090 expected below.
    sheet[0][0].fontSize = std::numeric_limits<int>::max();
    sheet[0][1].fontSize = -5;
    sheet[0][1].fontName = u"ＭＳ 明朝"_qs;
    sheet[0][2].rowHeight = kNaN;
    sheet[1][2].rowHeight = kInfinity;
    sheet[2][2].rowHeight = -kInfinity;
    sheet[2][0].columnWidth = kNaN;
    sheet[2][1].columnWidth = 1e300;
    sheet[2][2].columnWidth = -kInfinity;
    sheet[1][2].mergeOrigin = true;
    sheet[1][2].merged = true;
    // Starting from column 2, adding this count would overflow an int, so the check for the page's
    // edge must not rely on a plain sum.
    sheet[1][2].mergeColumns = std::numeric_limits<int>::max();
    sheet[1][2].mergeRows = 1;
    definition.BuildPageFromTemplate(0, sheet);

    const CReportPage& page = *definition.book()->pageAt(0);
    EXPECT_EQ(page.rowHeightsMm[0], 0) << "a height that is no number is none";
    // An infinite height is cut to 409.5 units, about 108.35 mm, while a negative one becomes 0
    // like NaN.
    EXPECT_NEAR(page.rowHeightsMm[1], 409.5 * 25.4 / 96, 1e-9) << "the highest row a sheet holds";
    EXPECT_EQ(page.rowHeightsMm[2], 0);
    EXPECT_EQ(page.columnWidthsMm[0], 0);
    EXPECT_NEAR(page.columnWidthsMm[1], 255 * 11 * 25.4 / 96, 1e-9) << "the widest column a sheet holds";
    EXPECT_EQ(page.columnWidthsMm[2], 0);
    for (int r = 0; r < 3; ++r) {
        // A single NaN or infinite height carried into the pixel values would show up here.
        EXPECT_TRUE(std::isfinite(page.rowPixels[static_cast<size_t>(r)])) << r;
    }
    const auto sizeOf = [&](int column, int row) {
        return definition.book()->fontSlots[static_cast<size_t>(page.cellAt(column, row)->fontSlot)].size;
    };
    EXPECT_EQ(sizeOf(0, 0), 4090) << "409 points, the largest a sheet holds";
    EXPECT_EQ(sizeOf(1, 0), 10) << "1 point, the smallest";
    EXPECT_FALSE(page.cellAt(2, 1)->isAnchor) << "the merge runs off the page";
    EXPECT_EQ(prompts.messageTexts(), QStringList{QString::fromUtf16(kCellLimitMessage)});
}

// One row of 5,000 cells: the page takes the first 1,024 and says once that the rest is beyond it, not once for
// every cell (11,928 boxes before).
TEST_F(DefinitionTest, CellsBeyondThePageAreToldOnce) {
    tests::ScriptedPrompter prompts;
    prompts.answerMessage();
    TemplateSheet wide = sheetOf(1, 5000);
    for (size_t c = 0; c < wide[0].size(); ++c) {
        // Each cell holds its own column number, so the text "1023" in the last column proves that
        // the cells were neither shifted nor overwritten by the 3,976 beyond the edge.
        wide[0][c].value = QString::number(c);
    }
    definition.BuildPageFromTemplate(0, wide);
    EXPECT_EQ(prompts.messageTexts(), QStringList{QString::fromUtf16(kCellLimitMessage)});
    const CReportPage& page = *definition.book()->pageAt(0);
    ASSERT_NE(page.cellAt(kReportColumns - 1, 0), nullptr);
    EXPECT_EQ(page.cellAt(kReportColumns - 1, 0)->text, u"1023"_qs);
    EXPECT_EQ(page.lastUsedColumn, kReportColumns - 1);

    // And a sheet taller than the page, built on its own: told once as well.
    prompts.answerMessage();
    TemplateSheet tall = sheetOf(kReportRows + 50, 2);
    definition.BuildPageFromTemplate(0, tall);
    // The prompter keeps counting across both builds, so 2 means one message for the wide sheet
    // and one for the tall one.
    EXPECT_EQ(prompts.messages().size(), 2u);
    // These cells were given no value, so the last used row follows from the cells laid out and
    // not from texts.
    EXPECT_EQ(definition.book()->pageAt(0)->lastUsedRow, kReportRows - 1);
}
