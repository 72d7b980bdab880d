#include "app/CScoreEvalBase.h"
#include "app/CScoreEvalSetBase.h"
#include "app/CShellState.h"
#include "app/MainMenuIds.h"
#include "app/OtherMenuPages.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "common/RunMode.h"
#include "controls/CExStatic.h"
#include "platform/ui/Prompts.h"
#include "program/ProgramScreens.h"
#include "reports/class/screens/CRepScoreDspChg.h"
#include "reports/class/screens/ScoreMarkDialogIds.h"
#include "store/XmlTableCursor.h"
#include "tests/app/menu/MenuFixture.h"

#include <QComboBox>

#include <gtest/gtest.h>

using namespace app;
using namespace classcontext;
using namespace common;

namespace tests {

namespace {

class MenuPagesTest : public MenuTest {
protected:
    void TearDown() override {
        // The run mode is shared by the whole process, so a variant set by one test would
        // otherwise carry over into the next.
        runMode() = RunMode{};
        MenuTest::TearDown();
    }
    // The item is dereferenced unchecked: an id that the page does not have crashes here instead
    // of reading as disabled.
    bool pageButtonEnabled(MainMenuPage page, int id) const { return menu().page(page)->item(id)->isEnabled(); }
    bool pageButtonPressed(MainMenuPage page, int id) const {
        const auto* button = menu().page(page)->itemAs<QAbstractButton>(id);
        // An id that is missing or is not a button counts as not pressed, so an EXPECT_FALSE on
        // this also passes for a wrong id.
        return button && button->isChecked();
    }
    int shownId() const { return m_frame->ShellState().subScreenId(); }
};

}  // namespace

TEST_F(MenuPagesTest, SubjectButtonsFollowTheClassSubjects) {
    registerAllScreens();
    // The class is opened without setting up the menu, so that the extra subject is in the list by
    // the time SetupAfterLogin reads it.
    openClass(makeClass());
    context().screen().classSubjects.push_back({-1, 15, u"国プリ"_qs, true, 0});
    menu().SetupAfterLogin(true);
    ASSERT_EQ(menu().currentPage(), kScorePage);
    // The class tests 国語, 社会, 算数 and 音楽, and the review print of 国語.
    for (const auto& [id, on] : std::vector<std::pair<int, bool>>{
             {1149, true}, {1150, true}, {1151, true}, {1153, false}, {10660, false}, {1155, true}, {1163, true}}) {
        EXPECT_EQ(pageButtonEnabled(MainMenuPage::Score, id), on) << id;
    }
    EXPECT_TRUE(pageButtonPressed(MainMenuPage::Score, 1149));

    click(menu(), kEvaluationButton);
    ASSERT_EQ(menu().currentPage(), kEvaluationPage);
    EXPECT_TRUE(pageButtonEnabled(MainMenuPage::Evaluation, 5867));
    EXPECT_FALSE(pageButtonEnabled(MainMenuPage::Evaluation, 5978)) << "英語";
    EXPECT_FALSE(pageButtonEnabled(MainMenuPage::Evaluation, 5976)) << "no review prints on the evaluation page";
    // With no subject chosen by the test, the evaluation page opens on 5867, the button of the
    // first subject, as the score page did with 1149.
    EXPECT_EQ(menu().currentSubScreen(), 5867);
}

TEST_F(MenuPagesTest, AnExternalWorkCopyOffersOnlyTheSubjectsTakenOut) {
    registerAllScreens();
    openClass(makeClass());
    // Set before the menu is set up, since the setup picks the opening subject: code 30 with
    // button 1151, not the first subject of the class.
    context().SetExternalWork(true);
    menu().SetupAfterLogin(true);
    ASSERT_EQ(menu().currentPage(), kScorePage);
    EXPECT_EQ(menu().currentSubScreen(), 1151) << "算数 is the subject taken out";
    EXPECT_EQ(context().screen().currentSubjectCode, 30);
    EXPECT_TRUE(pageButtonEnabled(MainMenuPage::Score, 1151));
    EXPECT_FALSE(pageButtonEnabled(MainMenuPage::Score, 1149));
}

TEST_F(MenuPagesTest, TheEvaluationPageLeavesASubjectOfSelfMadeTestsOnly) {
    registerAllScreens();
    login(makeClass());
    // 算数 (code 30) is made current first, so the evaluation page has a subject it must move away
    // from.
    click(*menu().page(MainMenuPage::Score), 1151);
    ASSERT_EQ(context().screen().currentSubjectCode, 30);
    // The loop variable is a reference: the entries of the context itself are changed, and a copy
    // would leave the page unaffected.
    for (SubjectInfo& subject : context().gradeSubjects()) {
        if (subject.subjectCode == 30) {
            subject.hasUsedTest = true;
            subject.largestTestKind = kSelfMadeTestKind;
        }
    }
    click(menu(), kEvaluationButton);
    // The current subject moves from 30 to 10 for the whole class, and the pressed button has to
    // follow it to 5867.
    EXPECT_EQ(context().screen().currentSubjectCode, 10);
    EXPECT_EQ(menu().currentSubScreen(), 5867);
}

// 社会 is tested with self-made tests only, and its button on the evaluation page still answers. The attitude screen
// leaves such a subject for the first subject with published tests, and the units it shows, the button the page
// presses, the class's current subject and the item editor opened from it all name that one subject.
TEST_F(MenuPagesTest, TheAttitudeScreenAndItsItemEditorLeaveASubjectOfSelfMadeTestsOnlyTogether) {
    // The program's own screens are needed here, because the test reads the units and opens the
    // item editor of the real attitude screen.
    program::RegisterProgramScreens();
    const QString archive = makeClass();
    {
        // 国語's unit has the criteria of its attitude viewpoint, so the screen opens it without a notice.
        store::XmlTableCursor c;
        // The archive is edited before login, which loads the class from it. The condition picks
        // one row, unit U10-1 with viewpoint 101, and the change reaches the archive only through
        // Save.
        ASSERT_TRUE(classdata::OpenDocument(c, archive, u"class.xml"_qs));
        ASSERT_TRUE(c.Update(u"観点名"_qs, u"関意態"_qs, u"単元観点評価"_qs,
                             u"[@単元コード=\"U10-1\"][@観点コード=\"101\"]"_qs));
        ASSERT_TRUE(c.Save());
    }
    login(archive);
    // These flags live in the context, not in the archive, so they are set after the login that
    // reloads it.
    for (SubjectInfo& subject : context().gradeSubjects()) {
        if (subject.subjectCode == 20) {
            subject.hasUsedTest = true;
            subject.largestTestKind = kSelfMadeTestKind;
        }
    }
    click(menu(), kEvaluationButton);
    ASSERT_EQ(context().screen().currentSubjectCode, 10);
    // This is the button of 社会 (code 20). The click itself must succeed, and only then does the
    // screen turn to subject 10.
    click(*menu().page(MainMenuPage::Evaluation), 5968);
    auto* screen = dynamic_cast<CScoreEvalSetBase*>(shownScreen());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->subjectCode(), 10) << "the screen's units are 国語's";
    EXPECT_EQ(context().screen().currentSubjectCode, 10);
    EXPECT_EQ(context().GetHeaderTexts().subjectName, u"国語"_qs);
    EXPECT_TRUE(pageButtonPressed(MainMenuPage::Evaluation, 5867));
    EXPECT_FALSE(pageButtonPressed(MainMenuPage::Evaluation, 5968));

    QString offered;
    // The runner stands in for the modal loop: it shows the dialog, lets its events run, reads the
    // subject choice and cancels. If the choice is missing, offered stays empty and the comparison
    // below fails.
    platform::ui::Dialog::setModalRunner([&](platform::ui::Dialog& dialog) {
        dialog.show();
        settle();
        if (const auto* subjects = dialog.itemAs<QComboBox>(5033)) {
            offered = subjects->currentText();
        }
        return platform::ui::IDCANCEL;
    });
    click(*screen, 5004);
    // The runner captures local variables by reference, so it is removed before they go out of
    // scope.
    platform::ui::Dialog::setModalRunner({});
    EXPECT_EQ(offered, u"国語"_qs) << "the item editor opens on the subject the screen shows";
    // Opening and cancelling the editor must not move the class or the screen to another subject
    // either.
    EXPECT_EQ(context().screen().currentSubjectCode, 10);
    EXPECT_EQ(screen->subjectCode(), 10);
}

TEST_F(MenuPagesTest, TheSubjectCaptionsNameTheTest) {
    registerAllScreens();
    login(makeClass());
    auto* page = dynamic_cast<CScoreEvalBase*>(menu().page(MainMenuPage::Score));
    page->ShowSubjectCaption(u"T10"_qs);
    EXPECT_EQ(page->captionLabel(0)->text(), u"単元テスト"_qs);
    EXPECT_EQ(page->captionLabel(1)->text(), u"翠嶺書院"_qs);
    // No test has the code X99, so the first label is emptied and the second says that the test is
    // self-made.
    page->ShowSubjectCaption(u"X99"_qs);
    EXPECT_EQ(page->captionLabel(0)->text(), QString());
    EXPECT_EQ(page->captionLabel(1)->text(), u"自作"_qs);
    // The captions are filled again so that the empty label below can only come from passing no
    // test code.
    page->ShowSubjectCaption(u"T10"_qs);
    page->ShowSubjectCaption(std::nullopt);
    EXPECT_EQ(page->captionLabel(1)->text(), QString());
}

TEST_F(MenuPagesTest, ClassReportsWithoutTheDistributionWhenEveryTestIsSelfMade) {
    // Set before login, so that the menu is built for the variant that shows the grade list
    // button.
    runMode().variant = Variant::GradeList;
    registerAllScreens();
    login(makeClass());
    click(menu(), kClassReportButton);
    EXPECT_FALSE(menu().page(MainMenuPage::ClassReport)->item(kGradeListReport)->isHidden()) << "variant 2";
    // Opening the distribution makes it the last screen used on this page, which the page would
    // otherwise return to after the change below.
    click(*menu().page(MainMenuPage::ClassReport), kDistributionReport);
    ASSERT_EQ(shownId(), 6007);
    click(menu(), kScoreButton);

    context().screen().selfMadeTests = true;
    click(menu(), kClassReportButton);
    // Three things change together: screen 200 opens instead of 6007, the distribution button goes
    // off and the button of the replacement is pressed.
    EXPECT_EQ(shownId(), 200) << "the per-viewpoint report in place of the distribution";
    EXPECT_FALSE(pageButtonEnabled(MainMenuPage::ClassReport, kDistributionReport));
    EXPECT_TRUE(pageButtonPressed(MainMenuPage::ClassReport, kClassPointReport));
}

TEST_F(MenuPagesTest, TheShownScreensButtonDoesNothingAndARefusingScreenStays) {
    registerAllScreens();
    // Replaces the plain screen 200 registered just before with one that answers 0 when asked
    // whether it may close.
    registerPlainScreens({200}, 0);
    login(makeClass());
    click(menu(), kClassReportButton);
    // The pointer is kept because a rebuilt screen would have the same id; comparing addresses
    // shows that the second click left the instance alone.
    platform::ui::Dialog* shown = shownScreen();
    click(*menu().page(MainMenuPage::ClassReport), kClassPointReport);
    EXPECT_EQ(shownScreen(), shown);
    click(*menu().page(MainMenuPage::ClassReport), kClassUnitReportButton);
    EXPECT_EQ(shownId(), 200) << "the report refused to be left";
    EXPECT_TRUE(pageButtonPressed(MainMenuPage::ClassReport, kClassPointReport));
    // The click had chosen the other button, so the menu has to put the pressed state back when
    // the screen refuses.
    EXPECT_FALSE(pageButtonPressed(MainMenuPage::ClassReport, kClassUnitReportButton));
}

TEST_F(MenuPagesTest, AFirstGradeClassHasOnlyTheMoralPortfolio) {
    registerAllScreens();
    login(makeClass());
    // The grade is changed in the context after login, which is enough because the moral page
    // looks at it on entry.
    context().screen().header.grade = 1;
    click(menu(), kMoralButton);
    EXPECT_EQ(shownId(), 371);
    EXPECT_EQ(menu().moralPage()->mode(), 1);
    for (const int id : {kMoralHeartCheck, kMoralPersonalReport, kMoralClassReport}) {
        EXPECT_FALSE(pageButtonEnabled(MainMenuPage::Moral, id)) << id;
    }
    click(menu(), kScoreButton);
    context().screen().header.grade = 2;
    // Clears whatever screen is remembered for the page, so that the second visit has to choose
    // its own: 372 in mode 2, against 371 in mode 1 for the first grade.
    menu().SetRememberedSubScreen(MainMenuPage::Moral, -1);
    click(menu(), kMoralButton);
    EXPECT_EQ(shownId(), 372) << "the questionnaire when nothing is remembered";
    EXPECT_EQ(menu().moralPage()->mode(), 2);
    EXPECT_TRUE(pageButtonEnabled(MainMenuPage::Moral, kMoralClassReport));
}

TEST_F(MenuPagesTest, SettingsOfferWhatTheClassCanUse) {
    registerAllScreens();
    login(makeClass());
    // The class comes with a subject taken out. The states are cleared and the menu is set up
    // again, since login had already set it up from the old ones.
    context().takeOutStates().clear();
    menu().SetupAfterLogin(false);
    click(menu(), kSettingButton);
    EXPECT_EQ(shownId(), 140) << "class settings first";
    EXPECT_TRUE(menu().page(MainMenuPage::Setting)->item(kVersionButton)->isHidden());
    struct Case {
        const char* name;
        bool subjects;
        bool selfMade;
        bool units;
        bool opinions;
    };
    // The cases share one login and run in order. The last one empties the subject list, which is
    // not refilled, so a case that needs subjects must come before it.
    for (const Case& c :
         {Case{"subjects", true, false, true, true}, Case{"self-made tests only", true, true, true, false},
          Case{"no subjects", false, true, false, true}}) {
        // The settings page is left first, so that the next click enters it anew and the buttons
        // are worked out from the changed data.
        click(menu(), kScoreButton);
        if (!c.subjects) {
            context().screen().classSubjects.clear();
        }
        context().screen().selfMadeTests = c.selfMade;
        click(menu(), kSettingButton);
        EXPECT_EQ(pageButtonEnabled(MainMenuPage::Setting, kUnitSettings), c.units) << c.name;
        EXPECT_EQ(pageButtonEnabled(MainMenuPage::Setting, kCriteriaSettings), c.units) << c.name;
        // Opinions go off only when there are subjects and all tests are self-made; in the last
        // case selfMade is also true, but without subjects the button stays on.
        EXPECT_EQ(pageButtonEnabled(MainMenuPage::Setting, kOpinionSettings), c.opinions) << c.name;
    }
}

// The settings page remembers the screen of the last visit, also across logins. When the class has since lost
// what that screen needs (every test made self-made, no subject left), its button is off: entering the page must
// not open it all the same.
TEST_F(MenuPagesTest, SettingsReopenNoScreenWhoseButtonIsNowOff) {
    registerAllScreens();
    const QString archive = makeClass();
    struct Case {
        const char* name;
        int remembered;
        int rememberedDialog;
        bool subjects;
        bool selfMade;
    };
    for (const Case& c : {Case{"opinions, every test self-made", kOpinionSettings, 6011, true, true},
                          Case{"units, no subject left", kUnitSettings, 6008, false, false},
                          Case{"criteria, no subject left", kCriteriaSettings, 6009, false, false}}) {
        // Each case logs in again to get the subjects back from the archive, as the case before
        // may have cleared them.
        login(archive);
        context().takeOutStates().clear();
        menu().SetupAfterLogin(false);
        click(menu(), kSettingButton);
        click(*menu().page(MainMenuPage::Setting), c.remembered);
        // Makes sure that the screen really opened while its button was on; otherwise the later
        // check would prove nothing.
        ASSERT_EQ(shownId(), c.rememberedDialog) << c.name;
        click(menu(), kScoreButton);
        // The screen is remembered once the page has been left, and this is the value that the
        // next entry must not follow blindly.
        ASSERT_EQ(menu().RememberedSubScreen(MainMenuPage::Setting), c.remembered) << c.name;

        if (!c.subjects) {
            context().screen().classSubjects.clear();
        }
        context().screen().selfMadeTests = c.selfMade;
        click(menu(), kSettingButton);
        ASSERT_FALSE(pageButtonEnabled(MainMenuPage::Setting, c.remembered)) << c.name;
        EXPECT_EQ(shownId(), 140) << c.name << ": the class settings in its place";
        EXPECT_TRUE(pageButtonPressed(MainMenuPage::Setting, kClassSettings)) << c.name;
        EXPECT_FALSE(pageButtonPressed(MainMenuPage::Setting, c.remembered)) << c.name;
        // The fallback replaces the remembered screen, so a later visit starts from the class
        // settings too.
        EXPECT_EQ(menu().RememberedSubScreen(MainMenuPage::Setting), kClassSettings) << c.name;
        // Logging out and letting pending events run closes this case's menu state before the next
        // login.
        menu().Logout();
        settle();
    }
}

TEST_F(MenuPagesTest, GradeTotalsReconcileTheirClassesBeforeTheChoiceOpens) {
    registerAllScreens();
    int reconciled = 0;
    // Registered after registerAllScreens to replace its plain 115. The second member is the hook
    // that reconciles the classes; here it only counts its calls.
    app::RegisterScreen(
        115, {[](platform::ui::Dialog&) { return std::make_unique<PlainScreen>(); }, [&reconciled] { ++reconciled; }});
    login(makeClass());
    ASSERT_TRUE(m_frame->NeedsGradeTotalRefresh());
    click(menu(), kGradeTotalButton);
    EXPECT_EQ(shownId(), 115) << "nothing remembered: the choice of classes";
    EXPECT_EQ(reconciled, 1);
    // The flag drops once the hook has run, which is why opening 131 below leaves the count at 1.
    EXPECT_FALSE(m_frame->NeedsGradeTotalRefresh());
    // The menu has to accept clicks again once the reconciling is over, as the next step needs it.
    EXPECT_TRUE(menu().isEnabled());
    click(*menu().page(MainMenuPage::GradeTotal), kGradePupilList);
    EXPECT_EQ(shownId(), 131);
    EXPECT_EQ(reconciled, 1);
}

TEST_F(MenuPagesTest, TheTallyRangeRefreshesTheShownReport) {
    registerAllScreens();
    QStringList log;
    app::RegisterScreen(kTallyRangeDialog,
                        {[&log](platform::ui::Dialog&) { return std::make_unique<ClosingDialog>(log, u"range"_qs); }});
    // Screen 201 is replaced by one whose hooks log: the third member runs when the screen has
    // been built, the fourth when a dialog has changed what it shows.
    app::RegisterScreen(
        201, {[](platform::ui::Dialog&) { return std::make_unique<PlainScreen>(); },
              {},
              [&log](platform::ui::Dialog&) { log << u"built"_qs; },
              [&log](platform::ui::Dialog&, int changedBy) { log << u"refreshed after %1"_qs.arg(changedBy); }});
    login(makeClass());
    click(menu(), kClassReportButton);
    EXPECT_FALSE(pageButtonEnabled(MainMenuPage::ClassReport, kMarkChangeButton)) << "its dialog is not built";
    click(*menu().page(MainMenuPage::ClassReport), kClassUnitReportButton);
    click(*menu().page(MainMenuPage::ClassReport), kClassReportRangeButton);
    // The order matters: the report is built, the range dialog runs and closes itself with OK, and
    // only then is the report refreshed, with 202 passed as the dialog that caused it.
    EXPECT_EQ(log, (QStringList{u"built"_qs, u"range"_qs, u"refreshed after 202"_qs}));
}

TEST_F(MenuPagesTest, TheMarkDialogOpensFromTheClassReportPage) {
    registerAllScreens();
    // Registering the real dialogs is what turns the mark button on; in the test before, without
    // them, it is off.
    program::RegisterClassReportDialogs();
    QStringList log;
    app::RegisterScreen(
        201, {[](platform::ui::Dialog&) { return std::make_unique<PlainScreen>(); },
              {},
              {},
              [&log](platform::ui::Dialog&, int changedBy) { log << u"refreshed after %1"_qs.arg(changedBy); }});
    login(makeClass());
    click(menu(), kClassReportButton);
    ASSERT_TRUE(pageButtonEnabled(MainMenuPage::ClassReport, kMarkChangeButton));
    click(*menu().page(MainMenuPage::ClassReport), kClassUnitReportButton);

    // The dialog is never shown: the runner logs its title, cancels it and hands back its result.
    // ADD_FAILURE with a return is used because ASSERT macros do not compile in a function that
    // returns a value.
    platform::ui::Dialog::setModalRunner([&log](platform::ui::Dialog& dialog) {
        auto* marks = dynamic_cast<reports::classscreens::CRepScoreDspChg*>(&dialog);
        if (!marks) {
            ADD_FAILURE() << "another modal dialog: " << dialog.templateId();
            return 2;
        }
        log << marks->windowTitle();
        marks->Cancel();
        return marks->result();
    });
    click(*menu().page(MainMenuPage::ClassReport), kMarkChangeButton);
    platform::ui::Dialog::setModalRunner({});
    // The report is refreshed with 373 although the dialog was cancelled, so the refresh does not
    // depend on the result.
    EXPECT_EQ(log, (QStringList{u"評価記号の変更"_qs, u"refreshed after 373"_qs}));
}

}  // namespace tests

namespace tests {

// A settings file of another term division, or with fewer subjects, changes the class under the term and subject
// its screens remember. The next login opens them on the class's first term and first subject, not on an empty
// term choice.
TEST_F(MenuPagesTest, AClassWhoseTermsAndSubjectsChangedOpensOnItsFirstOnes) {
    program::RegisterProgramScreens();
    const QString archive = makeClass();
    login(archive);
    ASSERT_EQ(context().screen().termSelection.size(), 3u);
    // Positions count from 0, so this is the last of the three terms, one that will not exist when
    // the class has only two.
    context().screen().setCurrentTermPosition(2);
    menu().SwitchScreen(kScorePage);
    click(*menu().page(MainMenuPage::Score), 1155);  // 音楽, the last subject of the class
    settle();
    ASSERT_EQ(context().screen().currentSubjectCode, 60);
    // The class is closed and pending events have run before its archive is rewritten below.
    menu().Logout();
    settle();
    {
        store::XmlTableCursor c;
        ASSERT_TRUE(classdata::OpenDocument(c, archive, u"class.xml"_qs));
        // The class now has two terms, leaving positions 0 and 1. Clearing the use flag of the
        // test settings for code 60 then removes 音楽, so the remembered term and subject are both
        // gone.
        ASSERT_TRUE(c.Update(u"期区分"_qs, u"2"_qs, u"クラス設定"_qs));
        ASSERT_TRUE(c.Update(u"使用フラグ"_qs, u"0"_qs, u"テスト設定"_qs, u"[@教科コード=\"60\"]"_qs));
        ASSERT_TRUE(c.Save());
    }

    login(archive);
    // Held by reference, so the checks in the loop see the settings as they stand after each page
    // switch.
    const ClassScreenSettings& screen = context().screen();
    ASSERT_EQ(screen.termSelection.size(), 2u);
    EXPECT_EQ(screen.currentTermPosition(), 0);
    EXPECT_EQ(context().CurrentTermCode(), screen.termSelection.front().termCode);
    EXPECT_EQ(screen.currentSubjectPosition(), 0);
    EXPECT_EQ(screen.currentSubjectCode, screen.classSubjects.front().subjectCode);
    // Login already opened the score page, so the first round only checks it; the second round
    // switches to the evaluation page.
    for (const int page : {kScorePage, kEvaluationPage}) {
        if (menu().currentPage() != page) {
            // 国語's unit has no attitude criteria, which the evaluation screen tells.
            m_prompts.answerMessage();
            menu().SwitchScreen(page);
            settle();
        }
        ASSERT_EQ(menu().currentPage(), page);
        auto* entry = dynamic_cast<CScoreEvalSetBase*>(m_frame->ShellState().subScreen());
        ASSERT_NE(entry, nullptr) << page;
        EXPECT_EQ(entry->subjectCode(), 10) << page;
        const auto* terms = entry->itemAs<QComboBox>(kTermChoice);
        ASSERT_NE(terms, nullptr) << page;
        // The shown text is compared, since an unmatched term would leave the choice empty even
        // with the position at 0.
        EXPECT_EQ(terms->currentText(), screen.termSelection.front().termName) << page;
        const auto* units = entry->itemAs<QComboBox>(kUnitChoice);
        ASSERT_NE(units, nullptr) << page;
        EXPECT_GT(units->count(), 0) << page << ": the first term's units";
    }
    EXPECT_TRUE(pageButtonPressed(MainMenuPage::Evaluation, 5867));  // 国語
    menu().Logout();
    settle();
}

}  // namespace tests
