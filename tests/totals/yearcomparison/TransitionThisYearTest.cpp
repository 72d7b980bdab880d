// This year's column of the performance transition, for a third-grade and a sixth-grade class and for the generated
// classes of the second grade up: every pupil's marks of the year stand in the column of the pupil's grade, each on its
// viewpoint's row, and equal the year marks worked out a second time from the class's tables; from the third grade on
// the subject's 評定 beside them is the year's grade of those marks (a grade set by hand in its place), as the grade
// editor shows it.
#include "app/CMainFrame.h"
#include "classdata/CTermViewpointResults.h"
#include "common/ConfigPaths.h"
#include "records/data/TermViewpointComputation.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportCell.h"
#include "reports/book/CReportPage.h"
#include "reports/engine/CExReport.h"
#include "tests/support/ClassArchiveCache.h"
#include "tests/support/FigureTable.h"
#include "tests/support/FullClass.h"
#include "tests/support/FullClassKey.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TermResultsByHand.h"
#include "totals/YearComparisonFiles.h"
#include "totals/screens/CYearComparisonPerformanceTransition.h"
#include "totals/screens/YearComparisonIds.h"

#include <QComboBox>

#include <iostream>
#include <map>
#include <set>

#include <gtest/gtest.h>

namespace totals::screens {
namespace {

using namespace yearids;

// The subjects whose rows are checked, by the names the transition gives them.
const std::vector<std::pair<int, QString>> kChecked = {
    {10, u"国語"_qs}, {20, u"社会"_qs}, {30, u"算数"_qs}, {40, u"理科"_qs}, {50, u"英語"_qs}};

// The transition's first school year with a 評定.
constexpr int kFirstRatedGrade = 3;

class TransitionThisYear : public ::testing::Test {
protected:
    void SetUp() override { records::InstallTermViewpointComputation(); }
    void TearDown() override {
        m_frame.reset();
        tests::ForgetProgramFrameServices();
        classdata::InstallTermViewpointComputation({});
    }

    // Walks every pupil of the class on the transition and compares this year's column with the hand's year marks
    // and grades; the figures compared count under `label`.
    void compareEveryPupil(const QString& archive, int grade, int pupils, const QString& label) {
        ASSERT_TRUE(ResetYearComparisonFiles(common::GetInterannualArchivePath()));
        const tests::TermResultsByHand hand(archive);
        ASSERT_TRUE(hand.ok());
        m_frame = tests::MakeProgramFrame();
        ASSERT_TRUE(m_frame);
        CYearComparisonPerformanceTransition transition(m_frame->ClassContext(), {{grade, u"1"_qs, archive}},
                                                        common::GetInterannualArchivePath());
        // The screen opens on the second grade and says so when it has no class.
        if (grade != 2) {
            m_prompts.answerMessage();
        }
        ASSERT_TRUE(transition.create());
        transition.itemAs<QComboBox>(kTransitionGrade)->setCurrentIndex(grade - 2);
        const int column = 2 * grade;  // 評価 of the school year; its 評定 beside it
        int compared = 0;
        const tests::FigureBlock figures(tests::kFigureSuite, u"年度比較 成績推移 (screen)"_qs, label, compared);
        int marks = 0;
        int marked = 0;
        int rated = 0;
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
                    ++marks;
                    marked += expected.isEmpty() ? 0 : 1;
                    for (int y = grade + 1; y <= 6; ++y) {
                        EXPECT_TRUE(text(2 * y, r).isEmpty()) << "no mark in a later year";
                    }
                }
                // The year's 評定 of the subject on its first row, none before the third grade.
                QString grading = grade >= kFirstRatedGrade
                                      ? hand.GuideGrade(pupil->pupilId, subject, hand.GradedViewpoints(subject))
                                      : QString();
                grading = grading == u"-"_qs ? QString() : grading;
                EXPECT_EQ(text(column + 1, row), grading) << pupil->name.toStdString() << " " << name.toStdString();
                ++compared;
                rated += grading.isEmpty() ? 0 : 1;
            }
        } while (tests::PressButton(transition, kNextButton) && !seen.count(transition.currentPupil()->pupilId));
        std::cout << "compared " << compared << " figures of 成績推移表 on " << label.toStdString() << " (" << marked
                  << " marks and " << rated << " grades set)\n";
        EXPECT_EQ(seen.size(), static_cast<size_t>(pupils)) << "every pupil of the class";
        EXPECT_GT(compared, pupils * 10);
        // A year of scores gives every pupil marks, though a grade's subjects leave some viewpoints unmarked.
        EXPECT_GT(marked, pupils * 5) << "of " << marks << " marks compared";
        if (grade >= kFirstRatedGrade) {
            EXPECT_GT(rated, 0) << "grades to compare";
        }
    }

    std::unique_ptr<app::CMainFrame> m_frame;
    tests::ScriptedPrompter m_prompts;
};

class TransitionOfAGrade : public TransitionThisYear, public ::testing::WithParamInterface<int> {};

TEST_P(TransitionOfAGrade, EveryPupilsYearMarksStandInTheColumnOfHisGrade) {
    const int grade = GetParam();
    tests::FullClassFolder folder;
    ASSERT_TRUE(folder.ok()) << folder.lastError().toStdString();
    tests::FullClassOptions options;
    options.grade = grade;
    options.pupils = 6;
    const auto made = folder.MakeClass(options);
    ASSERT_TRUE(made) << folder.lastError().toStdString();
    compareEveryPupil(made->archive, grade, made->pupils, u"%1年 6人"_qs.arg(grade));
}

INSTANTIATE_TEST_SUITE_P(ThirdAndSixthGrade, TransitionOfAGrade, ::testing::Values(3, 6));

// The generated classes the transition shows: those of the second grade up (the first has no column).
std::vector<quint64> transitionSeeds() {
    std::vector<quint64> seeds;
    for (const quint64 seed : tests::FigureSeeds()) {
        if (tests::GeneratedClass(seed).grade >= 2) {
            seeds.push_back(seed);
        }
    }
    return seeds;
}

class TransitionOfASeed : public TransitionThisYear, public ::testing::WithParamInterface<quint64> {};

TEST_P(TransitionOfASeed, EveryPupilsYearMarksAndGradesAreTheTeachers) {
    const tests::FullClassOptions options = tests::GeneratedClass(GetParam());
    tests::FullClassFolder folder;
    ASSERT_TRUE(folder.ok()) << folder.lastError().toStdString();
    QString error;
    int pupils = 0;
    const auto archives = tests::CachedClassArchives(
        tests::FullClassKey(options), folder.dataFolder(),
        [&]() -> std::optional<QStringList> {
            const auto made = folder.MakeClass(options);
            return made ? std::optional<QStringList>(QStringList{made->archive}) : std::nullopt;
        },
        error);
    ASSERT_TRUE(archives && !archives->isEmpty()) << error.toStdString() << folder.lastError().toStdString();
    // The transition lists the pupils who take tests and have not left.
    pupils = static_cast<int>(tests::TermResultsByHand(archives->front()).activePupils().size());
    compareEveryPupil(archives->front(), options.grade, pupils, u"Seed"_qs + QString::number(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Seeds, TransitionOfASeed, ::testing::ValuesIn(transitionSeeds()),
                         [](const ::testing::TestParamInfo<quint64>& info) {
                             return "Seed" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace totals::screens
