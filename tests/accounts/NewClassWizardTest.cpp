// The new-class wizard driven as a teacher would: its two pages, the confirmation, the wait window and the
// messages of its checks.
#include "accounts/CDbClassCreate.h"
#include "accounts/CDbClassList.h"
#include "accounts/CNewClsBase.h"
#include "accounts/CNewClsExamCert.h"
#include "accounts/CNewClsWait.h"
#include "accounts/ClassRegistration.h"
#include "accounts/NewClassWizardIds.h"
#include "accounts/SubjectTeachers.h"
#include "classdata/ClassArchiveQueries.h"
#include "classdata/DocumentAccess.h"
#include "common/CConfig.h"
#include "common/ConfigPaths.h"
#include "common/RunMode.h"
#include "controls/CExButton.h"
#include "platform/crypto/SecretHash.h"
#include "platform/fs/AtomicFile.h"
#include "platform/ui/InputMethod.h"
#include "platform/ui/Notifications.h"
#include "settings/CTestSettings.h"
#include "settings/ClassSettingsFile.h"
#include "settings/TestSettingsPageIds.h"
#include "store/ArchiveBounds.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreState.h"
#include "tests/accounts/AccountsFixture.h"
#include "tests/accounts/ClassDocuments.h"
#include "tests/accounts/DamagedArchives.h"
#include "tests/accounts/WizardDriving.h"
#include "tests/support/CraftedZips.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestOutput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <string>

using namespace accounts;
using namespace accounts::wizard;
using platform::ui::Dialog;

namespace tests {

namespace {

// The class document of an archive; the tests read its rows back here to see what the wizard
// wrote.
const QString kClassXml = u"class.xml"_qs;

// Tests drive the wizard in two ways. RunNewClassWizard opens the frame as a dialog, so the clicks
// stand in an answer queued in m_dialogs beforehand. A CNewClsBase created by the test itself is
// clicked directly, which suits checks of a single page.
class NewClassWizardTest : public AccountsTest {
protected:
    // Only builds the path from grade and class name. The file need not exist, so tests also use
    // it to show that no class was made.
    QString archiveOf(int grade, const QString& className) const {
        return QDir(dataFolder()).filePath(classFileName(grade, className));
    }

    // A wizard whose first page took the input and went on.
    void toTestPage(CNewClsBase& wizard, const ClassPage& page = {}) {
        // The default ClassPage is valid input for grade 3, class 2, with teacher 山田 花子 and
        // password abc123; tests name just the fields they change.
        fillClassPage(wizard, page);
        click(wizard.classPage(), kNextButton);
        // Visibility is asked relative to the wizard, because a wizard that was created but not
        // shown would make isVisible() false for both pages. A failed ASSERT leaves only this
        // helper, and the calling test runs on.
        ASSERT_TRUE(wizard.testPage().isVisibleTo(&wizard));
        ASSERT_FALSE(wizard.classPage().isVisibleTo(&wizard));
    }

    // Answers to dialogs, queued by template id before the dialog opens. An answer is either a
    // result code or a function that works the open dialog and returns its result.
    ScriptedDialogs m_dialogs;
};

// Runs the whole way from the first page to the archive, then reads the archive back and tries the
// same class a second time.
TEST_F(NewClassWizardTest, MakesTheClassTheTeacherChose) {
    QString summary;
    std::vector<int> opened;
    // Records each dialog that opens. The hook is needed for the wait window, which has no
    // scripted answer and so does not appear in m_dialogs.shown().
    Dialog::setOpenHook([&](Dialog& dialog) { opened.push_back(dialog.templateId()); });
    // This runs while the frame is open. The register click near its end opens the confirmation
    // from inside this function, so the answer for kConfirmTemplate must also be queued before
    // RunNewClassWizard is called.
    m_dialogs.answer(kFrameTemplate, [&](Dialog& dialog) {
        auto& wizard = static_cast<CNewClsBase&>(dialog);
        toTestPage(wizard);
        CNewClsExam& tests = wizard.testPage();
        // The term division comes first, since the test rows stay disabled until one is chosen.
        choose(tests, kTermCombo, u"３学期制"_qs);
        EXPECT_FALSE(tests.item(kLevelsCombo)->isVisibleTo(&tests)) << "new classes have three levels";
        settings::CChgCfgExamScreen& screen = tests.testScreen();
        // The number is the row of the subject: 0 is 国語 and 2 is 算数. These two choices come back
        // below as the test codes 1310101 and 1330203.
        chooseYearly(screen, 0, u"単元テスト（学期刊）"_qs, u"翠嶺書院"_qs);
        chooseYearly(screen, 2, u"単元テスト・活用（学期刊）"_qs, u"若楓出版"_qs);
        click(tests, kRegisterButton);
        return dialog.result();
    });
    m_dialogs.answer(kConfirmTemplate, [&](Dialog& dialog) {
        // The edit shows the text's CR LF line ends as its own.
        summary = dialog.itemText(kSummaryEdit).replace(u'\n', u"\r\n"_qs);
        EXPECT_TRUE(dialog.itemAs<QPlainTextEdit>(kSummaryEdit)->isReadOnly());
        // Accepting the confirmation is what lets the creation start; any summary check has to
        // happen before this return.
        return kCreate;
    });
    EXPECT_TRUE(RunNewClassWizard(nullptr));
    // The hook holds a reference to the local vector, so it is removed before the test ends and
    // before the second run opens dialogs.
    Dialog::setOpenHook({});
    // The wait window came up for the creation, after the confirmation.
    EXPECT_EQ(opened.back(), kWaitTemplate);
    EXPECT_TRUE(m_dialogs.allAnswersUsed());
    // The list holds the scripted dialogs in the order they opened, with the frame first because
    // the confirmation opens on top of it.
    EXPECT_EQ(m_dialogs.shown(), (std::vector<int>{kFrameTemplate, kConfirmTemplate}));

    EXPECT_TRUE(
        summary.startsWith(u"3年  2組\r\n山田 花子 先生\r\n\r\n期区分\t\t\t\t\t：\t ３学期制\r\n\r\nテスト：\r\n"_qs))
        << summary.toStdString();
    // Looks for a part of the text and not the whole, so further terms and subjects may follow
    // without breaking the check.
    EXPECT_TRUE(
        summary.contains(u"\t国語： \t学期刊\r\n\t\t一学期刊\t： Velmora     \t\tテスト種類：単元テスト（学期刊）"
                         u"\t\t教科書会社：　翠嶺書院\r\n"_qs))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains(u"\t算数： \t学期刊"_qs));
    EXPECT_TRUE(summary.contains(u"教科書会社：　若楓出版"_qs));
    EXPECT_TRUE(summary.contains(u"\r\n\r\n学習の整理：\r\n\tなし"_qs)) << summary.toStdString();

    const QString archive = archiveOf(3, u"2"_qs);
    ASSERT_TRUE(QFile::exists(archive));
    // Reads the class back through the class list, which shows that the new archive is found in
    // the data folder and not just that a file of that name exists.
    CDbClassList list;
    ClassRecords classes;
    list.LoadClassList(classes);
    ASSERT_EQ(classes.size(), 1u);
    EXPECT_EQ(classes.front()->className, u"2"_qs);
    EXPECT_EQ(classes.front()->teacherName, u"山田 花子"_qs);

    const TableRow setting = archiveRows(archive, kClassXml, u"クラス設定"_qs).front();
    EXPECT_EQ(setting.at(u"学年"_qs), u"3"_qs);
    // The choice ３学期制 is stored as the plain number 3.
    EXPECT_EQ(setting.at(u"期区分"_qs), u"3"_qs);
    EXPECT_EQ(setting.at(u"評価段階"_qs), u"3"_qs);
    // The stored password is checked with verifySecret against the typed one and not compared as
    // text.
    EXPECT_EQ(platform::crypto::verifySecret(u"abc123"_qs, setting.at(u"パスワード"_qs)),
              platform::crypto::SecretMatch::Yes);
    // Both flags must be set for a row to count, which leaves exactly the two tests chosen on the
    // second page.
    const std::vector<TableRow> chosen =
        archiveRows(archive, kClassXml, u"テスト設定"_qs, u"[@使用フラグ=\"1\"][@登録フラグ=\"1\"]"_qs);
    // An ASSERT and not an EXPECT, because the next lines index both rows.
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0].at(u"テストコード"_qs), u"1310101"_qs);
    EXPECT_EQ(chosen[1].at(u"テストコード"_qs), u"1330203"_qs);
    // Only the presence of rows is checked here: a new class must start with its test, unit and
    // sentence tables filled, whatever their number of rows.
    for (const QString& table : {u"テスト情報"_qs, u"単元情報"_qs, u"単元観点評価"_qs, u"評価項目"_qs,
                                 u"標準単元所見文"_qs, u"標準期末所見文"_qs, u"持出し状態"_qs}) {
        EXPECT_FALSE(archiveRows(archive, kClassXml, table).empty()) << table.toStdString();
    }

    // The same class again: the first page refuses it and the wizard goes no further.
    m_dialogs.answer(kFrameTemplate, [&](Dialog& dialog) {
        auto& wizard = static_cast<CNewClsBase&>(dialog);
        fillClassPage(wizard, {});
        // Queued before the click, because the message opens and must be answered while click is
        // still running.
        m_prompts.answerMessage();
        click(wizard.classPage(), kNextButton);
        EXPECT_FALSE(wizard.testPage().isVisibleTo(&wizard));
        // The refusal leaves the wizard open, so the run has to be ended by hand; the cancelled
        // run then makes RunNewClassWizard return false.
        click(wizard.classPage(), kCancelButton);
        return dialog.result();
    });
    EXPECT_FALSE(RunNewClassWizard(nullptr));
    EXPECT_EQ(m_prompts.messageTexts().back(), u"2組は既に登録されています。"_qs);
}

// Back on the first page to mend the teacher's name and on again: the tests chosen stay as the teacher chose them.
// Another grade has other tests, so a change of grade starts them afresh.
TEST_F(NewClassWizardTest, GoingBackToTheFirstPageKeepsTheChosenTestsOfTheGrade) {
    m_dialogs.answer(kFrameTemplate, [&](Dialog& dialog) {
        auto& wizard = static_cast<CNewClsBase&>(dialog);
        // Starts with a shortened teacher's name, so that the corrected one in the archive shows
        // that the second visit to the page was read.
        toTestPage(wizard, {.teacher = u"山田"_qs});
        CNewClsExam& tests = wizard.testPage();
        choose(tests, kTermCombo, u"３学期制"_qs);
        chooseYearly(tests.testScreen(), 2, u"単元テスト・活用（学期刊）"_qs, u"若楓出版"_qs);
        click(tests, kBackButton);
        EXPECT_TRUE(wizard.classPage().isVisibleTo(&wizard));
        // Only the teacher changes. Grade and class name stay, which is the condition for the
        // chosen tests to survive the second click on next.
        type(wizard.classPage(), kTeacherEdit, u"山田 花子"_qs);
        click(wizard.classPage(), kNextButton);
        EXPECT_EQ(tests.itemAs<QComboBox>(kTermCombo)->currentText(), u"３学期制"_qs);
        // GetSubject takes the same row number as chooseYearly, so 2 is 算数 again. The pointer is
        // checked before its flag is read.
        const settings::_stTestSubject* arithmetic = tests.testScreen().model().GetSubject(2);
        EXPECT_TRUE(arithmetic && arithmetic->used);
        // Registers without choosing anything again, so the rows read from the archive below can
        // only come from the choices kept in the model.
        click(tests, kRegisterButton);
        return dialog.result();
    });
    m_dialogs.answer(kConfirmTemplate, kCreate);
    ASSERT_TRUE(RunNewClassWizard(nullptr));
    const QString archive = archiveOf(3, u"2"_qs);
    EXPECT_EQ(archiveRows(archive, kClassXml, u"クラス設定"_qs).front().at(u"担任氏名"_qs), u"山田 花子"_qs);
    // The subject code 30 belongs to 算数. Exactly one used row means that going back neither lost
    // the test nor entered it twice.
    const std::vector<TableRow> chosen =
        archiveRows(archive, kClassXml, u"テスト設定"_qs, u"[@教科コード=\"30\"][@使用フラグ=\"1\"]"_qs);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen.front().at(u"テストコード"_qs), u"1330203"_qs);

    // Another grade: its own tests, none of the third grade's left.
    m_dialogs.answer(kFrameTemplate, [&](Dialog& dialog) {
        auto& wizard = static_cast<CNewClsBase&>(dialog);
        // Class 3 this time, because class 2 of the grade was made above and the first page would
        // refuse it.
        toTestPage(wizard, {.className = u"3"_qs});
        chooseYearly(wizard.testPage().testScreen(), 2, u"単元テスト・活用（学期刊）"_qs, u"若楓出版"_qs);
        click(wizard.testPage(), kBackButton);
        // Changing the grade after tests were chosen is the case under test: the model must then
        // hold grade 4 and report no changes to save.
        choose(wizard.classPage(), kGradeCombo, u"４"_qs);
        click(wizard.classPage(), kNextButton);
        EXPECT_EQ(wizard.testPage().testScreen().model().grade(), 4);
        EXPECT_TRUE(wizard.testPage().testScreen().model().CollectChanges().empty()) << "nothing chosen yet";
        click(wizard.testPage(), kTestCancelButton);
        return dialog.result();
    });
    EXPECT_FALSE(RunNewClassWizard(nullptr));
}

// The first page's checks, each case on a fresh page: its messages, in order, and no step to the test page.
TEST_F(NewClassWizardTest, TheClassPageTellsWhatIsWrongAndStays) {
    // Registers 3年1組 for the last case. The other cases with a valid name use the default class 2,
    // which stays free since no case makes a class.
    makeClass({.grade = 3, .className = u"1"_qs});
    const QString enterName = QString::fromUtf16(kEnterClassNameMessage);
    const QString enterTeacher = QString::fromUtf16(kEnterTeacherMessage);
    const QString forbidden = QString::fromUtf16(kForbiddenClassNameMessage);
    const QString mismatch = QString::fromUtf16(accounts::wizard::kPasswordMismatchMessage);
    const QString character = QString::fromUtf16(kPasswordCharacterMessage);
    // Each case changes the valid input of ClassPage.
    using Change = std::function<void(ClassPage&)>;
    // The cases with two faults fix the order of the checks: class name before teacher, forbidden
    // character before the password's characters, and class name before differing passwords. Only
    // the first fault is told, so each list holds one message.
    const struct {
        const char* name;
        Change change;
        QStringList messages;
    } cases[] = {
        {"empty class name", [](ClassPage& p) { p.className.clear(); }, {enterName}},
        {"empty teacher", [](ClassPage& p) { p.teacher.clear(); }, {enterTeacher}},
        {"both names empty",
         [](ClassPage& p) {
             p.className.clear();
             p.teacher.clear();
         },
         {enterName}},
        {"slash", [](ClassPage& p) { p.className = u"1/2"_qs; }, {forbidden}},
        {"percent", [](ClassPage& p) { p.className = u"2%"_qs; }, {forbidden}},
        {"backslash and bad password",
         [](ClassPage& p) {
             p.className = u"a\\b"_qs;
             p.password = p.confirmation = u"ab c"_qs;
         },
         {forbidden}},
        {"passwords differ", [](ClassPage& p) { p.confirmation = u"abc124"_qs; }, {mismatch}},
        {"confirmation empty", [](ClassPage& p) { p.confirmation.clear(); }, {mismatch}},
        {"space in password", [](ClassPage& p) { p.password = p.confirmation = u"ab c"_qs; }, {character}},
        {"full-width digits", [](ClassPage& p) { p.password = p.confirmation = u"１２３"_qs; }, {character}},
        {"empty name and differing passwords",
         [](ClassPage& p) {
             p.className.clear();
             p.confirmation = u"b"_qs;
         },
         {enterName}},
        {"class registered", [](ClassPage& p) { p.className = u"1"_qs; }, {u"1組は既に登録されています。"_qs}},
    };
    for (const auto& c : cases) {
        // A new wizard for each case, so no input or state of the case before can hide a fault.
        CNewClsBase wizard;
        ASSERT_TRUE(wizard.create());
        ClassPage page;
        c.change(page);
        fillClassPage(wizard, page);
        // The prompts of all cases gather in one list, so the count taken here marks where this
        // case's messages start.
        const size_t before = m_prompts.messages().size();
        // One answer for each expected message, queued before the click that brings them up.
        for (qsizetype i = 0; i < c.messages.size(); ++i) {
            m_prompts.answerMessage();
        }
        click(wizard.classPage(), kNextButton);
        const QStringList shown = m_prompts.messageTexts().mid(static_cast<qsizetype>(before));
        EXPECT_EQ(shown, c.messages) << c.name;
        // The caption is the same throughout, but only the message about password characters
        // carries the exclamation icon; the others have none.
        for (size_t i = before; i < m_prompts.messages().size(); ++i) {
            EXPECT_EQ(m_prompts.messages()[i].caption, u"エラー"_qs) << c.name;
            EXPECT_EQ(m_prompts.messages()[i].icon, m_prompts.messages()[i].text == character
                                                        ? platform::ui::MessageIcon::Exclamation
                                                        : platform::ui::MessageIcon::None)
                << c.name;
        }
        EXPECT_FALSE(wizard.testPage().isVisibleTo(&wizard)) << c.name;
        // The page must take input again after the message, or the teacher could not mend what was
        // wrong.
        EXPECT_TRUE(wizard.classPage().isEnabled()) << c.name;
    }
}

TEST_F(NewClassWizardTest, TheClassPageTakesWhatFitsItsFields) {
    CNewClsBase wizard;
    ASSERT_TRUE(wizard.create());
    CNewClsAdd& page = wizard.classPage();
    EXPECT_EQ(page.itemAs<QComboBox>(kGradeCombo)->count(), 6);
    // The grades are shown as full-width digits, so index 5 is grade 6; input() gives the grade as
    // a number.
    EXPECT_EQ(page.itemAs<QComboBox>(kGradeCombo)->itemText(5), u"６"_qs);
    EXPECT_FALSE(page.item(kSettingsFileEdit)->isEnabled()) << "new data first";
    // Each text is one character longer than its field takes: 6 for a class name of 5, 11 for a
    // teacher of 10, 9 for a password of 8 and 17 for an answer of 16. The fields cut the extra
    // character and the page then accepts the rest without a message.
    fillClassPage(wizard, {.grade = u"６"_qs,
                           .className = u"あいうえおか"_qs,
                           .teacher = u"一二三四五六七八九十百"_qs,
                           .password = u"abcdefghi"_qs,
                           .confirmation = u"abcdefghi"_qs,
                           .answer = u"０１２３４５６７８９０１２３４５６"_qs});
    // Reads the fields into input() without going on to the test page, so the values can be
    // checked on their own.
    ASSERT_TRUE(page.ReadInput());
    EXPECT_EQ(page.input().grade, 6);
    EXPECT_EQ(page.input().className, u"あいうえお"_qs);
    EXPECT_EQ(page.input().teacherName, u"一二三四五六七八九十"_qs);
    EXPECT_EQ(page.input().password, u"abcdefgh"_qs);
    EXPECT_EQ(page.input().secretAnswer.size(), 16);
    EXPECT_EQ(page.input().secretQuestionCode, 1) << "the first question of the configuration";

    // Names and answers are typed in Japanese while their field has the focus.
    QWidget* teacher = page.item(kTeacherEdit);
    // The focus events are sent straight to the edit, since this wizard is never shown and its
    // window cannot be given the focus.
    QFocusEvent focusIn(QEvent::FocusIn);
    QCoreApplication::sendEvent(teacher, &focusIn);
    EXPECT_TRUE(platform::ui::isInputMethodOpen(teacher));
    QFocusEvent focusOut(QEvent::FocusOut);
    QCoreApplication::sendEvent(teacher, &focusOut);
    EXPECT_FALSE(platform::ui::isInputMethodOpen(teacher));

    // Without a password on a fixed disk the class is made without one; on removable media it must have one.
    ClassPage noPassword;
    // Both fields are emptied together; an empty password with a filled confirmation would be
    // refused as a mismatch.
    noPassword.password.clear();
    noPassword.confirmation.clear();
    fillClassPage(wizard, noPassword);
    // No message is answered here, as the missing password is accepted while the program runs from
    // a fixed disk.
    click(page, kNextButton);
    EXPECT_TRUE(wizard.testPage().isVisibleTo(&wizard));
    click(wizard.testPage(), kBackButton);
    EXPECT_TRUE(wizard.classPage().isVisibleTo(&wizard));
    // The run mode is shared state that the page reads at the click, so the same input is now
    // refused. It stays set for the rest of this test; the last case gets past it because the
    // default page fills in a password.
    common::runMode().removableMedia = true;
    m_prompts.answerMessage();
    click(page, kNextButton);
    EXPECT_EQ(m_prompts.messageTexts().back(), QString::fromUtf16(kRemovablePasswordMessage));
    EXPECT_EQ(m_prompts.messages().back().icon, platform::ui::MessageIcon::Exclamation);
    EXPECT_FALSE(wizard.testPage().isVisibleTo(&wizard));

    // A secret question the configuration no longer has ends the wizard.
    auto* questions = page.itemAs<QComboBox>(kQuestionCombo);
    // The question is added to the combo box only and not to the configuration, so it can be
    // selected but its lookup fails at the click.
    questions->addItem(u"消えた質問は？"_qs);
    questions->setCurrentIndex(questions->count() - 1);
    fillClassPage(wizard, {.answer = u"たま"_qs});
    m_prompts.answerMessage();
    click(page, kNextButton);
    EXPECT_EQ(m_prompts.messageTexts().back(), QString::fromUtf16(kQuestionLookupMessage));
    // Unlike the other refusals, this one closes the wizard: its result is set and the test page
    // never appears.
    EXPECT_EQ(wizard.result(), kWizardDone);
    EXPECT_FALSE(wizard.testPage().isVisibleTo(&wizard));
}

// Walks through the checks of the test page in their order: term division, then kind of test, then
// textbook. Each step mends one fault and registers again to meet the next message.
TEST_F(NewClassWizardTest, TheTestPageWantsTermsAndCompleteChoicesAndTheConfirmationCanCancel) {
    CNewClsBase wizard;
    ASSERT_TRUE(wizard.create());
    toTestPage(wizard);
    CNewClsExam& tests = wizard.testPage();
    // The first row of the page is 国語; its control ids are used for all choices in this test.
    const settings::page::RowIds& japanese = settings::page::kRows[0];
    EXPECT_FALSE(tests.testScreen().item(japanese.perTerm)->isEnabled()) << "no term division yet";

    m_prompts.answerMessage();
    click(tests, kRegisterButton);
    EXPECT_EQ(m_prompts.messageTexts().back(), QString::fromUtf16(kChooseTermDivisionMessage));

    choose(tests, kTermCombo, u"２学期制"_qs);
    EXPECT_EQ(tests.testScreen().model().termDivision(), 2);
    // The per-term control needs both conditions, a term division and the subject in use, so it is
    // still disabled after the first alone.
    EXPECT_TRUE(tests.testScreen().item(japanese.perTerm)->isEnabled() == false) << "国語 is not used yet";
    // Marks 国語 as used without choosing a test, which is an incomplete choice that registering
    // must refuse.
    click(tests.testScreen(), japanese.use);
    EXPECT_TRUE(tests.testScreen().item(japanese.perTerm)->isEnabled());
    m_prompts.answerMessage();
    click(tests, kRegisterButton);
    EXPECT_EQ(m_prompts.messageTexts().back(), u"テスト種類を選択してください。"_qs);
    choose(tests.testScreen(), japanese.kindList, u"単元テスト（上下刊）"_qs);
    m_prompts.answerMessage();
    click(tests, kRegisterButton);
    EXPECT_EQ(m_prompts.messageTexts().back(), u"教科書会社を選択してください。"_qs);
    choose(tests.testScreen(), japanese.textbookList, u"翠嶺書院"_qs);

    // キャンセル in the confirmation leaves the page as it was and makes nothing.
    QString summary;
    m_dialogs.answer(kConfirmTemplate, [&](Dialog& dialog) {
        summary = dialog.itemText(kSummaryEdit);
        // Stands for the cancel button, where kCreate would make the class.
        return 2;
    });
    click(tests, kRegisterButton);
    // The text is taken as the edit gives it, with plain LF line ends, while the first test turns
    // them back to CR LF.
    EXPECT_TRUE(summary.contains(u"\t国語： \t上下刊\n\t\t上刊\t\t\t\t\t： Velmora"_qs)) << summary.toStdString();
    EXPECT_TRUE(summary.contains(u"期区分\t\t\t\t\t：\t ２学期制"_qs));
    EXPECT_TRUE(tests.isVisibleTo(&wizard));
    // The page is free for input again after the confirmation closes, so the teacher can change
    // the tests or go back.
    EXPECT_TRUE(tests.isEnabled());
    EXPECT_FALSE(QFile::exists(archiveOf(3, u"2"_qs)));

    click(tests, kBackButton);
    EXPECT_TRUE(wizard.classPage().isVisibleTo(&wizard));
}

// Instead of choosing tests, the teacher takes them from a settings file. Five unusable files are
// refused in a row on the same page, then the right one is picked through the file dialog.
TEST_F(NewClassWizardTest, AClassComesFromTheSettingsFileOfAnotherClassOfTheGrade) {
    // makeClass returns the path of the class's archive, which serves below as the source of a
    // settings file and as a file of the wrong kind.
    const QString classOfGrade3 = makeClass({.grade = 3, .className = u"1"_qs});
    const QString classOfGrade5 = makeClass({.grade = 5, .className = u"1"_qs});
    const QString fileOfGrade3 = m_program.file(u"クラス設定データ(3年1組).zip"_qs);
    const QString fileOfGrade5 = m_program.file(u"クラス設定データ(5年1組).zip"_qs);
    ASSERT_EQ(settings::WriteClassSettingsFile(classOfGrade3, fileOfGrade3), settings::SettingsFileWrite::Written);
    ASSERT_EQ(settings::WriteClassSettingsFile(classOfGrade5, fileOfGrade5), settings::SettingsFileWrite::Written);

    // The settings file of grade 3 with its class document inflating to a GB.
    const QString inflating = m_program.write(
        u"inflating.zip"_qs, tests::craftedCopy(fileOfGrade3, common::GetConfig().archivePassword(), kClassXml,
                                                tests::inflatingEntry({}, 1024U * 1024 * 1024)));

    m_dialogs.answer(kFrameTemplate, [&](Dialog& dialog) {
        auto& wizard = static_cast<CNewClsBase&>(dialog);
        CNewClsAdd& page = wizard.classPage();
        // The class, teacher and password fields are still needed this way; the file supplies the
        // settings only.
        fillClassPage(wizard, {});
        click(page, kCopiedDataRadio);
        // With copied data there is no second page to go to. The next button is disabled and the
        // register button beside the file takes its place.
        EXPECT_FALSE(page.item(kNextButton)->isEnabled());
        // In order: no file named, a file that does not exist, a class archive that is no settings
        // file, a settings file of grade 5 for a class of grade 3, and one whose document is too
        // large to unpack.
        const struct {
            QString file;
            QString message;
        } refusals[] = {
            {{}, QString::fromUtf16(kChooseSettingsFileMessage)},
            {m_program.file(u"missing.zip"_qs), QString::fromUtf16(kSettingsFileMissingMessage)},
            {classOfGrade3, QString::fromUtf16(kSettingsFileUnreadableMessage)},
            {fileOfGrade5, u"この設定ファイルは5年の設定ファイルです"_qs},
            {inflating, store::ArchiveTooLargeMessage(inflating)},
        };
        for (const auto& r : refusals) {
            type(page, kSettingsFileEdit, r.file);
            // Taken before the click, so the comparison below sees only this file's messages and
            // fails if there is none or more than one.
            const qsizetype told = m_prompts.messageTexts().size();
            m_prompts.answerMessage();
            click(page, kRegisterFileButton);
            EXPECT_EQ(m_prompts.messageTexts().mid(told), QStringList{r.message}) << r.file.toStdString();
        }
        // Queues the path that the file dialog will return; the browse button puts it into the
        // edit but does not register it.
        m_prompts.answerFile(fileOfGrade3);
        click(page, kBrowseButton);
        EXPECT_EQ(page.itemText(kSettingsFileEdit), fileOfGrade3);
        // No answer for the confirmation is queued, because the class is made directly from this
        // click.
        click(page, kRegisterFileButton);
        return dialog.result();
    });
    EXPECT_TRUE(RunNewClassWizard(nullptr));
    const QString archive = archiveOf(3, u"2"_qs);
    ASSERT_TRUE(QFile::exists(archive));
    // All rows are compared with those of the source class, so the tests must arrive unchanged,
    // while the roster below must be empty.
    EXPECT_EQ(archiveRows(archive, kClassXml, u"テスト設定"_qs),
              archiveRows(classOfGrade3, kClassXml, u"テスト設定"_qs));
    EXPECT_TRUE(archiveRows(archive, kClassXml, u"名簿"_qs).empty());
    // The teacher comes from the page and not from the settings file.
    EXPECT_EQ(archiveRows(archive, kClassXml, u"クラス設定"_qs).front().at(u"担任氏名"_qs), u"山田 花子"_qs);
}

// The other class's pupils' data, as its teachers entered it: a 評定 of 国語 the class teacher set by hand for the
// first pupil on the guidance record, and the 音楽 score (87) and unit sentence of the special-subject teacher who
// has 音楽 in the class, in the teacher's own document of the archive.
void enterPupilData(const QString& archive) {
    {
        // The inner scope closes the cursor before the music teacher's data is written to the same
        // archive.
        store::XmlTableCursor classXml;
        ASSERT_TRUE(classdata::OpenDocument(classXml, archive, kClassXml));
        // The first list gives the key columns that identify the row and the second the whole row,
        // so the keys stand in both.
        AddRow(classXml, u"指導要録評定"_qs,
               {{u"教科コード"_qs, u"10"_qs}, {u"児童管理番号"_qs, u"0"_qs}, {u"期コード"_qs, u"0"_qs}},
               {{u"教科コード"_qs, u"10"_qs},
                {u"児童管理番号"_qs, u"0"_qs},
                {u"期コード"_qs, u"0"_qs},
                {u"評定"_qs, u"3"_qs}});
        ASSERT_TRUE(classXml.Save());
    }
    EnterMusicTeacherData(archive);
    const QString own = u"class_s_1.xml"_qs;
    // Makes sure that the score really went into the teacher's own document, since the tests built
    // on this data would prove nothing without it.
    ASSERT_EQ(archiveRows(archive, own, u"単元別得点"_qs).size(), 1u);
}

// The special-subject teachers' documents of the archive and the tables of its class document that hold a pupil's
// data, with their rows ("class_s_1.xml", "名簿 3"), as one line.
std::string pupilData(const QString& archive) {
    QStringList found;
    // Listing the entries needs the archive password. If it fails, an empty list stands in and the
    // result holds only the table counts.
    const auto entries = tests::craftedEntries(archive, common::GetConfig().archivePassword());
    for (const CraftedEntry& entry : entries.value_or(std::vector<CraftedEntry>{})) {
        if (entry.name.startsWith(u"class_s_"_qs)) {
            found << entry.name;
        }
    }
    // The order is fixed and empty tables are left out, so the line can be compared as text:
    // documents first, then the tables in this order. An empty line means that no pupil data was
    // found at all.
    for (const QString& table : {u"指導要録評定"_qs, u"単元別得点"_qs, u"個別単元所見文1例"_qs, u"名簿"_qs,
                                 u"学習の記録評価"_qs, u"単元別関意態"_qs}) {
        if (const std::size_t rows = archiveRows(archive, kClassXml, table).size()) {
            found << u"%1 %2"_qs.arg(table).arg(rows);
        }
    }
    return found.join(u", "_qs).toStdString();
}

TEST_F(NewClassWizardTest, AClassFromASettingsFileTakesNoPupilDataOfTheOtherClass) {
    // The source class has three pupils, whose data must not reach a class made from its settings.
    const QString other = makeClass({.grade = 3, .className = u"1"_qs});
    enterPupilData(other);
    // The score and sentence of 音楽 show in the class document the store merges.
    ASSERT_EQ(pupilData(other), "class_s_1.xml, 指導要録評定 1, 単元別得点 1, 個別単元所見文1例 1, 名簿 3");
    const QString file = m_program.file(u"クラス設定データ(3年1組).zip"_qs);
    ASSERT_EQ(settings::WriteClassSettingsFile(other, file), settings::SettingsFileWrite::Written);
    // A file of an older release: the whole archive of the class under the settings file's code.
    const QString older = m_program.file(u"older.zip"_qs);
    ASSERT_TRUE(platform::fs::copyFileReplacing(other, older));
    // Gives the copy the code of a settings file, so the wizard accepts it although it still
    // carries roster, scores and the teacher's document.
    ASSERT_TRUE(classdata::WriteDbCode(older, settings::kSettingsFileDbCode));

    // Both files go through the same steps. Each gets its own class name, because the class made
    // in the first round is still registered in the second.
    for (const auto& [source, className] : {std::pair{file, u"2"_qs}, {older, u"3"_qs}}) {
        // The two names are structured bindings, so they are captured as copies under the same
        // names.
        m_dialogs.answer(kFrameTemplate, [&, source = source, className = className](Dialog& dialog) {
            auto& wizard = static_cast<CNewClsBase&>(dialog);
            fillClassPage(wizard, {.className = className});
            click(wizard.classPage(), kCopiedDataRadio);
            type(wizard.classPage(), kSettingsFileEdit, source);
            click(wizard.classPage(), kRegisterFileButton);
            return dialog.result();
        });
        ASSERT_TRUE(RunNewClassWizard(nullptr)) << source.toStdString();
        const QString made = archiveOf(3, className);
        ASSERT_TRUE(QFile::exists(made));
        EXPECT_EQ(pupilData(made), "") << source.toStdString();
        // The settings came along.
        EXPECT_EQ(archiveRows(made, kClassXml, u"テスト設定"_qs), archiveRows(other, kClassXml, u"テスト設定"_qs));
        // Guards against leaving out too much: the units belong to the settings and must be there.
        EXPECT_EQ(archiveRows(made, kClassXml, u"単元情報"_qs).size(), 5u);

        // The new class's first pupil and its own 音楽 teacher find nothing of the other class's first pupil.
        store::XmlTableCursor classXml;
        ASSERT_TRUE(classdata::OpenDocument(classXml, made, kClassXml));
        // The new pupil gets management number 0, the same as the other class's first pupil. Any
        // row left over under that number would now show as this pupil's own.
        AddRow(classXml, u"名簿"_qs, {{u"児童管理番号"_qs, u"0"_qs}, {u"得点入力順"_qs, u"1"_qs}},
               {{u"児童管理番号"_qs, u"0"_qs},
                {u"出席番号"_qs, u"1"_qs},
                {u"得点入力順"_qs, u"1"_qs},
                {u"氏名"_qs, u"新井 一郎"_qs},
                {u"転出フラグ"_qs, u"0"_qs}});
        ASSERT_TRUE(classXml.Save());
        CDbClassList list;
        ClassRecords classes;
        list.LoadClassList(classes);
        // The list holds every class in the data folder, so all but the new one are dropped;
        // otherwise the teacher would be assigned to the source class too.
        std::erase_if(classes, [&](const auto& c) { return c->archivePath != made; });
        ASSERT_EQ(classes.size(), 1u);
        // The new class gets a 音楽 teacher of its own, whose document is prepared next, as old
        // scores could also return through that document.
        ASSERT_TRUE(AssignSubjectToTeacher(u"音楽 花子"_qs, classes, 60));
        ASSERT_TRUE(PrepareSpecialSubjectFiles(classes, u"音楽 花子"_qs));
        // Releases the class document held by the store, so that the reads below open it again
        // with the teacher's document in place.
        store::MyXmlRWApp::ReleaseXML(made, kClassXml);
        EXPECT_TRUE(archiveRows(made, kClassXml, u"単元別得点"_qs).empty());
        EXPECT_TRUE(archiveRows(made, kClassXml, u"個別単元所見文1例"_qs).empty());
        EXPECT_TRUE(archiveRows(made, kClassXml, u"指導要録評定"_qs).empty());
    }
}

// The confirmation is built directly, without the wizard around it, as only the loading that it
// starts is of interest.
TEST_F(NewClassWizardTest, TheConfirmationLoadsTheMastersOfTheGradeWhileItIsUp) {
    // Declared before the confirmation, which receives a pointer to it and so must be destroyed
    // first.
    settings::CTestSettings model;
    CNewClsExamCert confirmation(nullptr, 4, u"1"_qs, u"鈴木"_qs, 3, 3, &model);
    ASSERT_TRUE(confirmation.create());
    confirmation.show();
    const QString master = common::GetBaseArchivePath();
    // Three of the documents belong to grade 4 and the last serves all grades. The wait below
    // looks for the last one only.
    const QStringList documents = {u"BaseXML_tangen_4.xml"_qs, u"BaseXML_tangenkanten_4.xml"_qs,
                                   u"BaseXML_tangensyoken_4.xml"_qs, u"BaseXML_kimatsu.xml"_qs};
    // Waiting runs the event loop, which the loading needs to go on while the window is up. The
    // loop after it then checks every document, so one that was skipped is still noticed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return store::storeState().table.find(master, documents.back()).has_value(); }));
    for (const QString& document : documents) {
        EXPECT_TRUE(store::storeState().table.find(master, document).has_value()) << document.toStdString();
    }
}

// Needs no data folder or accounts, so it runs without the fixture.
TEST(NewClassWait, ShowsItsTwoLinesOverTheCaller) {
    QWidget caller;
    // The caller gets a size and is shown first, because the wait window is centred on its frame.
    caller.resize(600, 400);
    caller.show();
    CNewClsWait plain;
    ASSERT_TRUE(plain.Create(&caller));
    EXPECT_TRUE(plain.isVisible());
    EXPECT_EQ(plain.itemText(kWaitFirstLine), u"クラスを作成しています..."_qs);
    EXPECT_EQ(plain.itemText(kWaitSecondLine), u"この処理には時間がかかることがあります"_qs);
    EXPECT_EQ(plain.frameGeometry().center(), caller.frameGeometry().center());

    CNewClsWait deleting;
    // The message is set before Create, which puts it on the first line; without it the text for
    // creating a class is used.
    deleting.message = u"クラスを削除しています..."_qs;
    ASSERT_TRUE(deleting.Create(&caller));
    EXPECT_EQ(deleting.itemText(kWaitFirstLine), deleting.message);
    EXPECT_EQ(deleting.size(), plain.size()) << "the template's size whatever the message";
}

// A model without any chosen test must still give both sections, each with なし, so the teacher sees
// that nothing was chosen.
TEST(NewClassSummary, SaysNoneWithoutTests) {
    settings::CTestSettings model;
    // The summary takes the term division as the text shown in the combo box, not as a number.
    const QString text = NewClassSummary(4, u"1"_qs, u"鈴木"_qs, u"２学期制"_qs, model);
    EXPECT_EQ(text,
              u"4年  1組\r\n鈴木 先生\r\n\r\n期区分\t\t\t\t\t：\t ２学期制\r\n\r\nテスト：\r\n\tなし\r\n"
              u"\r\n学習の整理：\r\n\tなし\r\n"_qs);
    settings::_stTestInfo selfMade;
    // A null kind name is written as なし, and the otherwise default test counts as self-made.
    selfMade.testKindName = QString();
    EXPECT_EQ(DescribeTest(&selfMade), u"自作(他社)\t\tテスト種類：なし"_qs);
}

// The damaged archive has the name the new class would get. The page must refuse the class and
// leave the file alone, as it may be all that is left of an existing class.
TEST_F(NewClassWizardTest, TheFirstPageRefusesAClassWhoseDamagedFileIsInTheWay) {
    const QString good = makeClass();
    const QString damaged = archiveOf(3, u"2"_qs);
    ASSERT_TRUE(tests::WriteDamagedArchive(tests::Damage::Garbage, good, damaged, m_program.file(u"g"_qs)));
    // Keeps the bytes for the comparison at the end. If the file cannot be opened here the array
    // is empty, and the comparison fails unless the file is empty too.
    const QByteArray before = [&] {
        QFile file(damaged);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    CNewClsBase wizard;
    ASSERT_TRUE(wizard.create());
    fillClassPage(wizard, {});
    m_prompts.answerMessage();
    click(wizard.classPage(), kNextButton);
    EXPECT_FALSE(wizard.testPage().isVisibleTo(&wizard)) << "the teacher stays on the first page";
    EXPECT_EQ(wizard.classPage().itemText(kTeacherEdit), u"山田 花子"_qs) << "with what was typed";
    ASSERT_EQ(m_prompts.messages().size(), 1u);
    // The message names the class and gives the full path of the file on a line of its own, so the
    // expected text is put together from the path used above.
    EXPECT_EQ(m_prompts.messages().front().text,
              u"3年2組のデータファイルが既にありますが，読み込めません。\n"_qs + damaged +
                  u"\n\nバックアップがあれば，ログイン画面の「クラスの復元」でクラスを元に戻すことができます。"_qs);

    // Another class name goes on; the damaged file is left as it was.
    fillClassPage(wizard, {.className = u"3"_qs});
    click(wizard.classPage(), kNextButton);
    EXPECT_TRUE(wizard.testPage().isVisibleTo(&wizard));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compared byte for byte, so even an attempt at repair would be noticed.
    EXPECT_EQ(file.readAll(), before);
}

// Pictures of both pages as a teacher fills them, for the eye.
TEST_F(NewClassWizardTest, BothPagesDrawnForALook) {
    CNewClsBase wizard;
    ASSERT_TRUE(wizard.create());
    wizard.show();
    fillClassPage(wizard, {});
    // Lets pending layout and paint events run, so the picture shows the filled fields.
    QCoreApplication::processEvents();
    const QImage first = wizard.grab().toImage();
    // Saving is a check as well: a folder that cannot be written fails the test.
    EXPECT_TRUE(first.save(tests::testOutputFolder(u"NewClassWizardTest"_qs) + u"/wizard-class.png"_qs));
    toTestPage(wizard);
    choose(wizard.testPage(), kTermCombo, u"３学期制"_qs);
    chooseYearly(wizard.testPage().testScreen(), 0, u"単元テスト（学期刊）"_qs, u"翠嶺書院"_qs);
    QCoreApplication::processEvents();
    const QImage second = wizard.grab().toImage();
    EXPECT_TRUE(second.save(tests::testOutputFolder(u"NewClassWizardTest"_qs) + u"/wizard-tests.png"_qs));
    // The only check on the content is that the two pages do not give the same picture; whether
    // they look right is left to whoever opens the files.
    EXPECT_NE(first, second);
}

}  // namespace

}  // namespace tests
