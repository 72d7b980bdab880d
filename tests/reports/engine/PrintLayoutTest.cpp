#include "reports/engine/PrintLayout.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace reports;

namespace {

const QSize kA4(210, 297);
const QSize kA4Landscape(297, 210);

// A page whose columns are 15 mm and rows 10 mm, with title columns and rows of 10 mm.
CReportPage pageWithBreaks(std::vector<int> columns, std::vector<int> rows, int titleColumns, int titleRows) {
    CReportPage page;
    for (auto& w : page.columnWidthsMm) {
        w = 15;
    }
    for (auto& h : page.rowHeightsMm) {
        h = 10;
    }
    for (int c = 0; c < titleColumns; ++c) {
        page.columnWidthsMm[static_cast<size_t>(c)] = 10;
    }
    page.titleColumns = titleColumns;
    page.titleRows = titleRows;
    page.columnBreaks = std::move(columns);
    page.rowBreaks = std::move(rows);
    page.lastUsedColumn = page.columnBreaks.empty() ? 0 : page.columnBreaks.back() - 1;
    page.lastUsedRow = page.rowBreaks.empty() ? 0 : page.rowBreaks.back() - 1;
    return page;
}

}  // namespace

TEST(PrintLayout, DefaultMarginsBindOnTheLeftOrTheTopAndCentreTheTable) {
    struct Case {
        const char* name;
        QSize paper;
        bool landscape;
        bool centre;
        double width;
        double height;
        StoredMargins unprintable;
        StoredMargins expected;
    };
    const Case cases[] = {
        {"portrait", kA4, false, false, 100, 100, {}, {1700, 1000, 1000, 1000}},
        {"landscape", kA4Landscape, true, false, 100, 100, {}, {1000, 1700, 1000, 1000}},
        {"portrait centred 150 mm wide", kA4, false, true, 150, 200, {0, 0, 0, 0}, {2900, 4750, 2900, 4750}},
        {"portrait centred, too wide to centre", kA4, false, true, 205, 290, {0, 0, 0, 0}, {1700, 500, 500, 500}},
        {"landscape centred", kA4Landscape, true, true, 200, 150, {0, 0, 0, 0}, {4750, 2900, 4750, 2900}},
        {"landscape centred, too high", kA4Landscape, true, true, 290, 205, {0, 0, 0, 0}, {500, 1700, 500, 500}},
        {"never inside the unprintable edges", kA4, false, true, 190, 280, {1000, 900, 0, 0}, {1700, 900, 1000, 900}},
    };
    for (const Case& c : cases) {
        const PaperSpace space{c.paper, {}, false, false, 1.0};
        EXPECT_EQ(defaultMargins(c.width, c.height, space, c.landscape, c.centre, c.unprintable), c.expected) << c.name;
    }
    // The stamps' bands come off the height that is centred.
    const PaperSpace stamped{kA4, {}, true, true, 1.0};
    EXPECT_EQ(defaultMargins(150, 200, stamped, false, true, {0, 0, 0, 0}).top, (297 - 200 - 2 - 8) * 50);
}

TEST(PrintLayout, PaginationSplitsByTheBreakLists) {
    struct Case {
        const char* name;
        std::vector<int> columns;
        std::vector<int> rows;
        int titleColumns;
        int titleRows;
        StoredMargins margins;
        double zoom;
        int result;
        std::vector<ReportSheetSlice> sheets;
    };
    // 210 mm less 59.8 mm of margins, 20 mm of title columns and 0.1 mm: 130.1 mm; four columns make a 60 mm block.
    const StoredMargins narrow{2990, 1000, 2990, 1000};
    const Case cases[] = {
        {"blocks of 60 mm into 130 mm",
         {2, 6, 10, 14},
         {0, 10},
         2,
         0,
         narrow,
         1.0,
         2,
         {{2, 0, 10, 10}, {10, 0, 14, 10}}},
        {"a list that does not start at the titles", {1, 6, 10}, {0, 10}, 2, 0, narrow, 1.0, kPaginateBadPage, {}},
        {"a block wider than a sheet", {2, 16}, {0, 10}, 2, 0, narrow, 1.0, kPaginateTooWide, {}},
        {"no width left", {2, 6}, {0, 10}, 2, 0, {10000, 1000, 10000, 1000}, 1.0, kPaginateTooWide, {}},
        {"a block higher than a sheet", {0, 4}, {0, 30}, 0, 0, narrow, 1.0, kPaginateTooHigh, {}},
        {"no height left", {0, 4}, {0, 10}, 0, 0, {1000, 15000, 1000, 15000}, 1.0, kPaginateTooHigh, {}},
        {"rows slice too, row by row",
         {0, 4, 8},
         {1, 11, 21, 31},
         0,
         1,
         {1000, 1000, 1000, 1000},
         2.0,
         6,
         {{0, 1, 4, 11}, {4, 1, 8, 11}, {0, 11, 4, 21}, {4, 11, 8, 21}, {0, 21, 4, 31}, {4, 21, 8, 31}}},
        {"a zoom that fits all on one sheet",
         {0, 4, 8},
         {1, 11, 21, 31},
         0,
         1,
         {1000, 1000, 1000, 1000},
         0.5,
         1,
         {{0, 1, 8, 31}}},
    };
    for (const Case& c : cases) {
        CReportPage page = pageWithBreaks(c.columns, c.rows, c.titleColumns, c.titleRows);
        const Pagination p = paginate(page, PaperSpace{kA4, c.margins, false, false, c.zoom});
        EXPECT_EQ(p.result, c.result) << c.name;
        EXPECT_EQ(p.sheets, c.sheets) << c.name;
        if (c.result > 0) {
            EXPECT_EQ(p.across * p.down, c.result) << c.name;
        } else {
            EXPECT_EQ(p.across, -1) << c.name;
        }
    }
    // One pupil a row of 10 mm under a title row: 297 mm less 20 mm of margins, 10 mm of title and 0.1 mm hold 26
    // rows. A list of 27 leaves no pupil alone on its last sheet, nor beside the list's closing rows: the slice
    // before gives rows over until the last holds three.
    std::vector<int> pupilRows;
    for (int r = 1; r <= 28; ++r) {
        pupilRows.push_back(r);
    }
    const StoredMargins plain{1000, 1000, 1000, 1000};
    CReportPage twentySeven = pageWithBreaks({0, 4}, pupilRows, 0, 1);
    const Pagination orphanless = paginate(twentySeven, PaperSpace{kA4, plain, false, false, 1.0});
    EXPECT_EQ(orphanless.sheets, (std::vector<ReportSheetSlice>{{0, 1, 4, 25}, {0, 25, 4, 28}}))
        << "24 rows and 3, not 26 and 1";
    // Two rows a sheet: the slice before has none to spare, and the last row stays alone.
    CReportPage three = pageWithBreaks({0, 4}, {1, 2, 3, 4}, 0, 1);
    const Pagination two = paginate(three, PaperSpace{kA4, {1000, 13100, 1000, 13100}, false, false, 1.0});
    EXPECT_EQ(two.sheets, (std::vector<ReportSheetSlice>{{0, 1, 4, 3}, {0, 3, 4, 4}}));

    CReportPage onlyRows = pageWithBreaks({}, {0, 10}, 0, 0);
    const Pagination single = paginate(onlyRows, PaperSpace{kA4, narrow, false, false, 1.0});
    EXPECT_EQ(single.result, 1) << "a page with only a row break list prints on one sheet";
    EXPECT_EQ(single.across, 1);
    CReportPage unsorted = pageWithBreaks({6, 2, 14, 10}, {10, 0}, 2, 0);
    paginate(unsorted, PaperSpace{kA4, narrow, false, false, 1.0});
    EXPECT_EQ(unsorted.columnBreaks, (std::vector<int>{2, 6, 10, 14}));
    EXPECT_EQ(unsorted.lastBodyColumn, 13);
    EXPECT_EQ(unsorted.lastBodyRow, 9);
}

// A block of rows under a heading (a subject's units) keeps the heading with it: the heading never ends a sheet, and
// a sheet that goes on with the rows shows the heading again below the titles, its height taken from the sheet's.
// Filler columns (the empty pupil columns of a form) join the last sheet as far as it has room and never begin a
// sheet of their own.
TEST(PrintLayout, HeadedRowsKeepTheirHeadingAndFillersOpenNoSheet) {
    // Rows of 10 mm under a title row: 26 rows a sheet, 25 below a repeated heading.
    const StoredMargins plain{1000, 1000, 1000, 1000};
    std::vector<int> everyRow;
    for (int r = 1; r <= 61; ++r) {
        everyRow.push_back(r);
    }
    struct Case {
        const char* name;
        std::vector<CReportPage::HeadedRows> headed;
        int end;  // one past the last row
        std::vector<ReportSheetSlice> sheets;
    };
    const Case cases[] = {
        {"a heading that would end the sheet goes on with its rows",
         {{1, 2, 26}, {26, 27, 41}},
         41,
         {{0, 1, 4, 26, 0, 0}, {0, 26, 4, 41, 0, 0}}},
        {"a block cut by the sheet's end shows its heading again",
         {{1, 2, 20}, {20, 21, 41}},
         41,
         {{0, 1, 4, 27, 0, 0}, {0, 27, 4, 41, 20, 21}}},
        {"a block over three sheets shows it on each",
         {{1, 2, 61}},
         61,
         {{0, 1, 4, 27, 0, 0}, {0, 27, 4, 52, 1, 2}, {0, 52, 4, 61, 1, 2}}},
        {"rows without a heading slice as before", {}, 41, {{0, 1, 4, 27, 0, 0}, {0, 27, 4, 41, 0, 0}}},
    };
    for (const Case& c : cases) {
        std::vector<int> rows(everyRow.begin(), everyRow.begin() + c.end);
        CReportPage page = pageWithBreaks({0, 4}, rows, 0, 1);
        page.headedRows = c.headed;
        const Pagination p = paginate(page, PaperSpace{kA4, plain, false, false, 1.0});
        EXPECT_EQ(p.sheets, c.sheets) << c.name;
        EXPECT_EQ(p.result, static_cast<int>(c.sheets.size())) << c.name;
    }

    // A break list of its title count alone still slices into one sheet.
    CReportPage titlesOnly = pageWithBreaks({0, 4}, {1}, 0, 1);
    titlesOnly.headedRows = {{1, 2, 5}};
    EXPECT_EQ(paginate(titlesOnly, PaperSpace{kA4, plain, false, false, 1.0}).sheets,
              (std::vector<ReportSheetSlice>{{0, 1, 4, 1, 0, 0}}));

    // Ten pupil columns of 15 mm, eight a sheet, and eight fillers: the last sheet takes three pupils (none alone)
    // and the five fillers it has room for; no sheet of fillers alone.
    std::vector<int> columns;
    for (int c = 2; c <= 20; ++c) {
        columns.push_back(c);
    }
    CReportPage form = pageWithBreaks(columns, {0, 10}, 2, 0);
    form.firstFillerColumn = 12;
    const StoredMargins narrow{2990, 1000, 2990, 1000};
    const Pagination filled = paginate(form, PaperSpace{kA4, narrow, false, false, 1.0});
    EXPECT_EQ(filled.sheets, (std::vector<ReportSheetSlice>{{2, 0, 9, 10, 0, 0}, {9, 0, 17, 10, 0, 0}}));
    // Without fillers the same columns leave a sheet of the empty columns alone.
    form.firstFillerColumn = -1;
    const Pagination unfilled = paginate(form, PaperSpace{kA4, narrow, false, false, 1.0});
    EXPECT_EQ(unfilled.sheets.back().firstColumn, 17) << "the empty columns' own sheet, which fillers never get";
}

TEST(PrintLayout, FitZoomByMode) {
    const PaperSpace space{kA4, {1000, 1000, 1000, 1000}, false, false, 1.0};
    // (210 - 3 - 20) / 300 and (297 - 3 - 20) / 100.
    const std::pair<int, int> cases[] = {{1, 62}, {2, 274}, {3, 62}, {1102, 102}, {4, 100}, {0, 100}};
    for (const auto& [mode, expected] : cases) {
        EXPECT_EQ(printFitZoom(300, 100, space, mode), expected) << "mode " << mode;
    }
    const PaperSpace stamped{kA4, {1000, 1000, 1000, 1000}, true, true, 1.0};
    EXPECT_EQ(printFitZoom(300, 100, stamped, 2), 266) << "the two stamp bands come off the height";
}

TEST(PrintLayout, MarginsTurnWithThePaper) {
    const StoredMargins portrait{1700, 1000, 1100, 1200};
    EXPECT_EQ(rotateMargins(portrait, true), (StoredMargins{1200, 1700, 1000, 1100}));
    EXPECT_EQ(rotateMargins(rotateMargins(portrait, true), false), portrait);
}

TEST(PrintLayout, StampsAndTheirAdvances) {
    EXPECT_EQ(printDateText(2024, 4, 5), u"印刷日:2024/ 4/ 5"_qs);
    EXPECT_EQ(pageNumberText(1, 8), u" 1/ 8ページ"_qs);
    EXPECT_EQ(pageNumberText(12, 120), u"12/120ページ"_qs);
    EXPECT_EQ(printDateAdvances(u"印刷日:2024"_qs, 10), (std::vector<int>{10, 10, 10, 10, 6, 6, 6, 6}));
    EXPECT_EQ(pageNumberAdvances(u" 1/ 8ページ"_qs, 10), (std::vector<int>{6, 6, 6, 6, 6, 10, 10, 10}));

    // Two output pages of four sheets each number their sheets 1 to 8.
    const std::vector<int> outputs{3, 5};
    std::vector<int> numbers;
    for (int page : outputs) {
        for (int sheet = 0; sheet < 4; ++sheet) {
            numbers.push_back(runningSheetNumber(outputs, page, 4, sheet));
        }
    }
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}
