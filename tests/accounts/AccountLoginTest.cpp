// The administrator's and the special-subject teachers' logins, with the secret question that lets them set a new
// password.
#include "accounts/AccountData.h"
#include "accounts/AccountDialog.h"
#include "accounts/AccountLoginIds.h"
#include "accounts/CLoginAdmin.h"
#include "accounts/CLoginSpecialSubject.h"
#include "accounts/CSecretQ.h"
#include "accounts/SubjectTeachers.h"
#include "classdata/DocumentAccess.h"
#include "classdata/SecretChecks.h"
#include "common/CConfig.h"
#include "common/ConfigPaths.h"
#include "platform/crypto/SecretHash.h"
#include "store/XmlTableCursor.h"
#include "tests/accounts/AccountDriving.h"
#include "tests/accounts/AccountsFixture.h"
#include "tests/accounts/WizardDriving.h"
#include "tests/support/ScriptedDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>

using namespace accounts;
using namespace accounts::accountlogin;
using platform::ui::Dialog;
using platform::ui::IDNO;
using platform::ui::IDOK;
using platform::ui::IDYES;
using platform::ui::MessageButtons;

namespace tests {

namespace {

// This text is the whole message when no secret question can be offered. When one can, the message
// only begins with it, followed by a line break and the offer, so the tests compare by equality in
// the first case and by prefix in the second.
const QString kWrongPassword = u"パスワードが違います！"_qs;
const QString kPasswordError = u"パスワードエラー"_qs;

// A display framed as a sunken field, as the login dialogs show the name they log in with.
bool isSunkenField(const QWidget* display) {
    // The cast gives null for a widget that is not a QFrame, and for a null pointer, so a missing
    // or plain control counts as "not sunken" and does not crash the test.
    const auto* frame = qobject_cast<const QFrame*>(display);
    return frame && frame->frameShape() == QFrame::Panel && frame->frameShadow() == QFrame::Sunken;
}

// Two queues drive these tests: m_prompts, from the base class, answers message boxes, and
// m_dialogs plays the user in dialogs opened from within another. Both must be filled before the
// click that needs them, since the click runs the whole login before it returns.
class AccountLoginTest : public AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        RegisterControlClasses();
    }
    // The event is delivered directly and handled before this returns, so a caller can check the
    // dialog's result on the next line.
    void pressEnter(QWidget* on) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(on, &enter);
    }
    // The secret question answered rightly, with a new password.
    void answerSecretQuestion(ScriptedDialogs& dialogs, const QString& question, const QString& answer,
                              const QString& newPassword) {
        // The handler runs later, inside the login click, when the temporary strings passed to
        // this function are gone. It therefore captures copies.
        dialogs.answer(secretq::kSecretQuestionDialog, [=](Dialog& dialog) {
            choose(dialog, secretq::kQuestionList, question);
            type(dialog, secretq::kAnswerEdit, answer);
            type(dialog, secretq::kNewPasswordEdit, newPassword);
            type(dialog, secretq::kConfirmationEdit, newPassword);
            click(dialog, secretq::kSetButton);
            // Hands back whatever pressing the set button left as the result, so a refused answer
            // is not turned into a success here.
            return dialog.result();
        });
    }
    // A data folder below the administrator's read path with a copy of the configuration archive (none without one);
    // its path.
    QString dataFolderBelowReadPath(const QString& name, const QString& config = {}) {
        // The path is cleaned because tests compare it as text with the folders the configuration
        // lists. The name "east" gives <admin root>/east/Data_Talliard2019.
        const QString folder = QDir::cleanPath(adminRoot() + u'/' + name + u"/Data_Talliard2019"_qs);
        QDir().mkpath(folder);
        // QFile::copy refuses to overwrite, so within a test a name can be used only once with an
        // archive.
        if (!config.isEmpty()) {
            EXPECT_TRUE(QFile::copy(config, folder + u"/ConfigXML.zip"_qs));
        }
        return folder;
    }
    // The shipped configuration archive, with no account.
    static QString shippedConfig() { return QStringLiteral(TALLIARD_SHIPPED_ARCHIVES) + u"/ConfigXML.zip"_qs; }
    // An account written into the configuration archive of the folder (its own hash of the password).
    static void registerIn(const QString& folder, bool admin, const QString& name, const QString& password) {
        // Writes to the archive of the given folder, not to the program's own configuration. A
        // failed assertion ends only this helper, and the calling test runs on.
        _stClassInfo account;
        account.teacherName = name;
        account.password = password;
        account.archivePath = folder + u"/ConfigXML.zip"_qs;
        ASSERT_TRUE(admin ? WriteAdminAccountItem(account, kAccountRegister)
                          : WriteSpecialTeacherItem(account, {}, kAccountRegister, {}));
    }
    ScriptedDialogs m_dialogs;
};

TEST_F(AccountLoginTest, TheAdministratorLogsInWithTheRightPasswordOnly) {
    // The account must be registered before the archive is copied below, as the copy holds only
    // what was written by then.
    RegisterAdmin(u"kanri"_qs, u"adminpw"_qs);
    // A data folder below the read path, for the search the first login makes; it holds the same administrator.
    dataFolderBelowReadPath(u"east"_qs, dataFolder() + u"ConfigXML.zip"_qs);
    CLoginAdmin dialog;
    ASSERT_TRUE(dialog.create());
    EXPECT_EQ(dialog.itemText(kAdminIdDisplay), u"kanri"_qs);
    EXPECT_TRUE(isSunkenField(dialog.item(kAdminIdDisplay))) << "the ID stands in a field the user cannot edit";
    EXPECT_FALSE(dialog.item(kAdminContactSheetButton)->isEnabled()) << "no contact sheet was given";

    // The answer is queued ahead of the click. TearDown checks that every queued answer was used,
    // so a message that fails to appear is caught there too.
    m_prompts.answerMessage(IDOK);
    type(dialog, kAdminPasswordEdit, u"wrong"_qs);
    click(dialog, kAdminLoginButton);
    ASSERT_EQ(m_prompts.messages().size(), 1u);
    EXPECT_EQ(m_prompts.messages()[0].text, kWrongPassword);
    EXPECT_EQ(m_prompts.messages()[0].caption, kPasswordError);
    EXPECT_EQ(m_prompts.messages()[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(dialog.result(), 0) << "the dialog stays open";
    // A refused login must leave the list of readable data folders untouched.
    EXPECT_TRUE(common::GetConfig().readDataFolders().isEmpty());

    type(dialog, kAdminPasswordEdit, u"adminpw"_qs);
    dialog.show();
    pressEnter(dialog.item(kAdminPasswordEdit));
    EXPECT_EQ(dialog.result(), kAccountDialogDone) << "Enter in the password field logs in";
    EXPECT_EQ(common::GetConfig().readDataFolders(),
              QStringList{QDir::cleanPath(adminRoot() + u"/east/Data_Talliard2019"_qs)});
    EXPECT_FALSE(common::GetConfig().adminMode()) << "the login screen sets the mode";

    // A second login does not search again.
    dataFolderBelowReadPath(u"west"_qs, dataFolder() + u"ConfigXML.zip"_qs);
    CLoginAdmin again;
    ASSERT_TRUE(again.create());
    type(again, kAdminPasswordEdit, u"adminpw"_qs);
    click(again, kAdminLoginButton);
    EXPECT_EQ(again.result(), kAccountDialogDone);
    // The new "west" folder holds the same administrator, so a repeated search would have found
    // two folders. A size of 1 shows that the first list was kept.
    EXPECT_EQ(common::GetConfig().readDataFolders().size(), 1);

    // Enter on a focused 取消 presses 取消, as on every dialog.
    CLoginAdmin cancelled;
    ASSERT_TRUE(cancelled.create());
    type(cancelled, kAdminPasswordEdit, u"adminpw"_qs);
    cancelled.show();
    // The right password is in the field, so if Enter were taken as a login here the result would
    // be kAccountDialogDone.
    pressEnter(cancelled.item(kAdminCancelButton));
    EXPECT_EQ(cancelled.result(), kAccountDialogCancelled);
}

// A right belongs to its data folder: the administrator and a special-subject teacher read the data folders below the
// read path that hold their own account (the same name, a password the one typed opens), whoever registered what
// elsewhere. A second login of someone else searches again, as the folders the first kept were the first's.
TEST_F(AccountLoginTest, TheReadDataFoldersAreThoseHoldingTheAccountThatLoggedIn) {
    RegisterAdmin(u"kanri"_qs, u"adminpw"_qs);
    RegisterTeacher(u"山田"_qs, u"yamada1"_qs);
    // Each row gives a data folder and whether the administrator and the teacher should be able to
    // read it. The last check compares whole lists, so the rows must stand in the order in which
    // the login lists the folders.
    const struct {
        const char* name;
        QString folder;
        bool admins;
        bool teachers;
    } folders[] = {
        {"a copy of this configuration", dataFolderBelowReadPath(u"a-copy"_qs, dataFolder() + u"ConfigXML.zip"_qs),
         true, true},
        {"the same accounts registered there", dataFolderBelowReadPath(u"b-same"_qs, shippedConfig()), true, true},
        {"another password", dataFolderBelowReadPath(u"c-other-password"_qs, shippedConfig()), false, false},
        {"another administrator ID", dataFolderBelowReadPath(u"d-other-id"_qs, shippedConfig()), false, false},
        {"no account, as a take-out copy's", dataFolderBelowReadPath(u"e-no-account"_qs, shippedConfig()), false,
         false},
        {"no configuration", dataFolderBelowReadPath(u"f-no-configuration"_qs), false, false},
    };
    // Row 0 already has its accounts from the copied archive. Rows 1 to 3 get theirs here, written
    // separately; rows 4 and 5 stay without any.
    registerIn(folders[1].folder, true, u"kanri"_qs, u"adminpw"_qs);
    registerIn(folders[1].folder, false, u"山田"_qs, u"yamada1"_qs);
    registerIn(folders[2].folder, true, u"kanri"_qs, u"other1"_qs);
    registerIn(folders[2].folder, false, u"山田"_qs, u"other1"_qs);
    // Only the names differ from the accounts that log in, while the passwords are the same, so
    // this row fails if a folder is accepted on the password alone.
    registerIn(folders[3].folder, true, u"tanaka"_qs, u"adminpw"_qs);
    registerIn(folders[3].folder, false, u"田中"_qs, u"yamada1"_qs);

    CLoginAdmin admin;
    ASSERT_TRUE(admin.create());
    type(admin, kAdminPasswordEdit, u"adminpw"_qs);
    click(admin, kAdminLoginButton);
    ASSERT_EQ(admin.result(), kAccountDialogDone);
    // Filled while the administrator's folders are checked, and used for the teacher below. It
    // ends up with rows 0 and 1.
    QStringList expected;
    for (const auto& f : folders) {
        EXPECT_EQ(common::GetConfig().readDataFolders().contains(f.folder), f.admins) << "administrator: " << f.name;
        if (f.teachers) {
            expected << f.folder;
        }
    }

    CLoginSpecialSubject teacher;
    ASSERT_TRUE(teacher.create());
    clickRow(teacher.teacherGrid(), 0);
    type(teacher, kSpecialPasswordEdit, u"yamada1"_qs);
    click(teacher, kSpecialLoginButton);
    ASSERT_EQ(teacher.result(), kAccountDialogDone);
    // Unlike the row-by-row check above, this also fails on a folder that is not in the table and
    // on a different order.
    EXPECT_EQ(common::GetConfig().readDataFolders(), expected);
}

TEST_F(AccountLoginTest, AnAdministratorIdChangedMeanwhileIsRefused) {
    RegisterAdmin(u"kanri"_qs, u"adminpw"_qs);
    CLoginAdmin dialog;
    ASSERT_TRUE(dialog.create());
    // Changes the shown ID instead of the stored one, which gives the same mismatch as an account
    // renamed while the dialog is open. The password is right, so the refusal can only come from
    // the ID.
    dialog.setItemText(kAdminIdDisplay, u"other"_qs);
    type(dialog, kAdminPasswordEdit, u"adminpw"_qs);
    m_prompts.answerMessage(IDOK);
    click(dialog, kAdminLoginButton);
    EXPECT_EQ(m_prompts.messageTexts(), QStringList{kWrongPassword});
    EXPECT_EQ(dialog.result(), 0);
}

TEST_F(AccountLoginTest, AWrongAdministratorPasswordOffersTheSecretQuestionWhichSetsANewOne) {
    // The code is what the account stores, and the text is what the user picks from the list; both
    // belong to the same question.
    const auto [code, question] = FirstSecretQuestion();
    RegisterAdmin(u"kanri"_qs, u"adminpw"_qs, code, u"たま"_qs);
    CLoginAdmin dialog;
    ASSERT_TRUE(dialog.create());
    type(dialog, kAdminPasswordEdit, u"forgot"_qs);

    // No: back to the dialog with the password kept.
    m_prompts.answerMessage(IDNO);
    click(dialog, kAdminLoginButton);
    ASSERT_EQ(m_prompts.messages().size(), 1u);
    // With a secret question registered, the same wrong password brings a Yes/No offer where the
    // plain case has only OK.
    EXPECT_TRUE(m_prompts.messages()[0].text.startsWith(kWrongPassword + u"\r\n"_qs));
    EXPECT_EQ(m_prompts.messages()[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(dialog.itemText(kAdminPasswordEdit), u"forgot"_qs);
    EXPECT_TRUE(m_dialogs.shown().empty());

    // Yes: the right answer sets a new password, never showing the old one.
    m_prompts.answerMessage(IDYES).answerMessage(IDOK);
    // The queued answers are taken in order: Yes accepts the offer, and OK closes the message that
    // follows the change. The field still holds "forgot", so the next click fails again and brings
    // the offer back.
    answerSecretQuestion(m_dialogs, question, u"たま"_qs, u"newpw1"_qs);
    click(dialog, kAdminLoginButton);
    EXPECT_EQ(m_dialogs.shown(), std::vector<int>{secretq::kSecretQuestionDialog});
    for (const QString& text : m_prompts.messageTexts()) {
        EXPECT_FALSE(text.contains(u"adminpw"_qs)) << text.toStdString();
    }
    // Setting a new password does not log in; the user still has to type it.
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_TRUE(classdata::CheckAdminPassword(common::GetConfigArchivePath(), u"newpw1"_qs));
    EXPECT_FALSE(classdata::CheckAdminPassword(common::GetConfigArchivePath(), u"adminpw"_qs));
}

TEST_F(AccountLoginTest, ATeacherPicksTheirRowAndLogsInWithTheirPassword) {
    RegisterTeacher(u"山田"_qs, u"yamada1"_qs);
    // The name holds both kinds of quotation mark, which no single XPath 1.0 literal can, so
    // looking it up needs more than putting it between quotes.
    RegisterTeacher(u"O'Neil \"Jr\""_qs, u"oneil1"_qs);
    // This is the full-width letter U+FF22. By code unit it comes after 山 (U+5C71), while the
    // plain O (U+004F) comes first; a language-aware order could place it beside the Latin names.
    RegisterTeacher(u"Ｂ"_qs, u"bbbbbb"_qs);
    CLoginSpecialSubject dialog;
    ASSERT_TRUE(dialog.create());
    // Ordinal order of the UTF-16 code units.
    EXPECT_EQ(rowTexts(dialog.teacherGrid()), (QStringList{u"O'Neil \"Jr\" 先生"_qs, u"山田 先生"_qs, u"Ｂ 先生"_qs}));

    // Nothing to log in to before a row is chosen.
    EXPECT_FALSE(dialog.item(kSpecialLoginButton)->isEnabled());
    dialog.show();
    pressEnter(dialog.item(kSpecialPasswordEdit));
    EXPECT_EQ(dialog.result(), 0);

    clickRow(dialog.teacherGrid(), 0);
    // The grid adds 先生 to each name, but the display shows the bare name, which is the one the
    // account is stored under.
    EXPECT_EQ(dialog.itemText(kNameDisplay), u"O'Neil \"Jr\""_qs);
    EXPECT_TRUE(isSunkenField(dialog.item(kNameDisplay)));
    EXPECT_TRUE(dialog.item(kSpecialLoginButton)->isEnabled());

    m_prompts.answerMessage(IDOK);
    // This password is right for 山田 but not for the chosen row, so it must be checked against the
    // chosen teacher's account alone.
    type(dialog, kSpecialPasswordEdit, u"yamada1"_qs);
    click(dialog, kSpecialLoginButton);
    EXPECT_EQ(m_prompts.messageTexts(), QStringList{kWrongPassword});
    EXPECT_EQ(m_prompts.messages()[0].caption, kPasswordError);
    EXPECT_EQ(dialog.result(), 0);

    // Choosing another row empties the password.
    clickRow(dialog.teacherGrid(), 1);
    EXPECT_EQ(dialog.itemText(kNameDisplay), u"山田"_qs);
    EXPECT_TRUE(dialog.itemText(kSpecialPasswordEdit).isEmpty());
    type(dialog, kSpecialPasswordEdit, u"yamada1"_qs);
    click(dialog, kSpecialLoginButton);
    EXPECT_EQ(dialog.result(), kAccountDialogDone);
    EXPECT_EQ(common::GetConfig().specialTeacherName(), u"山田"_qs);
    EXPECT_FALSE(common::GetConfig().specialTeacherMode()) << "the login screen sets the mode";
}

TEST_F(AccountLoginTest, ATeachersSecretQuestionIsTheirsAndSetsTheirNewPasswordInTheirClasses) {
    const auto [code, question] = FirstSecretQuestion();
    // The administrator and the teacher share the question and differ only in the answer, so a
    // check against the wrong account would show.
    RegisterAdmin(u"kanri"_qs, u"adminpw"_qs, code, u"admin-answer"_qs);
    const QString archive = makeClass();
    _stClassInfo record;
    record.archivePath = archive;
    record.grade = 3;
    record.className = u"1"_qs;
    // The list holds the address of the local record, which must therefore outlive the dialog that
    // is given the list.
    ClassRecords classes{&record};
    RegisterTeacher(u"音楽 先生"_qs, u"music1"_qs, code, u"ピアノ"_qs);
    // These two steps follow the registration and give the class its row for the teacher, which
    // the end of the test reads.
    ASSERT_TRUE(AssignSubjectToTeacher(u"音楽 先生"_qs, classes, 60));
    ASSERT_TRUE(PrepareSpecialSubjectFiles(classes, u"音楽 先生"_qs));

    CLoginSpecialSubject dialog(classes);
    ASSERT_TRUE(dialog.create());
    clickRow(dialog.teacherGrid(), 0);
    type(dialog, kSpecialPasswordEdit, u"forgot"_qs);
    // The administrator's answer is not the teacher's.
    m_prompts.answerMessage(IDYES).answerMessage(IDOK);
    // No new password is typed, as the wrong answer alone must bring the mismatch message. The
    // handler then cancels, because the secret question is not settled.
    m_dialogs.answer(secretq::kSecretQuestionDialog, [&](Dialog& secret) {
        choose(secret, secretq::kQuestionList, question);
        type(secret, secretq::kAnswerEdit, u"admin-answer"_qs);
        click(secret, secretq::kSetButton);
        return platform::ui::IDCANCEL;
    });
    click(dialog, kSpecialLoginButton);
    EXPECT_EQ(m_prompts.messageTexts().back(), QString::fromUtf16(secretq::kMismatchMessage));

    m_prompts.answerMessage(IDYES).answerMessage(IDOK);
    answerSecretQuestion(m_dialogs, question, u"ピアノ"_qs, u"piano22"_qs);
    click(dialog, kSpecialLoginButton);
    EXPECT_TRUE(classdata::CheckSpecialTeacherPassword(u"音楽 先生"_qs, common::GetConfigArchivePath(), u"piano22"_qs));
    // The administrator uses the same question, so this shows that the change reached the
    // teacher's account only.
    EXPECT_TRUE(classdata::CheckAdminPassword(common::GetConfigArchivePath(), u"adminpw"_qs));
    // The class's row of the teacher carries the new password too.
    store::XmlTableCursor rows;
    ASSERT_TRUE(classdata::OpenDocument(rows, archive, u"mini_class.xml"_qs));
    ASSERT_TRUE(rows.Select(u"クラス情報"_qs, SpecialTeacherRows(u"音楽 先生"_qs)));
    // The field holds a hash, so the password is verified against it and not compared as text.
    EXPECT_EQ(platform::crypto::verifySecret(u"piano22"_qs, rows.GetString(u"パスワード"_qs)),
              platform::crypto::SecretMatch::Yes);

    type(dialog, kSpecialPasswordEdit, u"piano22"_qs);
    click(dialog, kSpecialLoginButton);
    EXPECT_EQ(dialog.result(), kAccountDialogDone);
}

}  // namespace

}  // namespace tests
