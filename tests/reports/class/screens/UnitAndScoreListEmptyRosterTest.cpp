// The unit totals and the class score list of a class whose roster is still empty: each says so once, offers no
// option and no output, and may be left.

#include "app/CMainFrame.h"
#include "app/MainMenuIds.h"
#include "app/OtherMenuPages.h"
#include "app/PrintPreviewPanel.h"
#include "app/ScreenProtocol.h"
#include "common/RunMode.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/Dialog.h"
#include "program/ProgramScreens.h"
#include "reports/class/screens/ScoreListScreenIds.h"
#include "reports/class/screens/UnitTotalsIds.h"
#include "tests/support/FullClass.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedPrompter.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace tests {
namespace {

using namespace reports::classscreens;

// Opens two class-report screens through the program's menu for a class made with no pupils. The
// fixture builds the class in a temporary folder, registers the screens and shows the frame; each
// test then opens its screen, compares the messages with this text, checks that the listed
// controls are disabled and asks the screen whether it may be left. Answers are queued before the
// screen opens, as the message comes up during opening.
const QString kNoRoster =
    u"児童名簿が作成されていません！\r\n[設定変更]→[名簿設定]から， 児童名簿を設定してください。"_qs;

class EmptyRosterReportsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok()) << folder.lastError().toStdString();
        FullClassOptions options;
        // No pupils is the one thing that differs from the default options.
        options.pupils = 0;
        const std::optional<FullClassContents> made = folder.MakeClass(options);
        ASSERT_TRUE(made) << folder.lastError().toStdString();
        // The run mode is shared by the whole program, so it is set before the screens are
        // registered and put back in TearDown; otherwise later tests would run in this variant.
        common::runMode().variant = common::Variant::GradeList;
        // The control class stays registered between tests, so it is added only when it is not
        // there yet.
        if (!platform::ui::isControlClassRegistered(u"EXREPORT"_qs)) {
            platform::ui::registerControlClass(u"EXREPORT"_qs, platform::ui::createPlaceholderWindow);
        }
        program::RegisterProgramScreens();
        frame = MakeProgramFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(OpenClassInFrame(*frame, made->archive));
        SetupMenuAfterLogin(*frame);
        frame->show();
        SettleEvents();
    }
    void TearDown() override {
        frame.reset();
        // An empty factory replaces the one in place, so that no later frame makes its preview
        // through it.
        app::InstallPrintPreviewFactory({});
        ForgetProgramFrameServices();
        common::runMode() = common::RunMode{};
    }
    // The controls of the list that are enabled.
    static QList<int> enabled(const platform::ui::Dialog& screen, std::initializer_list<int> ids) {
        QList<int> on;
        for (const int id : ids) {
            const QWidget* control = screen.item(id);
            EXPECT_NE(control, nullptr) << id;
            if (control && control->isEnabled()) {
                on << id;
            }
        }
        return on;
    }

    FullClassFolder folder;
    ScriptedPrompter prompts;
    std::unique_ptr<app::CMainFrame> frame;
};

TEST_F(EmptyRosterReportsTest, TheUnitTotalsSayItOnceAndOfferNothing) {
    // The page shows the viewpoint totals first; each screen shown says it once.
    prompts.answerMessage().answerMessage();
    platform::ui::Dialog* screen = OpenMenuScreen(*frame, app::kClassReportPage, app::kClassUnitReportButton);
    ASSERT_NE(screen, nullptr);
    SettleEvents();
    EXPECT_EQ(prompts.messageTexts(), (QStringList{kNoRoster, kNoRoster}));
    EXPECT_EQ(enabled(*screen, {unittotals::kTermList, unittotals::kSubjectList, unittotals::kPreviewButton,
                                unittotals::kWorkbookButton, unittotals::kCsvButton}),
              QList<int>{});
    // The answer 1 means that the screen lets the user go.
    EXPECT_EQ(screen->send(app::WM_SCREEN_MAYCLOSE), 1);
}

TEST_F(EmptyRosterReportsTest, TheScoreListSaysItOnceAndOffersNothing) {
    prompts.answerMessage().answerMessage();
    platform::ui::Dialog* screen = OpenMenuScreen(*frame, app::kSchoolSupportPage, scorelist::kScreenId);
    ASSERT_NE(screen, nullptr);
    SettleEvents();
    // Needed before the next check, which compares the count of this text with the count of all
    // messages: with no message at all, 0 would equal 0 and pass.
    ASSERT_FALSE(prompts.messageTexts().isEmpty());
    EXPECT_EQ(prompts.messageTexts().count(kNoRoster), prompts.messageTexts().size());
    EXPECT_EQ(enabled(*screen, {scorelist::kPeriodCombo, scorelist::kPupilOrder, scorelist::kSubjectOrder,
                                scorelist::kViewpointOrder, scorelist::kGradeEditor, scorelist::kPreview,
                                scorelist::kWorkbook, scorelist::kCsv}),
              QList<int>{});
    EXPECT_EQ(screen->send(app::WM_SCREEN_MAYCLOSE), 1);
}

}  // namespace
}  // namespace tests
