// The unit diagnosis sheet of units of every weight, as the teacher reads it with the class average beside each unit
// and no opinions: a weighted column holds weighted figures, exact, and its 学期平均 line adds them up; a term whose
// every unit weighs 0 has full marks of 0 and no score, rate or class average to show.
//
// 算数, pupil 1 (青木) and pupil 3 (上野), 知識 out of 50 or 30:
// - term 1: K1 and K2 both weighted 0 (40 and 30 of 50; 25 and 10 of 50);
// - term 2: K3 at 50 (27 and 20 of 30), K4 at 100 (21 and 15 of 30), K5 at 0 (50 and 45 of 50).

#include "classcontext/CClassContext.h"
#include "records/views/CViewINDUnitTBL.h"
#include "records/views/IndividualViewIds.h"
#include "records/views/UnitDiagnosisIds.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportPage.h"
#include "reports/engine/CExReport.h"
#include "store/ClassXml.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/records/data/RecordRows.h"
#include "tests/records/views/PageCells.h"
#include "tests/records/views/PupilScreenFixture.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/TestOutput.h"

#include <optional>

#include <gtest/gtest.h>

namespace tests {
namespace {

using namespace records::views;

constexpr int kWeightedMaths = 30;

FixtureClassOptions weightedClass() {
    FixtureClassOptions o;
    o.unitsMarkedEntered = true;
    o.rosterRows = PupilScreenRoster();
    o.extraUnitRows = WithWeight(UnitRow(u"K1"_qs, kWeightedMaths, 11, 1, 4), 0) +
                      WithWeight(UnitRow(u"K2"_qs, kWeightedMaths, 12, 1, 4), 0) +
                      WithWeight(UnitRow(u"K3"_qs, kWeightedMaths, 21, 2, 5), 50) +
                      UnitRow(u"K4"_qs, kWeightedMaths, 22, 2, 5) +
                      WithWeight(UnitRow(u"K5"_qs, kWeightedMaths, 23, 2, 5), 0);
    o.extraCriteriaRows = CriteriaRow(u"K1"_qs, 302, 1, u"知識"_qs, kWeightedMaths, 50) +
                          CriteriaRow(u"K2"_qs, 302, 1, u"知識"_qs, kWeightedMaths, 50) +
                          CriteriaRow(u"K3"_qs, 302, 1, u"知識"_qs, kWeightedMaths, 30) +
                          CriteriaRow(u"K4"_qs, 302, 1, u"知識"_qs, kWeightedMaths, 30) +
                          CriteriaRow(u"K5"_qs, 302, 1, u"知識"_qs, kWeightedMaths, 50);
    o.extraViewpointKindRows = ViewpointKindRow(302, u"知識"_qs, kWeightedMaths);
    const std::pair<const char16_t*, std::array<int, 2>> scores[] = {
        {u"K1", {40, 25}}, {u"K2", {30, 10}}, {u"K3", {27, 20}}, {u"K4", {21, 15}}, {u"K5", {50, 45}}};
    for (const auto& [unit, points] : scores) {
        o.unitScoreRows += ScoreRow(0, QString::fromUtf16(unit), 302, 1, points[0], kWeightedMaths) +
                           ScoreRow(2, QString::fromUtf16(unit), 302, 1, points[1], kWeightedMaths);
    }
    o.extraTables = FixtureTable(store::classxml::kPupilUnitSentence1Table, {}) +
                    FixtureTable(store::classxml::kPupilUnitSentence2Table, {});
    return o;
}

class WeightedUnitDiagnosisTest : public PupilScreenTest {
protected:
    void SetUp() override { SetUpScreen(weightedClass(), classcontext::kUnitDiagnosisSelection, kWeightedMaths); }
};

// One line of the sheet: 配点, 得点, 学級平均, 到達度％ as printed ("-" where there is no figure).
struct Line {
    const char16_t* name;
    const char16_t* fullMarks;
    const char16_t* score;
    const char16_t* average;
    const char16_t* rate;
};

TEST_F(WeightedUnitDiagnosisTest, WeightedColumnsAddUpAndATermWeighingNothingHasNoTotal) {
    struct Term {
        int position;
        std::vector<Line> lines;
    };
    const Term terms[] = {
        // Each unit keeps its own rate and class average (80 % and 50 % → 65; 60 % and 20 % → 40) and weighs 0 of
        // 0: nothing of the term is rated. The 配点 adds up the lines above it, the fixture's own U30-1 (50, scored
        // by no one) among them.
        {0,
         {{u"単元U30-1", u"50", u"-", u"-", u"-"},
          {u"単元K1", u"0", u"0", u"65", u"80"},
          {u"単元K2", u"0", u"0", u"40", u"60"},
          {u"学期平均", u"50", u"-", u"-", u"-"}}},
        // 27 of 30 at 50 is 13.5 of 15; with 21 of 30 and K5 left out: 34.5 of 45, 76 %; the class's mean of the
        // pupils' rates: (34.5 / 45 + 25 / 45) / 2 = 66.1 %.
        {1,
         {{u"単元K3", u"15", u"13.5", u"78", u"90"},
          {u"単元K4", u"30", u"21", u"60", u"70"},
          {u"単元K5", u"0", u"0", u"95", u"100"},
          {u"学期平均", u"45", u"34.5", u"66", u"76"}}},
    };
    auto& view = open<CViewINDUnitTBL>(unitdiagnosis::kTemplate);
    ASSERT_TRUE(PressButton(view, unitdiagnosis::kNoOpinionRadio));
    ASSERT_TRUE(PressButton(view, unitdiagnosis::kClassAverageRadio));
    for (const Term& term : terms) {
        SCOPED_TRACE(term.position);
        ASSERT_TRUE(ChooseEntry(*screen, unitdiagnosis::kTermCombo, term.position));
        SettleEvents();
        const reports::CReportPage& page = *view.report()->book()->pageAt(0);
        const std::optional<FigureColumns> columns = FigureColumnsOf(page);
        ASSERT_TRUE(columns) << "the heading row or a figure column is missing";
        const auto [full, score, average, rate] = *columns;
        for (const Line& line : term.lines) {
            SCOPED_TRACE(QString::fromUtf16(line.name).toStdString());
            const int row = PageRowOf(page, QString::fromUtf16(line.name));
            ASSERT_GE(row, 0);
            EXPECT_EQ(PageCellText(page, full, row).trimmed(), QString::fromUtf16(line.fullMarks));
            EXPECT_EQ(PageCellText(page, score, row).trimmed(), QString::fromUtf16(line.score));
            EXPECT_EQ(PageCellText(page, average, row).trimmed(), QString::fromUtf16(line.average));
            EXPECT_EQ(PageCellText(page, rate, row).trimmed(), QString::fromUtf16(line.rate));
        }
        saveTestPicture(view.grab().toImage(), u"records_views"_qs,
                        u"unit-diagnosis-weighted-term%1"_qs.arg(term.position + 1));
    }
}

}  // namespace
}  // namespace tests
