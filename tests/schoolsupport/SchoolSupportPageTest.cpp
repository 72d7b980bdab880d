// The school-support page on the program's frame: the remembered list reopened, the tally-range button only
// beside the score list, and a class whose subjects use no tests.

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CShellState.h"
#include "app/MainMenuIds.h"
#include "classcontext/CClassContext.h"
#include "support/screens/CSchoolSupport.h"
#include "support/screens/CSclSupOpinion.h"
#include "support/screens/SupportScreenIds.h"
#include "tests/schoolsupport/SupportScreenFrame.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace support::screens {
namespace {

using namespace page;

// Gives each test a fresh class in a frame of its own. Tests go through the menu and the page,
// then read back the sub-screen that is shown, because the page itself decides which list to open
// on entry.
class SchoolSupportPage : public testing::Test {
protected:
    void SetUp() override {
        m_class = std::make_unique<tests::SupportScreenFrame>();
        // A fatal failure here skips the test body, which would otherwise use a frame that may not
        // exist.
        ASSERT_TRUE(m_class->error().isEmpty()) << m_class->error().toStdString();
    }
    void TearDown() override {
        // The frame is closed before the check, so an answer used up while it closes still counts.
        m_class.reset();
        EXPECT_TRUE(m_prompts.allAnswersUsed());
    }
    app::CMainBase& menu() { return *m_class->frame().ShellState().mainMenu(); }

    tests::ScriptedPrompter m_prompts;
    std::unique_ptr<tests::SupportScreenFrame> m_class;
};

TEST_F(SchoolSupportPage, TheScoreListOpensOnceAndTheOpinionListIsRememberedWithoutTheTallyRange) {
    CSchoolSupport* page = m_class->enterPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(menu().item(app::kSchoolSupportButton)->isEnabled());
    platform::ui::Dialog* scoreList = m_class->screen();
    ASSERT_NE(scoreList, nullptr);
    EXPECT_EQ(scoreList->templateId(), kScoreListDialog);
    EXPECT_EQ(menu().currentSubScreen(), kScoreListButton);
    EXPECT_TRUE(page->item(kTallyRangeButton)->isVisible());
    tests::keepSupportPicture(*page, u"page_score_list"_qs);
    // A second entry with the list open returns false and must leave the same dialog in place; the
    // pointer comparison shows it was not replaced.
    EXPECT_FALSE(page->OnEnterPage()) << "the score list is shown already";
    EXPECT_EQ(m_class->screen(), scoreList);

    ASSERT_TRUE(tests::PressButton(*page, kOpinionListButton));
    tests::SettleEvents();
    EXPECT_NE(dynamic_cast<CSclSupOpinion*>(m_class->screen()), nullptr);
    EXPECT_FALSE(page->item(kTallyRangeButton)->isVisible());

    // Leaves for another page and comes back. No list button is pressed after this, so the opinion
    // list seen on return comes from what was remembered.
    menu().SwitchScreen(app::kClassReportPage);
    tests::SettleEvents();
    ASSERT_EQ(menu().currentPage(), app::kClassReportPage);
    ASSERT_EQ(m_class->enterPage(), page);
    EXPECT_NE(dynamic_cast<CSclSupOpinion*>(m_class->screen()), nullptr) << "the opinion list is reopened";
    EXPECT_FALSE(page->item(kTallyRangeButton)->isVisible());
    tests::keepSupportPicture(*page, u"page_opinion_list"_qs);
}

TEST_F(SchoolSupportPage, AClassWithoutTestsDisablesBothListsButReopensTheRememberedOne) {
    CSchoolSupport* page = m_class->enterPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(tests::PressButton(*page, kOpinionListButton));
    tests::SettleEvents();
    menu().SwitchScreen(app::kClassReportPage);
    tests::SettleEvents();
    // Set while another page is shown, so the buttons are checked after an entry that finds the
    // flag already set.
    m_class->frame().ClassContext().screen().selfMadeTests = true;
    ASSERT_EQ(m_class->enterPage(), page);
    EXPECT_FALSE(page->item(kScoreListButton)->isEnabled());
    EXPECT_FALSE(page->item(kOpinionListButton)->isEnabled());
    // The disabled button rules out a new click, but entry still reopens the list chosen earlier.
    EXPECT_NE(dynamic_cast<CSclSupOpinion*>(m_class->screen()), nullptr);
}

}  // namespace
}  // namespace support::screens
