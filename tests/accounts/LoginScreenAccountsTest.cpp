// The login screen's entrances of the administrator and the special-subject teachers: the mode each login sets,
// the class list it brings, and leaving the mode when the accounts cannot be written.
#include "accounts/AccountDialog.h"
#include "accounts/AccountLoginIds.h"
#include "accounts/AdminAccountIds.h"
#include "accounts/CLoginBase.h"
#include "accounts/DataFolderIds.h"
#include "accounts/LoginScreenIds.h"
#include "accounts/SubjectTeacherSettingsIds.h"
#include "app/CLoginView.h"
#include "app/CMainFrame.h"
#include "classdata/DocumentAccess.h"
#include "common/CConfig.h"
#include "platform/ini/PrivateProfile.h"
#include "program/FrameServicesMaker.h"
#include "store/MyXmlRWApp.h"
#include "tests/accounts/AccountDriving.h"
#include "tests/accounts/AccountsFixture.h"
#include "tests/accounts/WizardDriving.h"
#include "tests/support/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

using namespace accounts;
using namespace accounts::login;
using platform::ui::Dialog;
using platform::ui::IDOK;

namespace tests {

namespace {

// What both mode tests expect once a settings dialog ends with kAccountNotWritten: the database
// file cannot be opened, so the user is logged out of the mode.
const QString kLeaveMode = u"データベースファイルが開けないためログアウトします。"_qs;

// Two classes in two places make the login visible in the list: 3-1 lies in the program's own data
// folder, 5-2 in a folder below the administrator's read path. A list of 3-1 means the ordinary
// screen, a list of 5-2 means that the read folders were searched for an administrator or a
// special-subject teacher.
class LoginScreenAccountsTest : public AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        RegisterControlClasses();
        closeMainMenu();
        m_shell.reset();
        m_frame = std::make_unique<app::CMainFrame>();
        // The installed pointer leads into the frame, so TearDown takes it back before it destroys
        // the frame.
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
        // A different grade and class name from the default class, so that the two cannot be
        // mistaken for each other in listed().
        m_readClass = makeClass(other, readFolder);
    }
    // The read data folder holds the accounts of the data folder (its configuration a copy of this one's): the
    // administrator and the special-subject teachers read only the folders that hold them.
    void shareAccounts() {
        // The copy is a snapshot. Accounts registered after it do not reach the read folder, so a
        // test calls this once its accounts stand in the data folder. An earlier copy is removed
        // first because QFile::copy does not overwrite an existing file.
        const QString copy = adminRoot() + u"/east/Data_Talliard2019/ConfigXML.zip"_qs;
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(dataFolder() + u"ConfigXML.zip"_qs, copy));
    }
    void TearDown() override {
        classdata::InstallOpenClassContext(nullptr);
        m_frame.reset();
        AccountsTest::TearDown();
    }
    // Needs the frame made by SetUp. Pending events are run before the screen is returned, so a
    // test sees it after its posted work is done.
    CLoginBase& openScreen() {
        app::CLoginView* view = m_frame->loginView();
        auto* screen = new CLoginBase(view->canvas());
        EXPECT_TRUE(screen->create());
        view->SetLoginScreen(screen);
        QCoreApplication::processEvents();
        return *screen;
    }
    // isHidden reads the control's own state, so the answer does not depend on whether the frame
    // around it is on screen.
    bool shown(CLoginBase& screen, int id) { return !screen.item(id)->isHidden(); }
    // Reads the records behind the list, not the grid's text: grade 5 and class 2 give "5-2".
    QStringList listed(CLoginBase& screen) {
        QStringList out;
        for (const _stClassInfo* record : screen.listedClasses()) {
            out << QString::number(record->grade) + u'-' + record->className;
        }
        return out;
    }
    // Queues the answer for a login dialog and opens nothing; the script runs when the test clicks
    // the login's button on the screen. The lambda copies the arguments because it runs after this
    // call has returned. The special-subject dialog also wants a teacher: its first row is clicked
    // before the password is typed, which is the right one as long as a single teacher is
    // registered.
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
    // Archive path of class 5-2 in the read folder, used to assign that class to a teacher.
    QString m_readClass;
    ScriptedDialogs m_dialogs;
};

// Follows the administrator from registration to the forced logout, with the class list as
// witness: 3-1 before the login, 5-2 in the mode, 3-1 again after it.
TEST_F(LoginScreenAccountsTest, TheAdministratorRegistersLogsInAndLeavesWhenTheAccountsCannotBeWritten) {
    CLoginBase& screen = openScreen();
    EXPECT_EQ(listed(screen), QStringList{u"3-1"_qs});
    ASSERT_TRUE(shown(screen, kAdminRegisterButton));
    EXPECT_FALSE(shown(screen, kAdminLoginButton));

    // Answers are queued before the click that needs them, because the click returns only after
    // the dialog and the message have been dealt with.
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
    // The configuration holds the administrator only from here on. Copied any earlier, the read
    // folder would not have this account and its class would not be listed after the login.
    shareAccounts();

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
    // The script gives kAccountNotWritten as the dialog's result, so the screen's reaction is
    // tested without making a file unwritable.
    m_dialogs.answer(specialsettings::kSettingsDialog, kAccountNotWritten);
    click(screen, kAdminSpecialSettingsButton);
    ASSERT_FALSE(m_prompts.messages().empty());
    EXPECT_EQ(m_prompts.messages().back().text, kLeaveMode);
    EXPECT_EQ(m_prompts.messages().back().caption, u"エラー"_qs);
    EXPECT_FALSE(common::GetConfig().adminMode());
    // Leaving the mode also brings back the list of the program's own data folder.
    EXPECT_EQ(listed(screen), QStringList{u"3-1"_qs});
    // An answer left over would mean that one of the expected dialogs was never opened.
    EXPECT_TRUE(m_dialogs.allAnswersUsed());
}

TEST_F(LoginScreenAccountsTest, ASpecialSubjectTeacherLogsInToTheirClassesAndLeavesWhenTheAccountsCannotBeWritten) {
    // Filled by hand with what names the class 5-2 made in SetUp: its archive, grade and class
    // name. RegisterAndAssign gets a pointer to it, so it has to live through that call.
    _stClassInfo record;
    record.archivePath = m_readClass;
    record.grade = 5;
    record.className = u"2"_qs;
    RegisterAndAssign(u"音楽"_qs, u"music1"_qs, 60, {&record});
    // After the assignment, so that the copied accounts already hold the teacher and their class;
    // before the screen is opened, so that the login finds them.
    shareAccounts();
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
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which a lambda that
        // gives back the dialog's result cannot do.
        EXPECT_EQ(dialog.itemText(accountedit::kNameEdit), u"音楽"_qs);
        return kAccountNotWritten;
    });
    m_prompts.answerMessage(IDOK);
    click(screen, kSpecialTeacherSettingsButton);
    EXPECT_EQ(m_prompts.messageTexts().back(), kLeaveMode);
    EXPECT_FALSE(common::GetConfig().specialTeacherMode());
    // The name goes together with the mode, so the next login starts without a teacher.
    EXPECT_TRUE(common::GetConfig().specialTeacherName().isEmpty());
    EXPECT_TRUE(shown(screen, kSpecialLoginButton));
    EXPECT_TRUE(m_dialogs.allAnswersUsed());
}

// Registered meanwhile by another copy of the program: the registration is not offered again.
TEST_F(LoginScreenAccountsTest, AnAdministratorRegisteredMeanwhileClosesTheRegistration) {
    CLoginBase& screen = openScreen();
    ASSERT_TRUE(shown(screen, kAdminRegisterButton));
    // The screen was set up before this registration and still shows its button. The click
    // therefore has to look into the accounts again instead of relying on what the buttons show.
    RegisterAdmin(u"kanri"_qs, u"adminpw"_qs);
    click(screen, kAdminRegisterButton);
    EXPECT_TRUE(m_dialogs.shown().empty()) << "no registration dialog";
    EXPECT_FALSE(shown(screen, kAdminRegisterButton));
    EXPECT_TRUE(shown(screen, kAdminLoginButton));
}

// The ways round the administrator: another data folder, and one that has no administrator (a take-out copy's, or a
// configuration named in config.ini by hand), which offers the registration again. The data folder moves only with
// its administrator's password; whoever registers on the other reads no data folder that is not theirs, and opens
// none of its classes.
TEST_F(LoginScreenAccountsTest, AnAdministratorOfAnotherDataFolderOpensNoClassOfThisOne) {
    // The administrator of the program's data folder has the password adminpw, and the copy gives
    // the read folder the same one. The folder on the stick gets the shipped configuration
    // instead, which holds no administrator, as the registration button shows later.
    RegisterAdmin(u"kanri"_qs, u"adminpw"_qs);
    shareAccounts();
    const QString stick = m_program.file(u"stick/Data_Talliard2019"_qs);
    QDir().mkpath(stick);
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(TALLIARD_SHIPPED_ARCHIVES) + u"/ConfigXML.zip"_qs, stick + u"/ConfigXML.zip"_qs));
    const QString home = dataFolder();
    CLoginBase& screen = openScreen();

    // What is given to the password question and what is told after it. nullopt is a cancelled
    // question and ends silently; an empty string is an answer and is refused like a wrong
    // password.
    const struct {
        const char* name;
        std::optional<QString> typed;
        QStringList told;
    } tries[] = {
        {"cancelled", std::nullopt, {}},
        {"nothing typed", QString(), {u"パスワードが違います！"_qs}},
        {"a class's password", u"pass1"_qs, {u"パスワードが違います！"_qs}},
    };
    for (const auto& t : tries) {
        SCOPED_TRACE(t.name);
        // The messages of earlier tries stay in m_prompts, so the comparison below starts from
        // this mark.
        const qsizetype before = m_prompts.messages().size();
        m_dialogs.answer(datafolder::kDataFolderDialog, [&](Dialog& dialog) {
            dialog.setItemText(datafolder::kNewPath, stick);
            // The script runs inside the click below, within the same pass of the loop, so the
            // references it captured to the try and to the stick's path still hold. The refusals
            // are queued one for each expected message.
            m_prompts.answerPassword(t.typed);
            for (qsizetype i = 0; i < t.told.size(); ++i) {
                m_prompts.answerMessage();
            }
            click(dialog, datafolder::kChangeButton);
            // Zero means that the dialog has not been closed by its change button; the script then
            // ends it with IDCANCEL.
            EXPECT_EQ(dialog.result(), 0) << "the dialog stays open";
            return int(platform::ui::IDCANCEL);
        });
        click(screen, kDataFolderButton);
        EXPECT_EQ(m_prompts.messageTexts().mid(before), t.told);
        EXPECT_EQ(dataFolder(), home);
    }
    ASSERT_FALSE(m_prompts.passwordQuestions().empty());
    EXPECT_EQ(m_prompts.passwordQuestions().back().caption, u"管理者の確認"_qs);

    // config.ini names the folder all the same: its login screen offers the registration.
    ASSERT_TRUE(platform::ini::writeProfileString(common::CConfig::iniPath(), u"FILE_PATH"_qs, u"DATA_FILE_PATH"_qs,
                                                  m_program.file(u"stick"_qs)));
    // The ini file written above does nothing for the running program by itself. Load reads it,
    // the store's temporary path is set anew, the class list is read from the folder now named,
    // and ResetLogin brings the buttons into line with it. A screen reset before Load would still
    // show the state of the old folder.
    common::GetConfig().Load();
    ASSERT_TRUE(store::MyXmlRWApp::ChangeTempPath());
    screen.RefreshClassList();
    screen.ResetLogin();
    ASSERT_TRUE(shown(screen, kAdminRegisterButton));
    m_prompts.answerMessage(IDOK);
    m_dialogs.answer(accountedit::kRegisterDialog, [](Dialog& dialog) {
        type(dialog, accountedit::kRegisterNameEdit, u"kanri"_qs);
        type(dialog, accountedit::kRegisterPasswordEdit, u"newpw1"_qs);
        type(dialog, accountedit::kRegisterConfirmationEdit, u"newpw1"_qs);
        click(dialog, accountedit::kRegisterOkButton);
        return dialog.result();
    });
    click(screen, kAdminRegisterButton);
    answerLogin(accountlogin::kAdminLoginDialog, accountlogin::kAdminPasswordEdit, accountlogin::kAdminLoginButton,
                u"newpw1"_qs);
    click(screen, kAdminLoginButton);
    ASSERT_TRUE(common::GetConfig().adminMode());
    // Both administrators are called kanri, but the read folder's copy belongs to the one with
    // adminpw and this login was made with newpw1. The same name is not enough to be taken for the
    // same administrator.
    EXPECT_TRUE(listed(screen).isEmpty()) << "the read folder's data folder holds another administrator";

    // Reading the real data folder: the folders found there are another administrator's.
    m_dialogs.answer(datafolder::kDataFolderDialog, [&](Dialog& dialog) {
        dialog.setItemText(datafolder::kNewPath, m_program.file(u"school"_qs));
        // newpw1 is the password of the folder in use, so the question is passed and the refusal
        // comes from the folders found below the path. With adminpw, further down, it already ends
        // at the password.
        m_prompts.answerPassword(u"newpw1"_qs).answerMessage();
        click(dialog, datafolder::kAdminChangeButton);
        EXPECT_EQ(m_prompts.messageTexts().back(), QString::fromUtf16(datafolder::kNoOwnDataFolderMessage));
        // The other administrator's password is not this folder's.
        m_prompts.answerPassword(u"adminpw"_qs).answerMessage();
        click(dialog, datafolder::kAdminChangeButton);
        EXPECT_EQ(m_prompts.messageTexts().back(), u"パスワードが違います！"_qs);
        return int(platform::ui::IDCANCEL);
    });
    click(screen, kAdminClassFoldersButton);
    // Neither try has moved the read path: the ini file still names the one from the start.
    EXPECT_EQ(platform::ini::readProfileString(common::CConfig::iniPath(), u"FILE_PATH"_qs, u"ADMIN_READ_PATH"_qs),
              adminRoot());
    EXPECT_TRUE(listed(screen).isEmpty());
    EXPECT_FALSE(m_frame->IsClassOpen()) << "no class was opened";
    EXPECT_TRUE(m_dialogs.allAnswersUsed());
}

}  // namespace

}  // namespace tests
