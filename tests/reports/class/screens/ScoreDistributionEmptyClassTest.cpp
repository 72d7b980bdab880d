// The score distribution of a class without pupils: an empty, disabled screen that may always be left.

#include "app/ScreenProtocol.h"
#include "classdata/DocumentAccess.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/Notifications.h"
#include "reports/class/screens/CClsRepDistribution.h"
#include "reports/class/screens/DistributionScreenIds.h"
#include "reports/engine/CExReport.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/support/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace tests {
namespace {

using namespace reports::classscreens;
using namespace reports::classscreens::distribution;

// Runs the score distribution screen over a class with no roster rows and checks that it draws
// nothing, disables its controls, raises the right notices and agrees to close. SetUp opens such a
// class and installs it as the open-class context before the test creates the screen, and TearDown
// withdraws it. The test then sends init, shown and may-close in that order. Each step that raises
// a message has its answer queued in the prompter beforehand.
class ScoreDistributionEmptyClassTest : public OpenClassTest {
protected:
    void SetUp() override {
        OpenClassTest::SetUp();
        // An earlier test in the same program may have registered the class already, so it is
        // registered only when absent.
        if (!platform::ui::isControlClassRegistered(u"EXREPORT"_qs)) {
            platform::ui::registerControlClass(u"EXREPORT"_qs, platform::ui::createPlaceholderWindow);
        }
        FixtureClassOptions o;
        o.rosterRows = QString();
        openClass(o);
        classdata::InstallOpenClassContext(context.get());
    }
    void TearDown() override {
        // The context was handed over as a raw pointer to the fixture's object, so it is withdrawn
        // before the base class tears down.
        classdata::InstallOpenClassContext(nullptr);
        OpenClassTest::TearDown();
    }
    ScriptedPrompter prompts;
};

TEST_F(ScoreDistributionEmptyClassTest, ShowsNothingDisablesEverythingAndMayBeLeft) {
    CClsRepDistribution screen;
    ASSERT_TRUE(screen.create());
    screen.send(app::WM_SCREEN_INIT);
    ASSERT_NE(screen.report(), nullptr);
    EXPECT_TRUE(screen.report()->isDrawingSuspended());
    EXPECT_EQ(screen.definition(), nullptr);
    namespace ids = distribution;
    for (const int id : {ids::kYearRadio, ids::kTermCombo, ids::kSubjectCombo, ids::kUnitRadio, ids::kViewpointCombo,
                         ids::kOverallRadio, ids::kPrintButton, ids::kExcelButton, ids::kCsvButton, ids::kVerticalBar,
                         ids::kHorizontalBar}) {
        EXPECT_FALSE(screen.item(id)->isEnabled()) << id;
    }
    // The roster notice after the first show.
    prompts.answerMessage();
    EXPECT_EQ(screen.send(app::WM_SCREEN_SHOWN), 1);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages().front().caption, u"児童名簿未設定"_qs);
    // An output asked for anyway says there is no report.
    prompts.answerMessage();
    screen.notifyCommand(kPrintButton, platform::ui::BN_CLICKED);
    // Two messages in total make back() the answer to this click and not the roster notice again.
    ASSERT_EQ(prompts.messages().size(), 2u);
    EXPECT_EQ(prompts.messages().back().text, u"帳票クラスが設定されていません。"_qs);
    EXPECT_EQ(screen.send(app::WM_SCREEN_MAYCLOSE), app::kScreenMayClose);
}

}  // namespace
}  // namespace tests
