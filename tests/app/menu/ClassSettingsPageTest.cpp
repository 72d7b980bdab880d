/*
 * Drives the class settings page and the file settings page on a real class archive and compares
 * three places after each change: the page, the class context in memory and the documents in the
 * archive. Answers to prompts are queued in the order the prompts will come, before the call that
 * raises them. A change that succeeds takes two, one for the question and one for the closing
 * message, while a refusal takes one. The second half runs the three ways of setting the main
 * window's title, each with and without the taken-out mode, against one table of expected titles.
 */
#include "accounts/ApplicationState.h"
#include "accounts/CLoginBase.h"
#include "accounts/ClassInfo.h"
#include "accounts/ClassSettingAccess.h"
#include "accounts/LoginScreenIds.h"
#include "accounts/classpages/CChgCfgCls.h"
#include "accounts/classpages/CChgCfgFileCfg.h"
#include "accounts/classpages/ClassSettingsPageIds.h"
#include "accounts/classpages/FileSettingsPageIds.h"
#include "app/CLoginView.h"
#include "app/MainMenuIds.h"
#include "app/OtherMenuPages.h"
#include "app/ScreenProtocol.h"
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "classdata/SecretChecks.h"
#include "common/CConfig.h"
#include "common/RunMode.h"
#include "platform/ui/CharacterLimit.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/InputMethod.h"
#include "program/ProgramScreens.h"
#include "store/MyXmlRWApp.h"
#include "store/XmlTableCursor.h"
#include "tests/app/menu/SettingsPageFixture.h"
#include "tests/support/TestOutput.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

using namespace accounts::classpage;
using platform::ui::IDCANCEL;
using platform::ui::IDNO;
using platform::ui::IDOK;
using platform::ui::IDYES;

namespace tests {

namespace {

class ClassSettingsPageTest : public SettingsPageTest {
protected:
    // Hides the fixture's template of the same name, hence the qualified call.
    accounts::CChgCfgCls& openPage() { return SettingsPageTest::openPage<accounts::CChgCfgCls>(); }
    // The text goes in as an edit at the cursor, so the field's own character limit applies to it
    // and may cut it. An empty text just leaves the field cleared.
    static void type(accounts::CChgCfgCls& page, int id, const QString& text) {
        auto* edit = page.itemAs<QLineEdit>(id);
        ASSERT_NE(edit, nullptr);
        edit->clear();
        edit->insert(text);
    }
    // Setting the state isn't a click, so handlers of the clicked signal don't run. Storing is
    // left to ChangeTallySetting or to leaving the page.
    static void tick(accounts::CChgCfgCls& page, bool on) {
        page.itemAs<QAbstractButton>(kAbsenceCheck)->setChecked(on);
    }
    // The absence handling as the class's document holds it.
    bool storedAbsenceHandling() {
        // Reading the document overwrites the value in the context. The value held before is put
        // back, so that looking at the document doesn't change what the page compares with or
        // shows.
        const bool shown = context().applicationState().absentCountsAsZero;
        EXPECT_EQ(accounts::ReadApplicationState(context()), accounts::RowRead::Read);
        const bool stored = context().applicationState().absentCountsAsZero;
        context().applicationState().absentCountsAsZero = shown;
        return stored;
    }
};

TEST_F(ClassSettingsPageTest, ShowsTheClassWithEmptySecretFields) {
    accounts::CChgCfgCls& page = openPage();
    EXPECT_EQ(page.itemAs<QPlainTextEdit>(kGradeEdit)->toPlainText(), u"3"_qs);
    EXPECT_EQ(page.itemAs<QPlainTextEdit>(kClassNameEdit)->toPlainText(), u"1"_qs);
    EXPECT_EQ(page.itemAs<QPlainTextEdit>(kTermDivisionEdit)->toPlainText(), u"３学期制"_qs);
    EXPECT_TRUE(page.itemAs<QPlainTextEdit>(kGradeEdit)->isReadOnly());
    EXPECT_EQ(page.itemText(kTeacherEdit), u"担任 太郎"_qs);
    for (const int id : {kCurrentPasswordEdit, kNewPasswordEdit, kConfirmationEdit, kSecretPasswordEdit, kAnswerEdit}) {
        EXPECT_TRUE(page.itemText(id).isEmpty()) << id;
    }
    const auto questions = classdata::LoadSecretQuestions();
    auto* combo = page.itemAs<QComboBox>(kQuestionCombo);
    ASSERT_FALSE(questions.empty());
    ASSERT_EQ(combo->count(), static_cast<int>(questions.size()));
    // If the class had the first question, the next check would also pass on a choice box that
    // nobody had set.
    ASSERT_NE(classdata::ReadClassSecretQuestion(m_archive), questions.front().first)
        << "the class has another question";
    EXPECT_EQ(classdata::FindSecretQuestionCode(combo->currentText()), classdata::ReadClassSecretQuestion(m_archive))
        << "the class's own question";
    EXPECT_EQ(platform::ui::characterLimit(*page.itemAs<QLineEdit>(kTeacherEdit)), 10);

    // Japanese input while the name or the answer has the focus, plain characters otherwise.
    for (const int id : {kTeacherEdit, kAnswerEdit}) {
        QWidget* edit = page.item(id);
        // The focus events are sent straight to the field, so the test doesn't depend on the
        // window really being active.
        QFocusEvent in(QEvent::FocusIn);
        QCoreApplication::sendEvent(edit, &in);
        EXPECT_TRUE(platform::ui::isInputMethodOpen(edit)) << id;
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(edit, &out);
        EXPECT_FALSE(platform::ui::isInputMethodOpen(edit)) << id;
    }

    // Grabbing renders the page into a picture, kept for a look by eye. The test itself requires
    // just that the picture isn't null.
    const QImage picture = page.grab().toImage();
    picture.save(tests::testOutputFolder(u"ClassSettingsPageTest"_qs) + u"/class-settings.png"_qs);
    EXPECT_FALSE(picture.isNull());
}

TEST_F(ClassSettingsPageTest, ATeacherNameChangeReachesBothDocumentsAndTheTitle) {
    accounts::CChgCfgCls& page = openPage();
    type(page, kTeacherEdit, {});
    m_prompts.answerMessage();
    page.ChangeTeacherName();
    // value(0) gives an empty text when no message came, so the check fails instead of reading
    // past the end of the list.
    EXPECT_EQ(m_prompts.messageTexts().value(0), u"担任氏名を入力してください。"_qs);

    // Ten characters fit; the field takes no eleventh.
    type(page, kTeacherEdit, u"一二三四五六七八九十百"_qs);
    // Eleven characters were typed and the last one is missing. The ten that remain are the name
    // stored further down.
    EXPECT_EQ(page.itemText(kTeacherEdit), u"一二三四五六七八九十"_qs);
    // Cancel answers the confirming question, so no closing message follows and one answer is
    // enough.
    m_prompts.answerMessage(IDCANCEL);
    page.ChangeTeacherName();
    EXPECT_EQ(storedSetting().teacherName, u"担任 太郎"_qs) << "cancelled";

    m_prompts.answerMessage(IDOK).answerMessage();
    page.ChangeTeacherName();
    EXPECT_EQ(m_prompts.messageTexts().last(), u"担任氏名を変更しました。"_qs);
    EXPECT_EQ(storedSetting().teacherName, u"一二三四五六七八九十"_qs);
    // The name is kept twice in the archive, in the class's settings and in the small document for
    // the class list. A change that reached one of them would leave the two in disagreement.
    EXPECT_TRUE(readEntry(m_archive, u"mini_class.xml"_qs).contains(u"一二三四五六七八九十"_qs));
    EXPECT_EQ(context().screen().header.teacherName, u"一二三四五六七八九十"_qs);
    // Just the end of the title is compared here; the title tests below compare it whole.
    EXPECT_TRUE(m_frame->windowTitle().endsWith(u"3年1組 一二三四五六七八九十先生 -"_qs))
        << m_frame->windowTitle().toStdString();
}

TEST_F(ClassSettingsPageTest, PasswordRefusalsComeInTheirOrderAndChangeNothing) {
    struct Case {
        const char* name;
        QString current, password, confirmation;
        bool removable;
        QString message;
    };
    const QString characters =
        u"パスワードの中に使用できない文字が含まれています。\nパスワードに指定できる文字は半角の英数字，および記号だけです。"_qs;
    // Several rows break more than one rule, and the message tells which check came first. The
    // first row has a bad character, a wrong current password and a mismatch, and must be told of
    // the character. The third has a wrong current password and a mismatch, and must be told of
    // the password. The empty pair is refused with the removable flag set.
    const std::vector<Case> cases = {
        {"a space, before the wrong current password", u"wrong"_qs, u"ab c"_qs, u"xyz"_qs, false, characters},
        {"a full-width character", u"pass1"_qs, u"ａｂ"_qs, u"ａｂ"_qs, false, characters},
        {"a wrong current password before the mismatch", u"wrong"_qs, u"abc"_qs, u"abd"_qs, false,
         u"現在のパスワードに誤りがあります。"_qs},
        {"an empty password on removable media",
         u"pass1"_qs,
         {},
         {},
         true,
         u"新しいパスワードが未入力です。\nUSBメモリ等のリムーバブルディスクでのご利用時には，\n必ずパスワードを設定して下さい。"_qs},
        {"a mismatch", u"pass1"_qs, u"abc"_qs, u"abd"_qs, false, u"新しいパスワードに誤りがあります。"_qs},
    };
    accounts::CChgCfgCls& page = openPage();
    for (const Case& c : cases) {
        // Set for every row, so the flag of the removable row doesn't carry over to the mismatch
        // after it.
        common::runMode().removableMedia = c.removable;
        type(page, kCurrentPasswordEdit, c.current);
        type(page, kNewPasswordEdit, c.password);
        type(page, kConfirmationEdit, c.confirmation);
        m_prompts.answerMessage();
        page.ChangePassword();
        EXPECT_EQ(m_prompts.messageTexts().last(), c.message) << c.name;
        EXPECT_EQ(m_prompts.messages().back().caption, u"エラー"_qs) << c.name;
        // The old password must still open the class after each refusal, which shows that nothing
        // was written.
        EXPECT_TRUE(classdata::CheckClassPassword(m_archive, u"pass1"_qs)) << c.name;
    }
}

TEST_F(ClassSettingsPageTest, ANewPasswordIsStoredAsAHashAndTheOldOneNoLongerOpensTheClass) {
    accounts::CChgCfgCls& page = openPage();
    type(page, kCurrentPasswordEdit, u"pass1"_qs);
    type(page, kNewPasswordEdit, u"N3w!pw"_qs);
    type(page, kConfirmationEdit, u"N3w!pw"_qs);
    m_prompts.answerMessage(IDOK).answerMessage();
    page.ChangePassword();
    EXPECT_EQ(m_prompts.messageTexts().last(), u"パスワードを変更しました。"_qs);
    EXPECT_FALSE(classdata::CheckClassPassword(m_archive, u"pass1"_qs));
    EXPECT_TRUE(classdata::CheckClassPassword(m_archive, u"N3w!pw"_qs));
    // The entries are read as text, so the password would be found wherever in the two documents
    // it had been written.
    for (const QString& xml : {u"class.xml"_qs, u"mini_class.xml"_qs}) {
        EXPECT_FALSE(readEntry(m_archive, xml).contains(u"N3w!pw"_qs)) << xml.toStdString();
    }
    EXPECT_TRUE(page.itemText(kNewPasswordEdit).isEmpty());

    // Off removable media an empty pair removes the password.
    type(page, kCurrentPasswordEdit, u"N3w!pw"_qs);
    type(page, kNewPasswordEdit, {});
    type(page, kConfirmationEdit, {});
    m_prompts.answerMessage(IDOK).answerMessage();
    page.ChangePassword();
    EXPECT_EQ(m_prompts.messageTexts().last(), u"パスワードを変更しました。"_qs);
    // With the password removed, the check accepts an empty one and refuses the one that was valid
    // a moment ago.
    EXPECT_TRUE(classdata::CheckClassPassword(m_archive, {}));
    EXPECT_FALSE(classdata::CheckClassPassword(m_archive, u"N3w!pw"_qs));
}

TEST_F(ClassSettingsPageTest, TheSecretQuestionNeedsThePasswordAndStoresAHashedAnswer) {
    accounts::CChgCfgCls& page = openPage();
    auto* combo = page.itemAs<QComboBox>(kQuestionCombo);
    // Index 1 is chosen next and index 0 is used later as the other question, so two entries are
    // needed.
    ASSERT_GT(combo->count(), 1);
    combo->setCurrentIndex(1);
    type(page, kSecretPasswordEdit, u"wrong"_qs);
    type(page, kAnswerEdit, u"ぽちとたま"_qs);
    m_prompts.answerMessage();
    page.ChangeSecretQuestion();
    EXPECT_EQ(m_prompts.messageTexts().last(), u"パスワードが違います！"_qs);
    // The refusal must come before anything is written, so the answer typed with the wrong
    // password mustn't be accepted later.
    EXPECT_FALSE(classdata::CheckClassSecretAnswer(m_archive, u"ぽちとたま"_qs));

    type(page, kSecretPasswordEdit, u"pass1"_qs);
    m_prompts.answerMessage(IDOK).answerMessage();
    page.ChangeSecretQuestion();
    EXPECT_EQ(m_prompts.messageTexts().last(), u"秘密の質問と答えを変更しました。"_qs);
    // The position in the choice box isn't the question's code. The code is looked up from the
    // text and then compared with the archive and with the stored setting.
    const int code = classdata::FindSecretQuestionCode(combo->itemText(1));
    EXPECT_EQ(classdata::ReadClassSecretQuestion(m_archive), code);
    EXPECT_EQ(storedSetting().secretQuestionCode, code);
    // Moved away first, so that the return to index 1 can come only from the initialisation and
    // not from the choice made above.
    combo->setCurrentIndex(0);
    page.send(app::WM_SCREEN_INIT);
    EXPECT_EQ(combo->currentIndex(), 1) << "the page shows the question now stored";
    EXPECT_TRUE(classdata::CheckClassSecretAnswer(m_archive, u"ぽちとたま"_qs));
    for (const QString& xml : {u"class.xml"_qs, u"mini_class.xml"_qs}) {
        EXPECT_FALSE(readEntry(m_archive, xml).contains(u"ぽちとたま"_qs)) << xml.toStdString();
    }
}

// A name or an answer the field takes whole, at its limit in characters with 𠮷, 葛󠄀 and a decomposed が among
// them (more UTF-16 units than the limit), is stored whole and read back whole: from the class's settings, from the
// class list, and by the secret question's check as the dialog for a forgotten password makes it.
TEST_F(ClassSettingsPageTest, ANameAndAnAnswerAtTheirLimitsComeBackWhole) {
    accounts::CChgCfgCls& page = openPage();
    // Ten characters in 17 UTF-16 units. The two characters outside the basic plane take 2 units
    // each, the two with a variation selector 3 each, the decomposed one 2, and the other five 1
    // each.
    const QString name = u"𠮷田 葛󠄀城 𩸽"_qs + u"か\u3099"_qs + u"葛󠄀子"_qs;
    ASSERT_GT(name.size(), accounts::kAccountNameLength) << "more units than even the class list's limit";
    type(page, kTeacherEdit, name);
    ASSERT_EQ(page.itemText(kTeacherEdit), name) << "ten characters fit";
    m_prompts.answerMessage(IDOK).answerMessage();
    page.ChangeTeacherName();
    EXPECT_EQ(m_prompts.messageTexts().last(), u"担任氏名を変更しました。"_qs);
    EXPECT_EQ(storedSetting().teacherName, name);
    // The class list has its own document and its own reading function with a record to fill, so
    // the name could be cut there even if the settings hold it whole.
    store::XmlTableCursor list;
    ASSERT_TRUE(classdata::OpenDocument(list, m_archive, u"mini_class.xml"_qs));
    ASSERT_TRUE(list.Select(u"クラス情報"_qs, u"[@ID=\"0\"]"_qs));
    accounts::_stClassInfo row;
    accounts::ReadClassInfoRow(list, row);
    list.Close();
    EXPECT_EQ(row.teacherName, name);

    // Sixteen characters in 21 units: one with a variation selector takes 3, two outside the basic
    // plane and the decomposed one take 2 each, and the other twelve take 1.
    const QString answer = u"𠮷野の葛󠄀餅と𩸽の"_qs + u"か\u3099"_qs + u"らあげもすき。"_qs;
    ASSERT_GT(answer.size(), accounts::kSecretAnswerLength);
    type(page, kSecretPasswordEdit, u"pass1"_qs);
    type(page, kAnswerEdit, answer);
    ASSERT_EQ(page.itemText(kAnswerEdit), answer) << "sixteen characters fit";
    m_prompts.answerMessage(IDOK).answerMessage();
    page.ChangeSecretQuestion();
    EXPECT_EQ(m_prompts.messageTexts().last(), u"秘密の質問と答えを変更しました。"_qs);
    // The stored answer is hashed and can't be read back, so the check with the full text stands
    // in for a comparison. An answer cut short before hashing would not match it.
    EXPECT_TRUE(classdata::CheckClassSecretAnswer(m_archive, answer));
}

// Left without an answer, the change keeps no question (as the new-class wizard does): a question stored without its
// answer would be answered by an empty one, and the password set anew by whoever picks it.
TEST_F(ClassSettingsPageTest, AQuestionWithoutAnAnswerIsNotStored) {
    accounts::CChgCfgCls& page = openPage();
    auto* combo = page.itemAs<QComboBox>(kQuestionCombo);
    ASSERT_GT(combo->count(), 1);
    // A real question is picked, so the zeros expected below can't come from an empty choice.
    combo->setCurrentIndex(1);
    type(page, kSecretPasswordEdit, u"pass1"_qs);
    type(page, kAnswerEdit, {});
    m_prompts.answerMessage(IDOK).answerMessage();
    page.ChangeSecretQuestion();
    EXPECT_EQ(m_prompts.messageTexts().last(), u"秘密の質問と答えを変更しました。"_qs);
    // The change reports success although no question is kept. Code 0 means none and must stand in
    // the archive, in the stored setting and in the context alike, or the page and the documents
    // would disagree.
    EXPECT_EQ(classdata::ReadClassSecretQuestion(m_archive), 0);
    EXPECT_EQ(storedSetting().secretQuestionCode, 0);
    EXPECT_EQ(context().screen().classSetting.secretQuestionCode, 0);
    for (const QString& xml : {u"class.xml"_qs, u"mini_class.xml"_qs}) {
        EXPECT_TRUE(readEntry(m_archive, xml).contains(u"<秘密の質問コード>0</秘密の質問コード>"_qs))
            << xml.toStdString();
    }
    EXPECT_EQ(classdata::OfferedSecretQuestion(classdata::SecretOwner::OfClass(m_archive)), 0);
}

TEST_F(ClassSettingsPageTest, AClassWithoutAnOfferedQuestionShowsTheFirst) {
    accounts::CChgCfgCls& page = openPage();
    auto* combo = page.itemAs<QComboBox>(kQuestionCombo);
    // Two ways of having no matching entry: 0 for no question, and a code the list doesn't offer.
    // Just the context is altered here, so the page has to take the code from there when it is
    // initialised.
    for (const int stored : {0, 9999}) {
        context().screen().classSetting.secretQuestionCode = stored;
        // Starts from the last entry, so that staying put would not pass for a move to the first.
        combo->setCurrentIndex(combo->count() - 1);
        page.send(app::WM_SCREEN_INIT);
        EXPECT_EQ(combo->currentIndex(), 0) << stored;
    }
}

// The class's archive gone with its document no longer held: the tally change cannot be written, says so once and
// keeps the setting as it was.
TEST_F(ClassSettingsPageTest, ATallyChangeOfAClassGoneSaysSoOnce) {
    accounts::CChgCfgCls& page = openPage();
    const bool initial = context().applicationState().absentCountsAsZero;
    // The box must differ from the setting in use, so that there is a change to write.
    tick(page, !initial);
    ASSERT_TRUE(QFile::remove(m_archive));
    // Deleting the file alone would not be enough, because the store could still serve the
    // document it holds in memory.
    store::MyXmlRWApp::ReleaseXML(m_archive, u"class.xml"_qs);
    // Messages shown earlier stay in the list, so the comparison starts from the count before the
    // call.
    const qsizetype before = m_prompts.messageTexts().size();
    m_prompts.answerMessage(IDOK).answerMessage();
    page.ChangeTallySetting();
    EXPECT_EQ(m_prompts.messageTexts().mid(before), QStringList({u"集計の設定を変更してよろしいですか？"_qs,
                                                                 u"データベースが存在しなかったため終了します。"_qs}));
    // The context must go back to, or stay at, the old value; otherwise later tallies would follow
    // a setting that was never stored.
    EXPECT_EQ(context().applicationState().absentCountsAsZero, initial);
}

TEST_F(ClassSettingsPageTest, TheTallySettingIsStoredByItsButtonOrWhenLeaving) {
    accounts::CChgCfgCls& page = openPage();
    // Taken from the document and not assumed, so the test works with either default. Each later
    // step is stated as this value or its opposite.
    const bool initial = storedAbsenceHandling();
    EXPECT_EQ(page.itemAs<QAbstractButton>(kAbsenceCheck)->isChecked(), initial);
    tick(page, !initial);
    m_prompts.answerMessage(IDOK).answerMessage();
    page.ChangeTallySetting();
    EXPECT_EQ(m_prompts.messageTexts().last(), u"集計の設定を変更しました。"_qs);
    EXPECT_EQ(storedAbsenceHandling(), !initial);

    // An emptied teacher field is no change.
    type(page, kTeacherEdit, {});
    // Leaving with the name field empty must ask nothing, so the number of messages has to stay
    // the same and no answer is queued.
    const size_t asked = m_prompts.messages().size();
    EXPECT_EQ(page.send(app::WM_SCREEN_MAYCLOSE), app::kScreenMayClose);
    EXPECT_EQ(m_prompts.messages().size(), asked);

    // The button has stored the opposite value, so ticking back to the initial one is an unsaved
    // edit again.
    tick(page, initial);
    m_prompts.answerMessage(IDCANCEL);
    EXPECT_NE(page.send(app::WM_SCREEN_MAYCLOSE), app::kScreenMayClose);
    EXPECT_EQ(m_prompts.messageTexts().last(), u"データが編集されています。保存しますか？"_qs);
    // No lets the page close but writes nothing. With an initial value of false, the box now shows
    // false while the document still holds true.
    m_prompts.answerMessage(IDNO);
    EXPECT_EQ(page.send(app::WM_SCREEN_MAYCLOSE), app::kScreenMayClose);
    EXPECT_EQ(storedAbsenceHandling(), !initial) << "left without writing";

    // The box still differs from the document after the No, so this Yes has two edits to write,
    // the tally setting and the name, under one question.
    type(page, kTeacherEdit, u"新任 花子"_qs);
    m_prompts.answerMessage(IDYES).answerMessage();
    EXPECT_EQ(page.send(app::WM_SCREEN_MAYCLOSE), app::kScreenMayClose);
    EXPECT_EQ(m_prompts.messageTexts().last(), u"データベースを更新しました。"_qs);
    EXPECT_EQ(storedAbsenceHandling(), initial);
    EXPECT_EQ(storedSetting().teacherName, u"新任 花子"_qs);
}

TEST_F(ClassSettingsPageTest, TheAdministratorOnlySeesTheClass) {
    // Switched on before the page is opened, so the page is built for the administrator from the
    // start.
    common::GetConfig().setAdminMode(true);
    accounts::CChgCfgCls& page = openPage();
    for (const int id : kInputs) {
        EXPECT_FALSE(page.item(id)->isEnabled()) << id;
    }
}

}  // namespace

// The main window's title while a class is open, from every place that sets it: the login, a teacher-name change
// on the class settings page and a restore on the file settings page. On a taken-out copy the title keeps its
// " - [ 持ち出しモード ]" through all of them, the only sign on screen that this is not the class at school.

namespace {

// The road taken to the title; the test maps each value to one helper of the fixture.
enum class TitleSetter { Login, TeacherNameChange, Restore };

// The title is a plain pointer to UTF-16 text so that the table can be constexpr. It is turned
// into a QString at the comparison.
struct TitleCase {
    const char* name;
    TitleSetter place;
    bool takenOut;
    const char16_t* title;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TitleCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const TitleCase& c, std::ostream* out) {
    *out << c.name;
}

// Each helper takes one road up to the point where the title has been set and checks that its step
// really took place, so that a title left over from before isn't taken for the result. The title
// itself is compared in the test body.
class ClassTitleTest : public SettingsPageTest, public testing::WithParamInterface<TitleCase> {
protected:
    // The login screen's own road: the class chosen, its password typed, ログイン.
    void logInOnTheScreen() {
        // Asked first because the class may already be registered, for instance by an earlier
        // login case in the same process.
        if (!platform::ui::isControlClassRegistered(u"EXREPORT"_qs)) {
            platform::ui::registerControlClass(u"EXREPORT"_qs, platform::ui::createPlaceholderWindow);
        }
        m_archive = makeClass();
        app::CLoginView* view = m_frame->loginView();
        auto* login = new accounts::CLoginBase(view->canvas());
        ASSERT_TRUE(login->create());
        view->SetLoginScreen(login);
        settle();
        login->classGrid().SetCellSelection(QString::fromUtf16(accounts::login::kClassColumn), 0, 1, true);
        login->setItemText(accounts::login::kPasswordEdit, u"pass1"_qs);
        login->OnLogin();
        settle();
        // A refused login shows its reason in a message, so the texts shown so far are printed
        // with the failure.
        ASSERT_TRUE(m_frame->IsInClass()) << m_prompts.messageTexts().join(u'|').toStdString();
    }

    void changeTeacherName(const QString& name) {
        accounts::CChgCfgCls& page = openPage<accounts::CChgCfgCls>();
        auto* edit = page.itemAs<QLineEdit>(accounts::classpage::kTeacherEdit);
        ASSERT_NE(edit, nullptr);
        edit->clear();
        edit->insert(name);
        m_prompts.answerMessage(platform::ui::IDOK).answerMessage();
        // Goes through the button and not the method, so the page's wiring from click to change is
        // covered as well.
        click(page, accounts::classpage::kTeacherButton);
        ASSERT_EQ(storedSetting().teacherName, name);
    }

    // A manual backup, the teacher renamed after it, and the backup restored from the file settings page.
    void restoreBackup() {
        m_archive = makeClass();
        accounts::CChgCfgFileCfg& page = openPage<accounts::CChgCfgFileCfg>(kFileSettingsButton);
        const QString backup = m_program.file(u"documents/backup.zip"_qs);
        QDir().mkpath(QFileInfo(backup).absolutePath());
        // Copied before the rename, so the backup still holds the original teacher's name.
        ASSERT_TRUE(QFile::copy(m_archive, backup));
        // The rename is written by hand to the context, the class list's document and the class's
        // settings. The three must agree, or the state before the restore would not be that of a
        // renamed class.
        context().screen().classSetting.teacherName = u"別人 次郎"_qs;
        accounts::_stClassInfo record;
        record.teacherName = u"別人 次郎"_qs;
        ASSERT_EQ(accounts::UpdateMiniClassItem(m_archive, record, accounts::kItemTeacherName), 1);
        ASSERT_EQ(context().WriteClassSetting(record.teacherName, accounts::kItemTeacherName), 1);
        page.setItemText(accounts::filepage::kManualRestoreEdit, backup);
        m_prompts.answerMessage(platform::ui::IDOK).answerMessage();
        click(page, accounts::filepage::kManualRestoreButton);
        // The original name back in the settings proves that the restore took place, since the
        // rename had replaced it there.
        ASSERT_EQ(storedSetting().teacherName, u"担任 太郎"_qs);
    }

    static constexpr int kFileSettingsButton = 1096;
};

TEST_P(ClassTitleTest, TheClassTitleBeginsWithTheApplicationTitle) {
    const TitleCase& c = GetParam();
    // Set before the road is taken, because the title is put together on the way and isn't
    // recomputed by this test.
    common::runMode().takeOut = c.takenOut;
    switch (c.place) {
        case TitleSetter::Login:
            logInOnTheScreen();
            break;
        case TitleSetter::TeacherNameChange:
            changeTeacherName(u"新担任"_qs);
            break;
        case TitleSetter::Restore:
            restoreBackup();
            break;
    }
    // The whole title is compared, so a missing or doubled taken-out mark fails, as does a wrong
    // order of the parts.
    EXPECT_EQ(m_frame->windowTitle(), QString::fromUtf16(c.title));
}

// Each place appears twice, without and with the taken-out mode. The login and restore rows expect
// the original teacher and the rename rows the new one.
constexpr TitleCase kTitleCases[] = {
    {"login", TitleSetter::Login, false, u"Talliard2019 - 3年1組 担任 太郎先生 -"},
    {"login_taken_out", TitleSetter::Login, true, u"Talliard2019 - [ 持ち出しモード ] - 3年1組 担任 太郎先生 -"},
    {"teacher_name", TitleSetter::TeacherNameChange, false, u"Talliard2019 - 3年1組 新担任先生 -"},
    {"teacher_name_taken_out", TitleSetter::TeacherNameChange, true,
     u"Talliard2019 - [ 持ち出しモード ] - 3年1組 新担任先生 -"},
    {"restore", TitleSetter::Restore, false, u"Talliard2019 - 3年1組 担任 太郎先生 -"},
    {"restore_taken_out", TitleSetter::Restore, true, u"Talliard2019 - [ 持ち出しモード ] - 3年1組 担任 太郎先生 -"},
};

// The names become part of the test names, so they must be unique and hold just letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(EveryPlace, ClassTitleTest, testing::ValuesIn(kTitleCases),
                         [](const testing::TestParamInfo<TitleCase>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace tests
