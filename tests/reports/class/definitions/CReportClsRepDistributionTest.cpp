// The score distribution's page: bands, names, colours, legend, heading, merges and frames.

#include "classdata/CTermViewpointResults.h"
#include "reports/class/beans/CClsRepDistBean.h"
#include "reports/class/definitions/CReportClsRepDistribution.h"
#include "reports/engine/CExReport.h"
#include "tests/reports/class/beans/DistributionClass.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace tests {
namespace {

using reports::ColorRef;
using reports::CReportCell;
using reports::CReportClsRepDistribution;

constexpr ColorRef kRed = 0x0000FF;
constexpr ColorRef kGreen = 0x008000;
constexpr ColorRef kDarkBlue = 0x8B0000;
constexpr int kSubject = 30;

// One pupil with a term-end result of 知識 (302) in the first term.
struct Result {
    int pupilId;
    double rate;
    int score;
    QString mark;
};

// The names of the pupils, 児童n unless the test gives another.
std::map<int, QString> givenNames;

QString pupilName(int id) {
    const auto given = givenNames.find(id);
    return given != givenNames.end() ? given->second : u"児童%1"_qs.arg(id);
}

class DistributionReportTest : public OpenClassTest {
protected:
    void TearDown() override {
        givenNames.clear();
        report.reset();
        classdata::InstallTermViewpointComputation({});
        OpenClassTest::TearDown();
    }

    // A class of `pupils` pupils (児童管理番号 1 to n) and a transferred one (n + 1), with these results of 302;
    // every pupil with a result has 302 and 303 in the overall results of term 1 as well.
    void openWith(int pupils, std::vector<Result> results, bool absentAsZero = false, int levels = 3) {
        FixtureClassOptions o = DistributionClass();
        o.evaluationLevels = levels;
        QString roster;
        for (int id = 1; id <= pupils + 1; ++id) {
            roster += PupilRow(id, id, QString::number(id), pupilName(id), id == pupils + 1);
        }
        o.rosterRows = roster;
        classdata::InstallTermViewpointComputation(
            [results](const classcontext::CClassContext&, store::XmlTableCursor&) {
                std::vector<classdata::TermViewpointRecord> out;
                for (const Result& r : results) {
                    out.push_back({r.pupilId, 302, 1, kSubject, 0, r.score, 200, r.rate, r.mark});
                }
                return out;
            });
        openClass(o);
        context->applicationState().absentCountsAsZero = absentAsZero;
        termResults.Load(context.get());
        reports::LoadDistributionRecords(*context, records);
        makeReport();
        params.mode = reports::kDistByViewpoint;
        params.viewpointCode = 302;
        params.viewpointName = u"知識"_qs;
    }

    // The report over the class as it is open, on 算数's first term.
    void makeReport() {
        report =
            std::make_unique<CReportClsRepDistribution>(book, reports::ReportSourceOf(*context), &control, nullptr);
        report->SetDataSources(&params, &records, &termResults);
        params.subject = kSubject;
        params.term = 1;
        params.periodMode = 1;
    }
    const CReportCell* cell(int column, int row) { return control.book()->GetCell(0, column, row, false); }
    QString text(int column, int row) {
        const CReportCell* c = cell(column, row);
        return c ? c->text : QString();
    }
    // The line between a cell and the one above it (or to its right).
    int lineAbove(int column, int row) {
        const CReportCell* c = cell(column, row);
        const CReportCell* above = cell(column, row - 1);
        return std::max(c ? c->borders[reports::kEdgeTop].style : 0,
                        above ? above->borders[reports::kEdgeBottom].style : 0);
    }
    int lineRight(int column, int row) {
        const CReportCell* c = cell(column, row);
        const CReportCell* right = cell(column + 1, row);
        return std::max(c ? c->borders[reports::kEdgeRight].style : 0,
                        right ? right->borders[reports::kEdgeLeft].style : 0);
    }
    // The names of a band from the bottom row up.
    QStringList band(int column) {
        QStringList names;
        for (int row = 32; row >= 3 && !text(column, row).isEmpty(); --row) {
            names << text(column, row);
        }
        return names;
    }

    reports::CExReport control;
    reports::CReportBook book;
    classdata::CTermViewpointResults termResults;
    reports::DistributionRecords records;
    reports::_stDistReportParams params;
    std::unique_ptr<CReportClsRepDistribution> report;
};

TEST(DistributionReportRules, BandsOfRates) {
    const std::pair<double, int> cases[] = {{0, 1},   {5, 1},     {5.9, 1}, {6, 2},    {10, 2},   {10.5, 2},
                                            {95, 19}, {95.5, 19}, {96, 20}, {100, 20}, {101, 20}, {159, 20}};
    for (const auto& [rate, band] : cases) {
        EXPECT_EQ(CReportClsRepDistribution::BandOfRate(rate), band) << rate;
    }
}

// A name stands whole in its band, however long: the cell shrinks it to its width rather than cutting it.
TEST_F(DistributionReportTest, NamesStandWholeInTheirBands) {
    givenNames = {{1, u"山田　太郎"_qs},
                  {2, u"長谷川健太"_qs},
                  {3, u"abcdefghij"_qs},
                  {4, u"𠮷野家太郎"_qs},
                  {5, u"寿限無寿限無五劫の擦り切れ海砂利水魚の水"_qs}};
    std::vector<Result> results;
    for (int id = 1; id <= 5; ++id) {
        results.push_back({id, 10.0 * id, 20 * id, u"C"_qs});
    }
    openWith(5, results);
    report->ShowFirstPage();
    for (const Result& r : results) {
        EXPECT_EQ(band(CReportClsRepDistribution::BandOfRate(r.rate)), QStringList{pupilName(r.pupilId)});
    }
}

TEST_F(DistributionReportTest, TwelvePupilsStandInTheBandsOfTheirRates) {
    // Within a band by score (absent pupils count as zero), equals with the larger 児童管理番号 lower. Pupil 12
    // scores less than pupil 11 though its rate is higher: it still stands in its own band.
    struct Placed {
        Result result;
        int band;
        int row;
        ColorRef colour;
    };
    const Placed placed[] = {
        {{1, 0, 0, u"C"_qs}, 1, 32, kDarkBlue},     {{2, 5, 10, u"C"_qs}, 1, 31, kDarkBlue},
        {{3, 5.9, 11, u"C"_qs}, 1, 30, kDarkBlue},  {{4, 6, 12, u"C"_qs}, 2, 32, kDarkBlue},
        {{5, 50, 100, u"B"_qs}, 10, 31, kGreen},    {{6, 50, 100, u"B"_qs}, 10, 32, kGreen},
        {{7, 100, 200, u"A"_qs}, 20, 32, kRed},     {{8, 101, 202, u"A"_qs}, 20, 33 - 2, kRed},
        {{9, 95.5, 191, u"A"_qs}, 19, 32, kRed},    {{10, 79, 158, u"B"_qs}, 16, 31, kGreen},
        {{11, 30, 150, u"C"_qs}, 6, 32, kDarkBlue}, {{12, 80, 40, u"-"_qs}, 16, 32, 0},
    };
    std::vector<Result> results;
    for (const Placed& p : placed) {
        results.push_back(p.result);
    }
    // The transferred pupil has a result too.
    results.push_back({13, 60, 120, u"B"_qs});
    openWith(12, results, true);
    report->ShowFirstPage();

    for (const Placed& p : placed) {
        const CReportCell* c = cell(p.band, p.row);
        ASSERT_NE(c, nullptr) << p.result.pupilId;
        EXPECT_EQ(c->text, pupilName(p.result.pupilId)) << p.result.pupilId;
        // No mark A to E: drawn black, counted nowhere.
        EXPECT_EQ(c->textColour, p.colour) << p.result.pupilId;
        EXPECT_EQ(c->fontSlot, 2);
        EXPECT_DOUBLE_EQ(c->textOffsetLeft, 0.5);
    }
    EXPECT_EQ(report->pupils().size(), 12u) << "the transferred pupil stands nowhere";
    EXPECT_EQ(band(16), (QStringList{pupilName(12), pupilName(10)}));
    EXPECT_EQ(report->counts(), (std::array<int, 5>{3, 3, 5, 0, 0}));

    // Heading, legend (three levels: columns 18 to 20) and axis.
    EXPECT_EQ(text(0, 0), u"得点分布表"_qs);
    EXPECT_EQ(cell(0, 0)->background, kRed);
    EXPECT_EQ(cell(0, 0)->textColour, 0xFFFFFFu);
    EXPECT_EQ(text(3, 0), u"【算数】 3年1組 １学期"_qs);
    EXPECT_EQ(text(10, 0), u"観点別："_qs);
    EXPECT_EQ(text(12, 0), u"知識"_qs);
    EXPECT_EQ(text(18, 1), u"A:3人"_qs);
    EXPECT_EQ(text(19, 1), u"B:3人"_qs);
    EXPECT_EQ(text(20, 1), u"C:5人"_qs);
    EXPECT_EQ(cell(19, 1)->textColour, kGreen);
    EXPECT_TRUE(text(17, 1).isEmpty());
    EXPECT_EQ(text(0, 2), u"(人)"_qs);
    EXPECT_EQ(text(0, 3), u"30"_qs);
    EXPECT_EQ(text(0, 23), u"10"_qs);
    EXPECT_EQ(text(0, 33), u"0"_qs);
    EXPECT_EQ(text(2, 33), u"10"_qs);
    EXPECT_EQ(text(20, 33), u"100"_qs);
    EXPECT_EQ(text(20, 34), u"(%)"_qs);
}

TEST_F(DistributionReportTest, ThePageOfThirtyPupilsMergesAndFrames) {
    std::vector<Result> results;
    for (int id = 1; id <= 30; ++id) {
        results.push_back({id, 42, 84, u"B"_qs});
    }
    openWith(30, results);
    report->ShowFirstPage();
    // A full band, no overflow.
    QStringList expected;
    for (int id = 30; id >= 1; --id) {
        expected << pupilName(id);
    }
    EXPECT_EQ(band(9), expected);
    EXPECT_EQ(report->counts()[1], 30);

    const reports::CReportPage* page = control.book()->GetPage(0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->titleColumns, 1);
    EXPECT_EQ(page->titleRows, 2);
    EXPECT_DOUBLE_EQ(page->rowHeightsMm.at(0), 8);
    EXPECT_DOUBLE_EQ(page->rowHeightsMm.at(1), 6);
    EXPECT_DOUBLE_EQ(page->rowHeightsMm.at(34), 5);
    EXPECT_DOUBLE_EQ(page->columnWidthsMm.at(0), 7);
    EXPECT_DOUBLE_EQ(page->columnWidthsMm.at(20), 13);
    EXPECT_EQ(control.orientation(), reports::kLandscape);

    const std::pair<int, int> merges[] = {{0, 3}, {3, 7}, {10, 2}, {12, 9}};
    for (const auto& [column, span] : merges) {
        const CReportCell* c = cell(column, 0);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->isAnchor) << column;
        EXPECT_EQ(c->mergeColumns, span) << column;
        EXPECT_EQ(c->mergeRows, 1) << column;
    }
    // Double-width lines over the names and over the axis; dashed every ten pupils, dotted between.
    for (int column = 1; column <= 20; ++column) {
        EXPECT_EQ(lineAbove(column, 2), reports::kBorderThick) << column;
        EXPECT_EQ(lineAbove(column, 33), reports::kBorderThick) << column;
        EXPECT_EQ(lineAbove(column, 3), reports::kBorderDashed) << column;
        EXPECT_EQ(lineAbove(column, 13), reports::kBorderDashed) << column;
        EXPECT_EQ(lineAbove(column, 8), reports::kBorderDotted) << column;
        EXPECT_EQ(lineAbove(column, 28), reports::kBorderDotted) << column;
        EXPECT_EQ(lineAbove(column, 4), 0) << column;
    }
    // Every 10 % ends with a heavy line, every other 5 % with a thin one; the axis column closes heavy.
    for (int row = 2; row <= 32; row += 10) {
        EXPECT_EQ(lineRight(0, row), reports::kBorderThick);
        EXPECT_EQ(lineRight(1, row), reports::kBorderThin);
        EXPECT_EQ(lineRight(2, row), reports::kBorderThick);
        EXPECT_EQ(lineRight(19, row), reports::kBorderThin);
        EXPECT_EQ(lineRight(20, row), reports::kBorderThick);
    }
    // Floating heading and legend.
    EXPECT_EQ(cell(12, 0)->floatFlags, 8);
    EXPECT_DOUBLE_EQ(cell(12, 0)->floatPosition, 140);
    EXPECT_EQ(cell(16, 1)->floatFlags, 10);
    EXPECT_DOUBLE_EQ(cell(16, 1)->floatPosition, -56);
}

TEST_F(DistributionReportTest, ABandOfMoreThanThirtyShowsHowManyMoreItHas) {
    std::vector<Result> results;
    for (int id = 1; id <= 33; ++id) {
        results.push_back({id, 77, 154, u"B"_qs});
    }
    openWith(33, results);
    report->ShowFirstPage();
    EXPECT_EQ(text(16, 32), pupilName(33));
    EXPECT_EQ(text(16, 4), pupilName(5));
    EXPECT_EQ(text(16, 3), u"他4人"_qs);
    EXPECT_EQ(text(20, 1), u"C:0人"_qs);
    EXPECT_EQ(text(19, 1), u"B:33人"_qs) << "the legend counts everyone";
}

TEST_F(DistributionReportTest, ByUnitAndOverallFromTheClassesScores) {
    openClass(DistributionClass());
    context->applicationState().absentCountsAsZero = false;
    reports::LoadDistributionRecords(*context, records);
    makeReport();
    params.mode = reports::kDistByUnit;
    params.unitCode = u"U30-1"_qs;
    params.unitName = u"単元U30-1"_qs;
    report->ShowFirstPage();
    // 75 → band 15, 60 → band 12; both B by the unit's own 80/60.
    EXPECT_EQ(band(15), QStringList{u"青木 一郎"_qs});
    EXPECT_EQ(band(12), QStringList{u"上野 次郎"_qs});
    EXPECT_EQ(text(10, 0), u"単元別："_qs);
    EXPECT_EQ(text(12, 0), u"単元U30-1"_qs);
    EXPECT_EQ(text(19, 1), u"B:2人"_qs);
    EXPECT_EQ(text(20, 1), u"C:0人"_qs);
    // The weight-0 unit keeps its own rates: pupil 0's 100 of 100 stands at 100 %, A.
    params.unitCode = u"D30-0"_qs;
    report->ShowFirstPage();
    EXPECT_EQ(band(20), QStringList{u"青木 一郎"_qs});
    EXPECT_EQ(text(20, 1), u"C:0人"_qs);

    // Overall: 知識 and 思考 summed, the attitude and 言語 left out, the mark by 期末教科評価 of the term.
    classdata::InstallTermViewpointComputation([](const classcontext::CClassContext&, store::XmlTableCursor&) {
        return std::vector<classdata::TermViewpointRecord>{
            {0, 302, 1, kSubject, 0, 60, 100, 60, u"C"_qs},   {0, 303, 1, kSubject, 0, 99, 100, 99, u"A"_qs},
            {0, 301, 1, kSubject, 0, 100, 0, 0, u"A"_qs},     {0, 105, 1, kSubject, 0, 50, 50, 100, u"A"_qs},
            {2, 302, 1, kSubject, 0, 40, 100, 40, u"C"_qs},   {2, 302, 2, kSubject, 0, 90, 100, 90, u"A"_qs},
            {1, 302, 1, kSubject, 0, 100, 100, 100, u"A"_qs}, {0, 302, 0, kSubject, 0, 0, 0, 0, u""_qs},
        };
    });
    termResults.Load(context.get());
    params.mode = reports::kDistOverall;
    params.periodMode = 1;
    params.term = 1;
    report->ShowFirstPage();
    // Pupil 0: 159 of 200 → 79 → B by 80/70; pupil 2: 40 of 100 → C; the transferred pupil 1 stands nowhere.
    EXPECT_EQ(band(16), QStringList{u"青木 一郎"_qs});
    EXPECT_EQ(band(8), QStringList{u"上野 次郎"_qs});
    EXPECT_EQ(report->pupils().size(), 2u);
    EXPECT_EQ(text(10, 0), u"総合評価"_qs);
    EXPECT_EQ(text(19, 1), u"B:1人"_qs);
    // The second term has no 期末教科評価 row: the mark is "-", drawn black and counted nowhere.
    params.term = 2;
    report->ShowFirstPage();
    EXPECT_EQ(band(18), QStringList{u"上野 次郎"_qs});
    EXPECT_EQ(cell(18, 32)->textColour, 0u);
    EXPECT_EQ(report->counts(), (std::array<int, 5>{}));
    // The year: pupil 0's year row has no full marks, so nobody is shown.
    params.periodMode = 0;
    report->ShowFirstPage();
    EXPECT_TRUE(report->pupils().empty());
    EXPECT_EQ(text(3, 0), u"【算数】 3年1組 年間"_qs);

    EXPECT_EQ(report->LevelOfRate(1, kSubject, 80), u"A"_qs);
    EXPECT_EQ(report->LevelOfRate(1, kSubject, 79), u"B"_qs);
    EXPECT_EQ(report->LevelOfRate(1, kSubject, 69), u"C"_qs);
    EXPECT_EQ(report->LevelOfRate(3, kSubject, 99), u"-"_qs);
}

}  // namespace
}  // namespace tests
