// Registering and changing the administrator's account and a special-subject teacher's.
#include "accounts/AccountData.h"
#include "accounts/AccountDialog.h"
#include "accounts/AdminAccountIds.h"
#include "accounts/CChangeAdmin.h"
#include "accounts/CDbClassList.h"
#include "accounts/CNewAdminBase.h"
#include "accounts/CNewSpecialSubject.h"
#include "accounts/SubjectTeachers.h"
#include "classdata/DocumentAccess.h"
#include "classdata/SecretChecks.h"
#include "common/CConfig.h"
#include "common/ConfigPaths.h"
#include "platform/ui/CharacterLimit.h"
#include "tests/accounts/AccountDriving.h"
#include "tests/accounts/AccountsFixture.h"
#include "tests/accounts/WizardDriving.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace accounts;
using namespace accounts::accountedit;
using platform::ui::IDOK;
using platform::ui::MessageIcon;

namespace tests {

namespace {

// Reads the administrator back from the configuration archive instead of from the dialog, so the
// tests compare what was really stored.
class AccountEditTest : public AccountsTest {
protected:
    // A value that cannot be read comes back as ?, which makes a comparison fail visibly instead
    // of passing for an empty name.
    QString storedAdminId() {
        return classdata::ReadXmlValue(u"管理者情報"_qs, u"氏名"_qs, {}, common::GetConfigArchivePath(),
                                       u"ConfigXML.xml"_qs)
            .value_or(u"?"_qs);
    }
    int storedAdminQuestion() { return classdata::ReadAdminSecretQuestion(common::GetConfigArchivePath()); }
    // The refusal codes such as kNameMissing serve as indexes into the message table, so the
    // argument has to be one of them.
    QString message(int index) const { return kAdminMessages[static_cast<size_t>(index)]; }
    // The data folder's configuration without its administrator.
    static void forgetAdministrator() {
        store::XmlTableCursor config;
        ASSERT_TRUE(classdata::OpenDocument(config, common::GetConfigArchivePath(), u"ConfigXML.xml"_qs));
        ASSERT_TRUE(config.DeleteRows(u"管理者情報"_qs, {}));
        // The rows are deleted in the opened document; saving puts the change into the archive,
        // where HasAdminAccount and the next dialog look.
        ASSERT_TRUE(config.Save());
    }
};

// Rows that break two rules show which check comes first. An empty password with the confirmation
// abc is told as missing, not as a mismatch. A full-width password without a confirmation is told
// as a mismatch, so the two fields are compared before the characters are checked.
TEST_F(AccountEditTest, TheRegistrationChecksItsInputInOrder) {
    struct Case {
        const char* name;
        QString id;
        QString password;
        QString confirmation;
        int refusal;
    } cases[] = {
        {"blank ID", u"   "_qs, u"abc"_qs, u"abc"_qs, kNameMissing},
        {"ID with %", u"kan%ri"_qs, u"abc"_qs, u"abc"_qs, kNameCharacters},
        {"ID with a quote", u"kan\"ri"_qs, u"abc"_qs, u"abc"_qs, kNameCharacters},
        {"no password", u"kanri"_qs, {}, u"abc"_qs, kPasswordMissing},
        {"a space", u"kanri"_qs, u"ab c"_qs, u"ab c"_qs, kPasswordCharacters},
        {"full width", u"kanri"_qs, u"ａｂｃ"_qs, u"ａｂｃ"_qs, kPasswordCharacters},
        {"full width, no confirmation", u"kanri"_qs, u"ａｂｃ"_qs, {}, kPasswordMismatch},
        {"no confirmation", u"kanri"_qs, u"abc"_qs, {}, kPasswordMismatch},
        {"confirmation differs", u"kanri"_qs, u"abc"_qs, u"abC"_qs, kPasswordMismatch},
    };
    for (const Case& c : cases) {
        // Each row gets a new dialog, so neither text nor a result is carried over from the row
        // before.
        CNewAdminBase dialog;
        ASSERT_TRUE(dialog.create());
        type(dialog, kRegisterNameEdit, c.id);
        type(dialog, kRegisterPasswordEdit, c.password);
        type(dialog, kRegisterConfirmationEdit, c.confirmation);
        m_prompts.answerMessage(IDOK);
        click(dialog, kRegisterOkButton);
        ASSERT_FALSE(m_prompts.messages().empty()) << c.name;
        EXPECT_EQ(m_prompts.messages().back().text, message(c.refusal)) << c.name;
        EXPECT_EQ(m_prompts.messages().back().caption, u"エラー"_qs) << c.name;
        EXPECT_EQ(m_prompts.messages().back().icon, MessageIcon::Exclamation) << c.name;
        // A result of 0 means that the dialog has not ended: after a refusal the user can correct
        // the input.
        EXPECT_EQ(dialog.result(), 0) << c.name;
    }
    // Asked once after the loop, this covers all the rows: had one of them stored an account in
    // spite of its message, it would still be there.
    EXPECT_FALSE(HasAdminAccount(common::GetConfigArchivePath()));
    EXPECT_EQ(message(kNameCharacters),
              u"管理者IDに以下の文字は使用できません。\n　　　　　　　\\ / : * ? \" < > | % "_qs);
}

// The ID is typed with two spaces on either side and stored without them. The answer field is left
// empty, which stores question code 0 although the list shows a question.
TEST_F(AccountEditTest, RegistersTheAdministratorTrimmedAndWithoutAQuestionWhenTheAnswerIsEmpty) {
    CNewAdminBase dialog;
    ASSERT_TRUE(dialog.create());
    EXPECT_EQ(dialog.itemText(kRegisterNameEdit), u"管理者IDを入力してください。"_qs);
    // With a question already chosen, the code 0 read back below can only come from the empty
    // answer, not from an empty list.
    EXPECT_FALSE(dialog.itemText(kRegisterQuestionList).isEmpty()) << "a question is chosen";
    // Longer input is cut where the fields end.
    EXPECT_EQ(platform::ui::characterLimit(*dialog.itemAs<QLineEdit>(kRegisterNameEdit)), 15);
    EXPECT_EQ(platform::ui::characterLimit(*dialog.itemAs<QLineEdit>(kRegisterPasswordEdit)), 8);
    EXPECT_EQ(platform::ui::characterLimit(*dialog.itemAs<QLineEdit>(kRegisterAnswerEdit)), 16);

    type(dialog, kRegisterNameEdit, u"  kanri  "_qs);
    type(dialog, kRegisterPasswordEdit, u"pw!#12"_qs);
    type(dialog, kRegisterConfirmationEdit, u"pw!#12"_qs);
    m_prompts.answerMessage(IDOK);
    click(dialog, kRegisterOkButton);
    ASSERT_EQ(m_prompts.messages().size(), 1u);
    EXPECT_EQ(m_prompts.messages()[0].text, u"管理者を登録しました。"_qs);
    EXPECT_EQ(m_prompts.messages()[0].caption, u"成功"_qs);
    EXPECT_EQ(dialog.result(), kAccountDialogDone);
    EXPECT_EQ(storedAdminId(), u"kanri"_qs);
    EXPECT_EQ(storedAdminQuestion(), 0);
    EXPECT_TRUE(classdata::CheckAdminPassword(common::GetConfigArchivePath(), u"pw!#12"_qs));
    // The password is accepted by the check above, yet its plain text must not appear in the
    // stored document.
    EXPECT_FALSE(readEntry(common::GetConfigArchivePath(), u"ConfigXML.xml"_qs).contains(u"pw!#12"_qs));
}

// One dialog goes through three separate changes, each with its own button and message. The
// administrator starts without a secret question, so the code read back at the end must come from
// this dialog.
TEST_F(AccountEditTest, ChangesTheAdministratorItemByItemAndStaysOpen) {
    const auto [code, question] = FirstSecretQuestion();
    RegisterAdmin(u"kanri"_qs, u"adminpw"_qs);
    CChangeAdmin dialog;
    ASSERT_TRUE(dialog.create());
    EXPECT_EQ(dialog.itemText(kNameEdit), u"kanri"_qs);
    // The dialog holds a button for the ID and one for a teacher's name, and shows the one that
    // fits the account. The teacher's test below expects the opposite pair.
    EXPECT_FALSE(dialog.item(kChangeIdButton)->isHidden());
    EXPECT_TRUE(dialog.item(kChangeNameButton)->isHidden());

    type(dialog, kNameEdit, u" 校長 "_qs);
    m_prompts.answerMessage(IDOK);
    click(dialog, kChangeIdButton);
    EXPECT_EQ(m_prompts.messageTexts().back(), u"管理者IDを変更しました。"_qs);
    EXPECT_EQ(m_prompts.messages().back().icon, MessageIcon::Information);
    EXPECT_EQ(storedAdminId(), u"校長"_qs);

    // A mismatch is told and nothing changes; then the password is changed.
    type(dialog, kNewPasswordEdit, u"newpw1"_qs);
    type(dialog, kConfirmationEdit, u"newpw2"_qs);
    m_prompts.answerMessage(IDOK);
    click(dialog, kChangePasswordButton);
    EXPECT_EQ(m_prompts.messageTexts().back(), message(kPasswordMismatch));
    // The old password must still be accepted after the mismatch, which proves that the refusal
    // came before anything was written.
    EXPECT_TRUE(classdata::CheckAdminPassword(common::GetConfigArchivePath(), u"adminpw"_qs));
    // Only the confirmation is typed again: the new password field still holds newpw1 after the
    // refusal, so the two now agree.
    type(dialog, kConfirmationEdit, u"newpw1"_qs);
    m_prompts.answerMessage(IDOK);
    click(dialog, kChangePasswordButton);
    EXPECT_EQ(m_prompts.messageTexts().back(), u"パスワードを変更しました。"_qs);
    EXPECT_TRUE(classdata::CheckAdminPassword(common::GetConfigArchivePath(), u"newpw1"_qs));

    // No answer has been typed yet. Here that is refused, whereas the registration accepts an
    // empty answer and stores no question.
    m_prompts.answerMessage(IDOK);
    click(dialog, kChangeQuestionButton);
    EXPECT_EQ(m_prompts.messageTexts().back(), message(kAnswerMissing));
    choose(dialog, kQuestionList, question);
    type(dialog, kAnswerEdit, u"たま"_qs);
    m_prompts.answerMessage(IDOK);
    click(dialog, kChangeQuestionButton);
    EXPECT_EQ(m_prompts.messageTexts().back(), u"秘密の質問と答えを変更しました。"_qs);
    EXPECT_EQ(storedAdminQuestion(), code);
    EXPECT_TRUE(classdata::CheckAdminSecretAnswer(common::GetConfigArchivePath(), u"たま"_qs));

    EXPECT_EQ(dialog.result(), 0) << "still open";
    // Closing reports kAccountDialogDone, and not a cancellation, since the changes were stored
    // one by one as their buttons were pressed.
    click(dialog, kCloseButton);
    EXPECT_EQ(dialog.result(), kAccountDialogDone);
}

// Enter presses the push button in focus, as on every dialog; with no button in focus it runs the dialog's main
// action.
TEST_F(AccountEditTest, EnterPressesTheButtonInFocusAndOtherwiseTheMainAction) {
    struct Case {
        const char* name;
        int focused;  // 0: the confirmation field
        bool registered;
        int result;
    } cases[] = {
        {"キャンセル in focus", kRegisterCancelButton, false, kAccountDialogCancelled},
        {"登録 in focus", kRegisterOkButton, true, kAccountDialogDone},
        {"a field in focus", 0, true, kAccountDialogDone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The registration is offered on a data folder without an administrator only.
        forgetAdministrator();
        CNewAdminBase dialog;
        ASSERT_TRUE(dialog.create());
        // The dialog has to be shown and active before a control can take the keyboard focus; the
        // ASSERT on focusWidget below stops the row if it did not.
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        type(dialog, kRegisterNameEdit, u"kanri"_qs);
        type(dialog, kRegisterPasswordEdit, u"pw12"_qs);
        type(dialog, kRegisterConfirmationEdit, u"pw12"_qs);
        // A 0 in the table picks the confirmation field, an edit field, so Enter has no button to
        // press and falls to the main action.
        QWidget* focus = dialog.item(c.focused != 0 ? c.focused : kRegisterConfirmationEdit);
        ASSERT_NE(focus, nullptr);
        focus->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), focus);
        // Cancelling brings up no message. An answer queued for that row would be left over and
        // fail the allAnswersUsed check at the end.
        if (c.registered) {
            m_prompts.answerMessage(IDOK);
        }
        QTest::keyClick(focus, Qt::Key_Return);
        EXPECT_EQ(HasAdminAccount(common::GetConfigArchivePath()), c.registered);
        EXPECT_EQ(dialog.result(), c.result);
        EXPECT_TRUE(m_prompts.allAnswersUsed());
    }
}

// A data folder has one administrator: the registration, still on the screen after another copy of the program
// registered one, is refused, and the first stays the only one.
TEST_F(AccountEditTest, NoSecondAdministratorIsRegisteredBesideTheFirst) {
    RegisterAdmin(u"kanri"_qs, u"adminpw"_qs);
    CNewAdminBase dialog;
    ASSERT_TRUE(dialog.create());
    // The same ID as the first administrator's is typed on purpose, with another password: the
    // password checks below then tell whose account is stored.
    type(dialog, kRegisterNameEdit, u"kanri"_qs);
    type(dialog, kRegisterPasswordEdit, u"intrude1"_qs);
    type(dialog, kRegisterConfirmationEdit, u"intrude1"_qs);
    click(dialog, kRegisterOkButton);
    // Refused input leaves the result at 0, but here the dialog ends with kAccountNotWritten,
    // because the write itself was turned down.
    EXPECT_EQ(dialog.result(), kAccountNotWritten);
    const QString config = common::GetConfigArchivePath();
    EXPECT_TRUE(classdata::CheckAdminPassword(config, u"adminpw"_qs));
    EXPECT_FALSE(classdata::CheckAdminPassword(config, u"intrude1"_qs));
    // Counts the opening tags of the administrator's rows. Reading the ID back would not reveal a
    // second row, as both would hold kanri.
    EXPECT_EQ(readEntry(config, u"ConfigXML.xml"_qs).count(u"<R_管理者情報"_qs), 1);
}

TEST_F(AccountEditTest, EnterOnAFocusedChangeButtonChanges) {
    RegisterAdmin(u"kanri"_qs, u"adminpw"_qs);
    CChangeAdmin dialog;
    ASSERT_TRUE(dialog.create());
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    type(dialog, kNameEdit, u"校長"_qs);
    QWidget* change = dialog.item(kChangeIdButton);
    ASSERT_NE(change, nullptr);
    change->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), change);
    m_prompts.answerMessage(IDOK);
    QTest::keyClick(change, Qt::Key_Return);
    // value(0) gives an empty text when no message was shown, so the test fails on the comparison
    // instead of reading past the end of the list.
    EXPECT_EQ(m_prompts.messageTexts().value(0), u"管理者IDを変更しました。"_qs);
    EXPECT_EQ(storedAdminId(), u"校長"_qs);
    EXPECT_EQ(dialog.result(), 0) << "still open";
}

// Follows a teacher through a rename in the places that hold the name: the account, the class's
// assignments, the configuration of the logged-in teacher and the dialog itself.
TEST_F(AccountEditTest, ATeacherIsRenamedInTheClassesAndNotToANameTaken) {
    const QString archive = makeClass();
    _stClassInfo record;
    record.archivePath = archive;
    record.grade = 3;
    record.className = u"1"_qs;
    // The teacher has subject 60 in one class, so the end of the test can see whether the
    // assignment moved to the new name.
    RegisterAndAssign(u"音楽"_qs, u"music1"_qs, 60, {&record});
    RegisterTeacher(u"図工"_qs, u"art111"_qs);
    // Makes the teacher being renamed the one who is logged in; the rename has to update this name
    // as well.
    common::GetConfig().setSpecialTeacherMode(true);
    common::GetConfig().SetSpecialTeacherName(u"音楽"_qs);

    CChangeSpTeacher dialog({&record}, u"音楽"_qs);
    ASSERT_TRUE(dialog.create());
    EXPECT_EQ(dialog.windowTitle(), u"専科の登録設定の変更"_qs);
    EXPECT_EQ(dialog.itemText(kNameEdit), u"音楽"_qs);
    EXPECT_EQ(platform::ui::characterLimit(*dialog.itemAs<QLineEdit>(kNameEdit)), 10);
    EXPECT_TRUE(dialog.item(kChangeIdButton)->isHidden());
    EXPECT_FALSE(dialog.item(kChangeNameButton)->isHidden());

    // The second name is the teacher's own: typing the current name again is refused with the same
    // message as another teacher's name.
    for (const QString& taken : {u"図工"_qs, u"音楽"_qs}) {
        type(dialog, kNameEdit, taken);
        m_prompts.answerMessage(IDOK);
        click(dialog, kChangeNameButton);
        EXPECT_EQ(m_prompts.messageTexts().back(), taken + u"先生は既に登録されています。"_qs);
    }
    // A double quote is one of the characters no name may hold.
    type(dialog, kNameEdit, u"音楽\"新"_qs);
    m_prompts.answerMessage(IDOK);
    click(dialog, kChangeNameButton);
    EXPECT_EQ(m_prompts.messageTexts().back(), kTeacherNameCharacters);

    // A single quote is allowed where the double quote was not. The name with the quote must then
    // still be found by the password check and in the assignments.
    type(dialog, kNameEdit, u"音楽'新"_qs);
    m_prompts.answerMessage(IDOK);
    click(dialog, kChangeNameButton);
    EXPECT_EQ(m_prompts.messageTexts().back(), u"氏名を変更しました。"_qs);
    EXPECT_EQ(dialog.teacherName(), u"音楽'新"_qs);
    EXPECT_EQ(common::GetConfig().specialTeacherName(), u"音楽'新"_qs) << "the logged-in teacher goes on";

    // The password change that follows reaches the teacher under the new name.
    type(dialog, kNewPasswordEdit, u"music2"_qs);
    type(dialog, kConfirmationEdit, u"music2"_qs);
    m_prompts.answerMessage(IDOK);
    click(dialog, kChangePasswordButton);
    EXPECT_TRUE(classdata::CheckSpecialTeacherPassword(u"音楽'新"_qs, common::GetConfigArchivePath(), u"music2"_qs));
    TeacherAssignments assignments;
    // Loads the assignments anew from the class, so the comparison does not rest on what the
    // dialog keeps in memory.
    LoadTeacherAssignments(assignments, {&record});
    EXPECT_FALSE(assignments.contains(u"音楽"_qs));
    // Asked before the indexing below, since operator[] would add an empty entry for a name that
    // is absent.
    ASSERT_TRUE(assignments.contains(u"音楽'新"_qs));
    EXPECT_EQ(assignments[u"音楽'新"_qs][60], ClassRecords{&record});
}

TEST_F(AccountEditTest, ANewTeacherIsRegisteredOnceUnderTheirName) {
    TeacherAssignments teachers;
    // Indexing alone adds 図工 to the map with no subjects. The dialog refuses the name because of
    // this entry, as no account was registered for it.
    teachers[u"図工"_qs];
    CNewSpecialSubject dialog(teachers);
    ASSERT_TRUE(dialog.create());
    EXPECT_EQ(dialog.windowTitle(), u"専科の先生の登録"_qs);
    EXPECT_TRUE(dialog.itemText(kRegisterNameEdit).isEmpty());
    EXPECT_EQ(platform::ui::characterLimit(*dialog.itemAs<QLineEdit>(kRegisterNameEdit)), 10);

    type(dialog, kRegisterNameEdit, u"図工"_qs);
    type(dialog, kRegisterPasswordEdit, u"art111"_qs);
    type(dialog, kRegisterConfirmationEdit, u"art111"_qs);
    m_prompts.answerMessage(IDOK);
    click(dialog, kRegisterOkButton);
    EXPECT_EQ(m_prompts.messageTexts().back(), u"図工先生は既に登録されています。"_qs);
    EXPECT_EQ(dialog.result(), 0);

    type(dialog, kRegisterNameEdit, {});
    m_prompts.answerMessage(IDOK);
    click(dialog, kRegisterOkButton);
    EXPECT_EQ(m_prompts.messageTexts().back(), u"氏名を入力してください。"_qs);

    // Only the name is typed again; the password fields still hold art111 after the two refusals,
    // and that is the password checked at the end.
    type(dialog, kRegisterNameEdit, u"家庭"_qs);
    m_prompts.answerMessage(IDOK);
    click(dialog, kRegisterOkButton);
    EXPECT_EQ(m_prompts.messageTexts().back(), u"先生を登録しました。"_qs);
    EXPECT_EQ(dialog.result(), kAccountDialogDone);
    // The dialog also adds the new teacher to the map it was given, with no subjects yet. This has
    // to be asked first, because the indexing on the next line would itself create the entry.
    EXPECT_TRUE(teachers.contains(u"家庭"_qs));
    EXPECT_TRUE(teachers[u"家庭"_qs].empty());
    EXPECT_TRUE(classdata::CheckSpecialTeacherPassword(u"家庭"_qs, common::GetConfigArchivePath(), u"art111"_qs));
}

}  // namespace

}  // namespace tests
