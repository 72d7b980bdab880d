// Every built screen as a teacher sees it at 96 dpi with the fonts in use: each control's text fits its control and
// no control leaves the group box it stands in. A picture of each screen goes to the suite's output folder.

#include "accounts/CAddSpecialSubject.h"
#include "accounts/CChangeAdmin.h"
#include "accounts/CChangeDataFolderDlg.h"
#include "accounts/CChangeSpecialSubject.h"
#include "accounts/CDeleteClass.h"
#include "accounts/CLoginAdmin.h"
#include "accounts/CLoginBase.h"
#include "accounts/CLoginSpecialSubject.h"
#include "accounts/CNewAdminBase.h"
#include "accounts/CNewClsBase.h"
#include "accounts/CNewSpecialSubject.h"
#include "accounts/CRestoreCls.h"
#include "accounts/CSecretQ.h"
#include "accounts/CSetSystemDlg.h"
#include "accounts/LoginScreenIds.h"
#include "accounts/NewClassWizardIds.h"
#include "accounts/SubjectTeachers.h"
#include "app/CLoginView.h"
#include "app/CNewClsWait.h"
#include "app/CSplashWindow.h"
#include "app/OtherMenuPages.h"
#include "classdata/DocumentAccess.h"
#include "common/CConfig.h"
#include "common/ConfigPaths.h"
#include "settings/CChgCfgExamScreen.h"
#include "settings/CChgCfgExamScreenBottom.h"
#include "settings/TermPopupIds.h"
#include "settings/TestSettingsPageIds.h"
#include "store/ConfigXml.h"
#include "store/XmlTableCursor.h"
#include "tests/accounts/WizardDriving.h"
#include "tests/app/menu/ScreenFit.h"
#include "tests/app/menu/SettingsPageFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestOutput.h"
#include "version/CUpdateDB.h"
#include "version/CUpdateDBCert.h"
#include "version/CVersionPopup.h"
#include "version/CVersionUpdate.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QImage>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

using platform::ui::Dialog;
using platform::ui::IDCANCEL;

namespace tests {

namespace {

const QString kScreenFitSuite = u"screens"_qs;
// The longest wait for the progress timer; the wait ends as soon as the timer stops.
constexpr int kProgressEndsMs = 5000;

// Adds to the settings page fixture one step that takes the picture and checks the fit. It reports
// with EXPECT, so a screen that does not fit does not keep the following ones from being looked
// at.
class ScreenFitTest : public SettingsPageTest {
protected:
    // The picture of the screen goes to the output folder; what does not fit fails the test.
    void look(QWidget& screen, const QString& name, QWidget* pictured = nullptr) {
        // Layout and paint work still queued is done first, so that the picture and the
        // measurements show the same finished state.
        QCoreApplication::processEvents();
        // The status bar as the teacher sees it once the screen's loading has finished.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !m_frame->isProgressTimerActive(); }, kProgressEndsMs));
        // The picture may take in more than is checked: the login test pictures the whole frame
        // but measures the login screen alone.
        QWidget& shown = pictured ? *pictured : screen;
        EXPECT_FALSE(saveTestPicture(shown.grab().toImage(), kScreenFitSuite, name).isEmpty()) << name.toStdString();
        const QStringList faults = LayoutFaults(screen);
        EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ":\n" << faults.join(u'\n').toStdString();
    }
};

// The two tables the test settings page paints stand inside their group boxes, below the titles.
void expectTablesInTheirBoxes(settings::CChgCfgExamScreen& page) {
    using namespace settings::page;
    // Each entry pairs a group box with the head row and head column of the table painted in it.
    // The tables are painted and are no controls, so LayoutFaults does not see them.
    const struct {
        int group;
        TableRect headRow;
        TableRect headColumn;
    } tables[] = {{kTestsGroup, kUpperHeadRow, kUpperHeadColumn}, {kReviewGroup, kLowerHeadRow, kLowerHeadColumn}};
    // The outline runs from the left of the head column and the top of the head row to the right
    // end of the row and the bottom of the column. With a head column at x 10 and a head row at x
    // 60 that is 200 wide, it is 60 + 200 - 10 + 1 = 251 wide.
    for (const auto& table : tables) {
        // The lines are drawn on the right and bottom edges too.
        const QRect drawn(table.headColumn.x, table.headRow.y,
                          table.headRow.x + table.headRow.width - table.headColumn.x + 1,
                          table.headColumn.y + table.headColumn.height - table.headRow.y + 1);
        // The inside comes in the coordinates of the widget that holds the box, so the comparison
        // needs the box to stand directly on the page the table is painted on.
        const QRect inside = InsideOfGroupBox(*page.itemAs<QGroupBox>(table.group));
        const auto text = [](const QRect& r) {
            return u"%1,%2 %3x%4"_qs.arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
        };
        EXPECT_TRUE(inside.contains(drawn))
            << table.group << ": the table at " << text(drawn) << ", the inside at " << text(inside);
    }
}

// One login screen is looked at in three modes: as it opens, for the administrator and for the
// subject teacher.
TEST_F(ScreenFitTest, TheLoginScreen) {
    makeClass();
    ScriptedDialogs dialogs;
    app::CLoginView* view = m_frame->loginView();
    auto* screen = new accounts::CLoginBase(view->canvas());
    ASSERT_TRUE(screen->create());
    view->SetLoginScreen(screen);
    m_frame->SwitchView(app::kLoginView);
    settle();
    look(*screen, u"login"_qs, m_frame.get());

    // The mode is set in the configuration first and ShowModeButtons then brings the screen into
    // line with it. The flag is taken back after the picture so that the two modes do not mix and
    // a later test does not start in one of them.
    common::GetConfig().setAdminMode(true);
    screen->ShowModeButtons();
    look(*screen, u"login-administrator"_qs, m_frame.get());
    common::GetConfig().setAdminMode(false);

    common::GetConfig().setSpecialTeacherMode(true);
    screen->ShowModeButtons();
    look(*screen, u"login-subject-teacher"_qs, m_frame.get());
    common::GetConfig().setSpecialTeacherMode(false);
}

// Follows the wizard in its own order: the class page is filled in before Next is clicked, and the
// test page must then be showing before anything is chosen on it.
TEST_F(ScreenFitTest, TheNewClassWizard) {
    accounts::CNewClsBase wizard;
    ASSERT_TRUE(wizard.create());
    wizard.show();
    fillClassPage(wizard, {});
    look(wizard.classPage(), u"wizard-class"_qs, &wizard);

    click(wizard.classPage(), accounts::wizard::kNextButton);
    ASSERT_TRUE(wizard.testPage().isVisibleTo(&wizard));
    choose(wizard.testPage(), accounts::wizard::kTermCombo, u"３学期制"_qs);
    chooseYearly(wizard.testPage().testScreen(), 0, u"単元テスト（学期刊）"_qs, u"翠嶺書院"_qs);
    look(wizard.testPage(), u"wizard-tests"_qs, &wizard);
    expectTablesInTheirBoxes(wizard.testPage().testScreen());

    ScriptedDialogs dialogs;
    // The answer is laid down before the click because the confirmation opens while the click is
    // being handled. It looks at the dialog and then cancels, so the registration is not
    // confirmed.
    dialogs.answer(accounts::wizard::kConfirmTemplate, [&](Dialog& confirmation) {
        look(confirmation, u"wizard-confirmation"_qs);
        return IDCANCEL;
    });
    click(wizard.testPage(), accounts::wizard::kRegisterButton);
    // Without this the test would pass even if the confirmation had not come, as its look would
    // simply not have run.
    EXPECT_TRUE(dialogs.allAnswersUsed());
}

// Looks at the pages opened from the settings menu, then at the two popups reached from there.
TEST_F(ScreenFitTest, TheSettingsPages) {
    const struct {
        int button;
        const char16_t* name;
    } pages[] = {{app::kClassSettings, u"settings-class"},
                 {app::kNameListSettings, u"settings-name-list"},
                 {app::kTestSettings, u"settings-tests"},
                 {1096, u"settings-files"}};
    for (const auto& page : pages) {
        SCOPED_TRACE(QString::fromUtf16(page.name).toStdString());
        openPage<Dialog>(page.button);
        look(*shownScreen(), QString::fromUtf16(page.name), m_frame.get());
    }

    // The loop ends on a page other than the test settings, for which the cast gives null; the
    // test page is then opened again. If it is already showing it is used as it is.
    auto* tests = dynamic_cast<settings::CChgCfgExamScreenBottom*>(shownScreen());
    if (!tests) {
        openPage<Dialog>(app::kTestSettings);
        tests = dynamic_cast<settings::CChgCfgExamScreenBottom*>(shownScreen());
    }
    ASSERT_NE(tests, nullptr);
    expectTablesInTheirBoxes(*tests->page());
    ScriptedDialogs dialogs;
    // Prepared ahead of the click on the first row's button below, which opens the popup.
    // Cancelling leaves without taking over a choice.
    dialogs.answer(settings::termpopup::kTemplate, [&](Dialog& popup) {
        look(popup, u"settings-tests-term-popup"_qs);
        return IDCANCEL;
    });
    click(*tests->page(), settings::page::kRows[0].setButton);
    // The version popup shows the class only when the data folder's configuration lists it.
    {
        // The added row reaches the stored configuration with Save. The block ends the cursor's
        // life before the popup is opened.
        store::XmlTableCursor config;
        ASSERT_TRUE(classdata::OpenDocument(config, common::GetConfigArchivePath(), store::configxml::kDocument));
        AddRow(config, u"クラス情報"_qs, {{u"学年"_qs, u"3"_qs}, {u"組"_qs, u"1"_qs}}, {});
        ASSERT_TRUE(config.Save());
    }
    dialogs.answer(app::kVersionPopupDialog, [&](Dialog& popup) {
        look(popup, u"settings-version-popup"_qs);
        return IDCANCEL;
    });
    click(*menu().settingPage(), app::kVersionButton);
    // Covers both popups, the one for the terms and the one for the version; an answer left over
    // means that one of them did not open.
    EXPECT_TRUE(dialogs.allAnswersUsed());
}

TEST_F(ScreenFitTest, TheMainMenuWithThePagesItCanShow) {
    m_archive = makeClass();
    login(m_archive);
    // The take-out states are emptied before the menu is set up again; in the other order the menu
    // would be set up with the states the login had left.
    context().takeOutStates().clear();
    menu().SetupAfterLogin(false);
    // The pages whose screens the program has; the take-out is the other computer page's.
    for (const auto& [button, name] : {std::pair{app::kSettingButton, u"menu-settings"_qs},
                                       std::pair{app::kOtherPcButton, u"menu-other-computer"_qs}}) {
        click(menu(), button);
        look(menu(), name, m_frame.get());
    }
}

// Builds each dialog directly instead of reaching it through the menus. They are created but not
// shown here, which the fit check allows for.
TEST_F(ScreenFitTest, TheDialogs) {
    const QString archive = makeClass();
    accounts::_stClassInfo record;
    record.grade = 3;
    record.className = u"1"_qs;
    record.teacherName = u"担任 太郎"_qs;
    record.archivePath = archive;
    record.secretQuestionCode = 2;
    accounts::TeacherAssignments teachers;
    std::map<int, accounts::ClassRecords> assigned;
    // Holds a pointer to the record above, so the record must live as long as the dialogs that are
    // given this list.
    const accounts::ClassRecords classes = {&record};
    // The table holds functions rather than dialogs, so that each dialog is built in its turn.
    // Those that capture by reference use the variables above, which last until the test ends.
    const struct {
        const char16_t* name;
        std::function<std::unique_ptr<Dialog>()> make;
    } dialogs[] = {
        {u"restore-class", [] { return std::make_unique<accounts::CRestoreCls>(); }},
        {u"delete-class", [&] { return std::make_unique<accounts::CDeleteClass>(record); }},
        {u"secret-question", [&] { return std::make_unique<accounts::CSecretQ>(record); }},
        {u"data-folder", [] { return std::make_unique<accounts::CChangeDataFolderDlg>(); }},
        {u"system-folders", [] { return std::make_unique<accounts::CSetSystemDlg>(); }},
        {u"administrator-login", [] { return std::make_unique<accounts::CLoginAdmin>(); }},
        {u"administrator-register", [] { return std::make_unique<accounts::CNewAdminBase>(); }},
        {u"administrator-change", [] { return std::make_unique<accounts::CChangeAdmin>(); }},
        {u"subject-teacher-login", [] { return std::make_unique<accounts::CLoginSpecialSubject>(); }},
        {u"subject-teacher-settings",
         [] { return std::make_unique<accounts::CChangeSpecialSubject>(accounts::ClassRecords{}); }},
        {u"version", [] { return std::make_unique<version::CVersionUpdate>(); }},
        {u"master-update", [] { return std::make_unique<version::CUpdateDB>(); }},
        {u"wait", [] { return std::make_unique<app::CNewClsWait>(); }},
        {u"splash", [] { return std::make_unique<app::CSplashWindow>(); }},
        {u"read-class-folders", [] { return std::make_unique<accounts::CChangeDataFolderAdmin>(); }},
        {u"subject-teacher-new", [&] { return std::make_unique<accounts::CNewSpecialSubject>(teachers); }},
        {u"subject-teacher-change",
         [] { return std::make_unique<accounts::CChangeSpTeacher>(accounts::ClassRecords{}, u"専科 花子"_qs); }},
        {u"subject-teacher-assign",
         [&] {
             return std::make_unique<accounts::CAddSpecialSubject>(
                 std::map<int, QString>{{10, u"国語"_qs}, {30, u"算数"_qs}}, assigned, classes, u"専科 花子"_qs);
         }},
        {u"master-update-confirmation",
         [] { return std::make_unique<version::CUpdateDBCert>(common::GetBaseArchivePath()); }},
    };
    // Each dialog is destroyed at the end of its turn, before the next one is built. One that
    // cannot be created ends the test there, while one that does not fit is reported and the rest
    // still follow.
    for (const auto& entry : dialogs) {
        const QString name = QString::fromUtf16(entry.name);
        SCOPED_TRACE(name.toStdString());
        std::unique_ptr<Dialog> dialog = entry.make();
        ASSERT_TRUE(dialog->create());
        look(*dialog, u"dialog-"_qs + name);
    }
}

}  // namespace

}  // namespace tests
