// The test settings screen of the settings menu in a logged-in class: saving changed tests, cancelling, leaving
// with changes, the per-term popup and writing the class settings file.
#include "accounts/classpages/ClassSettingsFileImport.h"
#include "app/MainMenuIds.h"
#include "app/OtherMenuPages.h"
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "common/CConfig.h"
#include "common/ConfigPaths.h"
#include "platform/ui/Notifications.h"
#include "program/ProgramScreens.h"
#include "settings/CChgCfgExamScreen.h"
#include "settings/CChgCfgExamScreenBottom.h"
#include "settings/CPopupTermSet.h"
#include "settings/ClassSettingsFile.h"
#include "settings/TermPopupIds.h"
#include "settings/TestSettingsPageIds.h"
#include "settings/TestSettingsScreenIds.h"
#include "settings/WholeSettingsFileImport.h"
#include "store/ArchiveBounds.h"
#include "store/MyXmlRWApp.h"
#include "store/XmlTableCursor.h"
#include "tests/app/menu/MenuFixture.h"
#include "tests/support/CraftedZips.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestOutput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QRadioButton>

#include <QTest>

#include <gtest/gtest.h>

using namespace settings;
using platform::ui::IDCANCEL;
using platform::ui::IDNO;
using platform::ui::IDOK;
using platform::ui::IDYES;

namespace tests {

namespace {

// Indexes into page::kRows, also handed to model().GetSubject, so a row of the page and a subject
// of the model share one numbering. It is not worked out from the subject code: 国語 has code 10 and
// row 0, 理科 40 and 3, but 音楽 60 and 6.
constexpr int kTestSettingsJapaneseRow = 0;
constexpr int kTestSettingsArithmeticRow = 2;
constexpr int kScienceRow = 3;
constexpr int kTestSettingsMusicRow = 6;
// The warning of 保存. It is expected even when there is nothing to write, so a test that presses 保存
// has to queue an answer for it.
const QString kWarning = QString::fromUtf16(screen::kScoresDeletedWarning);

// The result of itemAs is dereferenced without a check, so the id must name a combo box of this
// dialog.
QComboBox& list(platform::ui::Dialog& dialog, int id) {
    return *dialog.itemAs<QComboBox>(id);
}

// Chooses the entry with the text as the user does; false when the list has none.
bool choose(platform::ui::Dialog& dialog, int id, const QString& text) {
    QComboBox& combo = list(dialog, id);
    // findText matches the whole text by default and gives -1 when no entry has it; the list then
    // keeps its choice.
    const int index = combo.findText(text);
    if (index < 0) {
        return false;
    }
    // setCurrentIndex alone does not send activated, which Qt keeps for choices made by the user.
    // It is sent by hand after the index is set, so that a slot reading the list already finds the
    // new entry.
    combo.setCurrentIndex(index);
    emit combo.activated(index);
    return true;
}

// Fixture with a logged-in class that uses 国語, 算数 and 音楽 and has one score in unit U30-1. The
// tests queue answers in m_prompts, click, and then compare three things: the messages shown, the
// archive on disk and the class held by context().
class TestSettingsScreenTest : public MenuTest {
protected:
    // The archive is changed before login() loads it, so the context and the file agree when a
    // test begins.
    void SetUp() override {
        MenuTest::SetUp();
        registerAllScreens();
        program::RegisterProgramScreens();
        m_archive = makeClass();
        // Scores of a pupil in a unit of 算数, the subject whose test the tests change.
        store::XmlTableCursor c;
        ASSERT_TRUE(classdata::OpenDocument(c, m_archive, u"class.xml"_qs));
        // Pupil 1 gets 85 in unit U30-1. The tests look for this row later: it is gone once the 算数
        // test is replaced and still there after a refusal or a failed save.
        AddRow(c, u"単元別得点"_qs, {{u"単元コード"_qs, u"U30-1"_qs}, {u"児童ID"_qs, u"1"_qs}},
               {{u"単元コード"_qs, u"U30-1"_qs}, {u"児童ID"_qs, u"1"_qs}, {u"得点1"_qs, u"85"_qs}});
        // Nothing taken out: the settings menu is open. 社会 not used: every used subject has its test chosen.
        ASSERT_TRUE(c.Delete(u"持出し状態"_qs, {}));
        ASSERT_TRUE(c.Delete(u"テスト設定"_qs, u"[@教科コード=\"20\"]"_qs));
        ASSERT_TRUE(c.Save());
        c.Close();
        // Comes last, because rows added to or deleted from the file after the login would not be
        // in the class already loaded.
        login(m_archive);
    }

    // Goes the user's way: the settings button, then the test settings entry. The reference is
    // good while this screen is shown; a save that goes through puts up a new one, which the tests
    // fetch again with shownScreen().
    CChgCfgExamScreenBottom& openScreen() {
        click(menu(), app::kSettingButton);
        click(*menu().settingPage(), app::kTestSettings);
        auto* screen = dynamic_cast<CChgCfgExamScreenBottom*>(shownScreen());
        // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot stand in a
        // function that returns a reference.
        EXPECT_NE(screen, nullptr);
        EXPECT_NE(screen->page(), nullptr);
        return *screen;
    }

    // 算数 from its test of the class to the maker's three-term test of 翠嶺書院 for the year.
    static void changeArithmetic(CChgCfgExamScreen& page) {
        const page::RowIds& row = page::kRows[kTestSettingsArithmeticRow];
        // A failed ASSERT ends just this helper. The calling test goes on, marked as failed.
        ASSERT_TRUE(choose(page, row.kindList, u"単元テスト・活用（学期刊）"_qs));
        ASSERT_TRUE(choose(page, row.textbookList, u"翠嶺書院"_qs));
        // Makes sure the choice counts as an edit. Otherwise a test of saving or leaving could run
        // with nothing changed and prove nothing.
        ASSERT_FALSE(page.model().CollectChanges().empty());
    }

    // Reads the archive on each call, so it shows what was stored, while context() shows what is
    // in memory. A text taken before an action can be compared with one taken after it.
    QString classXml() { return readEntry(m_archive, u"class.xml"_qs); }

    // Path of the archive of the class that SetUp logs in to.
    QString m_archive;
};

// Follows one replaced test through the file, the screen and the loaded class. The units are
// looked for in both file and context, since a save that wrote but did not reload would leave the
// two apart.
TEST_F(TestSettingsScreenTest, SavingAChangedTestReplacesTheOldTestsDataAfterTheWarning) {
    CChgCfgExamScreenBottom& screen = openScreen();
    changeArithmetic(*screen.page());

    // Queued before the click, because the save asks while the click is still being handled.
    m_prompts.answerMessage(IDOK);
    click(screen, screen::kSaveButton);
    settle();

    // Comparing the whole list also catches a message too many, not just a missing one.
    EXPECT_EQ(m_prompts.messageTexts(), QStringList{kWarning});
    const QString saved = classXml();
    EXPECT_FALSE(saved.contains(u"単元コード=\"U30-1\""_qs)) << "the old units and their scores are gone";
    EXPECT_TRUE(saved.contains(u"単元コード=\"U10-1\""_qs)) << "other subjects keep theirs";
    EXPECT_TRUE(saved.contains(u"単元コード=\"133010300100\""_qs)) << "the new test's units are there";
    // The settings page was entered again: a new screen, loaded from the saved choice.
    auto* again = dynamic_cast<CChgCfgExamScreenBottom*>(shownScreen());
    ASSERT_NE(again, nullptr);
    // The first screen may be gone by now, so its address is compared and nothing is read through
    // it.
    ASSERT_NE(again, &screen);
    EXPECT_EQ(list(*again->page(), page::kRows[kTestSettingsArithmeticRow].kindList).currentText(),
              u"単元テスト・活用（学期刊）"_qs);
    // The saved choice is the new starting point: comparing the page with it finds no change.
    EXPECT_TRUE(again->page()->model().CollectChanges().empty());
    EXPECT_NE(context().units().FindUnit(u"133010300100"_qs), nullptr) << "the class was reloaded";
    EXPECT_EQ(context().units().FindUnit(u"U30-1"_qs), nullptr);
}

// The class stays on the subject it was on when another subject's test changed: the screens that follow the
// subject's position and those that follow its code agree on it.
TEST_F(TestSettingsScreenTest, SavingKeepsTheSubjectTheClassWasOn) {
    // 60 is the code of 音楽. The position is its place among the subjects the class uses, a
    // different number that shifts when a subject before it is dropped.
    ASSERT_TRUE(context().SelectSubject(60));
    const int position = context().screen().currentSubjectPosition();
    // There must be a subject in front of 音楽, or the second half could not take one away and see
    // the position go down by one.
    ASSERT_GT(position, 0);
    CChgCfgExamScreenBottom& screen = openScreen();
    changeArithmetic(*screen.page());
    m_prompts.answerMessage(IDOK);
    click(screen, screen::kSaveButton);
    settle();
    // A reference, not a copy: the checks after the second save read the current values through
    // it.
    const classcontext::ClassScreenSettings& settings = context().screen();
    EXPECT_EQ(settings.currentSubjectCode, 60);
    EXPECT_EQ(settings.currentSubjectPosition(), position);
    EXPECT_EQ(context().GetHeaderTexts().subjectName, u"音楽"_qs);

    // 国語, before it in the list, is no longer used: 音楽 moves up and stays the class's subject.
    auto* again = dynamic_cast<CChgCfgExamScreenBottom*>(shownScreen());
    ASSERT_NE(again, nullptr);
    // A click on the ticked box takes 国語 out of use. This is a change too, so the save below gives
    // the warning again.
    click(*again->page(), page::kRows[kTestSettingsJapaneseRow].use);
    m_prompts.answerMessage(IDOK);
    click(*again, screen::kSaveButton);
    settle();
    ASSERT_FALSE(context().HasSubject(10));
    EXPECT_EQ(settings.currentSubjectCode, 60);
    // With 国語 gone a position of 2 becomes 1, while the code stays 60. Keeping the old position
    // would point past 音楽 or at another subject.
    EXPECT_EQ(settings.currentSubjectPosition(), position - 1);
    EXPECT_EQ(context().GetHeaderTexts().subjectName, u"音楽"_qs);
}

// The first save is preparation: it gives 算数 a test its grade's master has, so the class's choices
// are complete and the second save has no change to write.
TEST_F(TestSettingsScreenTest, SavingWithNothingChangedWarnsWritesNothingAndRebuilds) {
    CChgCfgExamScreenBottom& first = openScreen();
    changeArithmetic(*first.page());
    m_prompts.answerMessage(IDOK);
    click(first, screen::kSaveButton);
    settle();
    auto* screen = dynamic_cast<CChgCfgExamScreenBottom*>(shownScreen());
    ASSERT_NE(screen, nullptr);
    // Taken after the first save, so that the comparison covers the second one alone.
    const QString before = classXml();

    m_prompts.answerMessage(IDOK);
    click(*screen, screen::kSaveButton);
    settle();

    // One warning for each of the two saves: QStringList(2, kWarning) is a list holding the text
    // twice.
    EXPECT_EQ(m_prompts.messageTexts(), QStringList(2, kWarning));
    EXPECT_EQ(classXml(), before);
    EXPECT_NE(shownScreen(), screen) << "the settings page was entered again";
}

// The save fails after the user has agreed to it. The old units and the score must then still be
// in the file, none of the new test may be, and the user is logged out.
TEST_F(TestSettingsScreenTest, AFailedApplyLeavesTheClassAsItWasAndLogsOut) {
    CChgCfgExamScreenBottom& screen = openScreen();
    changeArithmetic(*screen.page());
    // Without the master the new test's units cannot be read.
    ASSERT_TRUE(QFile::remove(common::GetBaseArchivePath()));

    // The first answer is for the warning, the second for the fatal error that follows the failed
    // apply.
    m_prompts.answerMessage(IDOK).answerMessage(IDOK);
    click(screen, screen::kSaveButton);
    settle();

    EXPECT_EQ(m_prompts.messageTexts(), (QStringList{kWarning, QString::fromUtf16(screen::kFatalError)}));
    EXPECT_FALSE(m_frame->IsInClass());
    // The archive can be read without a login, so the check works although the class has been
    // left.
    const QString saved = classXml();
    EXPECT_TRUE(saved.contains(u"単元コード=\"U30-1\""_qs)) << "the old test's units and scores are kept";
    EXPECT_TRUE(saved.contains(u"得点1"_qs));
    EXPECT_FALSE(saved.contains(u"133010300100"_qs));
}

// The failure comes while the page is being built. It is told later, from the event loop, so this
// test cannot use openScreen(), which expects a usable page right after the click.
TEST_F(TestSettingsScreenTest, AMasterThatCannotBeReadLogsOutOnceTheScreenIsUp) {
    ASSERT_TRUE(QFile::remove(common::GetBaseArchivePath()));
    // Removing the file is not enough here: the master document read earlier is released as well,
    // so that the page cannot be filled from memory.
    store::MyXmlRWApp::ReleaseXML(common::GetBaseArchivePath(), u"BaseXML.xml"_qs);
    click(menu(), app::kSettingButton);

    // The answer waits in the queue until the message comes, which is after the click has
    // returned.
    m_prompts.answerMessage(IDOK);
    click(*menu().settingPage(), app::kTestSettings);
    EXPECT_TRUE(m_prompts.messages().empty()) << "not while the shell puts the screen up";
    // The message once the screen is up, the logout after the handler that said it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_frame->IsInClass(); }, 5000));
    EXPECT_EQ(m_prompts.messageTexts(), QStringList{QString::fromUtf16(screen::kFatalError)});
}

// IDCANCEL at the warning ends the save before anything is written. The same screen object stays,
// with the edits on it, so the user can go on or press 保存 again.
TEST_F(TestSettingsScreenTest, RefusingTheWarningChangesNothing) {
    CChgCfgExamScreenBottom& screen = openScreen();
    const QString before = classXml();
    changeArithmetic(*screen.page());

    m_prompts.answerMessage(IDCANCEL);
    click(screen, screen::kSaveButton);
    settle();

    EXPECT_EQ(classXml(), before);
    EXPECT_EQ(shownScreen(), &screen);
    EXPECT_FALSE(screen.page()->model().CollectChanges().empty()) << "the edits stay on the screen";
}

// Edits two subjects, refuses the question of 取消 once and accepts it the second time. The screen
// is not rebuilt: the checks after both clicks go through the same page reference.
TEST_F(TestSettingsScreenTest, CancelPutsBackTheLoadedChoicesWithoutReading) {
    CChgCfgExamScreenBottom& screen = openScreen();
    CChgCfgExamScreen& page = *screen.page();
    // Read before the edit, to compare with what 取消 puts back.
    const QString loadedKind = list(page, page::kRows[kTestSettingsArithmeticRow].kindList).currentText();
    changeArithmetic(page);
    click(page, page::kRows[kScienceRow].use);
    // 理科 starts out unused, so one click ticks it. This guards the check further down that 取消
    // unticks it again.
    ASSERT_TRUE(page.itemAs<QCheckBox>(page::kRows[kScienceRow].use)->isChecked());
    // Gone from the file, so a reading would show it.
    store::XmlTableCursor c;
    ASSERT_TRUE(classdata::OpenDocument(c, m_archive, u"class.xml"_qs));
    ASSERT_TRUE(c.Delete(u"テスト設定"_qs, u"[@教科コード=\"30\"]"_qs));
    c.Close();

    m_prompts.answerMessage(IDCANCEL);
    click(screen, screen::kCancelButton);
    EXPECT_FALSE(page.model().CollectChanges().empty()) << "refused: nothing put back";

    m_prompts.answerMessage(IDOK);
    click(screen, screen::kCancelButton);
    EXPECT_TRUE(page.model().CollectChanges().empty());
    EXPECT_FALSE(page.itemAs<QCheckBox>(page::kRows[kScienceRow].use)->isChecked());
    EXPECT_EQ(list(page, page::kRows[kTestSettingsArithmeticRow].kindList).currentText(), loadedKind);
    EXPECT_TRUE(page.model().GetSubject(kTestSettingsArithmeticRow)->used) << "as loaded, not as the file now says";
    // Asked once for each click, the refused one and the accepted one.
    EXPECT_EQ(m_prompts.messageTexts(), QStringList(2, QString::fromUtf16(screen::kDiscardQuestion)));
}

// Two of the three answers on the way out: IDCANCEL keeps the screen and its edits, IDNO leaves
// without writing. IDYES has the next test.
TEST_F(TestSettingsScreenTest, LeavingWithChangesAsks) {
    CChgCfgExamScreenBottom& screen = openScreen();
    const QString before = classXml();
    changeArithmetic(*screen.page());
    const QString question = QString::fromUtf16(screen::kEditedQuestion);

    m_prompts.answerMessage(IDCANCEL);
    click(*menu().settingPage(), app::kClassSettings);
    EXPECT_EQ(shownScreen(), &screen) << "cancelled: the screen stays";

    m_prompts.answerMessage(IDNO);
    // The same click asks again, because the cancelled one left the edits in place.
    click(*menu().settingPage(), app::kClassSettings);
    settle();
    // With another page shown the cast gives nullptr, which also differs from &screen. The check
    // fails just when this very screen is still up.
    EXPECT_NE(dynamic_cast<CChgCfgExamScreenBottom*>(shownScreen()), &screen) << "not saved: the screen is left";
    EXPECT_EQ(classXml(), before);
    EXPECT_EQ(m_prompts.messageTexts(), QStringList(2, question));
}

// Saving on the way out goes through the same warning as 保存, so two answers are needed: IDYES to
// save, then IDOK to the warning.
TEST_F(TestSettingsScreenTest, LeavingAndSavingWritesTheChanges) {
    CChgCfgExamScreenBottom& screen = openScreen();
    changeArithmetic(*screen.page());

    m_prompts.answerMessage(IDYES).answerMessage(IDOK);
    click(*menu().settingPage(), app::kClassSettings);
    settle();

    // The order counts: the question about leaving comes first, the warning once saving is chosen.
    EXPECT_EQ(m_prompts.messageTexts(), (QStringList{QString::fromUtf16(screen::kEditedQuestion), kWarning}));
    EXPECT_TRUE(classXml().contains(u"単元コード=\"133010300100\""_qs));
    EXPECT_EQ(dynamic_cast<CChgCfgExamScreenBottom*>(shownScreen()), nullptr) << "the class settings are shown";
}

// Unticks the three subjects in use and leaves with a save. The save goes through, but the move to
// the class settings does not: the test settings are shown again, since the class has no subject.
TEST_F(TestSettingsScreenTest, AClassLeftWithoutSubjectsStaysOnTheTestSettings) {
    CChgCfgExamScreen& page = *openScreen().page();
    for (const int row : {kTestSettingsJapaneseRow, kTestSettingsArithmeticRow, kTestSettingsMusicRow}) {
        click(page, page::kRows[static_cast<size_t>(row)].use);
    }

    m_prompts.answerMessage(IDYES).answerMessage(IDOK);
    click(*menu().settingPage(), app::kClassSettings);
    settle();

    EXPECT_TRUE(context().screen().classSubjects.empty());
    EXPECT_NE(dynamic_cast<CChgCfgExamScreenBottom*>(shownScreen()), nullptr) << "no subject to work on yet";
    // Dropping a subject also deletes its units, here those of 国語.
    EXPECT_FALSE(classXml().contains(u"単元コード=\"U10-1\""_qs));
}

// Follows a term from the popup into the page's model and from there into the file. 適用 changes the
// model; the row is in the archive after 保存.
TEST_F(TestSettingsScreenTest, ThePopupRegistersATermTestThatTheSaveWrites) {
    CChgCfgExamScreenBottom& screen = openScreen();
    CChgCfgExamScreen& page = *screen.page();
    using namespace termpopup;
    // Without a qualifier kRows is the popup's table with one row for each term slot; the subjects
    // are in page::kRows. Index 2 is the term with code 3, so GetTermByCode(3) below means the
    // same slot.
    const RowIds& third = kRows[2];
    ScriptedDialogs dialogs;
    // Opened and closed without changes: nothing is asked.
    dialogs.answer(termpopup::kTemplate, [](platform::ui::Dialog& popup) {
        popup.notifyCommand(kCancelButton, platform::ui::BN_CLICKED);
        return IDCANCEL;
    });
    click(page, page::kRows[kTestSettingsJapaneseRow].setButton);
    EXPECT_TRUE(m_prompts.messages().empty());

    dialogs.answer(termpopup::kTemplate, [&](platform::ui::Dialog& dialog) {
        // A cast to a reference throws std::bad_cast if another dialog was opened, so there is no
        // null to check for.
        auto& popup = dynamic_cast<CPopupTermSet&>(dialog);
        EXPECT_EQ(popup.itemText(kTermSystem), u"３学期制"_qs);
        EXPECT_EQ(popup.itemText(kSubjectName), u"国語"_qs);
        EXPECT_EQ(popup.itemText(third.label), u"3"_qs);
        EXPECT_FALSE(popup.itemAs<QCheckBox>(third.registerCheck)->isChecked());
        // A term that is not registered has its lists disabled. The click on registerCheck
        // therefore comes before the choices.
        EXPECT_FALSE(popup.item(third.kindList)->isEnabled());
        click(popup, third.registerCheck);
        EXPECT_TRUE(choose(popup, third.kindList, u"単元テスト（学期刊）"_qs));
        EXPECT_TRUE(choose(popup, third.textbookList, u"翠嶺書院"_qs));

        // 上下刊 for a moment: two volumes, and the third row has no slot.
        list(popup, kIssueTypeList).setCurrentIndex(1);
        // The popup acts on this notification, so it is sent by hand after the index is set.
        popup.notifyCommand(kIssueTypeList, platform::ui::CBN_EX_SELCHANGE_DELAYED);
        EXPECT_EQ(popup.itemText(kRows[0].label), u"前期"_qs);
        EXPECT_EQ(popup.itemText(kRows[1].label), u"後期"_qs);
        // Two volumes fill the slots 前期 and 後期. The third row shows "-" and cannot be registered
        // while that lasts.
        EXPECT_EQ(popup.itemText(third.label), u"-"_qs);
        EXPECT_FALSE(popup.item(third.registerCheck)->isEnabled());
        list(popup, kIssueTypeList).setCurrentIndex(0);
        popup.notifyCommand(kIssueTypeList, platform::ui::CBN_EX_SELCHANGE_DELAYED);
        // Going back to the first issue type brings the third term's tick back: switching hides
        // the slot but does not clear it.
        EXPECT_TRUE(popup.itemAs<QCheckBox>(third.registerCheck)->isChecked()) << "the term slots kept their state";

        m_prompts.answerMessage(IDOK);
        popup.notifyCommand(kApplyButton, platform::ui::BN_CLICKED);
        return IDOK;
    });
    click(page, page::kRows[kTestSettingsJapaneseRow].setButton);
    EXPECT_EQ(m_prompts.messageTexts(), QStringList{QString::fromUtf16(kApplyQuestion)});
    // The popup's 適用 has already changed the page's model, though nothing has been saved yet.
    const _stTestTerm* slot = page.model().GetSubject(kTestSettingsJapaneseRow)->GetTermByCode(3);
    ASSERT_TRUE(slot->registered);
    ASSERT_NE(slot->GetSelectedTest(), nullptr);
    EXPECT_EQ(slot->GetSelectedTest()->testCode, u"1310101"_qs);

    // 算数 of the class has a kind its grade's master lacks: chosen anew, or the save asks for it.
    changeArithmetic(page);
    m_prompts.answerMessage(IDOK);
    click(screen, screen::kSaveButton);
    settle();
    // Just the last message is compared, since the popup's question is in the list before it.
    EXPECT_EQ(m_prompts.messageTexts().back(), kWarning);
    const QString saved = classXml();
    // The search text holds the attributes in the order in which the row is written. 教科コード 10 is
    // 国語 and 期コード 3 the term registered above.
    EXPECT_TRUE(
        saved.contains(u"<R_テスト設定 使用フラグ=\"1\" 登録フラグ=\"1\" テストコード=\"1310101\" 教科コード=\"10\" "
                       u"期コード=\"3\""_qs));
    EXPECT_TRUE(saved.contains(u"単元コード=\"U10-1\""_qs)) << "terms 1 and 2 keep their units";
}

// 取消 in the popup asks before it drops edits. Refused, the popup stays open with them; accepted,
// the subject is as it was when the popup was opened.
TEST_F(TestSettingsScreenTest, CancellingThePopupPutsTheSubjectBack) {
    CChgCfgExamScreenBottom& screen = openScreen();
    CChgCfgExamScreen& page = *screen.page();
    using namespace termpopup;
    ScriptedDialogs dialogs;
    dialogs.answer(termpopup::kTemplate, [&](platform::ui::Dialog& popup) {
        // Term 1 is registered in the class, so this click unregisters it. The check that it is
        // registered at the end proves that it was put back.
        click(popup, kRows[0].registerCheck);
        m_prompts.answerMessage(IDCANCEL);
        popup.notifyCommand(kCancelButton, platform::ui::BN_CLICKED);
        EXPECT_TRUE(dynamic_cast<CPopupTermSet&>(popup).HasChanges()) << "refused: the edits stay";
        m_prompts.answerMessage(IDOK);
        popup.notifyCommand(kCancelButton, platform::ui::BN_CLICKED);
        return IDCANCEL;
    });
    click(page, page::kRows[kTestSettingsJapaneseRow].setButton);

    EXPECT_EQ(m_prompts.messageTexts(), QStringList(2, QString::fromUtf16(kDiscardQuestion)));
    EXPECT_TRUE(page.model().GetSubject(kTestSettingsJapaneseRow)->GetTermByCode(1)->registered);
    EXPECT_TRUE(page.model().CollectChanges().empty());
}

// Writes the settings file twice, first to a path that is too long and then to a usable one. Each
// click asks for a file once and ends with one message.
TEST_F(TestSettingsScreenTest, TheSettingsFileIsWrittenWhereTheUserSays) {
    // A program that cannot read whole settings files offers only their writing.
    settings::InstallWholeSettingsFileImport({});
    CChgCfgExamScreen& page = *openScreen().page();
    ASSERT_TRUE(page.item(page::kExportButton)->isEnabled());
    EXPECT_FALSE(page.item(page::kImportButton)->isEnabled()) << "no whole-file import installed";

    // The name alone has 230 + 4 = 234 characters, and the folder's path comes in front of it.
    const QString tooLong = m_program.file(QString(230, u'a') + u".zip"_qs);
    m_prompts.answerFile(tooLong).answerMessage(IDOK);
    click(page, page::kExportButton);
    EXPECT_FALSE(QFile::exists(tooLong));

    const QString path = m_program.file(u"settings.zip"_qs);
    m_prompts.answerFile(path).answerMessage(IDOK);
    click(page, page::kExportButton);
    ASSERT_EQ(m_prompts.fileQuestions().size(), 2u);
    // The name offered to the user is built from the class: 3年1組 goes between the brackets.
    EXPECT_EQ(m_prompts.fileQuestions().back().fileName, u"クラス設定データ(3年1組).zip"_qs);
    EXPECT_EQ(m_prompts.messageTexts(),
              (QStringList{QString::fromUtf16(page::kPathTooLong), QString::fromUtf16(page::kExported)}));
    EXPECT_TRUE(QFile::exists(path));
    // The text looked for runs from the unit code into the pupil attribute, so it matches a score
    // row and not the unit U30-1 itself, which may be in the file.
    EXPECT_FALSE(readEntry(path, u"class.xml"_qs).contains(u"U30-1\" 児童ID"_qs)) << "no scores in the file";
    EXPECT_TRUE(menu().isEnabled());
}

// Offers the popup three choices that must leave the slot alone: an archive that is no settings
// file, one that is too large when unpacked, and no file at all.
TEST_F(TestSettingsScreenTest, ThePopupTakesASlotOnlyFromASettingsFile) {
    CChgCfgExamScreen& page = *openScreen().page();
    // A settings file of this class whose class document inflates to a GB.
    const QString file = m_program.file(u"settings.zip"_qs);
    ASSERT_EQ(WriteClassSettingsFile(m_archive, file), SettingsFileWrite::Written);
    // A copy of a proper settings file in which class.xml is replaced, so the size is the one
    // thing wrong with it. 1024 * 1024 * 1024 is 1,073,741,824 bytes, which fits into an unsigned
    // int.
    const QString inflating = m_program.write(
        u"inflating.zip"_qs, tests::craftedCopy(file, common::GetConfig().archivePassword(), u"class.xml"_qs,
                                                tests::inflatingEntry({}, 1024U * 1024 * 1024)));
    using namespace termpopup;
    const RowIds& first = kRows[0];
    ScriptedDialogs dialogs;
    dialogs.answer(termpopup::kTemplate, [&](platform::ui::Dialog& popup) {
        EXPECT_TRUE(popup.item(first.importButton)->isEnabled());
        // The class archive itself is no settings file, a file past the bounds is named as such; a cancelled
        // choice changes nothing.
        for (const QString& refused : {m_archive, inflating}) {
            // Each refused file needs two answers, one for the file dialog and one for the message
            // that names the reason.
            m_prompts.answerFile(refused).answerMessage(IDOK);
            click(popup, first.importButton);
        }
        // std::nullopt stands for a file dialog that was cancelled. No message follows, so none is
        // queued.
        m_prompts.answerFile(std::nullopt);
        click(popup, first.importButton);
        // The button's caption tells the slot's state: the import caption means no file is held,
        // the release caption that one is.
        EXPECT_EQ(popup.itemText(first.importButton), QString::fromUtf16(kImportCaption));
        EXPECT_FALSE(dynamic_cast<CPopupTermSet&>(popup).HasChanges());
        popup.notifyCommand(kCancelButton, platform::ui::BN_CLICKED);
        return IDCANCEL;
    });
    click(page, page::kRows[kTestSettingsJapaneseRow].setButton);
    // Two messages in all. The cancelled choice adds none, and neither does 取消, since the popup
    // has no changes.
    EXPECT_EQ(m_prompts.messageTexts(), (QStringList{u"設定ファイルが不正です。\n設定ファイル：\n　"_qs + m_archive,
                                                     store::ArchiveTooLargeMessage(inflating)}));
    EXPECT_TRUE(page.model().GetSubject(kTestSettingsJapaneseRow)->GetTermByCode(1)->settingsFile.isEmpty());
}

// Runs the refusals first, on one and the same page, and the import that succeeds last, because
// that one deletes the scores and rebuilds the screen.
TEST_F(TestSettingsScreenTest, ASettingsFileIsReadIntoTheClassAfterTwoConfirmations) {
    settings::InstallWholeSettingsFileImport(accounts::ImportClassSettingsFile);
    const QString file = m_program.file(u"settings.zip"_qs);
    ASSERT_EQ(WriteClassSettingsFile(m_archive, file), SettingsFileWrite::Written);
    CChgCfgExamScreen* page = openScreen().page();
    for (const int id : {page::kBrowseButton, page::kImportButton, page::kFileEdit}) {
        EXPECT_TRUE(page->item(id)->isEnabled()) << id;
    }
    // Files that cannot be read, and a refused confirmation: the class keeps its scores.
    struct Refusal {
        // The text put into the file edit before the import button is clicked.
        QString path;
        // One answer for each expected message, in the order in which they appear.
        std::vector<int> answers;
        // The messages of this one click, compared as a whole.
        QStringList messages;
    };
    const QString question = QString::fromUtf16(page::kImportQuestion);
    const QString confirmation = QString::fromUtf16(page::kImportConfirmation);
    // The settings file with its class document inflating to a GB.
    const QString inflating = m_program.write(
        u"inflating.zip"_qs, tests::craftedCopy(file, common::GetConfig().archivePassword(), u"class.xml"_qs,
                                                tests::inflatingEntry({}, 1024U * 1024 * 1024)));
    // From no path and a missing file, through an archive that is no settings file and one that is
    // too large, to a good file whose second confirmation is refused. The first four end before
    // any question is asked.
    const Refusal refusals[] = {
        {{}, {IDOK}, {QString::fromUtf16(page::kNoSettingsFile)}},
        {m_program.file(u"none.zip"_qs), {IDOK}, {QString::fromUtf16(page::kSettingsFileMissing)}},
        {m_archive, {IDOK}, {QString::fromUtf16(page::kImportFailed)}},
        {inflating, {IDOK}, {store::ArchiveTooLargeMessage(inflating)}},
        {file, {IDOK, IDCANCEL}, {question, confirmation}},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.path.toStdString());
        // The prompts collect messages over the whole test. Taking the count first lets mid(shown)
        // cut out those of this round.
        const qsizetype shown = m_prompts.messageTexts().size();
        page->setItemText(page::kFileEdit, r.path);
        for (const int answer : r.answers) {
            m_prompts.answerMessage(answer);
        }
        click(*page, page::kImportButton);
        EXPECT_EQ(m_prompts.messageTexts().mid(shown), r.messages);
        // A refused import must not leave the menu disabled.
        EXPECT_TRUE(menu().isEnabled());
    }
    // One look after all the rounds is enough: had any of them imported, the scores would be gone.
    EXPECT_TRUE(classXml().contains(u"U30-1\" 児童ID"_qs));

    const qsizetype shown = m_prompts.messageTexts().size();
    m_prompts.answerFile(file);
    click(*page, page::kBrowseButton);
    // Browsing just fills in the path; the import itself still needs its own button.
    EXPECT_EQ(page->itemText(page::kFileEdit), file);
    m_prompts.answerMessage(IDOK).answerMessage(IDOK);
    click(*page, page::kImportButton);
    settle();
    EXPECT_EQ(m_prompts.messageTexts().mid(shown), (QStringList{question, confirmation}));
    const QString saved = classXml();
    EXPECT_FALSE(saved.contains(u"U30-1\" 児童ID"_qs)) << "the scores of the old tests are gone";
    EXPECT_TRUE(saved.contains(u"<R_名簿"_qs)) << "the pupils stay";
    EXPECT_TRUE(menu().isEnabled());
    // The import enters the page again, so the rebuilt screen is fetched and the old page pointer
    // is not used any more.
    auto* rebuilt = dynamic_cast<CChgCfgExamScreenBottom*>(shownScreen());
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_TRUE(rebuilt->page()->model().CollectChanges().empty());
    // Takes the import out again for the tests that run after this one.
    settings::InstallWholeSettingsFileImport({});
}

// One teacher row in mini_class.xml is enough to disable the three controls of the import,
// although an import is installed. Writing a settings file stays possible.
TEST_F(TestSettingsScreenTest, AClassWithSpecialSubjectTeachersReadsNoSettingsFile) {
    settings::InstallWholeSettingsFileImport(accounts::ImportClassSettingsFile);
    store::XmlTableCursor c;
    ASSERT_TRUE(classdata::OpenDocument(c, m_archive, u"mini_class.xml"_qs));
    // Added after the login but before the page is opened; the page has to find the row when it
    // sets up its controls.
    AddRow(c, u"クラス情報"_qs, {{u"ID"_qs, u"1"_qs}}, {{u"担任氏名"_qs, u"専科 一郎"_qs}, {u"ID"_qs, u"1"_qs}});
    ASSERT_TRUE(c.Save());
    c.Close();
    CChgCfgExamScreen* page = openScreen().page();
    for (const int id : {page::kBrowseButton, page::kImportButton, page::kFileEdit}) {
        EXPECT_FALSE(page->item(id)->isEnabled()) << id;
    }
    EXPECT_TRUE(page->item(page::kExportButton)->isEnabled());
    settings::InstallWholeSettingsFileImport({});
}

// Edits given up write nothing: cancelled and then saved, or left with No; the screen opened again shows the class's
// tests as stored.
TEST_F(TestSettingsScreenTest, EditsCancelledOrLeftWithNoWriteNothing) {
    // 算数 first chosen as its grade's master has it, so that the class's choices are complete.
    changeArithmetic(*openScreen().page());
    m_prompts.answerMessage(IDOK);
    click(*dynamic_cast<CChgCfgExamScreenBottom*>(shownScreen()), screen::kSaveButton);
    settle();
    // Covers the stored files of the archive and not just class.xml, so a write to another
    // document would be noticed too.
    const StoredFiles before = storedFiles(m_archive);
    // Makes the same two edits on whichever page it is given. It works by clicking boxes over, so
    // 理科 must be unused and the third term of 国語 unregistered when it starts; the second call thus
    // relies on the first edits having been given up.
    const auto edit = [&](CChgCfgExamScreen& page) {
        click(page, page::kRows[kScienceRow].use);
        // A third term of 国語 registered in the popup and applied.
        using namespace termpopup;
        // Lives for one call, so each edit answers its own popup.
        ScriptedDialogs dialogs;
        dialogs.answer(termpopup::kTemplate, [&](platform::ui::Dialog& popup) {
            click(popup, kRows[2].registerCheck);
            EXPECT_TRUE(choose(popup, kRows[2].kindList, u"単元テスト（学期刊）"_qs));
            EXPECT_TRUE(choose(popup, kRows[2].textbookList, u"翠嶺書院"_qs));
            m_prompts.answerMessage(IDOK);
            popup.notifyCommand(kApplyButton, platform::ui::BN_CLICKED);
            return IDOK;
        });
        click(page, page::kRows[kTestSettingsJapaneseRow].setButton);
        EXPECT_TRUE(page.model().GetSubject(kTestSettingsJapaneseRow)->GetTermByCode(3)->registered);
    };
    const qsizetype asked = m_prompts.messageTexts().size();
    auto* screen = dynamic_cast<CChgCfgExamScreenBottom*>(shownScreen());
    ASSERT_NE(screen, nullptr);
    edit(*screen->page());
    m_prompts.answerMessage(IDOK);
    click(*screen, screen::kCancelButton);
    // 保存 still gives its warning after the 取消, although there is nothing left to write.
    m_prompts.answerMessage(IDOK);
    click(*screen, screen::kSaveButton);
    settle();
    EXPECT_EQ(storedFiles(m_archive), before) << "cancelled, then saved";

    // Fetched again, because that save has put up a new screen even with no change to write.
    screen = dynamic_cast<CChgCfgExamScreenBottom*>(shownScreen());
    ASSERT_NE(screen, nullptr);
    edit(*screen->page());
    m_prompts.answerMessage(IDNO);
    click(*menu().settingPage(), app::kClassSettings);
    settle();
    EXPECT_EQ(storedFiles(m_archive), before) << "left with No";
    click(*menu().settingPage(), app::kTestSettings);
    screen = dynamic_cast<CChgCfgExamScreenBottom*>(shownScreen());
    ASSERT_NE(screen, nullptr);
    // Opening the screen again loads it from the class, so the unticked 理科 shows that the edits
    // were not kept in memory either.
    EXPECT_FALSE(screen->page()->itemAs<QCheckBox>(page::kRows[kScienceRow].use)->isChecked());
    EXPECT_FALSE(screen->page()->model().GetSubject(kTestSettingsJapaneseRow)->GetTermByCode(3)->registered);
    // Five messages: the popup's question, 取消 and the warning of 保存 in the first round, then the
    // popup's question and the one about leaving in the second.
    EXPECT_EQ(m_prompts.messageTexts().mid(asked),
              (QStringList{QString::fromUtf16(termpopup::kApplyQuestion), QString::fromUtf16(screen::kDiscardQuestion),
                           kWarning, QString::fromUtf16(termpopup::kApplyQuestion),
                           QString::fromUtf16(screen::kEditedQuestion)}));
}

// 理科 has no template of its own: a term of the teacher's own tests (自作（他社）) has nothing left to choose, is
// applied and saved without its old units.
TEST_F(TestSettingsScreenTest, ATermOfOwnTestsInASubjectWithoutTemplatesIsApplied) {
    // Saved first so that 算数 is complete; otherwise the later save would ask for its test.
    changeArithmetic(*openScreen().page());
    m_prompts.answerMessage(IDOK);
    click(*dynamic_cast<CChgCfgExamScreenBottom*>(shownScreen()), screen::kSaveButton);
    settle();
    auto* screen = dynamic_cast<CChgCfgExamScreenBottom*>(shownScreen());
    ASSERT_NE(screen, nullptr);
    CChgCfgExamScreen& page = *screen->page();
    const page::RowIds& science = page::kRows[kScienceRow];
    // 理科 is put into use first and then set to be chosen per term. After that its button for the
    // popup is enabled.
    click(page, science.use);
    click(page, science.perTerm);
    ASSERT_TRUE(page.item(science.setButton)->isEnabled());

    using namespace termpopup;
    ScriptedDialogs dialogs;
    dialogs.answer(termpopup::kTemplate, [&](platform::ui::Dialog& popup) {
        click(popup, kRows[0].registerCheck);
        // The teacher's own tests take the place of a kind and a textbook, so 適用 follows without
        // any choice from the lists.
        click(popup, kRows[0].selfMade);
        EXPECT_TRUE(popup.itemAs<QRadioButton>(kRows[0].selfMade)->isChecked());
        m_prompts.answerMessage(IDOK);
        popup.notifyCommand(kApplyButton, platform::ui::BN_CLICKED);
        return IDOK;
    });
    const qsizetype asked = m_prompts.messageTexts().size();
    click(page, science.setButton);
    EXPECT_EQ(m_prompts.messageTexts().mid(asked), QStringList{QString::fromUtf16(kApplyQuestion)});
    const _stTestTerm* slot = page.model().GetSubject(kScienceRow)->GetTermByCode(1);
    ASSERT_TRUE(slot->registered);
    EXPECT_EQ(slot->chosenPublisher, kSelfMadePublisher);
    // The slot has a selected test even though none was picked from a list, which is what lets 適用
    // accept it.
    ASSERT_NE(slot->GetSelectedTest(), nullptr);

    m_prompts.answerMessage(IDOK);
    click(*screen, screen::kSaveButton);
    settle();
    EXPECT_EQ(m_prompts.messageTexts().back(), kWarning);
    const QString saved = classXml();
    // 教科コード 40 is 理科. The text ends inside テスト発行会社, whose value begins with 0. If it is not found,
    // up to 300 characters of the file around the row are printed, starting 80 before the match.
    EXPECT_TRUE(
        saved.contains(u"<R_テスト設定 使用フラグ=\"1\" 登録フラグ=\"1\" テストコード=\"\" 教科コード=\"40\" "
                       u"期コード=\"1\"><使用フラグ>1</使用フラグ><登録フラグ>1</登録フラグ><テスト発行会社>0<"_qs))
        << saved.mid(saved.indexOf(u"教科コード=\"40\" 期コード=\"1\""_qs) - 80, 300).toStdString();
}

// A term's tests taken from a settings file in the popup and then given up with the screen's 取消: the next save
// writes nothing, the class keeps its scores.
TEST_F(TestSettingsScreenTest, AnImportGivenUpWithCancelIsNotReadOnTheNextSave) {
    // Follows a path that the popup has put into the model: 取消 on the screen must remove it there,
    // or the next 保存 would read the file and replace the term's data.
    changeArithmetic(*openScreen().page());
    m_prompts.answerMessage(IDOK);
    click(*dynamic_cast<CChgCfgExamScreenBottom*>(shownScreen()), screen::kSaveButton);
    settle();
    const QString file = m_program.file(u"settings.zip"_qs);
    ASSERT_EQ(WriteClassSettingsFile(m_archive, file), SettingsFileWrite::Written);
    // Taken after the preparing save and before the popup, so that any write from here on shows
    // up.
    const StoredFiles before = storedFiles(m_archive);
    auto* screen = dynamic_cast<CChgCfgExamScreenBottom*>(shownScreen());
    ASSERT_NE(screen, nullptr);
    CChgCfgExamScreen& page = *screen->page();

    using namespace termpopup;
    ScriptedDialogs dialogs;
    dialogs.answer(termpopup::kTemplate, [&](platform::ui::Dialog& popup) {
        // Queued before the click, since the import button asks for the file at once.
        m_prompts.answerFile(file);
        click(popup, kRows[0].importButton);
        EXPECT_EQ(popup.itemText(kRows[0].importButton), QString::fromUtf16(kReleaseCaption));
        m_prompts.answerMessage(IDOK);
        popup.notifyCommand(kApplyButton, platform::ui::BN_CLICKED);
        return IDOK;
    });
    click(page, page::kRows[kTestSettingsJapaneseRow].setButton);
    // Up to the save the slot holds the path of the file, and the class itself has not been
    // changed.
    ASSERT_EQ(page.model().GetSubject(kTestSettingsJapaneseRow)->GetTermByCode(1)->settingsFile, file);

    m_prompts.answerMessage(IDOK);
    click(*screen, screen::kCancelButton);
    // An empty path means that the slot has no file to read.
    EXPECT_TRUE(page.model().GetSubject(kTestSettingsJapaneseRow)->GetTermByCode(1)->settingsFile.isEmpty());
    EXPECT_TRUE(page.model().CollectChanges().empty());

    m_prompts.answerMessage(IDOK);
    click(*screen, screen::kSaveButton);
    settle();
    EXPECT_EQ(storedFiles(m_archive), before);
}

// A term's tests taken from a settings file in the popup, and the file no settings file any more when 保存 applies
// it: the apply refuses it and says why, and nothing else is said; the class stays as it was.
TEST_F(TestSettingsScreenTest, ASettingsFileRefusedAtTheSaveIsToldOnce) {
    // The file is good when the popup takes it and spoiled before 保存, so the refusal must come
    // from the apply, which reads it again.
    changeArithmetic(*openScreen().page());
    m_prompts.answerMessage(IDOK);
    click(*dynamic_cast<CChgCfgExamScreenBottom*>(shownScreen()), screen::kSaveButton);
    settle();
    const QString file = m_program.file(u"settings.zip"_qs);
    ASSERT_EQ(WriteClassSettingsFile(m_archive, file), SettingsFileWrite::Written);
    auto* screen = dynamic_cast<CChgCfgExamScreenBottom*>(shownScreen());
    ASSERT_NE(screen, nullptr);
    CChgCfgExamScreen& page = *screen->page();

    using namespace termpopup;
    ScriptedDialogs dialogs;
    dialogs.answer(termpopup::kTemplate, [&](platform::ui::Dialog& popup) {
        m_prompts.answerFile(file);
        click(popup, kRows[0].importButton);
        m_prompts.answerMessage(IDOK);
        popup.notifyCommand(kApplyButton, platform::ui::BN_CLICKED);
        return IDOK;
    });
    click(page, page::kRows[kTestSettingsJapaneseRow].setButton);
    ASSERT_EQ(page.model().GetSubject(kTestSettingsJapaneseRow)->GetTermByCode(1)->settingsFile, file);
    // Another program wrote over the file meanwhile.
    m_program.write(u"settings.zip"_qs, QByteArray("not a settings file"));

    // Taken after the file was overwritten and before the save, so it holds the class as the
    // refused apply must leave it.
    const StoredFiles before = storedFiles(m_archive);
    const qsizetype asked = m_prompts.messageTexts().size();
    // One answer for the warning and one for the refusal. A general error on top of them would
    // make the list below longer.
    m_prompts.answerMessage(IDOK).answerMessage(IDOK);
    click(*screen, screen::kSaveButton);
    settle();
    EXPECT_EQ(m_prompts.messageTexts().mid(asked),
              (QStringList{kWarning, u"設定ファイルが不正です。\n設定ファイル：\n　"_qs + file}));
    // No answer left over means that both messages were really asked for.
    EXPECT_TRUE(m_prompts.allAnswersUsed());
    EXPECT_EQ(storedFiles(m_archive), before);
}

// A term registered, taken from a settings file and unregistered again in the popup is as it was: the save writes
// nothing and takes none of the term's data.
TEST_F(TestSettingsScreenTest, ATermUnregisteredAfterAnImportReadsNoFile) {
    // Prepares a class whose second term of 国語 is unregistered and a file in which it is
    // registered. Registering, importing and unregistering in the popup must then come out as no
    // change.
    changeArithmetic(*openScreen().page());
    m_prompts.answerMessage(IDOK);
    click(*dynamic_cast<CChgCfgExamScreenBottom*>(shownScreen()), screen::kSaveButton);
    settle();
    // The file registers 国語's second term; the class gives it up.
    const QString file = m_program.file(u"settings.zip"_qs);
    // Written before the term is given up, so the file still has it registered.
    ASSERT_EQ(WriteClassSettingsFile(m_archive, file), SettingsFileWrite::Written);
    using namespace termpopup;
    // Index 1 is the term with code 2.
    const RowIds& second = kRows[1];
    {
        // The block ends this set of dialog answers before the second one is made for the next
        // popup.
        ScriptedDialogs dialogs;
        dialogs.answer(termpopup::kTemplate, [&](platform::ui::Dialog& popup) {
            // The term is registered at this point, so the click gives it up.
            click(popup, second.registerCheck);
            m_prompts.answerMessage(IDOK);
            popup.notifyCommand(kApplyButton, platform::ui::BN_CLICKED);
            return IDOK;
        });
        auto* screen = dynamic_cast<CChgCfgExamScreenBottom*>(shownScreen());
        ASSERT_NE(screen, nullptr);
        click(*screen->page(), page::kRows[kTestSettingsJapaneseRow].setButton);
        m_prompts.answerMessage(IDOK);
        click(*screen, screen::kSaveButton);
        settle();
    }
    // The starting point is the class without its second term, so it is taken after that save.
    const StoredFiles before = storedFiles(m_archive);
    auto* screen = dynamic_cast<CChgCfgExamScreenBottom*>(shownScreen());
    ASSERT_NE(screen, nullptr);
    CChgCfgExamScreen& page = *screen->page();
    ASSERT_FALSE(page.model().GetSubject(kTestSettingsJapaneseRow)->GetTermByCode(2)->registered);

    ScriptedDialogs dialogs;
    dialogs.answer(termpopup::kTemplate, [&](platform::ui::Dialog& popup) {
        click(popup, second.registerCheck);
        m_prompts.answerFile(file);
        click(popup, second.importButton);
        EXPECT_EQ(popup.itemText(second.importButton), QString::fromUtf16(kReleaseCaption));
        // Unregistering also lets go of the file: the caption goes back to the import one. A path
        // left in the slot would still count as something to read at the save.
        click(popup, second.registerCheck);
        EXPECT_EQ(popup.itemText(second.importButton), QString::fromUtf16(kImportCaption));
        // The term is as it was: 適用 asks nothing.
        const size_t asked = m_prompts.messages().size();
        popup.notifyCommand(kApplyButton, platform::ui::BN_CLICKED);
        EXPECT_EQ(m_prompts.messages().size(), asked);
        return IDOK;
    });
    click(page, page::kRows[kTestSettingsJapaneseRow].setButton);
    EXPECT_TRUE(page.model().CollectChanges().empty());

    m_prompts.answerMessage(IDOK);
    click(*screen, screen::kSaveButton);
    settle();
    EXPECT_EQ(storedFiles(m_archive), before);
}

// A settings file of a two-term class read into this three-term class: refused while pupils have moral evaluations
// per term, taken once they have none; the term the class remembered (its third) becomes one of its two.
TEST_F(TestSettingsScreenTest, ASettingsFileOfAnotherTermDivision) {
    // The same file is imported twice: refused while a pupil has a moral evaluation for a term,
    // then accepted after the row is deleted.
    settings::InstallWholeSettingsFileImport(accounts::ImportClassSettingsFile);
    // A second class, made just as the source of a settings file with two terms. The logged-in
    // class stays the one in m_archive.
    const QString twoTerms = makeClass({.className = u"2"_qs, .termDivision = 2});
    const QString file = m_program.file(u"settings.zip"_qs);
    ASSERT_EQ(WriteClassSettingsFile(twoTerms, file), SettingsFileWrite::Written);
    {
        store::XmlTableCursor c;
        ASSERT_TRUE(classdata::OpenDocument(c, m_archive, u"class.xml"_qs));
        // An evaluation of pupil 1 for term 3, a term that a two-term class does not have.
        AddRow(c, u"道徳総評価"_qs, {{u"期コード"_qs, u"3"_qs}, {u"児童管理番号"_qs, u"1"_qs}},
               {{u"期コード"_qs, u"3"_qs}, {u"児童管理番号"_qs, u"1"_qs}});
        ASSERT_TRUE(c.Save());
    }
    // Positions count from 0, so 2 is the third term. It would lie outside a selection of two.
    context().screen().setCurrentTermPosition(2);
    CChgCfgExamScreen* page = openScreen().page();
    // Taken after the evaluation was added, so the refused import is measured against a class that
    // has it.
    const StoredFiles before = storedFiles(m_archive);
    page->setItemText(page::kFileEdit, file);
    // Two answers for the confirmations and a third for the refusal: the division is checked after
    // the user has agreed.
    m_prompts.answerMessage(IDOK).answerMessage(IDOK).answerMessage(IDOK);
    click(*page, page::kImportButton);
    settle();
    EXPECT_EQ(m_prompts.messageTexts().back(), QString::fromUtf16(page::kOtherTermDivision));
    EXPECT_EQ(storedFiles(m_archive), before);
    EXPECT_EQ(context().screen().classSetting.termDivision, 3);

    {
        store::XmlTableCursor c;
        ASSERT_TRUE(classdata::OpenDocument(c, m_archive, u"class.xml"_qs));
        // An empty condition takes in all rows of the table.
        ASSERT_TRUE(c.Delete(u"道徳総評価"_qs, {}));
        ASSERT_TRUE(c.Save());
    }
    m_prompts.answerMessage(IDOK).answerMessage(IDOK);
    // The refused import left the page standing with the path still in its file edit, so one more
    // click is enough.
    click(*page, page::kImportButton);
    settle();
    EXPECT_EQ(context().screen().classSetting.termDivision, 2);
    ASSERT_EQ(context().screen().termSelection.size(), 2u);
    // Position 2 no longer exists with two terms, valid positions being 0 and 1; the class goes to
    // the first.
    EXPECT_EQ(context().screen().currentTermPosition(), 0) << "a term of the class";
    settings::InstallWholeSettingsFileImport({});
}

// Saves a picture of the screen and one of the popup for looking at, and checks one pixel of each,
// so that an unpainted part is noticed without comparing whole images.
TEST_F(TestSettingsScreenTest, PicturesOfTheScreenAndThePopup) {
    CChgCfgExamScreenBottom& screen = openScreen();
    const QImage shot = screen.grab().toImage();
    shot.save(tests::testOutputFolder(u"TestSettingsScreenTest"_qs) + u"/testsettings.png"_qs);
    // Three pixels up from the lower edge: in a picture 600 high that is row 597.
    EXPECT_EQ(shot.pixelColor(10, shot.height() - 3), QColor(255, 235, 235)) << "the bar below the page";

    ScriptedDialogs dialogs;
    // Declared outside the function, because the popup is finished when the click returns and the
    // picture is saved after that.
    QImage popupShot;
    dialogs.answer(termpopup::kTemplate, [&](platform::ui::Dialog& popup) {
        // Grows the popup to its preferred size but never shrinks it: with a hint of 400 x 300 and
        // a size of 350 x 320 it becomes 400 x 320.
        popup.resize(popup.sizeHint().expandedTo(popup.size()));
        popupShot = popup.grab().toImage();
        popup.notifyCommand(termpopup::kCancelButton, platform::ui::BN_CLICKED);
        return IDCANCEL;
    });
    click(*screen.page(), page::kRows[kTestSettingsJapaneseRow].setButton);
    popupShot.save(tests::testOutputFolder(u"TestSettingsScreenTest"_qs) + u"/termpopup.png"_qs);
    // A null image means that the popup was never opened; its pixels are not worth reading then.
    ASSERT_FALSE(popupShot.isNull());
    EXPECT_EQ(popupShot.pixelColor(20, 15), QColor(255, 255, 224)) << "the heading cell of 期区分";
}

}  // namespace

}  // namespace tests
