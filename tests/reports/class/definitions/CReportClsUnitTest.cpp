// The page of the per-unit totals: where each text goes, how it looks, and how the table is framed.

#include "evaluation/CGuideRepEvaluationMgr.h"
#include "reports/class/achievement/CClsRepAchievementBean.h"
#include "reports/class/definitions/CReportClsUnit.h"
#include "reports/engine/CExReport.h"
#include "tests/classdata/FixtureClass.h"

#include <gtest/gtest.h>

namespace tests {
namespace {

using namespace reports;

// The characters of A to E stand in level order 0 to 4 here and again in the text that fill()
// searches to give a mark its level, so the two have to change together.
const QString kMarks = u"<R_学級集計得点表示><A>◎</A><B>○</B><C>△</C><D>▲</D><E>×</E></R_学級集計得点表示>\n"_qs;

// Each test fills the definition with made-up rows through fill(), lets BuildPage(0) lay them out,
// and reads the finished page back cell by cell. Column and row numbers in the checks count from 0
// at the page's top left corner.
class CReportClsUnitTest : public OpenClassTest {
protected:
    void SetUp() override {
        OpenClassTest::SetUp();
        FixtureClassOptions o;
        // The marks' table has to be among the options before openClass(), and the manager is made
        // from the opened class after it.
        o.extraTables += FixtureTable(u"学級集計得点表示"_qs, kMarks);
        openClass(o);
        manager = std::make_unique<evaluation::CGuideRepEvaluationMgr>(context.get());
        control = std::make_unique<CExReport>();
        control->resize(800, 600);
        definition = std::make_unique<CReportClsUnit>(book, ReportSourceOf(*context), control.get());
        definition->SetEvaluationManager(manager.get());
        control->book()->InsertPage(0);
    }
    void TearDown() override {
        // The definition holds raw pointers to the control and the manager, so it is destroyed
        // before both. The manager was made on the class context and goes before the base class
        // takes the fixture down.
        definition.reset();
        control.reset();
        manager.reset();
        OpenClassTest::TearDown();
    }

    // n pupils; two units, the first with two viewpoints, the second with one.
    void fill(int n, bool attitude) {
        // This only prepares the data, so BuildPage(0) has to follow. A second call replaces the
        // rows, which lets one test build several tables with the same definition.
        _stUnitReportData& d = *definition->data();
        pupils.clear();
        for (int i = 0; i < n; ++i) {
            _stPupilRankRow row;
            row.pupilIndex = i;
            row.identity.attendanceNumber = i + 1;
            row.identity.name = u"児童"_qs + QString::number(i + 1);
            pupils.push_back(row);
        }
        // The definition gets the address of the fixture's own vector. With n = 0 it therefore
        // points at an empty list, which is a different case from a null pointer.
        d.pupils = &pupils;
        d.attitudeShown = attitude;
        d.title = u"【算数】　１学期　　3年2組"_qs;
        d.caption = u"表示順：出席番号順　　【評価設定：◎=80%以上，○=60%以上】"_qs;
        // Each group is the unit's name, its number and its viewpoints. A block takes three
        // columns besides the viewpoints, and one more with the attitude column. Without it the
        // table is 2 fixed + 3 term + (2 + 3) + (1 + 3) = 14 columns; with it each of the three
        // blocks grows by one, giving 17.
        d.unitGroups = {{u"かけ算"_qs, u"1"_qs, {u"知識"_qs, u"思考"_qs}}, {u"わり算"_qs, u"2"_qs, {u"技能"_qs}}};
        // The counts are set apart from the rows: 7 + 12 is 19 whatever n is. The footer check
        // therefore shows that the numbers come from here and are not counted from the pupils.
        d.levelCounts = {7, 12, 0, 0, 0};
        ReportRows& rows = *definition->rows();
        rows.clear();
        // A mark's cell carries its level, as the bean gives it.
        const auto cells = [](const QStringList& texts) {
            ReportRow r;
            for (const QString& t : texts) {
                // A one-character text is looked up among the marks: ◎ gives 0, ○ gives 1, and 欠
                // is not found and gives -1. Longer and empty texts get -1 without a search.
                r << RowCell(t, t.size() == 1 ? static_cast<int>(QStringView(u"◎○△▲×").indexOf(t.front())) : -1);
            }
            return r;
        };
        // Puts a row together in the page's column order, with the attitude cell closing each of
        // the three blocks. The lists must keep their lengths of 3, 5 and 4, with empty texts for
        // blank cells, or every later column shifts.
        const auto row = [&](QStringList term, QStringList first, QStringList second) {
            ReportRow r = cells(term);
            if (attitude) {
                r << RowCell(u"○"_qs, 1);
            }
            r << cells(first);
            if (attitude) {
                r << RowCell(u"◎"_qs, 0);
            }
            r << cells(second);
            if (attitude) {
                r << u"欠"_qs;
            }
            return r;
        };
        // The row order is fixed: full marks first, then one row per pupil, then the class
        // average, n + 2 rows in all. They land on page rows 5, 6 to n + 5, and n + 6.
        rows.push_back(row({u"100"_qs, {}, {}}, {u"20"_qs, u"30"_qs, u"50"_qs, {}, {}}, {u"50"_qs, u"50"_qs, {}, {}}));
        for (int i = 0; i < n; ++i) {
            // The texts cover the kinds that get their own style: a four-digit number, two-digit
            // numbers, marks, and a whole unit of absences.
            rows.push_back(row({u"80"_qs, u"80"_qs, u"◎"_qs}, {u"1000"_qs, u"○"_qs, u"40"_qs, u"80"_qs, u"◎"_qs},
                               {u"欠"_qs, u"欠"_qs, u"欠"_qs, u"欠"_qs}));
        }
        rows.push_back(row({u"45"_qs, u"65"_qs, {}}, {u"15"_qs, u"25"_qs, u"40"_qs, u"80"_qs, {}},
                           {u"40"_qs, u"40"_qs, u"80"_qs, {}}));
    }

    // Takes the front page unchecked, so the book must already hold one; SetUp() inserts a page
    // into the control's book for this.
    CReportPage& page() { return *definition->book()->pages.front(); }
    const CReportCell& cell(int column, int row) {
        const CReportCell* c = page().cellAt(column, row);
        // Static because the function returns a reference. A place without a cell reads as an
        // empty one, so a wrong position fails a comparison instead of following a null pointer.
        static const CReportCell none;
        return c ? *c : none;
    }
    QString text(int column, int row) { return cell(column, row).text; }
    // The line on a side of a cell, wherever the page keeps it.
    int line(int column, int row, BorderEdge edge) {
        // Two cells share each inner line and either may hold it. For the bottom of (0, 10) this
        // finds the top of (0, 11); at the table's edge the pointer is null.
        const auto neighbour = [&]() -> std::pair<const CReportCell*, BorderEdge> {
            switch (edge) {
                case kEdgeTop:
                    return {page().cellAt(column, row - 1), kEdgeBottom};
                case kEdgeBottom:
                    return {page().cellAt(column, row + 1), kEdgeTop};
                case kEdgeLeft:
                    return {page().cellAt(column - 1, row), kEdgeRight};
                default:
                    return {page().cellAt(column + 1, row), kEdgeLeft};
            }
        }();
        const int own = cell(column, row).borders[edge].style;
        const int other = neighbour.first ? neighbour.first->borders[neighbour.second].style : 0;
        // The larger style number wins, so a line kept by only one of the two cells is still
        // found, the missing side counting as 0.
        return std::max(own, other);
    }
    // Only the anchor, the top left cell of a merged range, answers true; asking at a covered cell
    // fails even when the range has the right size.
    bool mergedFrom(int column, int row, int columns, int rows) {
        const CReportCell& c = cell(column, row);
        return c.isAnchor && c.mergeColumns == columns && c.mergeRows == rows;
    }

    std::unique_ptr<evaluation::CGuideRepEvaluationMgr> manager;
    std::unique_ptr<CExReport> control;
    CReportBook book;
    std::unique_ptr<CReportClsUnit> definition;
    std::vector<_stPupilRankRow> pupils;
};

// Both cases run on one definition, the second built over the first. Its checks therefore also
// require BuildPage() to replace the earlier, wider layout.
TEST_F(CReportClsUnitTest, BooksOfTwelveAndThirtyPupils) {
    struct Case {
        int pupils;
        bool attitude;
        int columns;
        std::vector<int> markColumns;
    };
    // With the attitude column: term 0-5, the first unit 6-11 (評価 10, attitude 11), the second 12-16.
    const Case cases[] = {{12, true, 17, {4, 5, 10, 11, 15, 16}}, {30, false, 14, {4, 9, 13}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.pupils);
        fill(k.pupils, k.attitude);
        definition->BuildPage(0);
        // A completed build leaves drawing switched on; the test without pupils expects the
        // opposite state.
        EXPECT_FALSE(control->isDrawingSuspended());
        EXPECT_EQ(definition->columnCount(), k.columns);
        EXPECT_EQ(definition->markColumns(), k.markColumns);
        // Rows 0 to 5 hold the title, the caption, three heading rows and the full marks. With 12
        // pupils the class row is 18, the spacer 19 and the footer 20; with 30 they are 36, 37 and
        // 38.
        const int classRow = k.pupils + 6;
        EXPECT_EQ(definition->spacerRow(), classRow + 1);

        // Title band, caption and the fixed headings.
        EXPECT_EQ(text(0, 0), u"単元別得点集計表"_qs);
        EXPECT_EQ(cell(0, 0).background, 0x0000FFu);
        EXPECT_EQ(text(5, 0), u"【算数】　１学期　　3年2組"_qs);
        // From column 5 over 23 columns reaches column 27, the last of the 28 that the page always
        // has here, though the table itself ends at column 16 or 13.
        EXPECT_TRUE(mergedFrom(5, 0, 23, 1));
        EXPECT_TRUE(mergedFrom(0, 1, 28, 1));
        EXPECT_EQ(text(0, 1), u"表示順：出席番号順　　【評価設定：◎=80%以上，○=60%以上】"_qs);
        EXPECT_EQ(text(4, 3), u"総合評価"_qs);
        EXPECT_TRUE(mergedFrom(2, 2, k.attitude ? 4 : 3, 1));
        if (k.attitude) {
            EXPECT_EQ(text(5, 3), u"関意態"_qs);
        }

        // The unit blocks.
        const int first = k.attitude ? 6 : 5;
        // The start and the width of the first block happen to be equal, 6 and 6 or 5 and 5, but
        // mean different things. The second unit starts at their sum, column 12 or 10.
        const int span = k.attitude ? 6 : 5;
        EXPECT_TRUE(mergedFrom(first, 2, span, 1));
        EXPECT_EQ(text(first, 2), u"1"_qs);
        EXPECT_EQ(text(first, 3), u"かけ算"_qs);
        EXPECT_EQ(text(first + 1, 4), u"思考"_qs);
        EXPECT_EQ(text(first + 2, 4), u"合計"_qs);
        // The heading also covers row 5, so the full-marks row has no visible cell in this column.
        EXPECT_TRUE(mergedFrom(first + 4, 4, 1, 2));
        EXPECT_EQ(text(first + 4, 4), u"評価"_qs);
        EXPECT_EQ(text(first + span, 3), u"わり算"_qs);

        // Pupils, the class row and the footer.
        EXPECT_EQ(text(0, 6), u"1"_qs);
        EXPECT_EQ(text(1, 6 + k.pupils - 1), u"児童"_qs + QString::number(k.pupils));
        // Column 7 is no mark column in either case, so it shows the plain colours of two
        // neighbouring pupil rows. Column 4 is one and has its own colour in row 7.
        EXPECT_EQ(cell(7, 6).background, 0xFFFFE0u);
        EXPECT_EQ(cell(7, 7).background, 0xFFFFFFu);
        EXPECT_EQ(cell(4, 7).background, 0xE0FFFFu);
        EXPECT_EQ(text(0, classRow), u"学級平均"_qs);
        EXPECT_TRUE(mergedFrom(0, classRow, 2, 1));
        for (const int c : k.markColumns) {
            EXPECT_EQ(cell(c, classRow).background, 0x808080u) << c;
        }
        // Counts are padded to two digits, 7 becoming 07, and three of the five levels passed in
        // are expected.
        EXPECT_EQ(text(0, classRow + 2), u"総合評価　◎：07人　○：12人　△：00人　"_qs);
        EXPECT_TRUE(mergedFrom(0, classRow + 2, 28, 1));
        EXPECT_DOUBLE_EQ(page().rowHeightsMm[static_cast<size_t>(classRow + 1)], 1.0);
        EXPECT_EQ(page().titleColumns, k.attitude ? 6 : 5);
        EXPECT_EQ(page().titleRows, 6);

        // The body: the full-marks row beside "氏名＼配点", pupils below.
        EXPECT_EQ(text(2, 5), u"100"_qs);
        EXPECT_EQ(text(2, 6), u"80"_qs);
        EXPECT_EQ(text(2, classRow), u"45"_qs);

        // Frames: runs of five pupils, the fixed block and each unit block in heavy lines, the fixed block's right
        // edge doubled in the workbook.
        std::vector<int> runEnds;
        // The first run covers rows 6 to 10. Twelve pupils give ends at 10 and 15, then 17 for the
        // short last run. Thirty give 10 to 30 in fives and then 35; the bound keeps 35 from being
        // added twice.
        for (int r = 10; r < classRow - 1; r += 5) {
            runEnds.push_back(r);
        }
        runEnds.push_back(classRow - 1);
        for (const int r : runEnds) {
            EXPECT_EQ(line(0, r, kEdgeBottom), kBorderThick) << r;
            EXPECT_EQ(line(k.columns - 1, r, kEdgeBottom), kBorderThick) << r;
        }
        EXPECT_EQ(line(1, 8, kEdgeBottom), kBorderThin);
        const int fixedEnd = k.attitude ? 5 : 4;
        // One row of each kind is tried: headings, full marks, pupil and class average. A frame
        // broken at the change from one kind to the next shows up here.
        for (const int r : {2, 5, 6, classRow}) {
            EXPECT_EQ(line(fixedEnd, r, kEdgeRight), kBorderThick2) << r;
            EXPECT_EQ(line(first + span - 1, r, kEdgeRight), kBorderThick) << r;
        }
        EXPECT_EQ(line(0, 2, kEdgeTop), kBorderThick);
        EXPECT_EQ(line(first + 1, 3, kEdgeRight), kBorderThin);
        // Padding columns up to 27.
        EXPECT_DOUBLE_EQ(page().columnWidthsMm[27], 7.0);
    }
}

TEST_F(CReportClsUnitTest, TextsAreStyledByKindAndColumn) {
    fill(12, true);
    definition->BuildPage(0);
    // Marks in their level's colour, centred: slot 14 in a viewpoint column, slot 1 in a 評価 column.
    const CReportCell& viewpointMark = cell(7, 6);
    EXPECT_EQ(viewpointMark.text, u"○"_qs);
    EXPECT_EQ(viewpointMark.fontSlot, 14);
    EXPECT_EQ(viewpointMark.textColour, 0x008000u);
    EXPECT_EQ(viewpointMark.format, 20);
    const CReportCell& unitMark = cell(10, 6);
    EXPECT_EQ(unitMark.text, u"◎"_qs);
    EXPECT_EQ(unitMark.fontSlot, 1);
    EXPECT_EQ(unitMark.textColour, 0x0000FFu);
    // Numbers right-aligned, shifted left; longer ones in the smaller slot.
    EXPECT_EQ(cell(8, 6).fontSlot, 12);
    EXPECT_EQ(cell(8, 6).format, 36);
    EXPECT_DOUBLE_EQ(cell(8, 6).textOffsetLeft, -0.6);
    // Four digits against the two of 40 in column 8 choose the smaller font slot; nothing else
    // about the two cells differs in kind.
    EXPECT_EQ(cell(6, 6).text, u"1000"_qs);
    EXPECT_EQ(cell(6, 6).fontSlot, 9);
    // Absence: black, centred, in the mark slot of its column.
    const CReportCell& absent = cell(12, 6);
    EXPECT_EQ(absent.text, u"欠"_qs);
    EXPECT_EQ(absent.textColour, 0u);
    EXPECT_EQ(absent.format, 20);
    EXPECT_EQ(absent.fontSlot, 14);
    // Column 16 is the second unit's attitude column. The same text 欠 takes slot 1 here and slot
    // 14 in the viewpoint column 12, so the slot depends on the column and not on the text.
    EXPECT_EQ(cell(16, 6).fontSlot, 1);
}

TEST_F(CReportClsUnitTest, WithoutPupilsNothingIsDrawnAndThePageStays) {
    fill(12, false);
    definition->BuildPage(0);
    ASSERT_EQ(text(0, 6), u"1"_qs);
    // fill(0) still writes the full-marks and average rows. The build must decide by the pupils,
    // stop before touching the page, and leave drawing suspended; the first pupil of the earlier
    // table is still there to prove it.
    fill(0, false);
    definition->BuildPage(0);
    EXPECT_TRUE(control->isDrawingSuspended());
    EXPECT_EQ(text(0, 6), u"1"_qs);
    // A missing pupil list has to be handled like an empty one.
    definition->data()->pupils = nullptr;
    definition->BuildPage(0);
    EXPECT_TRUE(control->isDrawingSuspended());
}

TEST_F(CReportClsUnitTest, WithoutUnitsTheTableIsPaddedToTwentyEightColumns) {
    fill(3, false);
    definition->data()->unitGroups.clear();
    for (ReportRow& r : *definition->rows()) {
        // Only the three term cells stay, so that each row matches the 2 + 3 = 5 columns left
        // without units.
        r = r.mid(0, 3);
    }
    definition->BuildPage(0);
    EXPECT_EQ(definition->columnCount(), 5);
    EXPECT_TRUE(mergedFrom(0, 1, 28, 1));
    // The last break stands at the padded width of 28, not at the table's own 5 columns.
    EXPECT_EQ(page().columnBreaks.back(), 28);
    EXPECT_DOUBLE_EQ(page().columnWidthsMm[20], 7.0);
}

}  // namespace
}  // namespace tests
