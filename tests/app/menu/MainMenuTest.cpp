/*
 * Drives the main menu of the running frame as a teacher would: a class archive is made and
 * opened, pages are switched by clicks on the band, and a logout goes back to the login view.
 * After each step the tests compare three places: the menu and its screens, the class's class.xml
 * as stored in its archive, and the files in the backup folder. Screens have to be registered
 * before a login or SetupAfterLogin, because the buttons and the opening page depend on which
 * screens exist. Answers to message boxes and dialogs are queued before the action that raises
 * them. Some tests end the frame themselves and then look only at the disk.
 */
#include "accounts/CDbClassList.h"
#include "accounts/CLoginBase.h"
#include "accounts/CNewClsBase.h"
#include "accounts/LoginScreenIds.h"
#include "accounts/NewClassWizardIds.h"
#include "app/CLoginView.h"
#include "app/CMainView.h"
#include "app/CScoreEvalBase.h"
#include "app/CShellState.h"
#include "app/MainMenuIds.h"
#include "app/OtherMenuPages.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "classdata/CDbNameList.h"
#include "common/CConfig.h"
#include "common/ConfigPaths.h"
#include "controls/CExImageButton.h"
#include "platform/ui/ControlClasses.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreMessages.h"
#include "store/StorePaths.h"
#include "store/StoreState.h"
#include "store/TempFolders.h"
#include "store/XmlTableCursor.h"
#include "tests/accounts/WizardDriving.h"
#include "tests/app/menu/MenuFixture.h"
#include "tests/support/LayoutFaults.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestOutput.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

#include <algorithm>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace app;
using namespace classcontext;
using platform::ui::IDCANCEL;
using platform::ui::IDNO;
using platform::ui::IDYES;

namespace tests {

namespace {

// Listed from left to right as they stand on the band. The logout comes last, and a test leaves it
// out by stopping one before the end, so a new button belongs before it.
constexpr std::array kBandButtons = {kScoreButton,        kEvaluationButton,  kMoralButton,         kClassReportButton,
                                     kPersonReportButton, kGradeTotalButton,  kSchoolSupportButton, kSettingButton,
                                     kOtherPcButton,      kUseDatabaseButton, kSealButton,          kLogoutButton};

// Takes the first element of that name whose content is plain text. For <カレントセル行>2</カレントセル行> it
// gives "2". A missing element and an empty one both give an empty string, and the name goes into
// the pattern unescaped, so it must hold no pattern characters.
QString field(const QString& xml, const QString& name) {
    const QRegularExpression pattern(u"<"_qs + name + u">([^<]*)</"_qs + name + u">"_qs);
    return pattern.match(xml).captured(1);
}

// Each helper looks at the present state when it is called and keeps nothing, so a result taken
// before a page change or a logout has to be fetched again afterwards.
class MainMenuTest : public MenuTest {
protected:
    // Only names are listed, and a folder that does not exist gives an empty list. "No backup was
    // made" therefore holds whether or not the folder was ever created.
    QStringList backups() const { return QDir(dataFolder() + u"AutoBackUp"_qs).entryList(QDir::Files); }
    // Null when no screen is shown or the shown one is of another type; tests check it before use
    // or rely on having just opened the score page.
    TestEntryScreen* entryScreen() const { return dynamic_cast<TestEntryScreen*>(shownScreen()); }
    // The one id serves as management number, attendance number and entry order, so pupils added
    // with 1, 2 stand in that order. The row is not saved here: the caller saves the cursor once
    // all pupils are in.
    void addPupilRow(store::XmlTableCursor& roster, int id, const QString& name) {
        const QString n = QString::number(id);
        AddRow(roster, u"名簿"_qs, {{u"児童管理番号"_qs, n}, {u"得点入力順"_qs, n}, {u"転出フラグ"_qs, u"0"_qs}},
               {{u"児童管理番号"_qs, n},
                {u"出席番号"_qs, n},
                {u"得点入力順"_qs, n},
                {u"氏名"_qs, name},
                {u"ふりがな"_qs, QString()},
                {u"性別コード"_qs, u"1"_qs},
                {u"転出フラグ"_qs, u"0"_qs},
                {u"生徒管理番号"_qs, QString()}});
    }
    // The ids come out in the order of kBandButtons, not sorted. A caller with a list in another
    // order has to sort both sides before comparing.
    std::vector<int> disabledButtons() const {
        std::vector<int> off;
        for (const int id : kBandButtons) {
            if (!isEnabled(id)) {
                off.push_back(id);
            }
        }
        return off;
    }
};

}  // namespace

// Checks the band by its pixels as well as by its geometry, so a button in the right place with a
// wrong or missing picture fails too.
TEST_F(MainMenuTest, TheBandHoldsTheButtonsInGroupsWithAPicturePerState) {
    registerAllScreens();
    login(makeClass());
    ASSERT_EQ(menu().currentPage(), kScorePage);

    // Each button is 72 wide. Within a group the next one starts 74 further on, and a new group
    // starts after 82: 2, 76, 150, then 232. The last one starts at 856 and ends at 928, which
    // leaves a free strip up to the width of 950.
    const std::vector<std::pair<int, int>> lefts = {
        {kScoreButton, 2},          {kEvaluationButton, 76},   {kMoralButton, 150},         {kClassReportButton, 232},
        {kPersonReportButton, 306}, {kGradeTotalButton, 380},  {kSchoolSupportButton, 462}, {kSettingButton, 544},
        {kOtherPcButton, 618},      {kUseDatabaseButton, 700}, {kSealButton, 774},          {kLogoutButton, 856}};
    for (const auto& [id, left] : lefts) {
        const controls::CExImageButton* button = menu().menuButton(id);
        ASSERT_NE(button, nullptr) << id;
        EXPECT_EQ(button->geometry(), QRect(left, 0, 72, 60)) << id;
        // A picture missing from the resources loads as a null image of size 0 by 0, so this
        // comparison also proves that the picture exists.
        EXPECT_EQ(QImage(u":/pictures/%1.png"_qs.arg(button->pictures().normal)).size(), button->size()) << id;
    }
    EXPECT_EQ(menu().menuButton(kScoreButton)->CurrentPictureId(), 10113) << "the shown page's button is marked";
    EXPECT_EQ(menu().menuButton(kEvaluationButton)->CurrentPictureId(), 10118);
    EXPECT_EQ(menu().menuButton(kSettingButton)->CurrentPictureId(), 10144) << "算数 is out: no settings";
    EXPECT_EQ(menu().menuButton(kLogoutButton)->pictures().pressed, 10171);
    EXPECT_EQ(menu().geometry(), QRect(0, 0, 950, 685));
    // The heights add up: the page takes what the band leaves, 685 - 64 = 621, and the screen
    // takes what the page's own band leaves, 621 - 32 = 589. A change to one height has to be
    // carried through the others.
    EXPECT_EQ(menu().page(MainMenuPage::Score)->geometry(), QRect(0, 64, 950, 621));
    EXPECT_EQ(shownScreen()->geometry(), QRect(0, 32, 950, 589)) << "below the page's band";

    // The whole frame is grabbed, so the points read below are in the frame's coordinates. The
    // saved file is for looking at; no check depends on it.
    const QImage picture = m_frame->grab().toImage();
    picture.save(tests::testOutputFolder(u"MainMenuTest"_qs) + u"/main-menu.png"_qs);
    for (const tests::LayoutFault& fault : tests::findLayoutFaults(*shownScreen())) {
        ADD_FAILURE() << "the entry screen shown: " << fault.describe().toStdString();
    }
    // 940 lies between the end of the last button at 928 and the right edge at 950. The second
    // point is 30 below the page's top at 64, still inside the page's band of 32.
    EXPECT_EQ(picture.pixelColor(940, 30), QColor(255, 235, 235)) << "the band right of the buttons";
    EXPECT_EQ(picture.pixelColor(600, 64 + 30), QColor(255, 235, 235)) << "the page's band";
}

TEST_F(MainMenuTest, PagesWithoutBuiltScreensKeepTheirButtonsOff) {
    login(makeClass());
    EXPECT_EQ(menu().currentPage(), 0) << "no page can show anything yet";
    // The list is compared in band order, and the range stops before the logout, the last entry.
    EXPECT_EQ(disabledButtons(), std::vector<int>(kBandButtons.begin(), kBandButtons.end() - 1))
        << "only the logout is on";

    // The login has already set the buttons, so registering a screen now needs another
    // SetupAfterLogin to show. Only the class report gains a screen; the person report stays off
    // because nothing was registered for it.
    registerPlainScreens({200});
    menu().SetupAfterLogin(false);
    EXPECT_TRUE(isEnabled(kClassReportButton));
    EXPECT_FALSE(isEnabled(kPersonReportButton));
}

// Goes through the three answers to the save question in turn: cancel stays, no leaves without
// saving, yes saves and leaves. The log shows what the screen was asked and whether it saved.
TEST_F(MainMenuTest, SwitchingAsksTheShownScreenWhichMaySaveOrStay) {
    registerEntryScreens();
    registerPlainScreens({200});
    login(makeClass());
    ASSERT_EQ(menu().currentPage(), kScorePage);
    TestEntryScreen* entry = entryScreen();
    ASSERT_NE(entry, nullptr);
    // Marks the screen as having unsaved data; the question comes up only because of this.
    entry->edit();

    m_prompts.answerMessage(IDCANCEL);
    click(menu(), kClassReportButton);
    ASSERT_EQ(m_prompts.messages().size(), 1u);
    const platform::ui::MessageBoxRequest& question = m_prompts.messages().back();
    EXPECT_EQ(question.text, u"データが編集されています。保存しますか？"_qs);
    EXPECT_EQ(question.caption, u"保存確認"_qs);
    EXPECT_EQ(question.buttons, platform::ui::MessageButtons::YesNoCancel);
    EXPECT_EQ(menu().currentPage(), kScorePage) << "cancel keeps the page";
    EXPECT_EQ(shownScreen(), entry);
    EXPECT_TRUE(menu().page(MainMenuPage::Score)->isVisible());

    // No answer is queued for this click. The message count staying at 1 shows that the page's own
    // button does not start a switch.
    click(menu(), kScoreButton);
    EXPECT_EQ(m_prompts.messages().size(), 1u) << "the shown page's button does nothing";

    m_prompts.answerMessage(IDNO);
    click(menu(), kClassReportButton);
    settle();
    EXPECT_EQ(menu().currentPage(), kClassReportPage);
    EXPECT_EQ(m_frame->ShellState().subScreenId(), 200);
    EXPECT_FALSE(menu().page(MainMenuPage::Score)->isVisible());
    // The log holds exactly two questions, one refused and one let through. The click on the shown
    // page's own button in between left no entry, so the screen was not even asked.
    EXPECT_EQ(m_log, (QStringList{u"asked -1"_qs, u"asked 1"_qs})) << "no: nothing saved";

    click(menu(), kScoreButton);
    settle();
    // The screen is looked up again instead of using the earlier pointer, since the score page was
    // left and opened anew in between.
    ASSERT_NE(entryScreen(), nullptr);
    entryScreen()->edit();
    m_prompts.answerMessage(IDYES);
    click(menu(), kClassReportButton);
    EXPECT_EQ(menu().currentPage(), kClassReportPage);
    EXPECT_TRUE(m_log.contains(u"saved"_qs)) << "yes saves before the screen goes";
}

// The 0 given at registration makes the plain screen refuse to be left, without any message box.
// The click must then leave the page, the screen id and the marks of both buttons as they were.
TEST_F(MainMenuTest, AScreenThatRefusesKeepsItsPage) {
    registerEntryScreens();
    registerPlainScreens({200}, 0);
    login(makeClass());
    click(menu(), kClassReportButton);
    ASSERT_EQ(menu().currentPage(), kClassReportPage);
    click(menu(), kScoreButton);
    EXPECT_EQ(menu().currentPage(), kClassReportPage);
    EXPECT_EQ(m_frame->ShellState().subScreenId(), 200);
    // The click landed on the score button, so the mark could have moved there even though the
    // page stayed. Both buttons are checked for that reason.
    EXPECT_TRUE(menu().menuButton(kClassReportButton)->isChecked());
    EXPECT_FALSE(menu().menuButton(kScoreButton)->isChecked());
}

// Follows the application state through a whole round: written to class.xml at the logout, read
// back by the next login, and written again with another cell.
TEST_F(MainMenuTest, LogoutWritesTheStateSavesTheClassAndBacksItUp) {
    registerEntryScreens();
    const QString archive = makeClass();
    login(archive);
    ASSERT_NE(entryScreen(), nullptr);
    EXPECT_EQ(context().screen().classSetting.autoBackupFolder, dataFolder() + u"AutoBackUp/"_qs);

    // Without a current cell the stored cell stays.
    click(*menu().page(MainMenuPage::Score), 1151);  // 算数
    settle();
    menu().Logout();
    settle();
    EXPECT_FALSE(m_frame->IsInClass());
    EXPECT_EQ(m_frame->windowTitle(), u"Talliard2019"_qs);
    EXPECT_EQ(menu().currentPage(), 0);
    EXPECT_EQ(menu().RememberedSubScreen(MainMenuPage::Score), -1);
    EXPECT_EQ(menu().RememberedSubScreen(MainMenuPage::SchoolSupport), 1161) << "kept by the logout";
    QString xml = readEntry(archive, u"class.xml"_qs);
    // The menu's own page is already back at 0 here, so the stored value can only be right if the
    // state was written before the menu was reset.
    EXPECT_EQ(field(xml, u"カレントダイアログ"_qs), u"106"_qs);
    EXPECT_EQ(field(xml, u"カレントサブダイアログ"_qs), u"1151"_qs);
    EXPECT_EQ(field(xml, u"カレント入力モード"_qs), u"1"_qs);
    EXPECT_EQ(field(xml, u"カレントセルカラム"_qs), u"得点1"_qs);
    EXPECT_EQ(field(xml, u"カレントセル行"_qs), u"2"_qs);
    EXPECT_TRUE(xml.contains(u"画面設定値"_qs)) << "the screen settings are written too";
    const QStringList first = backups();
    ASSERT_EQ(first.size(), 1);
    // The backup is named after the archive: an underscore, the archive's name for grade 3 class
    // 1, another underscore and 14 digits.
    EXPECT_TRUE(QRegularExpression(uR"(^_class3_1_\d{14}\.zip$)"_qs).match(first[0]).hasMatch())
        << first[0].toStdString();

    // The next login comes back to 算数; a cell chosen there is stored at the next logout.
    login(archive);
    // The logout set the score page's remembered screen to -1, so 1151 can only come from what
    // class.xml holds. On this page the dialog shown is 107 while the remembered screen is the
    // subject's button, 1151.
    EXPECT_EQ(menu().currentPage(), kScorePage);
    EXPECT_EQ(m_frame->ShellState().subScreenId(), 107);
    EXPECT_EQ(menu().currentSubScreen(), 1151);
    EXPECT_EQ(context().screen().currentSubjectCode, 30);
    // The stored row was 2 before, so reading 1 afterwards proves that the logout wrote the new
    // cell and did not just leave the old value.
    entryScreen()->selectCell(1);
    menu().Logout();
    xml = readEntry(archive, u"class.xml"_qs);
    EXPECT_EQ(field(xml, u"カレントセル行"_qs), u"1"_qs);
}

// Covers a page with several screens: both the page and the screen chosen on it have to come back,
// together with the mark on that screen's button.
TEST_F(MainMenuTest, TheNextLoginRestoresThePageAndItsScreen) {
    registerEntryScreens();
    registerPlainScreens({200, 201});
    const QString archive = makeClass();
    login(archive);
    click(menu(), kClassReportButton);
    click(*menu().page(MainMenuPage::ClassReport), kClassUnitReportButton);
    ASSERT_EQ(menu().currentSubScreen(), kClassUnitReport) << "the per-unit report is remembered by its dialog";
    menu().Logout();
    settle();

    login(archive);
    EXPECT_EQ(menu().currentPage(), kClassReportPage);
    EXPECT_EQ(m_frame->ShellState().subScreenId(), kClassUnitReport);
    EXPECT_TRUE(
        menu().page(MainMenuPage::ClassReport)->itemAs<controls::CExButton>(kClassUnitReportButton)->isChecked());
}

// The page stored at the last logout may be one whose button is off for whoever logs in now: a special-subject
// teacher gets the class teacher's application state. The login then opens the score page instead, never a page
// the band does not let the user open.
TEST_F(MainMenuTest, TheNextLoginOpensNoPageTheBandKeepsOff) {
    registerAllScreens();
    const QString archive = makeClass();
    login(archive);
    menu().SwitchScreen(kGradeTotalPage);
    ASSERT_EQ(menu().currentPage(), kGradeTotalPage);
    menu().Logout();
    settle();

    // The class is assigned while nobody is logged in, with subject 60 and without moral
    // education. The special-teacher mode and name are then set before the login that has to take
    // them into account.
    accounts::CDbClassList list;
    accounts::ClassRecords classes;
    list.LoadClassList(classes);
    RegisterAndAssign(u"音楽 花子"_qs, u"music1"_qs, 60, classes);
    common::GetConfig().setSpecialTeacherMode(true);
    common::GetConfig().SetSpecialTeacherName(u"音楽 花子"_qs);
    login(archive);
    EXPECT_FALSE(isEnabled(kGradeTotalButton));
    EXPECT_EQ(menu().currentPage(), kScorePage);
    EXPECT_EQ(m_frame->ShellState().subScreenId(), 107);

    struct Case {
        const char* name;
        int storedPage;
        std::set<int> assigned;
        int opened;
    };
    // The two cases for moral education differ only in the assigned subjects: with {60} the stored
    // page gives way to the score page, with kMoralSubject added it opens. The settings show that
    // an allowed page is not replaced.
    const Case cases[] = {
        {"school support", kSchoolSupportPage, {60}, kScorePage},
        {"moral education without it", kMoralPage, {60}, kScorePage},
        {"moral education with it", kMoralPage, {60, kMoralSubject}, kMoralPage},
        {"settings", kSettingPage, {60}, kSettingPage},
    };
    for (const Case& c : cases) {
        menu().Logout();
        settle();
        openClass(archive);
        // The stored page and the subjects are set in the context after the class is open, so
        // SetupAfterLogin sees exactly this case and not what the last logout wrote. Its true lets
        // it choose and open a page; tests that look only at the buttons pass false.
        context().applicationState().currentPage = c.storedPage;
        context().assignedSubjects() = c.assigned;
        menu().SetupAfterLogin(true);
        settle();
        EXPECT_EQ(menu().currentPage(), c.opened) << c.name;
        // Holds just the pages a case may end on. The check for the key comes first because at()
        // throws for a page that is not in the map.
        const std::map<int, int> buttons = {
            {kScorePage, kScoreButton}, {kMoralPage, kMoralButton}, {kSettingPage, kSettingButton}};
        ASSERT_TRUE(buttons.contains(menu().currentPage())) << c.name;
        EXPECT_TRUE(isEnabled(buttons.at(menu().currentPage()))) << c.name;
    }
    common::GetConfig().setSpecialTeacherMode(false);
    common::GetConfig().SetSpecialTeacherName({});
}

// Cancel at the save question has to stop the whole logout, not only the page change. The class
// stays open, its stored document stays the same to the letter, and no backup appears.
TEST_F(MainMenuTest, ALogoutTheScreenRefusesChangesNothing) {
    registerEntryScreens();
    const QString archive = makeClass();
    login(archive);
    entryScreen()->edit();
    const QString before = readEntry(archive, u"class.xml"_qs);
    m_prompts.answerMessage(IDCANCEL);
    click(menu(), kLogoutButton);
    EXPECT_TRUE(m_frame->IsInClass());
    EXPECT_EQ(menu().currentPage(), kScorePage);
    EXPECT_NE(entryScreen(), nullptr);
    EXPECT_EQ(readEntry(archive, u"class.xml"_qs), before);
    EXPECT_TRUE(backups().isEmpty());
}

// Another copy of the program deleted the class while it was open here (or its archive is away for a moment). The
// logout cannot save it and says so; it does not put back an archive of the one document it held, nor back that up.
TEST_F(MainMenuTest, ALogoutAfterAnotherCopyDeletedTheClassDoesNotBringItBack) {
    registerEntryScreens();
    const QString archive = makeClass();
    login(archive);
    ASSERT_TRUE(QFile::remove(archive));
    // One answer is queued and exactly one message is expected below, so the failed save is
    // reported once and the logout still goes through.
    m_prompts.answerMessage();
    menu().Logout();
    settle();
    EXPECT_FALSE(m_frame->IsInClass());
    EXPECT_FALSE(QFile::exists(archive));
    EXPECT_TRUE(backups().isEmpty());
    EXPECT_EQ(m_prompts.messageTexts(), QStringList{QString::fromUtf16(store::kSaveFailedMessage)});
}

// The backups the program promises, found on disk after the program's own end (the frame's end runs the store's exit
// routine, which clears the run's temporary files): the class's automatic backup of the logout and the
// configuration's of the login screen's exit, each a whole copy of what it backs up.
TEST_F(MainMenuTest, EveryPromisedBackupIsOnDiskAndWholeAfterTheProgramsEnd) {
    registerEntryScreens();
    const QString archive = makeClass();
    login(archive);
    menu().Logout();
    settle();
    ASSERT_FALSE(m_frame->IsInClass());
    // The login screen the logout came back to; the accounts were changed in this run.
    app::CLoginView* view = m_frame->loginView();
    auto* screen = new accounts::CLoginBase(view->canvas());
    ASSERT_TRUE(screen->create());
    view->SetLoginScreen(screen);
    // Stands in for a change to the accounts, so that the exit has a configuration to back up.
    m_frame->ClassContext().SetConfigSaved(true);
    screen->OnExit();
    // Ends the program. From here on menu(), context() and the frame must not be used, so the
    // folder below is asked of the configuration instead.
    m_frame.reset();

    const QString folder = common::GetConfig().dataPaths().autoBackupFolder;
    const struct {
        const char* what;
        QString pattern;
        QString original;
    } promised[] = {
        {"the class's backup of the logout", uR"(^_class3_1_\d{14}\.zip$)"_qs, archive},
        {"the configuration's backup of the exit", uR"(^_ConfigXML_\d{14}\.zip$)"_qs, common::GetConfigArchivePath()},
    };
    const QStringList files = QDir(folder).entryList(QDir::Files);
    // Each pattern has to match exactly one file and its bytes have to equal the original's. With
    // the total of two files checked afterwards, no stray third backup can go unnoticed.
    for (const auto& p : promised) {
        const QStringList found = files.filter(QRegularExpression(p.pattern));
        ASSERT_EQ(found.size(), 1) << p.what << ": " << files.join(u", "_qs).toStdString();
        QFile backup(QDir(folder).filePath(found[0]));
        QFile original(p.original);
        ASSERT_TRUE(backup.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly)) << p.what;
        EXPECT_EQ(backup.readAll(), original.readAll()) << p.what;
    }
    EXPECT_EQ(files.size(), 2) << files.join(u", "_qs).toStdString();
}

// The teacher types the roster while another computer saves the class (local copies on): the save is refused with
// the conflict message, the logout's own save too, and after the program's end the names are in its rescue copy,
// the class as the other computer left it.
TEST_F(MainMenuTest, ARosterRefusedAsAConflictIsInTheRescueCopyAfterTheProgramsEnd) {
    // On Linux, Qt takes the user's data folder from this variable. It is set before the login so
    // that the local copies land in the test's own folder and not in the home of whoever runs the
    // tests.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_program.file(u"appdata"_qs)));
    QDir().mkpath(m_program.file(u"appdata"_qs));
    ASSERT_TRUE(common::GetConfig().WriteNormalFlag(true));
    ASSERT_TRUE(common::GetConfig().localCopy());
    registerEntryScreens();
    const QString archive = makeClass();
    login(archive);
    // The child process plays the other computer. It starts after the login, so the parent already
    // holds the older state of the class when the archive changes under it.
    const pid_t child = ::fork();
    if (child == 0) {
        // The child inherits the parent's open documents through the fork. Dropping them makes it
        // read the archive for itself like a separate program.
        store::resetStoreState();
        if (!store::MyXmlRWApp::Update(false, archive, u"class.xml"_qs, u"//T_クラス設定/R_クラス設定"_qs,
                                       u"秘密の答え"_qs, u"他の先生"_qs)) {
            ::_exit(3);
        }
        ::_exit(-store::MyXmlRWApp::SaveXML(archive, u"class.xml"_qs));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child ends by _exit, which runs no exit handlers or destructors, so it cannot clear away
    // files the parent still uses. Status 0 means that both the update and the save went through;
    // 3 means that the update failed.
    ASSERT_EQ(WEXITSTATUS(status), 0);

    std::vector<classcontext::_stPupilInfo> pupils(3);
    const QStringList names = {u"山田 花子"_qs, u"佐藤 一郎"_qs, u"鈴木 次郎"_qs};
    for (int i = 0; i < 3; ++i) {
        classcontext::_stPupilInfo& p = pupils[static_cast<size_t>(i)];
        p.pupilId = -1;
        p.entryOrder = i + 1;
        p.attendanceNo = i + 1;
        p.name = names[i];
        p.reading = u"なまえ"_qs;
        p.sexCode = 1;
    }
    // Two answers, one for the roster's own save and one for the save of the logout. Both are
    // refused with the same conflict message.
    m_prompts.answerMessage().answerMessage();
    {
        classdata::CDbNameList roster(&context());
        EXPECT_FALSE(roster.Save(pupils));
    }
    menu().Logout();
    settle();
    EXPECT_EQ(m_prompts.messageTexts(), QStringList(2, QString::fromUtf16(store::kSaveConflictMessage)));
    // Worked out while the program still runs, because it starts from the temporary folder of this
    // run. The quoted letters in the date format stand for themselves: 5 March 2024 gives
    // backup_2024Y03M05D.
    const QString rescue = store::TempParentFolder(store::TempFolder()) + u"/backup_"_qs +
                           QDate::currentDate().toString(u"yyyy'Y'MM'M'dd'D'"_qs) + u"/class3_1.zip"_qs;
    m_frame.reset();

    ASSERT_TRUE(QFileInfo::exists(rescue));
    const QString rescued = readEntry(rescue, u"class.xml"_qs);
    for (const QString& name : names) {
        EXPECT_TRUE(rescued.contains(u"<氏名>"_qs + name + u"</氏名>"_qs)) << name.toStdString();
    }
    // The archive must show the other side's state alone: its answer is there, and the first of
    // the typed names is not.
    const QString archived = readEntry(archive, u"class.xml"_qs);
    EXPECT_FALSE(archived.contains(names[0]));
    EXPECT_TRUE(archived.contains(u"<秘密の答え>他の先生</秘密の答え>"_qs));
}

// A day of logging into one class after another: each class left lets go of its documents (its special-subject
// teachers' files with them), so the store and the temporary folder stay as small as the first class left them and
// every class of a large school still opens.
TEST_F(MainMenuTest, ClassAfterClassEachLogoutLetsGoOfTheClasssDocuments) {
    // Makes 6 grades of 13 classes, 78 archives, and logs into each in turn. A document or folder
    // left behind by a logout would add up and show in the counts.
    registerEntryScreens();
    std::vector<QString> archives;
    for (int grade = 1; grade <= 6; ++grade) {
        for (int name = 1; name <= 13; ++name) {
            ClassOptions options;
            options.grade = grade;
            options.className = QString::number(name);
            archives.push_back(makeClass(options));
        }
    }
    accounts::CDbClassList list;
    accounts::ClassRecords listed;
    list.LoadClassList(listed);
    ASSERT_EQ(listed.size(), archives.size());
    accounts::ClassRecords taught;
    // Every ninth class from the first, so 9 of the 78: indexes 0, 9 and so on up to 72. Classes
    // with and without a special-subject teacher alternate through the run.
    for (size_t i = 0; i < listed.size(); i += 9) {
        taught.push_back(listed[i]);
    }
    RegisterAndAssign(u"音楽 花子"_qs, u"music1"_qs, 60, taught);
    // Compares by archive path, since the class list need not have the order in which the archives
    // were made.
    const auto special = [&](const QString& archive) {
        return std::any_of(taught.begin(), taught.end(), [&](const auto* r) { return r->archivePath == archive; });
    };
    const auto openOf = [](const QString& archive) {
        QStringList names;
        for (const store::OpenDocumentEntry& e : store::storeState().table.entries()) {
            if (e.archivePath == archive) {
                names << e.xmlName;
            }
        }
        return names;
    };
    const auto folders = [] { return QDir(store::TempFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(); };

    // -1 means not measured yet. The first logout sets the baseline, because some documents and
    // folders may rightly stay for the whole run; later classes may use less but not more.
    int documentsAfterFirst = -1;
    qsizetype foldersAfterFirst = -1;
    for (const QString& archive : archives) {
        const std::string which = QFileInfo(archive).fileName().toStdString();
        // A failed ASSERT inside a helper only returns from that helper. This wrapper stops the
        // test itself, so the loop does not go on with a class that did not open.
        ASSERT_NO_FATAL_FAILURE(login(archive)) << which;
        ASSERT_TRUE(m_frame->IsInClass()) << which;
        EXPECT_TRUE(openOf(archive).contains(u"class.xml"_qs)) << which;
        EXPECT_EQ(openOf(archive).contains(u"class_s_1.xml"_qs), special(archive)) << which;
        menu().Logout();
        settle();
        // No answers are queued in this test, and a save that fails would show up here as a
        // message.
        ASSERT_TRUE(m_prompts.messages().empty())
            << which << ": " << m_prompts.messageTexts().join(u" / "_qs).toStdString();
        EXPECT_EQ(openOf(archive), QStringList()) << which;
        if (documentsAfterFirst < 0) {
            documentsAfterFirst = store::storeState().table.size();
            foldersAfterFirst = folders();
        }
        ASSERT_LE(store::storeState().table.size(), documentsAfterFirst) << which;
        ASSERT_LE(folders(), foldersAfterFirst) << which;
    }
}

// The administrator mode is set before the login. The document is read after the login, so the
// comparison covers just what the logout does.
TEST_F(MainMenuTest, TheAdministratorsLogoutWritesNothingAndMakesNoBackup) {
    registerEntryScreens();
    const QString archive = makeClass();
    common::GetConfig().setAdminMode(true);
    login(archive);
    const QString before = readEntry(archive, u"class.xml"_qs);
    menu().Logout();
    EXPECT_FALSE(m_frame->IsInClass());
    EXPECT_EQ(readEntry(archive, u"class.xml"_qs), before);
    EXPECT_TRUE(backups().isEmpty());
    EXPECT_EQ(m_frame->windowTitle(), u"Talliard2019 - [ 管理者モード ]"_qs);
    // What the administrator changed in memory only leaves with the class: its documents are let go all the same.
    for (const store::OpenDocumentEntry& e : store::storeState().table.entries()) {
        EXPECT_NE(e.archivePath, archive) << e.xmlName.toStdString();
    }
}

TEST_F(MainMenuTest, ButtonsFollowTheLoginModeAndTheClass) {
    registerAllScreens();
    login(makeClass());
    // The class is made with 算数 out on another computer, which alone turns the settings off. Cases
    // that test something else clear this first, so that only their own condition counts.
    const auto noneOut = [this] { context().takeOutStates().clear(); };
    struct Case {
        const char* name;
        std::function<void()> given;
        std::vector<int> disabled;
    };
    const std::vector<Case> cases = {
        {"class teacher, 算数 out on another computer", [] {}, {kSettingButton}},
        {"class teacher", noneOut, {}},
        {"administrator",
         [&] {
             noneOut();
             common::GetConfig().setAdminMode(true);
         },
         {kOtherPcButton}},
        {"special-subject teacher without moral education",
         [&] {
             noneOut();
             common::GetConfig().setSpecialTeacherMode(true);
             context().assignedSubjects() = {10};
         },
         {kMoralButton, kGradeTotalButton, kSchoolSupportButton}},
        {"special-subject teacher with moral education",
         [&] {
             noneOut();
             common::GetConfig().setSpecialTeacherMode(true);
             context().assignedSubjects() = {10, kMoralSubject};
         },
         {kGradeTotalButton, kSchoolSupportButton}},
        {"external-work copy",
         [&] { context().SetExternalWork(true); },
         {kMoralButton, kGradeTotalButton, kSchoolSupportButton, kSettingButton, kOtherPcButton, kUseDatabaseButton}},
        {"every test self-made",
         [&] {
             noneOut();
             for (SubjectInfo& subject : context().gradeSubjects()) {
                 subject.hasUsedTest = true;
                 subject.largestTestKind = kSelfMadeTestKind;
             }
         },
         {kEvaluationButton, kPersonReportButton, kGradeTotalButton, kSchoolSupportButton}},
    };
    for (const Case& c : cases) {
        // Opening the class again drops what the last case changed in the context. The login modes
        // belong to the configuration and not to the class, so they are reset separately before
        // the case sets its own.
        openClass(context().archivePath());
        common::GetConfig().setAdminMode(false);
        common::GetConfig().setSpecialTeacherMode(false);
        c.given();
        menu().SetupAfterLogin(false);
        // Both lists are sorted, so a case may name its buttons in whatever order reads best.
        std::vector<int> expected = c.disabled;
        std::sort(expected.begin(), expected.end());
        std::vector<int> actual = disabledButtons();
        std::sort(actual.begin(), actual.end());
        EXPECT_EQ(actual, expected) << c.name;
        EXPECT_TRUE(isEnabled(kLogoutButton)) << c.name;
    }
    common::GetConfig().setAdminMode(false);
    common::GetConfig().setSpecialTeacherMode(false);
}

TEST_F(MainMenuTest, ANewClassOpensOnItsSettings) {
    registerAllScreens();
    const QString archive = makeClass();

    // No pupils and no saved screen settings: the name list.
    openClass(archive);
    // Emptied in memory only. The second openClass below brings the pupils back, so the next part
    // has pupils but no subjects.
    context().roster().Clear();
    menu().SetupAfterLogin(true);
    EXPECT_EQ(menu().currentPage(), kSettingPage);
    EXPECT_EQ(m_frame->ShellState().subScreenId(), 141);
    EXPECT_EQ(menu().currentSubScreen(), kNameListSettings);

    // Pupils but no subjects: the test settings, and the pages that need subjects are off.
    openClass(archive);
    context().screen().classSubjects.clear();
    // The button map is derived from the class's subjects and has to be rebuilt after they are
    // cleared; otherwise it would still hold the old ones.
    context().BuildSubjectButtonMap();
    menu().SetupAfterLogin(true);
    EXPECT_EQ(menu().currentPage(), kSettingPage);
    EXPECT_EQ(m_frame->ShellState().subScreenId(), 108);
    for (const int id : {kScoreButton, kEvaluationButton, kClassReportButton, kPersonReportButton, kGradeTotalButton,
                         kSchoolSupportButton, kOtherPcButton}) {
        EXPECT_FALSE(isEnabled(id)) << id;
    }
    EXPECT_TRUE(isEnabled(kMoralButton));
}

TEST_F(MainMenuTest, TheLoginScreenOpensTheMenuAndTheLogoutComesBackToIt) {
    registerEntryScreens();
    // The registration lasts for the whole process, so an earlier test may already have made it. A
    // placeholder window is enough, as nothing here looks at a report.
    if (!platform::ui::isControlClassRegistered(u"EXREPORT"_qs)) {
        platform::ui::registerControlClass(u"EXREPORT"_qs, platform::ui::createPlaceholderWindow);
    }
    const QString archive = makeClass();
    app::CLoginView* view = m_frame->loginView();
    auto* login = new accounts::CLoginBase(view->canvas());
    ASSERT_TRUE(login->create());
    view->SetLoginScreen(login);
    settle();

    const QString column = QString::fromUtf16(accounts::login::kClassColumn);
    // The login takes the class from the grid's selection, so the row has to be selected before
    // the password is entered and OnLogin is called.
    login->classGrid().SetCellSelection(column, 0, 1, true);
    login->setItemText(accounts::login::kPasswordEdit, u"pass1"_qs);
    login->OnLogin();
    settle();
    ASSERT_TRUE(m_frame->IsInClass());
    EXPECT_EQ(menu().currentPage(), kScorePage) << "the page of the stored application state";
    EXPECT_NE(entryScreen(), nullptr);
    EXPECT_EQ(m_frame->windowTitle(), u"Talliard2019 - 3年1組 担任 太郎先生 -"_qs);

    menu().Logout();
    settle();
    EXPECT_FALSE(m_frame->IsInClass());
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(m_frame->windowTitle(), u"Talliard2019"_qs);
    EXPECT_EQ(field(readEntry(archive, u"class.xml"_qs), u"カレントダイアログ"_qs), u"106"_qs);
}

// The first road of a new installation: the wizard that a data folder without classes opens, the class it makes
// listed, a wrong and a right password, the settings where a class without pupils starts, the logout, the next
// login back where the teacher left, a page change with unsaved data, and the logout's backup of a year's work.
TEST_F(MainMenuTest, AFirstDayFromTheNewClassToTheBackupAtLogout) {
    registerEntryScreens();
    registerPlainScreens({140, 141, 200});
    if (!platform::ui::isControlClassRegistered(u"EXREPORT"_qs)) {
        platform::ui::registerControlClass(u"EXREPORT"_qs, platform::ui::createPlaceholderWindow);
    }
    ScriptedDialogs dialogs;
    // Runs when the wizard opens, not here. It fills both pages and registers, then hands back the
    // result the wizard has set itself, so the test does not force a success.
    dialogs.answer(accounts::wizard::kFrameTemplate, [](platform::ui::Dialog& dialog) {
        auto& wizard = static_cast<accounts::CNewClsBase&>(dialog);
        fillClassPage(wizard, {});
        MenuTest::click(wizard.classPage(), accounts::wizard::kNextButton);
        choose(wizard.testPage(), accounts::wizard::kTermCombo, u"３学期制"_qs);
        chooseYearly(wizard.testPage().testScreen(), 0, u"単元テスト（学期刊）"_qs, u"翠嶺書院"_qs);
        MenuTest::click(wizard.testPage(), accounts::wizard::kRegisterButton);
        return dialog.result();
    });
    // Answers the confirmation that the wizard's registration brings up; it has to be queued
    // beforehand, while the wizard's own answer is still to run.
    dialogs.answer(accounts::wizard::kConfirmTemplate, accounts::wizard::kCreate);

    app::CLoginView* view = m_frame->loginView();
    auto* login = new accounts::CLoginBase(view->canvas());
    ASSERT_TRUE(login->create());
    view->SetLoginScreen(login);
    settle();
    ASSERT_TRUE(dialogs.allAnswersUsed()) << "the wizard opens by itself";
    const QString column = QString::fromUtf16(accounts::login::kClassColumn);
    ASSERT_EQ(login->classGrid().GetRowCount(), 1);
    EXPECT_EQ(login->classGrid().GetCellText(column, 0), u"　3 年 2 組\n 　　　　　山田 花子 先生"_qs);
    // Selects the class again at each call, because the test comes back to the login screen after
    // every logout and after the wrong password.
    const auto enter = [&](const QString& password) {
        login->classGrid().SetCellSelection(column, 0, 1, true);
        login->setItemText(accounts::login::kPasswordEdit, password);
        login->OnLogin();
        settle();
    };

    m_prompts.answerMessage();
    enter(u"abc124"_qs);
    EXPECT_EQ(m_prompts.messageTexts(), QStringList{QString::fromUtf16(accounts::login::kWrongPasswordMessage)});
    EXPECT_FALSE(m_frame->IsInClass());

    enter(u"abc123"_qs);
    ASSERT_TRUE(m_frame->IsInClass());
    EXPECT_EQ(m_frame->windowTitle(), u"Talliard2019 - 3年2組 山田 花子先生 -"_qs);
    EXPECT_EQ(menu().currentPage(), kSettingPage) << "a class without pupils starts on its roster";
    EXPECT_EQ(m_frame->ShellState().subScreenId(), 141);
    const QString archive = context().archivePath();
    click(menu(), kLogoutButton);
    settle();
    EXPECT_FALSE(m_frame->IsInClass());
    // The page stored is the settings page, 122 here; a logout from the score page stores 106 and
    // one from the class report 120.
    EXPECT_EQ(field(readEntry(archive, u"class.xml"_qs), u"カレントダイアログ"_qs), u"122"_qs);
    EXPECT_TRUE(backups().isEmpty()) << "a class without work is not backed up";

    // The pupils, as the roster screen enters them.
    {
        // Written straight to the archive while nobody is logged in. Releasing the document
        // afterwards makes the next login read the class with its pupils from the archive.
        store::XmlTableCursor roster;
        ASSERT_TRUE(roster.Open(archive, u"class.xml"_qs));
        addPupilRow(roster, 1, u"青木 一郎"_qs);
        addPupilRow(roster, 2, u"井上 二葉"_qs);
        ASSERT_TRUE(roster.Save());
        store::MyXmlRWApp::ReleaseXML(archive, u"class.xml"_qs);
    }
    enter(u"abc123"_qs);
    ASSERT_TRUE(m_frame->IsInClass());
    // The class has pupils now, so the rule for an empty roster no longer applies. The settings
    // can only come from the stored page.
    EXPECT_EQ(menu().currentPage(), kSettingPage) << "the page of the last logout";

    // Leaving a screen with unsaved data asks first; yes saves it.
    click(menu(), kScoreButton);
    settle();
    ASSERT_NE(entryScreen(), nullptr);
    entryScreen()->edit();
    m_prompts.answerMessage(IDYES);
    click(menu(), kClassReportButton);
    settle();
    // The message about the wrong password is still first in the list, so the question is looked
    // for at the end.
    EXPECT_EQ(m_prompts.messageTexts().back(), u"データが編集されています。保存しますか？"_qs);
    EXPECT_TRUE(m_log.contains(u"saved"_qs));
    EXPECT_EQ(menu().currentPage(), kClassReportPage);

    // Its pupils make the class worth a backup.
    click(menu(), kLogoutButton);
    settle();
    EXPECT_FALSE(m_frame->IsInClass());
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(field(readEntry(archive, u"class.xml"_qs), u"カレントダイアログ"_qs), u"120"_qs);
    const QStringList made = backups();
    // Exactly one file, although there were two logouts: the first one had no pupils to back up.
    ASSERT_EQ(made.size(), 1);
    EXPECT_TRUE(QRegularExpression(uR"(^_class3_2_\d{14}\.zip$)"_qs).match(made[0]).hasMatch())
        << made[0].toStdString();
}

}  // namespace tests
