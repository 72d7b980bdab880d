// The login screen's entrances of the administrator and the special-subject teachers: the mode each login sets,
// the class list it brings, and leaving the mode when the accounts cannot be written.
#include "accounts/AccountDialog.h"
#include "accounts/AccountLoginIds.h"
#include "accounts/AdminAccountIds.h"
#include "accounts/CLoginBase.h"
#include "accounts/LoginScreenIds.h"
#include "accounts/SubjectTeacherSettingsIds.h"
#include "app/CLoginView.h"
#include "app/CMainFrame.h"
#include "classdata/DocumentAccess.h"
#include "common/CConfig.h"
#include "program/FrameServicesMaker.h"
#include "tests/accounts/AccountDriving.h"
#include "tests/accounts/AccountsFixture.h"
#include "tests/accounts/WizardDriving.h"
#include "tests/support/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QDir>

using namespace accounts;
using namespace accounts::login;
using platform::ui::Dialog;
using platform::ui::IDOK;

namespace tests {

namespace {

const QString kLeaveMode = u"データベースファイルが開けないためログアウトします。"_qs;

class LoginScreenAccountsTest : public AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        RegisterControlClasses();
        closeMainMenu();
        m_shell.reset();
        m_frame = std::make_unique<app::CMainFrame>();
        classdata::InstallOpenClassContext(&m_frame->ClassContext());
        m_frame->InstallServices(program::MakeFrameServices());
        ASSERT_TRUE(m_frame->Create());
        // A class of the data folder, and one of a data folder below the administrator's read path.
        makeClass();
        const QString readFolder = adminRoot() + u"/east/Data_Talliard2019"_qs;
        QDir().mkpath(readFolder);
        ClassOptions other;
        other.grade = 5;
        other.className = u"2"_qs;
        m_readClass = makeClass(other, readFolder);
    }
    void TearDown() override {
        classdata::InstallOpenClassContext(nullptr);
        m_frame.reset();
        AccountsTest::TearDown();
    }
    CLoginBase& openScreen() {
        app::CLoginView* view = m_frame->loginView();
        auto* screen = new CLoginBase(view->canvas());
        EXPECT_TRUE(screen->create());
        view->SetLoginScreen(screen);
        QCoreApplication::processEvents();
        return *screen;
    }
    bool shown(CLoginBase& screen, int id) { return !screen.item(id)->isHidden(); }
    QStringList listed(CLoginBase& screen) {
        QStringList out;
        for (const _stClassInfo* record : screen.listedClasses()) {
            out << QString::number(record->grade) + u'-' + record->className;
        }
        return out;
    }
    void answerLogin(int dialogId, int passwordEdit, int loginButton, const QString& password) {
        m_dialogs.answer(dialogId, [=](Dialog& dialog) {
            if (dialogId == accountlogin::kSpecialLoginDialog) {
                auto& grid = *dynamic_cast<controls::CExGrid*>(dialog.item(accountlogin::kTeacherGrid));
                clickRow(grid, 0);
            }
            type(dialog, passwordEdit, password);
            click(dialog, loginButton);
            return dialog.result();
        });
    }

    std::unique_ptr<app::CMainFrame> m_frame;
    QString m_readClass;
    ScriptedDialogs m_dialogs;
};

TEST_F(LoginScreenAccountsTest, TheAdministratorRegistersLogsInAndLeavesWhenTheAccountsCannotBeWritten) {
    CLoginBase& screen = openScreen();
    EXPECT_EQ(listed(screen), QStringList{u"3-1"_qs});
    ASSERT_TRUE(shown(screen, kAdminRegisterButton));
    EXPECT_FALSE(shown(screen, kAdminLoginButton));

    m_prompts.answerMessage(IDOK);
    m_dialogs.answer(accountedit::kRegisterDialog, [](Dialog& dialog) {
        type(dialog, accountedit::kRegisterNameEdit, u"kanri"_qs);
        type(dialog, accountedit::kRegisterPasswordEdit, u"adminpw"_qs);
        type(dialog, accountedit::kRegisterConfirmationEdit, u"adminpw"_qs);
        click(dialog, accountedit::kRegisterOkButton);
        return dialog.result();
    });
    click(screen, kAdminRegisterButton);
    EXPECT_FALSE(shown(screen, kAdminRegisterButton));
    ASSERT_TRUE(shown(screen, kAdminLoginButton));

    answerLogin(accountlogin::kAdminLoginDialog, accountlogin::kAdminPasswordEdit, accountlogin::kAdminLoginButton,
                u"adminpw"_qs);
    click(screen, kAdminLoginButton);
    EXPECT_TRUE(common::GetConfig().adminMode());
    EXPECT_EQ(listed(screen), QStringList{u"5-2"_qs}) << "the classes of the read data folders";
    for (const int id : {kAdminSettingsButton, kAdminSpecialSettingsButton, kAdminLogoutButton}) {
        EXPECT_TRUE(shown(screen, id)) << id;
        EXPECT_TRUE(screen.item(id)->isEnabled()) << id;
    }

    // Closed normally, the settings leave the mode as it was.
    m_dialogs.answer(accountedit::kChangeDialog, kAccountDialogDone);
    click(screen, kAdminSettingsButton);
    EXPECT_TRUE(common::GetConfig().adminMode());

    m_prompts.answerMessage(IDOK);
    m_dialogs.answer(specialsettings::kSettingsDialog, kAccountNotWritten);
    click(screen, kAdminSpecialSettingsButton);
    ASSERT_FALSE(m_prompts.messages().empty());
    EXPECT_EQ(m_prompts.messages().back().text, kLeaveMode);
    EXPECT_EQ(m_prompts.messages().back().caption, u"エラー"_qs);
    EXPECT_FALSE(common::GetConfig().adminMode());
    EXPECT_EQ(listed(screen), QStringList{u"3-1"_qs});
    EXPECT_TRUE(m_dialogs.allAnswersUsed());
}

TEST_F(LoginScreenAccountsTest, ASpecialSubjectTeacherLogsInToTheirClassesAndLeavesWhenTheAccountsCannotBeWritten) {
    _stClassInfo record;
    record.archivePath = m_readClass;
    record.grade = 5;
    record.className = u"2"_qs;
    RegisterAndAssign(u"音楽"_qs, u"music1"_qs, 60, {&record});
    CLoginBase& screen = openScreen();

    answerLogin(accountlogin::kSpecialLoginDialog, accountlogin::kSpecialPasswordEdit,
                accountlogin::kSpecialLoginButton, u"music1"_qs);
    click(screen, kSpecialLoginButton);
    EXPECT_TRUE(common::GetConfig().specialTeacherMode());
    EXPECT_EQ(common::GetConfig().specialTeacherName(), u"音楽"_qs);
    EXPECT_EQ(listed(screen), QStringList{u"5-2"_qs});
    EXPECT_TRUE(shown(screen, kSpecialTeacherSettingsButton));
    EXPECT_TRUE(screen.item(kSpecialTeacherSettingsButton)->isEnabled());

    // The teacher's own settings: their name and classes.
    m_dialogs.answer(accountedit::kChangeDialog, [](Dialog& dialog) {
        EXPECT_EQ(dialog.itemText(accountedit::kNameEdit), u"音楽"_qs);
        return kAccountNotWritten;
    });
    m_prompts.answerMessage(IDOK);
    click(screen, kSpecialTeacherSettingsButton);
    EXPECT_EQ(m_prompts.messageTexts().back(), kLeaveMode);
    EXPECT_FALSE(common::GetConfig().specialTeacherMode());
    EXPECT_TRUE(common::GetConfig().specialTeacherName().isEmpty());
    EXPECT_TRUE(shown(screen, kSpecialLoginButton));
    EXPECT_TRUE(m_dialogs.allAnswersUsed());
}

}  // namespace

}  // namespace tests
