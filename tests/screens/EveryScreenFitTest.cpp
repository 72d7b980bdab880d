// Every screen of the program, opened through the menu on a class of the program's own making, as the frame shows it
// at its own size above its status bar: every control lies whole inside the view. A picture of each goes to the
// suite's output folder.

#include "app/CMainBase.h"
#include "app/CMainView.h"
#include "app/MainMenuIds.h"
#include "app/OtherMenuPages.h"
#include "app/PrintPreviewPanel.h"
#include "app/ScreenRegistry.h"
#include "common/RunMode.h"
#include "controls/CExStatusBar.h"
#include "platform/ui/DialogTemplate.h"
#include "records/views/IndividualViewIds.h"
#include "reports/engine/CPrintPreviewDlg.h"
#include "scores/ScoreScreenIds.h"
#include "support/screens/SupportScreenIds.h"
#include "tests/screens/ProgramClass.h"
#include "tests/screens/ViewFit.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/TestOutput.h"

#include <QComboBox>
#include <QDir>
#include <QTest>

#include <set>

namespace tests {
namespace {

const QString kFitSuite = u"screens_fit"_qs;

// One way through the menu and the template id expected at its end. A `dialogId` of 0 leaves the
// id unchecked; the screen must still open and fit.
struct PageScreen {
    const char* name;
    int band;
    int button;  // 0: the screen the page opens first
    int dialogId;
};

// Every screen the menu's pages show.
const PageScreen kScreens[] = {
    {"得点入力", app::kScoreButton, 0, scores::kScoreSubjectDialog},
    {"関意態入力", app::kEvaluationButton, 0, 5010},
    {"道徳 ポートフォリオ", app::kMoralButton, app::kMoralPortfolio, 371},
    {"道徳 アンケート入力", app::kMoralButton, app::kMoralHeartCheck, 372},
    {"道徳 個人票", app::kMoralButton, app::kMoralPersonalReport, 10235},
    {"道徳 学級分析", app::kMoralButton, app::kMoralClassReport, 10236},
    {"観点別得点集計表", app::kClassReportButton, app::kClassPointReport, 200},
    {"単元別得点集計表", app::kClassReportButton, app::kClassUnitReportButton, 201},
    {"得点分布表", app::kClassReportButton, app::kDistributionReport, 6007},
    {"観点別個人診断表", app::kPersonReportButton, app::kPersonPointReport, 5999},
    {"単元別個人診断表", app::kPersonReportButton, 1167, 5172},
    {"観点別単元一覧", app::kPersonReportButton, 1514, 8052},
    {"成績表", app::kPersonReportButton, 1010, 5173},
    {"学習の記録", app::kPersonReportButton, 1011, 5174},
    {"年間成績推移表", app::kPersonReportButton, 1012, 5175},
    {"ミニ通知表", app::kPersonReportButton, 1013, 5502},
    {"指導要録", app::kPersonReportButton, 1610, 230},
    {"学年 児童成績一覧", app::kGradeTotalButton, app::kGradePupilList, 131},
    {"学年 クラス成績一覧", app::kGradeTotalButton, app::kGradeClassList, 136},
    {"学年 集計クラスの設定", app::kGradeTotalButton, app::kGradeClassChoice, 115},
    {"児童成績一覧表", app::kSchoolSupportButton, support::screens::page::kScoreListButton, 0},
    {"児童所見一覧表", app::kSchoolSupportButton, support::screens::page::kOpinionListButton, 0},
    {"クラス設定", app::kSettingButton, app::kClassSettings, 140},
    {"名簿設定", app::kSettingButton, app::kNameListSettings, 141},
    {"テスト設定", app::kSettingButton, app::kTestSettings, 108},
    {"単元設定", app::kSettingButton, app::kUnitSettings, 6008},
    {"評価基準設定", app::kSettingButton, app::kCriteriaSettings, 6009},
    {"所見文設定", app::kSettingButton, app::kOpinionSettings, 6011},
    {"ファイル設定", app::kSettingButton, 1096, 116},
    {"データ持出し", app::kOtherPcButton, app::kTakeOutButton, 204},
    {"マスタ", app::kUseDatabaseButton, 0, 0},
    {"シール印刷", app::kSealButton, app::kSealButtonOfPage, 276},
};

// Adds one check to the logged-in class: whatever screen the frame shows now is pictured and
// measured.
class EveryScreenFitTest : public ProgramClassTest {
protected:
    // Looks at the shown screen, not at one handed in, so the caller must have opened it and let
    // events settle. `name` serves the picture and the messages. The assertion leaves only this
    // method; the test goes on with its next screen.
    void look(const QString& name) {
        platform::ui::Dialog* screen = shownScreen();
        ASSERT_NE(screen, nullptr) << name.toStdString();
        // The whole frame is grabbed, and before the fit is judged, so a screen that fails has its
        // picture too.
        EXPECT_FALSE(saveTestPicture(m_frame->grab().toImage(), kFitSuite, name).isEmpty());
        const QStringList faults = ControlsOutsideTheView(*screen, *m_frame, *m_frame->GetStatusBar());
        EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << " (" << screen->templateId() << "):\n"
                                      << faults.join(u'\n').toStdString();
    }
};

// One login serves the whole test: first the table of menu screens, then those that need more than
// a button, namely another program variant, a key on the mode list, or a press on the preview
// button. The order matters where a step builds on the screen left by the one before.
TEST_F(EveryScreenFitTest, EveryScreenLiesWholeInsideTheFramesView) {
    FullClassOptions options;
    options.pupils = 5;
    login(options);
    for (const PageScreen& s : kScreens) {
        SCOPED_TRACE(s.name);
        platform::ui::Dialog* screen = openScreen(s.band, s.button);
        ASSERT_NE(screen, nullptr);
        if (s.dialogId != 0) {
            EXPECT_EQ(screen->templateId(), s.dialogId);
        }
        // The id comes from the screen itself, so rows with 0 get a real number too. The row for
        // 371 gives "371-道徳 ポートフォリオ".
        look(QString::number(screen->templateId()) + u"-"_qs + QString::fromUtf8(s.name));
    }

    // The grade list, which only the grade-list variant of the program offers.
    common::runMode().variant = common::Variant::GradeList;
    platform::ui::Dialog* gradeList = openScreen(app::kClassReportButton, app::kGradeListReport);
    // The run mode is shared by the whole process. It is put back before the assertions, since a
    // failed one would leave the test with the variant still set.
    common::runMode() = common::RunMode{};
    ASSERT_NE(gradeList, nullptr);
    EXPECT_EQ(gradeList->templateId(), 8076);
    look(u"8076-成績一覧表"_qs);

    // The score page's other two ways of entry.
    platform::ui::Dialog* entry = openScreen(app::kScoreButton);
    ASSERT_NE(entry, nullptr);
    // The order counts: End goes to the last line, and Up then moves one back from there. In a
    // list of three lines that is index 2, then index 1.
    for (const auto& [key, dialogId] :
         {std::pair{Qt::Key_End, scores::kScorePointDialog}, std::pair{Qt::Key_Up, scores::kScoreUnitDialog}}) {
        // Fetched again in each round, because the key before changed the screen shown and the
        // earlier list belongs to the screen it left.
        auto* mode = shownScreen()->itemAs<QComboBox>(scores::kInputModeChoice);
        ASSERT_NE(mode, nullptr);
        mode->setFocus();
        QTest::keyClick(mode, key);
        settle();
        ASSERT_EQ(shownScreen()->templateId(), dialogId);
        look(QString::number(dialogId) + u"-得点入力"_qs);
    }

    // The print preview, which the main view shows in place of the menu.
    platform::ui::Dialog* diagnosis = openScreen(app::kPersonReportButton, app::kPersonPointReport);
    ASSERT_NE(diagnosis, nullptr);
    ASSERT_TRUE(PressButton(*diagnosis, records::views::kPreviewButton));
    // The cast gives null both when there is no panel and when it is of another class, so the next
    // assertion covers the two cases.
    auto* preview = dynamic_cast<reports::CPrintPreviewDlg*>(m_frame->mainView()->previewPanel());
    ASSERT_NE(preview, nullptr);
    // Waits for at most 5000 ms and goes on as soon as the preview is visible.
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview->isVisible(); }, 5000));
    settle();
    // The picture and the fit check are repeated here rather than left to `look`, which would
    // measure the menu's shown screen instead of this panel.
    EXPECT_FALSE(saveTestPicture(m_frame->grab().toImage(), kFitSuite, u"229-preview"_qs).isEmpty());
    const QStringList faults = ControlsOutsideTheView(*preview, *m_frame, *m_frame->GetStatusBar());
    EXPECT_TRUE(faults.isEmpty()) << "the print preview:\n" << faults.join(u'\n').toStdString();
    // The preview is closed and its events are run while the frame still exists, before the
    // fixture is torn down.
    preview->OnClose();
    settle();
}

}  // namespace
}  // namespace tests
