// "プレテストの入力をする。" of the three ways of score entry shows the class's setting whenever the screen is set up,
// also while the menu waits disabled meanwhile (as it does while the class is saved): the box is on offer because
// the term's 国語 has a unit with a pre-test.

#include "app/CMainBase.h"
#include "classcontext/CClassContext.h"
#include "platform/ui/Notifications.h"
#include "scores/ScoreScreenIds.h"
#include "tests/scores/ScoreScreenFixture.h"

#include <QAbstractButton>
#include <QComboBox>

#include <gtest/gtest.h>

namespace tests {
namespace {

ScoreClassData unitWithAPretest() {
    ScoreClassData d;
    d.pupils = FivePupils();
    ScoreUnit unit(u"K1"_qs, 10, 1);
    unit.subTest = true;
    d.units = {unit};
    d.viewpoints = JapaneseViewpoints(u"K1"_qs);
    return d;
}

using PretestSetupTest = ScoreScreenTest;

TEST_F(PretestSetupTest, ThePretestBoxShowsTheSettingWhenTheScreenIsSetUpWhileTheMenuWaits) {
    ASSERT_NE(openScorePage(unitWithAPretest()), nullptr);
    context().screen().values.SetFlag(classcontext::kRowScorePreTest, true);
    const struct {
        const char* name;
        int mode;  // the entry of the input-mode list
        int dialogId;
        int box;
    } modes[] = {
        {"単元ごとに集計", 1, scores::kScoreUnitDialog, scores::kTallyPretestCheck},
        {"観点ごとに集計", 2, scores::kScorePointDialog, scores::kTallyPretestCheck},
        {"単元ごとに入力", 0, scores::kScoreSubjectDialog, scores::kPretestCheck},
    };
    for (const auto& m : modes) {
        SCOPED_TRACE(m.name);
        platform::ui::Dialog* screen = shownScreen();
        ASSERT_NE(screen, nullptr);
        auto* choice = screen->itemAs<QComboBox>(scores::kInputModeChoice);
        ASSERT_NE(choice, nullptr);
        menu().setEnabled(false);
        choice->setCurrentIndex(m.mode);
        screen->notifyCommand(scores::kInputModeChoice, platform::ui::CBN_SELCHANGE);
        settle();
        menu().setEnabled(true);
        ASSERT_NE(shownScreen(), nullptr);
        ASSERT_EQ(shownScreen()->templateId(), m.dialogId);
        const auto* box = shownScreen()->itemAs<QAbstractButton>(m.box);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isEnabled()) << "the unit has a pre-test";
        EXPECT_TRUE(box->isChecked()) << "the class's setting";
    }
}

}  // namespace
}  // namespace tests
