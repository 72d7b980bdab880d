// With absences counted as 0, what the teacher reads on 単元別個人診断表 and ミニ通知表 for a pupil who missed a test
// in each way it happens: he joined the class after it, it is not marked for him yet, or he is marked absent with no
// score row. Only the last counts its full marks (0 points), in his 学期平均/総合 and in the class's 学級平均.
//
// 算数 in the first term (beside the fixture's own U30-1 of 50, scored by no one, and U30-2 of 0), pupils 青木 1, 伊藤
// 2, 上田 3, 大野 5 (江藤 4 left the class, absent from C1 too):
// - C1 (weight 100): 知識 20 + 思考 30. 青木 18 + 21; 伊藤 joined after it (no row); 上田's not marked (-1, -1);
//   大野 marked absent, no row.
// - C2 (weight 50): 知識 25 + 思考 25. 青木 20 + 15, 伊藤 22 + 18, 上田 10 + 10, 大野 25 + 20 (江藤 25 + 25).

#include "app/CMainFrame.h"
#include "classcontext/CClassContext.h"
#include "platform/ui/Notifications.h"
#include "records/views/CViewINDUnitTBL.h"
#include "records/views/IndRepMiniReport.h"
#include "records/views/IndividualViewIds.h"
#include "records/views/MiniReportIds.h"
#include "records/views/UnitDiagnosisIds.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportPage.h"
#include "reports/engine/CExReport.h"
#include "store/ClassXml.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/records/data/CountedUnitScores.h"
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

constexpr int kCountedMaths = 30;

FixtureClassOptions countedClass() {
    FixtureClassOptions o;
    o.unitsMarkedEntered = true;
    o.rosterRows = PupilScreenRoster();
    o.extraViewpointKindRows =
        ViewpointKindRow(302, u"知識"_qs, kCountedMaths) + ViewpointKindRow(303, u"思考"_qs, kCountedMaths);
    o.extraUnitRows =
        UnitRow(u"C1"_qs, kCountedMaths, 11, 1, 4) + WithWeight(UnitRow(u"C2"_qs, kCountedMaths, 12, 1, 4), 50);
    o.extraCriteriaRows = CriteriaRow(u"C1"_qs, 302, 1, u"知識"_qs, kCountedMaths, 20) +
                          CriteriaRow(u"C1"_qs, 303, 2, u"思考"_qs, kCountedMaths, 30) +
                          CriteriaRow(u"C2"_qs, 302, 1, u"知識"_qs, kCountedMaths, 25) +
                          CriteriaRow(u"C2"_qs, 303, 2, u"思考"_qs, kCountedMaths, 25);
    SetCountedUnitScores(o, kCountedMaths, 4, 3);  // 大野 absent, 江藤 left
    o.extraTables = FixtureTable(store::classxml::kPupilUnitSentence1Table, {}) +
                    FixtureTable(store::classxml::kPupilUnitSentence2Table, {});
    return o;
}

// A pupil's 学期平均 line: 配点 and 得点 (weighted, as printed) and 到達度％; the 学級平均s of C1, C2 and the term are
// the same for all: C1 counts 青木 and 大野, 39 of 100, 39 %; C2 140 of 200, 70 %; the term the class's 10900 over the
// full marks each counted pupil brings (7500 + 2500 + 2500 + 7500), 54 %.
struct PupilTotal {
    int number;
    const char16_t* score;
    const char16_t* rate;
};
// 青木 5650 of 7500, 75 %; 伊藤 2000 of C2's 2500 only, 80 %; 上田 1000 of 2500, 40 %; 大野 2250 of 7500, 30 %.
const PupilTotal kTotals[] = {{1, u"56.5", u"75"}, {2, u"20", u"80"}, {3, u"10", u"40"}, {5, u"22.5", u"30"}};

// The class on the screen of that selection, absences counted as 0.
template <int Selection>
class CountedUnitsScreenTest : public PupilScreenTest {
protected:
    void SetUp() override {
        SetUpScreen(countedClass(), Selection, kCountedMaths);
        frame->ClassContext().applicationState().absentCountsAsZero = true;
    }
};
using CountedUnitsDiagnosisTest = CountedUnitsScreenTest<classcontext::kUnitDiagnosisSelection>;
using CountedUnitsMiniCardTest = CountedUnitsScreenTest<classcontext::kMiniReportSelection>;

TEST_F(CountedUnitsDiagnosisTest, TheTermLineRatesEachPupilOverTheTestsThatCountForHim) {
    auto& view = open<CViewINDUnitTBL>(unitdiagnosis::kTemplate);
    ASSERT_TRUE(PressButton(view, unitdiagnosis::kNoOpinionRadio));
    ASSERT_TRUE(PressButton(view, unitdiagnosis::kClassAverageRadio));
    for (const PupilTotal& pupil : kTotals) {
        SCOPED_TRACE(pupil.number);
        ShowPupil(view, pupil.number);
        ASSERT_EQ(view.shownNumber(), pupil.number);
        const reports::CReportPage& page = *view.report()->book()->pageAt(pupil.number - 1);
        const std::optional<FigureColumns> columns = FigureColumnsOf(page);
        ASSERT_TRUE(columns) << "the heading row or a figure column is missing";
        const auto [full, score, average, rate] = *columns;
        const int c1 = PageRowOf(page, u"単元C1"_qs);
        const int c2 = PageRowOf(page, u"単元C2"_qs);
        const int total = PageRowOf(page, u"学期平均"_qs);
        ASSERT_TRUE(c1 >= 0 && c2 >= 0 && total >= 0);
        EXPECT_EQ(PageCellText(page, average, c1).trimmed(), u"39"_qs);
        EXPECT_EQ(PageCellText(page, average, c2).trimmed(), u"70"_qs);
        // The 配点 beside the line stays the sum of the lines above it, U30-1's 50 among them; no one sat U30-1, so
        // it counts for no one's rate.
        EXPECT_EQ(PageCellText(page, full, total).trimmed(), u"125"_qs);
        EXPECT_EQ(PageCellText(page, score, total).trimmed(), QString::fromUtf16(pupil.score));
        EXPECT_EQ(PageCellText(page, average, total).trimmed(), u"54"_qs);
        EXPECT_EQ(PageCellText(page, rate, total).trimmed(), QString::fromUtf16(pupil.rate));
        saveTestPicture(view.grab().toImage(), u"records_views"_qs,
                        u"unit-diagnosis-counted-units-%1"_qs.arg(pupil.number));
    }
}

TEST_F(CountedUnitsMiniCardTest, TheOverallRateIsTheSameAsTheDiagnosisSheets) {
    auto& view = open<IndRepMiniReport>(minireport::kTemplate);
    for (const PupilTotal& pupil : kTotals) {
        SCOPED_TRACE(pupil.number);
        ShowPupil(view, pupil.number);
        ASSERT_EQ(view.shownNumber(), pupil.number);
        const reports::CReportPage& page = *view.card()->book()->pageAt(pupil.number - 1);
        const int total = PageRowOf(page, u"総合到達度"_qs);
        ASSERT_GE(total, 0);
        int rate = -1;
        for (int row = 0; row < total && rate < 0; ++row) {
            rate = PageColumnOf(page, row, u"到達度％"_qs);
        }
        ASSERT_GE(rate, 0);
        EXPECT_EQ(PageCellText(page, rate, total).trimmed(), QString::fromUtf16(pupil.rate));
    }
}

}  // namespace
}  // namespace tests
