// A class file giving two pupils of a grade-2 class the number 3: a print range of the performance transition typed
// from and to numbers holds every pupil numbered inside it, both 3s whichever end the number is.
#include "app/CMainFrame.h"
#include "common/ConfigPaths.h"
#include "program/ProgramScreens.h"
#include "tests/support/FullClass.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedPrompter.h"
#include "totals/CDbYearComparison.h"
#include "totals/YearComparisonFiles.h"
#include "totals/screens/CYearComparisonPerformanceTransition.h"
#include "totals/screens/YearComparisonIds.h"

#include <QAbstractButton>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace totals::screens {
namespace {

using namespace yearids;

// Holds the program frame whose class context the screen borrows. The screen is a local of the
// test body, so it is gone before TearDown releases the frame and then the services.
class TransitionSharedRange : public ::testing::Test {
protected:
    void TearDown() override {
        m_frame.reset();
        tests::ForgetProgramFrameServices();
        EXPECT_TRUE(m_prompts.allAnswersUsed());
    }
    tests::FullClassFolder m_folder;
    std::unique_ptr<app::CMainFrame> m_frame;
    tests::ScriptedPrompter m_prompts;
};

TEST_F(TransitionSharedRange, ARangeHoldsBothPupilsOfANumberAtEitherEnd) {
    tests::FullClassOptions options;
    options.grade = 2;
    options.pupils = 5;
    // The two 3s lie between other numbers, so a range can end on them, start on them or consist
    // of them alone.
    options.attendanceNumbers = {1, 2, 3, 3, 4};
    const auto made = m_folder.MakeClass(options);
    ASSERT_TRUE(made) << m_folder.lastError().toStdString();
    const std::vector<YearComparisonClass> classes{{2, u"1"_qs, made->archive}};
    ASSERT_TRUE(ResetYearComparisonFiles(common::GetInterannualArchivePath()));
    m_frame = tests::MakeProgramFrame();
    ASSERT_TRUE(m_frame);
    program::RegisterYearComparisonScreens();
    CYearComparisonPerformanceTransition transition(m_frame->ClassContext(), classes,
                                                    common::GetInterannualArchivePath());
    ASSERT_TRUE(transition.create());
    transition.show();
    tests::SettleEvents();
    ASSERT_NE(transition.currentPupil(), nullptr);
    auto* range = transition.itemAs<QAbstractButton>(kRangeRadio);
    ASSERT_NE(range, nullptr);
    // The range option is chosen before any number is typed, and its events are settled first.
    range->click();
    tests::SettleEvents();
    struct Case {
        QString from;
        QString to;
        int pupils;  // numbered from..to, both 3s counted
    };
    // Counted from 1, 2, 3, 3, 4: the range 1..3 holds four pupils, 3..3 two, 3..4 three and 1..4
    // all five. A search that stopped at the first 3 would miss one in the first two.
    const Case cases[] = {{u"1"_qs, u"3"_qs, 4}, {u"3"_qs, u"3"_qs, 2}, {u"3"_qs, u"4"_qs, 3}, {u"1"_qs, u"4"_qs, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE((c.from + u".."_qs + c.to).toStdString());
        // Widened first, so that neither end is pushed by the other.
        for (const auto& [id, text] : {std::pair{kRangeFrom, u"1"_qs}, std::pair{kRangeTo, u"4"_qs},
                                       std::pair{kRangeFrom, c.from}, std::pair{kRangeTo, c.to}}) {
            auto* edit = transition.itemAs<QLineEdit>(id);
            ASSERT_NE(edit, nullptr);
            edit->setFocus();
            edit->setText(text);
            // QLineEdit does not emit editingFinished on setText, so it is emitted by hand to make
            // the screen take the number. Settling after each entry lets one end take effect
            // before the other is typed.
            emit edit->editingFinished();
            tests::SettleEvents();
        }
        // Read back first, so that a wrong count below can't come from a range the screen has
        // changed.
        EXPECT_EQ(transition.itemAs<QLineEdit>(kRangeFrom)->text(), c.from);
        EXPECT_EQ(transition.itemAs<QLineEdit>(kRangeTo)->text(), c.to);
        // The return value is compared with the number of pupils, as each pupil in the range gets
        // one page.
        EXPECT_EQ(transition.BuildOutputPages(), c.pupils);
    }
}

}  // namespace
}  // namespace totals::screens
