/*
 * Checks a report book through the control it is attached to: what edits store, what they return
 * and which message they raise. Apart from the test of a book's deletion, each test builds a
 * ReportFixture, which attaches its own book, defines font slot 0, makes the pages and clears the
 * change flag last. Calls then go through report->book(), and their effect is read back from the
 * fixture's book, pages and cells. Where a message is expected, a ScriptedPrompter must be alive
 * and have its answer queued before the call that raises it.
 */
#include "reports/book/ReportTexts.h"
#include "reports/engine/CExReport.h"
#include "tests/reports/engine/ReportFixture.h"
#include "tests/support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <limits>

using namespace reports;
using tests::ReportFixture;

namespace {

// Graph data that counts how often it is destroyed.
struct CountedGraph final : ReportGraphData {
    // The counter belongs to the test and is held by reference, so it must outlive every graph
    // that still points to it: the destructor writes to it.
    explicit CountedGraph(int& deleted) : m_deleted(deleted) {}
    ~CountedGraph() override { ++m_deleted; }
    int& m_deleted;
};

}  // namespace

TEST(ReportBook, NewPageAndCellDefaults) {
    ReportFixture f;
    const CReportPage& page = f.page();
    // The first and the last index are both read, so the defaults must reach the whole page: rows
    // 0 to 2047, columns 0 to 1023.
    EXPECT_EQ(page.rowHeightsMm[0], 40.0);
    EXPECT_EQ(page.rowHeightsMm[2047], 40.0);
    EXPECT_EQ(page.columnWidthsMm[1023], 100.0);
    EXPECT_EQ(page.lastBodyRow, -1);
    EXPECT_TRUE(page.rowBreaks.empty());

    // The arguments are page, column, row, and true asks for a missing cell to be made. Swapping 3
    // and 4 would show in the extents checked below.
    CReportCell* cell = f.report->book()->GetCell(0, 3, 4, true);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->background, kNoFill);
    EXPECT_TRUE(cell->text.isEmpty());
    EXPECT_EQ(cell->fontSlot, 0);
    // Making a cell widens the page's last used column and row, yet the cell itself is not marked
    // used until something is put into it. RecalcPage relies on that difference.
    EXPECT_FALSE(cell->used);
    EXPECT_EQ(page.lastUsedColumn, 3);
    EXPECT_EQ(page.lastUsedRow, 4);
    // The fixture cleared the flag after making its page, so it can only have been set by making
    // this cell.
    EXPECT_TRUE(f.report->book()->isChanged());
    EXPECT_EQ(f.report->book()->CreateCell(f.page(), 3, 4), cell) << "an existing cell is returned, never replaced";
}

TEST(ReportBook, DeletingABookFreesEveryGraphOnce) {
    int deleted = 0;
    {
        // Declared before the control, so the control goes first at the end of the scope and never
        // outlives the book it was given.
        auto book = std::make_unique<CReportBook>();
        CExReport report;
        report.SetBook(book.get(), kSheetView, kPortrait);
        report.book()->InsertPage(0);
        report.book()->InsertPage(1);
        report.book()->AddCellGraph(0, 1, 1, 7, std::make_unique<CountedGraph>(deleted));
        report.book()->AddCellGraph(1, 2, 2, 8, std::make_unique<CountedGraph>(deleted));
        // An image cell stands beside the graphs to show that a mixed book is freed as well; it
        // adds nothing to the counter.
        report.book()->AddCellImage(1, 3, 3, QStringLiteral("/no/such/picture.png"), false);
        report.SetBook(nullptr, kSheetView, kPortrait);
        // Detaching hands nothing over and frees nothing: the graphs belong to the book's cells,
        // not to the control.
        EXPECT_EQ(deleted, 0);
    }
    // One for each of the two graphs; a graph freed twice or forgotten would give another number.
    EXPECT_EQ(deleted, 2);
}

TEST(ReportBook, PagesAreInsertedNamedAndDeleted) {
    ReportFixture f(2);
    // The fixture made pages 0 and 1, so the appended page gets index 2, which is both the return
    // value and the number in its default name.
    EXPECT_EQ(f.report->book()->InsertPage(99), 2) << "an index past the end appends";
    EXPECT_EQ(f.page(2).sheetName, u"未記名シート2"_qs);
    EXPECT_EQ(f.report->book()->InsertPage(-1), -1);
    // Inserting at 1 pushes the former pages 1 and 2 to 2 and 3. The book now has four pages,
    // which the index 3 below and the refused index 4 depend on.
    EXPECT_EQ(f.report->book()->InsertPage(1, u"名簿"_qs), 1);
    EXPECT_EQ(f.page(1).sheetName, u"名簿"_qs);

    const QString forty(40, u'あ');
    EXPECT_EQ(f.report->book()->SetSheetName(0, forty), 0);
    // A sheet name keeps its first 31 characters, so 9 of the 40 are dropped; the call still
    // succeeds and returns the page index.
    EXPECT_EQ(f.page(0).sheetName, forty.left(31));
    // Passing no name at all gives "Sheet" and the page index, which differs from the default name
    // InsertPage gives.
    f.report->book()->SetSheetName(3, std::nullopt);
    EXPECT_EQ(f.page(3).sheetName, u"Sheet3"_qs);
    EXPECT_EQ(f.report->book()->DeletePage(4), -1);
}

TEST(ReportBook, DeletingAPageKeepsOutputPagesAndTheCurrentPageOnTheirPages) {
    ReportFixture f(4);
    for (int p : {0, 1, 2, 3}) {
        f.report->book()->AddOutputPage(p);
    }
    f.report->SetCurrentPage(3, false);
    EXPECT_EQ(f.report->book()->DeletePage(1), 1);
    // Without page 1 the list 0, 1, 2, 3 becomes 0, 2, 3, and the entries above 1 each drop by
    // one: 0, 1, 2. The current page 3 becomes 2 in the same way.
    EXPECT_EQ(f.book.outputPages, (std::vector<int>{0, 1, 2})) << "later pages move down, the deleted one goes";
    EXPECT_EQ(f.book.currentPage, 2);
    f.report->book()->DeletePage(2);
    EXPECT_EQ(f.book.currentPage, 1) << "the current page was deleted: the last page remains";

    // Rebuilding a page in place leaves both lists alone.
    f.report->book()->SetCellText(1, 0, 0, u"旧"_qs);
    // ResetPage returns the page's index. The page loses its cells and takes the default name for
    // the place it holds now.
    EXPECT_EQ(f.report->book()->ResetPage(1), 1);
    EXPECT_EQ(f.book.outputPages, (std::vector<int>{0, 1}));
    EXPECT_EQ(f.page(1).cellAt(0, 0), nullptr);
    EXPECT_EQ(f.page(1).sheetName, u"未記名シート1"_qs);
}

TEST(ReportBook, CellLookupsCheckTheirPlaces) {
    ReportFixture f;
    tests::ScriptedPrompter prompts;
    prompts.answerMessage();
    // Row 2048 is one past the last. Too large an index raises the limit message, while a negative
    // index or page returns null without one, so the single queued answer is enough.
    EXPECT_EQ(f.report->book()->GetCell(0, 0, 2048, true), nullptr);
    EXPECT_EQ(prompts.messageTexts(), QStringList{QString::fromUtf16(kCellLimitMessage)});
    EXPECT_EQ(prompts.messages().front().icon, platform::ui::MessageIcon::Stop);
    EXPECT_EQ(f.report->book()->GetCell(0, 0, -1, true), nullptr) << "silently";
    EXPECT_EQ(f.report->book()->GetCell(-1, 0, 0, true), nullptr) << "silently";
    EXPECT_EQ(prompts.messages().size(), 1u);

    // A failed lookup answers 0 and leaves the change flag alone.
    prompts.answerMessage().answerMessage();
    // Cleared here so that the check below sees only what the two failing calls do.
    f.report->book()->SetChanged(false);
    // Column 1024 is one past the last and raises the limit message; page 5 does not exist and
    // raises the page message. These two use up the two answers, and the second is the one at the
    // back of the list.
    EXPECT_EQ(f.report->book()->SetCellText(0, 1024, 0, u"x"_qs), 0);
    EXPECT_EQ(f.report->book()->SetCellBorder(5, 0, 0, kSideTop, kBorderThin), 0);
    EXPECT_FALSE(f.report->book()->isChanged());
    EXPECT_EQ(prompts.messageTexts().back(), QString::fromUtf16(kPageMissingMessage));
}

TEST(ReportBook, IndicesOutsideThePageAreRefused) {
    ReportFixture f;
    // The font slot comes first, before page, column and row. Slots outside the range are refused
    // by returning 0, just as SetFontSlot refuses to define them.
    EXPECT_EQ(f.report->book()->SetCellFont(17, 0, 0, 0, 0), 0);
    EXPECT_EQ(f.report->book()->SetCellFont(-1, 0, 0, 0, 0), 0);
    EXPECT_EQ(f.report->book()->SetFontSlot(17, 105, 0), 0);
    EXPECT_EQ(f.report->book()->SetRowHeight(0, 2048, 5.0), 0);
    EXPECT_EQ(f.report->book()->SetColumnWidth(0, 1024, 5.0), 0);
    EXPECT_EQ(f.report->book()->SetRowHeight(0, 2047, 5.0), 1);
    // The height is also kept in pixels at 96 dpi without rounding: 5 mm make about 18.9.
    EXPECT_DOUBLE_EQ(f.page().rowPixels[2047], 5.0 * 96 / 25.4);

    tests::ScriptedPrompter prompts;
    prompts.answerMessage();
    // Slot 3 is a valid index, but the fixture defined only slot 0. This case therefore gets a
    // message, and one without an icon.
    EXPECT_EQ(f.report->book()->SetCellFont(3, 0, 0, 0, 0), 0);
    EXPECT_EQ(prompts.messageTexts(), QStringList{QString::fromUtf16(kFontMissingMessage)});
    EXPECT_EQ(prompts.messages().front().icon, platform::ui::MessageIcon::None);
}

TEST(ReportBook, BordersSitOnOneOfTheirTwoCells) {
    ReportFixture f;
    CExReport& r = *f.report;
    // The lower neighbour has to exist beforehand: a bottom line goes to the top edge of the cell
    // below only if there is one, and otherwise stays on the cell itself.
    r.book()->GetCell(0, 0, 1, true);
    r.book()->SetCellBorder(0, 0, 0, kSideBottom, kBorderThick);
    EXPECT_EQ(f.cell(0, 1)->borders[kEdgeTop].style, kBorderThick) << "the lower neighbour holds the line";
    EXPECT_EQ(f.cell(0, 0)->borders[kEdgeBottom].style, 0);

    // The last two numbers before the sides are counts: 3 columns and 2 rows from (2, 3) cover
    // columns 2 to 4 and rows 3 to 4. Each cell gets the line, not just the block's outline.
    r.book()->SetBlockBorder(0, 2, 3, 3, 2, kSideTop, kBorderThin);
    for (int c = 2; c < 5; ++c) {
        for (int row = 3; row < 5; ++row) {
            EXPECT_EQ(f.cell(c, row)->borders[kEdgeTop].style, kBorderThin) << c << "," << row;
            EXPECT_TRUE(f.cell(c, row)->used);
        }
    }
    // The cell to the right was never made, so the right line stays here. A diagonal is stored on
    // the cell it crosses.
    r.book()->SetCellBorder(0, 6, 6, kSideRight | kSideRising, kBorderDotted, 0x0000FF);
    EXPECT_EQ(f.cell(6, 6)->borders[kEdgeRight], (BorderLine{kBorderDotted, 0x0000FF})) << "no neighbour: its own";
    EXPECT_EQ(f.cell(6, 6)->borders[kEdgeRising].style, kBorderDotted);

    // Unlike SetBlockBorder, this takes the last column and row, not counts: the frame runs from
    // (8, 8) to (10, 9), both included.
    r.book()->SetFrameBorder(0, 8, 8, 10, 9, kSideTop | kSideBottom | kSideLeft | kSideRight, kBorderThick);
    EXPECT_EQ(f.cell(9, 8)->borders[kEdgeTop].style, kBorderThick);
    EXPECT_EQ(f.cell(8, 9)->borders[kEdgeLeft].style, kBorderThick);
    EXPECT_EQ(f.cell(10, 8)->borders[kEdgeRight].style, kBorderThick);
    EXPECT_EQ(f.cell(9, 9)->borders[kEdgeBottom].style, kBorderThick);
    EXPECT_EQ(f.cell(9, 8)->borders[kEdgeBottom].style, 0) << "inside the frame nothing";
}

TEST(ReportBook, MergesMarkTheirEdgesAndARefusedMergeChangesNothing) {
    ReportFixture f;
    CExReport& r = *f.report;
    // The background is set before the merge, because it is the merge that copies it to the
    // covered cells.
    f.report->book()->GetCell(0, 0, 0, true)->background = 0x00FFFF;
    EXPECT_EQ(r.book()->MergeCells(0, 0, 0, 2, 1), 1);
    // The flags tell on which side a cell's block goes on: column 0 is not the last of the two,
    // column 1 is not the first.
    EXPECT_EQ(f.cell(0, 0)->mergeEdges, kMergeNotLastColumn);
    EXPECT_EQ(f.cell(1, 0)->mergeEdges, kMergeNotFirstColumn);
    EXPECT_TRUE(f.cell(0, 0)->isAnchor);
    EXPECT_EQ(f.cell(0, 0)->mergeColumns, 2);
    EXPECT_EQ(f.cell(1, 0)->anchorColumn, 0);
    EXPECT_EQ(f.cell(1, 0)->background, 0x00FFFFu) << "covered cells carry the anchor's background";
    // A block needs at least one column and one row; a count of zero is refused with 0.
    EXPECT_EQ(r.book()->MergeCells(0, 0, 0, 0, 1), 0);

    tests::ScriptedPrompter prompts;
    prompts.answerMessage();
    // The block (0..1, 3..4) would swallow the merged cell (1, 3) of another block.
    EXPECT_EQ(r.book()->MergeCells(0, 1, 3, 2, 1), 1);
    // The successful merges above set the flag, so it is cleared to show that the refused one does
    // not.
    f.report->book()->SetChanged(false);
    EXPECT_EQ(r.book()->MergeCells(0, 0, 3, 2, 2), 0);
    EXPECT_EQ(prompts.messageTexts(), QStringList{QString::fromUtf16(kAlreadyMergedMessage)});
    EXPECT_EQ(f.cell(0, 3), nullptr) << "checked before any cell changed";
    EXPECT_FALSE(f.cell(1, 3)->isAnchor && f.cell(1, 3)->mergeColumns == 2 && f.cell(1, 3)->anchorColumn == 0);
    EXPECT_FALSE(f.report->book()->isChanged());
}

TEST(ReportBook, ObjectsAreOneACell) {
    ReportFixture f;
    tests::ScriptedPrompter prompts;
    prompts.answerMessage().answerMessage();
    int deleted = 0;
    EXPECT_EQ(f.report->book()->AddCellImage(0, 0, 0, QStringLiteral("/no/such.png"), true), 1);
    const CReportCellObject* image = f.cell(0, 0)->object.get();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->kind, kObjectImage);
    EXPECT_EQ(image->picture.size(), QSize(10, 10)) << "a picture that cannot be read is a small white one";
    EXPECT_EQ(image->picture.pixelColor(5, 5), QColor(Qt::white));

    // The cell already holds an image, so the graph is refused. Its data was moved into the call
    // and is freed there, which raises the counter at once.
    f.report->book()->AddCellGraph(0, 0, 0, 3, std::make_unique<CountedGraph>(deleted));
    EXPECT_EQ(deleted, 1) << "the graph data not taken is freed";
    // An image is refused on an occupied cell too, even by an image. The first message came from
    // the graph, this is the second.
    f.report->book()->AddCellImage(0, 0, 0, QString(), false);
    EXPECT_EQ(prompts.messageTexts(),
              (QStringList{QString::fromUtf16(kGraphExistsMessage), QString::fromUtf16(kImageExistsMessage)}));
    // Removing the object also takes back the used mark, so the cell no longer counts as filled.
    f.report->book()->RemoveCellObject(0, 0, 0);
    EXPECT_EQ(f.cell(0, 0)->object, nullptr);
    EXPECT_FALSE(f.cell(0, 0)->used);
}

TEST(ReportBook, RecalcPageMovesSharedLinesToOneCell) {
    struct Case {
        const char* name;
        int leftRight;  // the left (upper) cell's right (bottom) line
        int rightLeft;  // the right (lower) cell's left (top) line
        int titles;     // title columns (rows): 1 puts the edge between titles and body
        int expectLeft;
        int expectRight;
    };
    // Styles are compared as numbers. With 1 against 4, the right or lower cell ends with 4 and
    // the other with 0; equal styles are left alone, and at the title edge both end with 4.
    const Case cases[] = {{"thin against thick", 1, 4, 0, 0, 4},
                          {"thick against thin", 4, 1, 0, 0, 4},
                          {"equal styles stay on both", 2, 2, 0, 2, 2},
                          {"at the title edge both keep the greater", 1, 4, 1, 4, 4},
                          {"a line on one side only moves right", 1, 0, 0, 0, 1}};
    for (const Case& c : cases) {
        // Each case runs twice, for cells side by side and for cells one above the other, with a
        // fresh book each time so that no line is left from the run before.
        for (const bool across : {true, false}) {
            ReportFixture f;
            const int col = across ? 1 : 0;
            const int row = across ? 0 : 1;
            CReportCell* first = f.report->book()->GetCell(0, 0, 0, true);
            CReportCell* second = f.report->book()->GetCell(0, col, row, true);
            first->used = second->used = true;
            // The two sides get different colours so that the last check can tell them apart: a
            // style may move to the second cell, but the colour there remains its own.
            first->borders[across ? kEdgeRight : kEdgeBottom] = {c.leftRight, 0x0000FF};
            second->borders[across ? kEdgeLeft : kEdgeTop] = {c.rightLeft, 0x00FF00};
            f.report->book()->SetPrintTitles(0, across ? c.titles : 0, across ? 0 : c.titles);
            f.report->book()->RecalcPage(0);
            EXPECT_EQ(first->borders[across ? kEdgeRight : kEdgeBottom].style, c.expectLeft)
                << c.name << (across ? " across" : " down");
            EXPECT_EQ(second->borders[across ? kEdgeLeft : kEdgeTop].style, c.expectRight)
                << c.name << (across ? " across" : " down");
            EXPECT_EQ(second->borders[across ? kEdgeLeft : kEdgeTop].colour, 0x00FF00u) << "colours stay";
        }
    }
}

TEST(ReportBook, RecalcPageTakesTheUsedExtentAndTheColumnBreaks) {
    ReportFixture f;
    // Setting a text marks the cell used, so column 12 counts, whereas the empty cell in column 20
    // does not.
    f.report->book()->SetCellText(0, 12, 3, u"x"_qs);
    f.report->book()->GetCell(0, 20, 5, true);  // made but never used: counts for the rows only
    f.report->book()->RecalcPage(0);
    EXPECT_EQ(f.page().lastUsedColumn, 12);
    EXPECT_EQ(f.page().lastUsedRow, 5);

    // Given out of order on purpose: RecalcPage sorts the list and then takes the column before
    // the greatest break, 9 - 1 = 8, although there is text in column 12.
    f.page().columnBreaks = {9, 2, 5};
    f.report->book()->RecalcPage(0);
    EXPECT_EQ(f.page().columnBreaks, (std::vector<int>{2, 5, 9}));
    EXPECT_EQ(f.page().lastUsedColumn, 8) << "the break list decides, whatever lies further right";
}

TEST(ReportBook, TextIsCutAndCellsAreMarkedUsed) {
    ReportFixture f;
    const QString overLimit(kCellTextLimit + 100, u'字');
    // Too long a text is no failure: it is cut to the limit and the call returns 1. The last
    // argument asks for fixed pitch.
    EXPECT_EQ(f.report->book()->SetCellText(0, 1, 1, overLimit, true), 1);
    EXPECT_EQ(f.cell(1, 1)->text.size(), kCellTextLimit);
    EXPECT_TRUE(f.cell(1, 1)->fixedPitch);
    EXPECT_TRUE(f.cell(1, 1)->used);
    EXPECT_EQ(f.report->book()->SetCellFormat(0, 2, 2, kFormatCentre | kFormatMiddle), 1);
    EXPECT_EQ(f.cell(2, 2)->format, 0x14);
    EXPECT_EQ(f.report->book()->SetCellFont(0, 0, 3, 3, 0x0000FF), 1);
    EXPECT_EQ(f.cell(3, 3)->textColour, 0x0000FFu);
    f.report->book()->AddOutputPage(0);
    // The same page may be queued more than once; the list keeps both entries.
    f.report->book()->AddOutputPage(0);
    EXPECT_EQ(f.book.outputPages.size(), 2u);
    f.report->book()->ClearOutputPages();
    EXPECT_TRUE(f.book.outputPages.empty());
}

// A merge's spans come from files too: each is compared with what is left of the page, so that a span of
// 2147483647 cannot wrap the sum and pass. A refused merge leaves no anchor and says so once.
TEST(ReportBook, AMergeMustEndOnThePage) {
    // One page serves all cases, so their blocks must not overlap: a block merged earlier would
    // raise the message for merged cells instead of the one for the limit.
    ReportFixture f;
    struct Case {
        const char* name;
        int column, row, columns, rows;
        int result;
    };
    // Added to any column or row above zero, this overflows an int. Compared with the room left it
    // fails plainly: from column 3 only 1021 columns remain.
    constexpr int kHuge = std::numeric_limits<int>::max();
    const Case cases[] = {
        {"the page's whole width", 0, 0, kReportColumns, 1, 1},
        {"down to the last row", 5, kReportRows - 2, 1, 2, 1},
        {"a column span of 2147483647", 3, 1, kHuge, 1, 0},
        {"a row span of 2147483647", 2, 3, 1, kHuge, 0},
        {"both", 7, 7, kHuge, kHuge, 0},
        {"one column past the page", 1, 5, kReportColumns, 1, 0},
        {"one row past the page", 9, kReportRows - 2, 1, 3, 0},
        {"from beyond the page", kReportColumns, 9, 1, 1, 0},
    };
    for (const Case& c : cases) {
        // A prompter for each case, so that its list holds only that case's messages; an answer is
        // queued only where a refusal is due.
        tests::ScriptedPrompter prompts;
        if (c.result == 0) {
            prompts.answerMessage();
        }
        EXPECT_EQ(f.report->book()->MergeCells(0, c.column, c.row, c.columns, c.rows), c.result) << c.name;
        EXPECT_EQ(prompts.messageTexts(),
                  c.result == 0 ? QStringList{QString::fromUtf16(kCellLimitMessage)} : QStringList{})
            << c.name;
        // A refused merge may leave no cell at all, so the pointer is tested before the anchor
        // mark.
        const CReportCell* anchor = f.page().cellAt(c.column, c.row);
        EXPECT_EQ(anchor && anchor->isAnchor, c.result == 1) << c.name;
    }
}
