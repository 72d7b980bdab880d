// The page of the per-viewpoint totals in both layouts, against cell plans worked out by hand from small data.

#include "classcontext/CClassContext.h"
#include "evaluation/CGuideRepEvaluationMgr.h"
#include "evaluation/EvaluationDisplayMarks.h"
#include "reports/class/achievement/CClsRepAchievementBean.h"
#include "reports/class/definitions/CReportClsPoint.h"
#include "reports/engine/CExReport.h"
#include "tests/support/TestOutput.h"

#include <gtest/gtest.h>

namespace {

using namespace reports;
using reports::classdefinitions::CReportClsPoint;

constexpr ColorRef kYellow = 0xE0FFFF;
constexpr ColorRef kCyan = 0xFFFFE0;
constexpr ColorRef kWhite = 0xFFFFFF;
constexpr ColorRef kGrey = 0x808080;

// What a table of a test holds: two viewpoints (知識 with two units, 技能 with one, or more for a wide table) and the
// attitude of two units, every column group on.
struct Shape {
    int pupils = 12;
    int knowledgeUnits = 2;
    bool attitude = true;
    bool year = false;
    bool units = true;
    bool totals = true;
    bool rates = true;
    bool marks = true;
};

class CReportClsPointTest : public ::testing::Test {
protected:
    void SetUp() override {
        context.screen().classSetting.evaluationLevels = 3;
        context.screen().values.SetFlag(classcontext::kRowPointViewpointsOnTop, true);
        evaluation::SetClassEvaluationMarks(manager, {u"◎"_qs, u"○"_qs, u"△"_qs, u"▲"_qs, u"×"_qs});
        control = std::make_unique<CExReport>();
        control->resize(600, 400);
        report = std::make_unique<CReportClsPoint>(book, reports::ReportSourceOf(context), control.get(), &manager);
    }

    // The data the bean would give for the shape: pupil i's cells are numbered so that each place is known.
    void fill(const Shape& s) {
        pupils.clear();
        for (int i = 0; i < s.pupils; ++i) {
            _stPupilRankRow row;
            row.pupilIndex = i;
            row.identity.attendanceNumber = i + 1;
            row.identity.name = u"児童%1"_qs.arg(i + 1);
            pupils.push_back(row);
        }
        _stPointReportData& d = report->data();
        d.pupils = &pupils;
        d.year = s.year;
        d.attitudeShown = s.attitude;
        d.unitScoresShown = s.units;
        d.totalsShown = s.totals;
        d.ratesShown = s.rates;
        d.marksShown = s.marks;
        d.caption = u"【算数】　１学期　　3年2組"_qs;
        d.settingCaption = u"表示順：出席番号順　　【評価設定：◎=80%以上，○=60%以上】"_qs;
        d.levelCounts = {5, 18, 7, 0, 0};
        const auto label = [&](int n) {
            return s.year ? _stPointColumnLabel{QString(), u"%1学期"_qs.arg(n)}
                          : _stPointColumnLabel{u"単元%1"_qs.arg(n), u"%1"_qs.arg(n)};
        };
        d.viewpointGroups.clear();
        _stPointColumnGroup knowledge{u"知識"_qs, {}};
        _stPointColumnGroup skill{u"技能"_qs, {}};
        if (s.units) {
            for (int j = 0; j < s.knowledgeUnits; ++j) {
                knowledge.labels.push_back(label(j + 1));
            }
            skill.labels.push_back(label(1));
        }
        d.viewpointGroups = {knowledge, skill};
        d.attitudeGroup = {u"関意態"_qs, {}};
        if (s.units) {
            d.attitudeGroup.labels = {label(1), label(2)};
        }
        // Cells: the summary (score, rate, mark, attitude), per group its unit cells and totals, the attitude.
        const int perRow = 3 + (s.attitude ? 1 : 0) + (s.units ? s.knowledgeUnits + 1 : 0) +
                           2 * ((s.totals ? 1 : 0) + (s.rates ? 1 : 0) + (s.marks ? 1 : 0)) +
                           (s.attitude ? (s.units ? 2 : 0) + 1 : 0);
        auto& rows = report->rows();
        rows.clear();
        for (int r = 0; r < s.pupils + 2; ++r) {
            ReportRow row;
            for (int j = 0; j < perRow; ++j) {
                row << QString::number(r * 100 + j);
            }
            rows.push_back(row);
        }
    }

    void build(const Shape& s) {
        fill(s);
        ASSERT_EQ(report->BuildPage(0), 0);
        page = control->book()->GetPage(0);
        ASSERT_NE(page, nullptr);
    }

    const CReportCell& cell(int column, int row) const {
        static const CReportCell none;
        const CReportCell* c = page->cellAt(column, row);
        return c ? *c : none;
    }
    QString text(int column, int row) const { return cell(column, row).text; }
    std::pair<int, int> span(int column, int row) const {
        return {cell(column, row).mergeColumns, cell(column, row).mergeRows};
    }
    // The lines between a cell and its neighbours, wherever the page keeps them.
    int lineBelow(int column, int row) const {
        return std::max(cell(column, row).borders[kEdgeBottom].style, cell(column, row + 1).borders[kEdgeTop].style);
    }
    int lineRight(int column, int row) const {
        return std::max(cell(column, row).borders[kEdgeRight].style, cell(column + 1, row).borders[kEdgeLeft].style);
    }

    classcontext::CClassContext context;
    evaluation::CGuideRepEvaluationMgr manager{&context};
    std::unique_ptr<CExReport> control;
    CReportBook book;
    std::unique_ptr<CReportClsPoint> report;
    std::vector<_stPupilRankRow> pupils;
    CReportPage* page = nullptr;
};

// Twelve pupils, one term, every group on: the fixed columns 0-5, 知識 6-10 (two units, 観点合計, 到達度, 評価),
// 技能 11-14, the attitude 15-17 (two units, 評価): 18 columns.
TEST_F(CReportClsPointTest, LayoutAForTwelvePupils) {
    build({});
    EXPECT_EQ(report->blockEnds(), (std::vector<int>{4, 5, 10, 14, 17}));
    EXPECT_EQ(report->lineEnd(), 18);
    EXPECT_EQ(report->firstAttitudeLine(), 15);
    EXPECT_EQ(report->pupilEnd(), 19);
    EXPECT_FALSE(control->isDrawingSuspended());

    // Titles and headings.
    EXPECT_EQ(text(0, 0), u"観点別得点集計表"_qs);
    EXPECT_EQ(cell(0, 0).background, 0x0000FFu);
    EXPECT_EQ(cell(0, 0).floatFlags, 9);
    EXPECT_EQ(span(5, 0), std::pair(23, 1));
    EXPECT_EQ(text(5, 0), u"【算数】　１学期　　3年2組"_qs);
    EXPECT_DOUBLE_EQ(cell(5, 0).floatPosition, 55.0);
    EXPECT_EQ(cell(0, 1).floatFlags, 10);
    EXPECT_EQ(span(0, 1), std::pair(28, 1)) << "a narrow table's caption spans 28 columns";
    EXPECT_EQ(text(5, 3), u"関意態"_qs);
    EXPECT_EQ(span(5, 3), std::pair(1, 3));
    EXPECT_EQ(text(6, 2), u"知識"_qs);
    EXPECT_EQ(span(6, 2), std::pair(5, 1));
    EXPECT_EQ(text(6, 3), u"1"_qs);
    EXPECT_EQ(text(7, 4), u"単元2"_qs);
    EXPECT_EQ(cell(7, 4).format, 19);
    EXPECT_EQ(text(8, 3), u"観点合計"_qs);
    EXPECT_EQ(span(8, 3), std::pair(1, 2));
    EXPECT_EQ(span(9, 3), std::pair(1, 3));
    EXPECT_EQ(text(10, 3), u"評価"_qs);
    EXPECT_EQ(cell(10, 3).background, kYellow);
    EXPECT_EQ(text(15, 2), u"関意態"_qs);
    EXPECT_EQ(span(15, 2), std::pair(3, 1));
    EXPECT_EQ(text(15, 4), u"単元1"_qs);
    EXPECT_EQ(span(15, 4), std::pair(1, 2));

    // The pupils in rows 6-17, the class in 18, a 1 mm spacer, the footer.
    EXPECT_EQ(text(0, 6), u"1"_qs);
    EXPECT_EQ(text(1, 17), u"児童12"_qs);
    EXPECT_EQ(text(0, 18), u"学級平均"_qs);
    EXPECT_EQ(span(0, 18), std::pair(2, 1));
    EXPECT_DOUBLE_EQ(page->rowHeightsMm[19], 1.0);
    EXPECT_EQ(text(0, 20), u"総合評価　◎：05人　○：18人　△：07人　"_qs);
    EXPECT_EQ(span(0, 20), std::pair(28, 1));

    // The bean's rows: the full marks in row 5, pupil r in row 5 + r, cell j in column 2 + j.
    EXPECT_EQ(text(2, 5), u"0"_qs);
    EXPECT_EQ(text(2, 6), u"100"_qs);
    EXPECT_EQ(text(17, 17), u"1215"_qs);
    EXPECT_EQ(text(17, 18), u"1315"_qs);
    EXPECT_EQ(cell(2, 6).fontSlot, 12);
    EXPECT_EQ(cell(2, 6).format, 36);
    EXPECT_DOUBLE_EQ(cell(2, 6).textOffsetLeft, -0.6);
    EXPECT_EQ(cell(3, 17).fontSlot, 9) << "four characters take the small number font";

    // Backgrounds of a pupil row: alternating but for the evaluation columns; the class row greys the evaluation
    // columns and, with unit scores shown, every attitude column.
    for (int c = 0; c < 18; ++c) {
        const bool evaluation = c == 4 || c == 5 || c == 10 || c == 14 || c == 17;
        EXPECT_EQ(cell(c, 6).background, evaluation ? kYellow : kCyan) << c;
        EXPECT_EQ(cell(c, 7).background, evaluation ? kYellow : kWhite) << c;
        EXPECT_EQ(cell(c, 18).background, evaluation || c >= 15 ? kGrey : kWhite) << c;
    }
    // Filler columns up to 27.
    EXPECT_DOUBLE_EQ(page->columnWidthsMm[27], 7.0);

    // Heavy frames around the pupils 6-10, 11-15 and 16-17, thin lines between the others.
    for (const int c : {0, 7, 17}) {
        EXPECT_EQ(lineBelow(c, 5), 4) << c;
        EXPECT_EQ(lineBelow(c, 9), 1) << c;
        EXPECT_EQ(lineBelow(c, 10), 4) << c;
        EXPECT_EQ(lineBelow(c, 15), 4) << c;
        EXPECT_EQ(lineBelow(c, 16), 1) << c;
        EXPECT_EQ(lineBelow(c, 17), 4) << c;
    }
    // Between the blocks heavy lines, the fixed block ends in a double line.
    EXPECT_EQ(lineRight(5, 8), 8);
    EXPECT_EQ(lineRight(10, 8), 4);
    EXPECT_EQ(lineRight(14, 12), 4);
    EXPECT_EQ(lineRight(7, 8), 1);

    control->resize(900, 500);
    tests::saveTestPicture(control->RenderView(), u"class_reports"_qs, u"viewpoint_totals_layout_a"_qs);
}

TEST_F(CReportClsPointTest, BodyTextsAreStyledByWhatTheyHold) {
    fill({});
    // A unit column of pupil 1, its 知識 評価 column, and the subject's mark.
    auto& rows = report->rows();
    rows[1][5] = {u"○"_qs, 1};
    rows[1][8] = {u"◎"_qs, 0};
    rows[1][2] = {u"▲"_qs, 3};
    rows[1][6] = u"欠"_qs;
    rows[1][7] = u""_qs;
    ASSERT_EQ(report->BuildPage(0), 0);
    page = control->book()->GetPage(0);

    struct Case {
        int column;
        int slot;
        ColorRef colour;
        int format;
    };
    const Case cases[] = {
        {7, 14, 0x008000, 20},  // ○ = B in a unit column: green, centred, the other marks' slot
        {10, 1, 0x0000FF, 20},  // ◎ = A in an evaluation column: red, the evaluation marks' slot
        {4, 1, 0x802EAB, 20},   // ▲ = D as the subject's mark
        {8, 14, 0, 20},         // 欠
        {9, 12, 0, 36},         // an empty text is no mark
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cell(c.column, 6).fontSlot, c.slot) << c.column;
        EXPECT_EQ(cell(c.column, 6).textColour, c.colour) << c.column;
        EXPECT_EQ(cell(c.column, 6).format, c.format) << c.column;
    }
}

// Thirty pupils and a table of 30 columns (知識 with 14 units): no filler, the caption spans the table.
TEST_F(CReportClsPointTest, LayoutAForThirtyPupils) {
    build({.pupils = 30, .knowledgeUnits = 14});
    EXPECT_EQ(report->lineEnd(), 30);
    EXPECT_EQ(report->pupilEnd(), 37);
    EXPECT_EQ(span(0, 1), std::pair(30, 1));
    EXPECT_EQ(text(0, 36), u"学級平均"_qs);
    EXPECT_EQ(text(1, 35), u"児童30"_qs);
    EXPECT_EQ(page->columnWidthsMm.size() > 30 ? page->columnWidthsMm[30] : 100.0, 100.0) << "no filler column";
    // Runs of five: the line below the 5th, 10th, …, 30th pupil is heavy.
    for (int run = 0; run < 6; ++run) {
        EXPECT_EQ(lineBelow(12, 10 + 5 * run), 4) << run;
        EXPECT_EQ(lineBelow(12, 9 + 5 * run), 1) << run;
    }
}

TEST_F(CReportClsPointTest, LayoutAForTheYear) {
    build({.year = true});
    EXPECT_EQ(text(0, 2), u"観点"_qs);
    EXPECT_EQ(span(0, 2), std::pair(6, 1));
    EXPECT_EQ(text(0, 3), u"学期"_qs);
    EXPECT_EQ(span(0, 3), std::pair(2, 2));
    EXPECT_EQ(cell(0, 3).fontSlot, 2);
    EXPECT_EQ(text(6, 3), u"1学期"_qs);
    EXPECT_EQ(span(6, 3), std::pair(1, 2));
    EXPECT_EQ(cell(6, 3).format, 17);
    // The attitude's term columns span three rows.
    EXPECT_EQ(span(15, 3), std::pair(1, 3));
}

TEST_F(CReportClsPointTest, EveryGroupOffLeavesTheFixedColumnsAndFillers) {
    build({.units = false, .totals = false, .rates = false, .marks = false});
    EXPECT_EQ(report->lineEnd(), 6);
    EXPECT_TRUE(text(6, 2).isEmpty());
    EXPECT_DOUBLE_EQ(page->columnWidthsMm[27], 7.0);
    // The attitude column is still an evaluation column.
    EXPECT_EQ(cell(5, 6).background, kYellow);
    EXPECT_EQ(cell(4, 6).background, kYellow);

    // With 評価 off a block's last column alternates, and its marks take the other slot.
    fill({.marks = false});
    report->rows()[1][7] = {u"◎"_qs, 0};  // 知識's 到達度 column, 9
    ASSERT_EQ(report->BuildPage(0), 0);
    page = control->book()->GetPage(0);
    EXPECT_EQ(report->blockEnds(), (std::vector<int>{4, 5, 9, 12, 14}));
    EXPECT_EQ(cell(9, 6).background, kCyan);
    EXPECT_EQ(cell(14, 6).background, kCyan) << "the attitude's last unit";
    EXPECT_EQ(cell(14, 18).background, kGrey) << "the class line greys the last column";
    EXPECT_EQ(cell(9, 6).fontSlot, 14) << text(9, 6).toStdString();
}

TEST_F(CReportClsPointTest, FooterListsTheClassLevels) {
    context.screen().classSetting.evaluationLevels = 5;
    build({});
    EXPECT_EQ(text(0, 20), u"総合評価　◎：05人　○：18人　△：07人　▲：00人　×：00人　"_qs);
}

TEST_F(CReportClsPointTest, NoPupilsLeaveTheControlBlankAndThePageAsItWas) {
    build({});
    const QString before = text(0, 20);
    report->data().pupils = nullptr;
    EXPECT_EQ(report->BuildPage(0), 0);
    EXPECT_TRUE(control->isDrawingSuspended());
    EXPECT_EQ(control->book()->GetPage(0)->cellAt(0, 20)->text, before);
}

// Layout B: the same twelve pupils across the page. Rows: the fixed 2-7, 知識 8-12, 技能 13-16, the attitude 17-19;
// pupils in columns 4-15, the class in 16.
TEST_F(CReportClsPointTest, LayoutBForTwelvePupils) {
    context.screen().values.SetFlag(classcontext::kRowPointViewpointsOnTop, false);
    build({});
    EXPECT_EQ(report->blockEnds(), (std::vector<int>{6, 7, 12, 16, 19}));
    EXPECT_EQ(report->firstAttitudeLine(), 17);
    EXPECT_EQ(report->lineEnd(), 20);
    EXPECT_EQ(report->pupilEnd(), 17);

    EXPECT_EQ(text(1, 7), u"関意態"_qs);
    EXPECT_EQ(text(0, 8), u"知識"_qs);
    EXPECT_EQ(span(0, 8), std::pair(1, 5));
    EXPECT_EQ(text(2, 9), u"単元2"_qs);
    EXPECT_EQ(text(1, 10), u"観点合計"_qs);
    EXPECT_EQ(span(1, 10), std::pair(2, 1));
    EXPECT_EQ(text(1, 12), u"評価"_qs);
    EXPECT_EQ(span(1, 12), std::pair(3, 1));
    EXPECT_EQ(text(4, 2), u"1"_qs);
    EXPECT_EQ(text(15, 3), u"児童12"_qs);
    EXPECT_EQ(text(16, 2), u"学級平均"_qs);
    EXPECT_EQ(text(0, 21), u"総合評価　◎：05人　○：18人　△：07人　"_qs);
    EXPECT_EQ(span(0, 21), std::pair(22, 1));
    EXPECT_EQ(span(0, 1), std::pair(22, 1));
    EXPECT_DOUBLE_EQ(page->columnWidthsMm[22], 7.0);

    // Row r of the bean goes to column 3 + r, cell j to row 4 + j.
    EXPECT_EQ(text(3, 4), u"0"_qs);
    EXPECT_EQ(text(4, 4), u"100"_qs);
    EXPECT_EQ(text(15, 19), u"1215"_qs);
    EXPECT_EQ(text(16, 19), u"1315"_qs);

    for (int r = 2; r < 20; ++r) {
        const bool evaluation = r == 6 || r == 7 || r == 12 || r == 16 || r == 19;
        EXPECT_EQ(cell(4, r).background, evaluation ? kYellow : kCyan) << r;
        EXPECT_EQ(cell(5, r).background, evaluation ? kYellow : kWhite) << r;
    }
    EXPECT_EQ(cell(0, 0).background, 0x0000FFu);
    EXPECT_EQ(cell(4, 0).background, kWhite);

    // Heavy frames over the pupil columns 4-8, 9-13 and the last, shorter run 14-15.
    for (const int r : {9, 18}) {
        EXPECT_EQ(lineRight(3, r), 4) << r;
        EXPECT_EQ(lineRight(7, r), 1) << r;
        EXPECT_EQ(lineRight(8, r), 4) << r;
        EXPECT_EQ(lineRight(13, r), 4) << r;
        EXPECT_EQ(lineRight(14, r), 1) << r;
        EXPECT_EQ(lineRight(15, r), 4) << r;
    }
    // Blocks end in heavy lines.
    EXPECT_EQ(lineBelow(10, 12), 4);
    EXPECT_EQ(lineBelow(10, 11), 1);

    control->resize(700, 600);
    tests::saveTestPicture(control->RenderView(), u"class_reports"_qs, u"viewpoint_totals_layout_b"_qs);
}

TEST_F(CReportClsPointTest, LayoutBMarksTheAttitudeRowAndColoursEveryLevel) {
    context.screen().values.SetFlag(classcontext::kRowPointViewpointsOnTop, false);
    fill({.units = false, .marks = false});
    // The summary's mark and the attitude mark.
    report->rows()[1][2] = {u"▲"_qs, 3};
    report->rows()[1][3] = {u"×"_qs, 4};
    ASSERT_EQ(report->BuildPage(0), 0);
    page = control->book()->GetPage(0);
    // Fixed 2-7, 知識 8-9, 技能 10-11; the attitude has no rows of its own without units and 評価.
    EXPECT_EQ(report->lineEnd(), 12);
    EXPECT_EQ(cell(4, 7).background, kYellow);
    EXPECT_EQ(cell(4, 6).textColour, 0x802EABu);
    EXPECT_EQ(cell(4, 6).fontSlot, 1);
    EXPECT_EQ(cell(4, 7).textColour, 0x2A4ABDu);
    EXPECT_EQ(cell(4, 7).format, 20);
}

TEST_F(CReportClsPointTest, LayoutBForTheYear) {
    context.screen().values.SetFlag(classcontext::kRowPointViewpointsOnTop, false);
    build({.year = true});
    EXPECT_EQ(text(1, 2), u"学期"_qs);
    EXPECT_EQ(cell(1, 2).fontSlot, 1);
    EXPECT_EQ(text(1, 8), u"1学期"_qs);
    EXPECT_EQ(span(1, 8), std::pair(2, 1));
    EXPECT_EQ(span(0, 2), std::pair(1, 6));
}

}  // namespace
