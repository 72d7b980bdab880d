// This year's column of the performance transition, for a third-grade and a sixth-grade class: every pupil's marks of
// the year stand in the column of the pupil's grade, each on its viewpoint's row, and equal the year marks worked out
// a second time from the class's tables.
#include "app/CMainFrame.h"
#include "classdata/CTermViewpointResults.h"
#include "common/ConfigPaths.h"
#include "records/data/TermViewpointComputation.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportCell.h"
#include "reports/book/CReportPage.h"
#include "reports/engine/CExReport.h"
#include "tests/support/FigureTable.h"
#include "tests/support/FullClass.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TermResultsByHand.h"
#include "totals/YearComparisonFiles.h"
#include "totals/screens/CYearComparisonPerformanceTransition.h"
#include "totals/screens/YearComparisonIds.h"

#include <QComboBox>

#include <iostream>

#include <gtest/gtest.h>

namespace totals::screens {
namespace {

using namespace yearids;

// The subjects whose rows are checked, by the names the transition gives them.
const std::vector<std::pair<int, QString>> kChecked = {
    {10, u"国語"_qs}, {20, u"社会"_qs}, {30, u"算数"_qs}, {40, u"理科"_qs}, {50, u"英語"_qs}};

class TransitionThisYear : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { records::InstallTermViewpointComputation(); }
    void TearDown() override {
        m_frame.reset();
        tests::ForgetProgramFrameServices();
        classdata::InstallTermViewpointComputation({});
    }
    std::unique_ptr<app::CMainFrame> m_frame;
    tests::ScriptedPrompter m_prompts;
};

TEST_P(TransitionThisYear, EveryPupilsYearMarksStandInTheColumnOfHisGrade) {
    const int grade = GetParam();
    tests::FullClassFolder folder;
    ASSERT_TRUE(folder.ok()) << folder.lastError().toStdString();
    tests::FullClassOptions options;
    options.grade = grade;
    options.pupils = 6;
    const auto made = folder.MakeClass(options);
    ASSERT_TRUE(made) << folder.lastError().toStdString();
    ASSERT_TRUE(ResetYearComparisonFiles(common::GetInterannualArchivePath()));
    const tests::TermResultsByHand hand(made->archive);

    m_frame = tests::MakeProgramFrame();
    ASSERT_TRUE(m_frame);
    CYearComparisonPerformanceTransition transition(m_frame->ClassContext(), {{grade, u"1"_qs, made->archive}},
                                                    common::GetInterannualArchivePath());
    // The screen opens on the second grade, which has no class here.
    m_prompts.answerMessage();
    ASSERT_TRUE(transition.create());
    transition.itemAs<QComboBox>(kTransitionGrade)->setCurrentIndex(grade - 2);
    const int column = 2 * grade;  // 評価 of the school year
    int compared = 0;
    const tests::FigureBlock figures(tests::kFigureSuite, u"年度比較 成績推移 (screen)"_qs, u"%1年 6人"_qs.arg(grade),
                                     compared);
    int marked = 0;
    std::set<int> seen;
    do {
        const TransitionPupil* pupil = transition.currentPupil();
        ASSERT_NE(pupil, nullptr);
        seen.insert(pupil->pupilId);
        const reports::CReportPage* page = transition.view()->book()->GetPage(0);
        ASSERT_NE(page, nullptr);
        const auto text = [&](int c, int r) {
            const reports::CReportCell* cell = page->cellAt(c, r);
            return cell ? cell->text : QString();
        };
        for (const auto& [subject, name] : kChecked) {
            std::map<QString, int> codes;
            for (const auto& [code, viewpoint] : hand.Viewpoints(subject)) {
                codes.emplace(viewpoint, code);
            }
            int row = 4;
            while (row <= page->lastUsedRow && text(0, row) != name) {
                ++row;
            }
            if (row > page->lastUsedRow) {
                EXPECT_TRUE(codes.empty() || (subject == 50 && grade < 5)) << name.toStdString();
                continue;
            }
            for (int r = row; r <= page->lastUsedRow && (r == row || text(0, r).isEmpty()); ++r) {
                const auto code = codes.find(text(1, r));
                if (code == codes.end()) {
                    continue;
                }
                QString expected = hand.Mark(pupil->pupilId, subject, code->second, 0);
                expected = expected == u"-"_qs ? QString() : expected;
                EXPECT_EQ(text(column, r), expected)
                    << pupil->name.toStdString() << " " << name.toStdString() << " " << text(1, r).toStdString();
                ++compared;
                marked += expected.isEmpty() ? 0 : 1;
                for (int y = grade + 1; y <= 6; ++y) {
                    EXPECT_TRUE(text(2 * y, r).isEmpty()) << "no mark in a later year";
                }
            }
        }
    } while (tests::PressButton(transition, kNextButton) && !seen.count(transition.currentPupil()->pupilId));
    std::cout << "transition, grade " << grade << ": " << compared << " marks compared, " << marked << " of them set\n";
    EXPECT_EQ(seen.size(), static_cast<size_t>(made->pupils)) << "every pupil of the class";
    EXPECT_GT(compared, made->pupils * 10);
    EXPECT_GT(marked, compared / 2) << "a year of scores gives marks";
}

INSTANTIATE_TEST_SUITE_P(ThirdAndSixthGrade, TransitionThisYear, ::testing::Values(3, 6));

}  // namespace
}  // namespace totals::screens
