// The login screen: the class list, the login with its password and secret question, the modes, returning to the
// screen, the version check's start and leaving the program.

#include "accounts/AccountData.h"
#include "accounts/CDbClassList.h"
#include "accounts/CLoginBase.h"
#include "accounts/CSecretQ.h"
#include "accounts/ClassListLoaders.h"
#include "accounts/ClassListText.h"
#include "accounts/LoginScreenIds.h"
#include "accounts/NewClassWizardIds.h"
#include "app/CLoginView.h"
#include "app/CMainFrame.h"
#include "app/CMainView.h"
#include "classcontext/CClassContext.h"
#include "classcontext/ClassContextLoaders.h"
#include "classdata/DocumentAccess.h"
#include "classdata/SecretChecks.h"
#include "common/CConfig.h"
#include "common/ConfigPaths.h"
#include "common/RunMode.h"
#include "controls/CExStatusBar.h"
#include "controls/grid/GridCell.h"
#include "platform/shell/OpenUrl.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/Notifications.h"
#include "program/FrameServicesMaker.h"
#include "store/ArchiveBounds.h"
#include "store/MyXmlRWApp.h"
#include "store/StorePaths.h"
#include "store/StoreState.h"
#include "store/TempFolders.h"
#include "store/XmlTableCursor.h"
#include "tests/accounts/AccountsFixture.h"
#include "tests/accounts/DamagedArchives.h"
#include "tests/support/CraftedZips.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestOutput.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

#include <functional>

using namespace accounts;
using namespace accounts::login;
using platform::ui::IDNO;
using platform::ui::IDOK;
using platform::ui::IDYES;
using platform::ui::MessageButtons;
using platform::ui::MessageIcon;
using tests::ClassOptions;

namespace {

const QString kColumn = QString::fromUtf16(kClassColumn);
// A class document of a GB: past every bound, and more than a login can take in memory.
constexpr quint32 kBombSize = 1024U * 1024 * 1024;

// A main menu that records what the login asked of it.
class LoginMenu : public app::CMainBase {
public:
    void Logout() override {}
    // Takes the place of the menu's own setup, so a login ends here and a test needs no real main
    // menu.
    void SetupAfterLogin(bool firstEntry) override { setups.push_back(firstEntry); }
    // One entry for each call, with the firstEntry it came with. Empty means that a login stopped
    // before it reached the menu.
    std::vector<bool> setups;
};

// The loaders of the program with one that cannot read the class's units.
class UnitsUnreadable : public ClassListLoaders {
public:
    // The failure is made without damaging a file, so the same archive can be opened again once
    // the program's own loaders are back.
    bool LoadClassUnits(classcontext::CClassContext&) override { return false; }
};

// A version check with a fixed outcome. With known set, Start answers true and the notices are up
// as soon as the screen is; without it they wait until WM_VERSIONCHECKED reaches the screen.
// NewerVersionPublished says yes in both cases.
class FakeVersionCheck : public VersionCheck {
public:
    FakeVersionCheck(bool known, int& starts) : m_known(known), m_starts(starts) {}
    bool Start(platform::ui::Dialog&) override {
        ++m_starts;
        return m_known;
    }
    bool NewerVersionPublished() override { return true; }

private:
    bool m_known;
    // The counter belongs to the test. The check itself is handed over to the screen, and several
    // checks add to the same count.
    int& m_starts;
};

// Runs the action on the modal dialog of the type once it is up.
template <class T>
void whenModal(std::function<void(T&)> action, int tries = 200) {
    // A modal dialog holds its caller until it is closed, so the action has to be arranged
    // beforehand and is run by a timer in the dialog's own event loop. Each look comes 10 ms after
    // the last; with 200 tries that makes 201 looks, about two seconds. After that it gives up
    // without a word and the action does not run. A modal window of another type counts as not yet
    // up. The action is captured by value because this function returns long before the timer
    // fires.
    QTimer::singleShot(10, [action, tries] {
        if (auto* dialog = dynamic_cast<T*>(QApplication::activeModalWidget())) {
            action(*dialog);
        } else if (tries > 0) {
            whenModal<T>(action, tries - 1);
        }
    });
}

// Runs the program's frame and services, with the main menu replaced by LoginMenu. A test opens a
// screen, chooses a row with a password, calls OnLogin, and then reads the outcome from the frame,
// from the class context and from the messages in m_prompts.
class LoginScreenTest : public tests::AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        // As start-up does.
        for (const QString& name : {u"EXGRID"_qs, u"EXREPORT"_qs}) {
            // A name that is registered already, for example by an earlier test in the same run,
            // is left as it is.
            if (!platform::ui::isControlClassRegistered(name)) {
                platform::ui::registerControlClass(name, platform::ui::createPlaceholderWindow);
            }
        }
        // The menu and the shell of the base fixture go first. The frame is then built, and the
        // recording menu is made last.
        closeMainMenu();
        m_shell.reset();
        m_frame = std::make_unique<app::CMainFrame>();
        classdata::InstallOpenClassContext(&m_frame->ClassContext());
        m_frame->InstallServices(program::MakeFrameServices());
        ASSERT_TRUE(m_frame->Create());
        m_loginMenu = std::make_unique<LoginMenu>();
    }
    void TearDown() override {
        // The reverse of SetUp: the menu goes before the frame, and the context pointer is taken
        // back before the frame that holds the context is destroyed.
        m_loginMenu.reset();
        classdata::InstallOpenClassContext(nullptr);
        m_frame.reset();
        AccountsTest::TearDown();
    }

    // Without classes the screen opens the new-class wizard by itself: unless the test scripts the dialogs, the
    // wizard is cancelled.
    CLoginBase& openScreen(std::unique_ptr<VersionCheck> check = nullptr) {
        // The script lives for this call alone. Where the folder has a class, the wizard does not
        // open and the cancel simply stays unused. A test that wants to see the wizard passes its
        // own script to the other overload.
        tests::ScriptedDialogs dialogs;
        dialogs.answer(wizard::kFrameTemplate, platform::ui::IDCANCEL);
        return openScreen(dialogs, std::move(check));
    }
    // The script is not used in the body. Asking for it makes the caller have one in place while
    // the events processed below let the screen open its dialogs.
    CLoginBase& openScreen(tests::ScriptedDialogs&, std::unique_ptr<VersionCheck> check = nullptr) {
        app::CLoginView* view = m_frame->loginView();
        auto* screen = new CLoginBase(view->canvas(), std::move(check));
        EXPECT_TRUE(screen->create());
        view->SetLoginScreen(screen);
        QCoreApplication::processEvents();
        return *screen;
    }
    ClassOptions classOf(int grade, const QString& name, const QString& teacher) {
        ClassOptions options;
        options.grade = grade;
        options.className = name;
        options.teacher = teacher;
        return options;
    }
    QStringList rows(CLoginBase& screen) {
        QStringList out;
        for (int row = 0; row < screen.classGrid().GetRowCount(); ++row) {
            // A cell without text becomes "?", so the list still has one entry per row and a
            // comparison shows where the gap is.
            out << screen.classGrid().GetCellText(kColumn, row).value_or(u"?"_qs);
        }
        return out;
    }
    // Fills in the screen and nothing more; the password is tried when OnLogin is called.
    void choose(CLoginBase& screen, int row, const QString& password) {
        screen.classGrid().SetCellSelection(kColumn, row, 1, true);
        screen.setItemText(kPasswordEdit, password);
    }
    // A control that does not exist counts as not shown, and in the same way as not enabled below,
    // so a wrong id fails the check instead of crashing the test.
    bool shown(CLoginBase& screen, int id) { return screen.item(id) && !screen.item(id)->isHidden(); }
    bool enabled(CLoginBase& screen, int id) { return screen.item(id) && screen.item(id)->isEnabled(); }
    // Empty when nothing has been told, so it can be put into a failure text at any point.
    QString lastMessage() const { return m_prompts.messages().empty() ? QString() : m_prompts.messages().back().text; }

    std::unique_ptr<app::CMainFrame> m_frame;
    std::unique_ptr<LoginMenu> m_loginMenu;
};

// A name is filled up from the left to the width of ten full-width characters, which is twenty
// half-width ones. 山田 takes two of the ten, so eight full-width spaces go before it. A name of ten
// characters or more comes back unchanged and is not cut.
TEST(ClassListText, TeacherNamesLineUpToTenFullWidthCharacters) {
    const QString full = u"\u3000"_qs;
    // The mixed cases show how the spaces are chosen. Tanaka has six half-width letters: six
    // half-width spaces, four full-width ones (8) and the name (6) make 20. 担任 太郎 has one
    // half-width space in it: 1 + 10 + 9 = 20. Half-width katakana get no half-width spaces: ｶﾀｶﾅ
    // is 4 wide and eight full-width spaces add 16.
    struct Case {
        const char16_t* name;
        QString expected;
    } cases[] = {
        {u"山田", full.repeated(8) + u"山田"_qs},
        {u"Tanaka", u"      "_qs + full.repeated(4) + u"Tanaka"_qs},
        {u"担任 太郎", u" "_qs + full.repeated(5) + u"担任 太郎"_qs},
        {u"ｶﾀｶﾅ", full.repeated(8) + u"ｶﾀｶﾅ"_qs},
        {u"一二三四五六七八九十", u"一二三四五六七八九十"_qs},
        {u"一二三四五六七八九十壱", u"一二三四五六七八九十壱"_qs},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FillTeacherName(QString::fromUtf16(c.name)), c.expected) << QString::fromUtf16(c.name).toStdString();
    }
    _stClassInfo record;
    record.grade = 4;
    record.className = u"2"_qs;
    record.teacherName = u"山田"_qs;
    // The filled name is followed by a half-width space and 先生, which are not counted in the ten
    // characters.
    EXPECT_EQ(ClassRowText(record), u"　4 年 2 組\n"_qs + full.repeated(8) + u"山田 先生"_qs);
}

// Class 3-2 is made before 1-1, so a list in the order of creation would fail here.
TEST_F(LoginScreenTest, ListsTheClassesInGradeAndClassOrder) {
    makeClass(classOf(3, u"2"_qs, u"佐藤 花子"_qs));
    makeClass(classOf(1, u"1"_qs, u"山田 一郎"_qs));
    CLoginBase& screen = openScreen();

    // 山田 一郎 is four full-width characters and one half-width space, 9 wide. One half-width and
    // five full-width spaces add 11, which makes the 20 that the names are lined up to.
    const QString full = u"\u3000"_qs;
    EXPECT_EQ(rows(screen), (QStringList{u"　1 年 1 組\n "_qs + full.repeated(5) + u"山田 一郎 先生"_qs,
                                         u"　3 年 2 組\n "_qs + full.repeated(5) + u"佐藤 花子 先生"_qs}));
    EXPECT_EQ(screen.classGrid().GetCell(kColumn, 1)->textColor, kPresentClassText);
    EXPECT_EQ(screen.classGrid().GetCell(kColumn, 1)->lineCount, 2);
    EXPECT_EQ(m_frame->windowTitle(), u"Talliard2019"_qs);

    choose(screen, 1, {});
    EXPECT_EQ(screen.itemText(kClassLabel), u" 3年2組"_qs);
    EXPECT_EQ(screen.itemText(kTeacherLabel), u" 佐藤 花子先生"_qs);
    // Pending events are run so that the picture shows the chosen class. The picture is there to
    // be looked at; no check reads it.
    QCoreApplication::processEvents();
    m_frame->grab().save(tests::testOutputFolder(u"LoginScreenTest"_qs) + u"/login.png"_qs);
}

// A school's classes, six grades of three, made in no order: each listed once, by grade and then class, and the
// list's scroll bar brings the last of them into view.
TEST_F(LoginScreenTest, ASchoolsEighteenClassesAreListedOnceInOrderAndReachable) {
    QStringList expected;
    std::vector<std::pair<int, QString>> made;
    for (int grade = 1; grade <= 6; ++grade) {
        for (const QString& name : {u"1"_qs, u"2"_qs, u"3"_qs}) {
            made.emplace_back(grade, name);
            expected << u"　%1 年 %2 組"_qs.arg(grade).arg(name);
        }
    }
    // Reversed, the first is 6-3 and the last 1-1. The swap then exchanges 6-1 at index 2 with 3-3
    // at index 9, so the classes are made in neither rising nor falling order.
    std::reverse(made.begin(), made.end());
    std::swap(made[2], made[9]);
    for (const auto& [grade, name] : made) {
        makeClass(classOf(grade, name, u"長谷川部 寿限無子"_qs + QString::number(grade) + name));
    }
    CLoginBase& screen = openScreen();
    QStringList listed;
    for (const QString& row : rows(screen)) {
        // Takes the text before the line break, which is grade and class; the teacher's line is
        // not compared here.
        listed << row.section(u'\n', 0, 0);
    }
    EXPECT_EQ(listed, expected);

    auto* bar = screen.itemAs<QScrollBar>(kClassScrollBar);
    ASSERT_NE(bar, nullptr);
    EXPECT_GT(bar->maximum(), 0) << "more classes than the list shows at once";
    // Moved through the bar's own action, as a user would do it, so the link from the bar to the
    // grid is tested as well.
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    QCoreApplication::processEvents();
    const controls::CExGrid& grid = screen.classGrid();
    const int last = grid.GetRowCount() - 1;
    const controls::GridCell* cell = grid.GetCell(kColumn, last);
    ASSERT_NE(cell, nullptr);
    // The place comes from GetCellOrigin and only the size from cellRect. Top and bottom both have
    // to lie inside the client area, so a last row that is half cut off does not count as reached.
    const QRect shown(grid.GetCellOrigin(cell), grid.cellRect(cell).size());
    EXPECT_GE(shown.top(), grid.clientRect().top());
    EXPECT_LE(shown.bottom(), grid.clientRect().bottom()) << "the last class comes into view";
    m_frame->grab().save(tests::testOutputFolder(u"LoginScreenTest"_qs) + u"/eighteen-classes.png"_qs);
}

TEST_F(LoginScreenTest, ClassesThatCannotBeReadAreToldOnceWithTheWayBack) {
    const QString good = makeClass();
    const QString damaged = dataFolder() + u"class3_2.zip"_qs;
    // Made from the readable class under the name of class 3-2, so the folder holds one class of
    // each kind.
    ASSERT_TRUE(tests::WriteDamagedArchive(tests::Damage::Truncated, good, damaged, m_program.file(u"t"_qs)));
    m_prompts.answerMessage();
    CLoginBase& screen = openScreen();
    // Listed where its way back can be taken.
    EXPECT_EQ(rows(screen),
              (QStringList{rows(screen).value(0), u"　3 年 2 組\n（データファイルを読み込めません）"_qs}));
    // One message for the one damaged file, and it comes from opening the screen alone, before
    // anybody has chosen a class.
    ASSERT_EQ(m_prompts.messages().size(), 1u);
    const platform::ui::MessageBoxRequest& told = m_prompts.messages().front();
    EXPECT_EQ(told.text,
              u"次のクラスのデータファイルを読み込めませんでした。\n"_qs
              u"ファイルが壊れているか，このプログラムで読める形式ではありません。\n\n"_qs +
                  damaged + u"\n\nバックアップがあれば，「クラスの復元」でクラスを元に戻すことができます。"_qs);
    EXPECT_EQ(told.icon, MessageIcon::Exclamation);

    // The damaged file is still in the folder and is met again by this refresh. No answer is
    // queued, because no second message may come.
    screen.RefreshClassList();
    EXPECT_EQ(m_prompts.messages().size(), 1u) << "told once";

    const QString another = dataFolder() + u"class3_3.zip"_qs;
    ASSERT_TRUE(tests::WriteDamagedArchive(tests::Damage::Garbage, good, another, m_program.file(u"g"_qs)));
    m_prompts.answerMessage();
    // The folder now has two damaged files. The message must name the new one and leave out the
    // one told before, so what has been told is remembered for each file and not once for the
    // whole list.
    screen.RefreshClassList();
    ASSERT_EQ(m_prompts.messages().size(), 2u);
    EXPECT_TRUE(m_prompts.messages().back().text.contains(another));
    EXPECT_FALSE(m_prompts.messages().back().text.contains(damaged));
}

TEST_F(LoginScreenTest, AnOnlyClassThatCannotBeReadIsToldBeforeTheWizardOpens) {
    makeClass();
    const QString archive = dataFolder() + classFileName(3, u"1"_qs);
    // The damaged copy is made from the archive it is to replace, so it is written under a second
    // name first. The original is then removed before the renaming, because QFile::rename does not
    // overwrite an existing file.
    ASSERT_TRUE(tests::WriteDamagedArchive(tests::Damage::OtherPassword, archive, archive + u".bad"_qs,
                                           m_program.file(u"p"_qs)));
    ASSERT_TRUE(QFile::remove(archive));
    ASSERT_TRUE(QFile::rename(archive + u".bad"_qs, archive));
    // Taken while the wizard is open. The count of 1 shows that the message came first; the number
    // of messages at the end would be the same in either order.
    size_t toldBeforeWizard = 0;
    tests::ScriptedDialogs dialogs;
    dialogs.answer(wizard::kFrameTemplate, [&](platform::ui::Dialog&) {
        toldBeforeWizard = m_prompts.messages().size();
        return platform::ui::IDCANCEL;
    });
    m_prompts.answerMessage();
    CLoginBase& screen = openScreen(dialogs);
    // The class still has its row although it cannot be read, so the empty-folder wizard depends
    // on readable classes and not on the number of rows.
    EXPECT_EQ(rows(screen), QStringList{u"　3 年 1 組\n（データファイルを読み込めません）"_qs});
    EXPECT_TRUE(dialogs.allAnswersUsed()) << "a folder without a readable class still offers a new one";
    EXPECT_EQ(toldBeforeWizard, 1u);
    ASSERT_EQ(m_prompts.messages().size(), 1u);
    EXPECT_TRUE(m_prompts.messages().front().text.contains(archive));
}

// Takes one screen through four states: nobody registered, an administrator registered,
// administrator mode and special-subject mode. Where the test changes the state itself, it calls
// ResetLogin so that the buttons follow. The logout buttons need no such call, and the checks
// after them show that they set the screen by themselves.
TEST_F(LoginScreenTest, EntrancesFollowTheModeAndStayClosedUntilTheirScreensExist) {
    CLoginBase& screen = openScreen();
    for (const int id : {kAddClassButton, kDeleteClassButton, kRestoreClassButton, kDataFolderButton,
                         kSpecialLoginButton, kAdminRegisterButton, kLoginButton, kExitButton, kVersionButton}) {
        EXPECT_TRUE(shown(screen, id)) << id;
    }
    for (const int id : {kAdminLoginButton, kAdminLogoutButton, kAdminSettingsButton, kSpecialLogoutButton,
                         kYearComparisonButton, kAdminModeLabel, kSpecialModeLabel, kUpdateNotice1}) {
        EXPECT_FALSE(shown(screen, id)) << id;
    }
    EXPECT_FALSE(enabled(screen, kYearComparisonButton)) << "its dialog is not registered";
    EXPECT_TRUE(enabled(screen, kLoginButton));
    EXPECT_TRUE(enabled(screen, kExitButton));
    EXPECT_TRUE(enabled(screen, kPasswordEdit));

    // Once an administrator is registered, the registration gives way to the administrator's login.
    _stClassInfo admin;
    admin.teacherName = u"kanri"_qs;
    admin.password = u"adminpw"_qs;
    // The administrator's account is kept in the configuration's archive, so the record names that
    // archive and not one of a class.
    admin.archivePath = common::GetConfigArchivePath();
    ASSERT_TRUE(WriteAdminAccountItem(admin, kAccountRegister));
    screen.ResetLogin();
    EXPECT_TRUE(shown(screen, kAdminLoginButton));
    EXPECT_FALSE(shown(screen, kAdminRegisterButton));

    // Set directly, without the login dialog: what counts here is what the screen shows in the
    // mode, not how it is reached.
    common::GetConfig().setAdminMode(true);
    screen.ResetLogin();
    for (const int id : {kAdminSettingsButton, kAdminSpecialSettingsButton, kAdminClassFoldersButton,
                         kAdminLogoutButton, kYearComparisonButton, kAdminModeLabel}) {
        EXPECT_TRUE(shown(screen, id)) << id;
    }
    EXPECT_FALSE(shown(screen, kAddClassButton));
    EXPECT_FALSE(shown(screen, kAdminRegisterButton));
    EXPECT_FALSE(shown(screen, kAdminLoginButton));
    // No class password is asked for in this mode, so the field is closed; the same holds for
    // special-subject mode below.
    EXPECT_FALSE(enabled(screen, kPasswordEdit));
    EXPECT_EQ(m_frame->windowTitle(), u"Talliard2019 - [ 管理者モード ]"_qs);

    screen.notifyCommand(kAdminLogoutButton, platform::ui::BN_CLICKED);
    EXPECT_FALSE(common::GetConfig().adminMode());
    EXPECT_TRUE(shown(screen, kAddClassButton));
    EXPECT_EQ(m_frame->windowTitle(), u"Talliard2019"_qs);

    common::GetConfig().setSpecialTeacherMode(true);
    common::GetConfig().SetSpecialTeacherName(u"音楽 先生"_qs);
    screen.ResetLogin();
    EXPECT_TRUE(shown(screen, kSpecialLogoutButton));
    EXPECT_TRUE(shown(screen, kSpecialModeLabel));
    EXPECT_FALSE(shown(screen, kSpecialLoginButton));
    EXPECT_FALSE(enabled(screen, kPasswordEdit));
    screen.notifyCommand(kSpecialLogoutButton, platform::ui::BN_CLICKED);
    EXPECT_FALSE(common::GetConfig().specialTeacherMode());
    // The logout takes the teacher's name away with the mode. A name left behind would still be
    // there for whoever logs in next.
    EXPECT_TRUE(common::GetConfig().specialTeacherName().isEmpty());
}

TEST_F(LoginScreenTest, TheWizardAddsAClassAndOpensByItselfWhenThereIsNone) {
    tests::ScriptedDialogs dialogs;
    // The wizard, cancelled, leaves the empty list.
    dialogs.answer(wizard::kFrameTemplate, platform::ui::IDCANCEL);
    CLoginBase& screen = openScreen(dialogs);
    // One wizard, opened by the screen itself, with no button pressed.
    EXPECT_EQ(dialogs.shown(), std::vector<int>{wizard::kFrameTemplate});
    EXPECT_TRUE(rows(screen).isEmpty());

    // The script does the wizard's work by making the class in the folder and ending with IDOK.
    // The screen learns of it only by reading the folder again, which the row below proves.
    dialogs.answer(wizard::kFrameTemplate, [&](platform::ui::Dialog&) {
        makeClass(classOf(2, u"3"_qs, u"佐藤 花子"_qs));
        return platform::ui::IDOK;
    });
    screen.notifyCommand(kAddClassButton, platform::ui::BN_CLICKED);
    EXPECT_TRUE(dialogs.allAnswersUsed());
    ASSERT_EQ(rows(screen).size(), 1);
    EXPECT_TRUE(rows(screen)[0].contains(u"佐藤"_qs)) << rows(screen)[0].toStdString();

    // With a class listed, a new screen does not open the wizard.
    CLoginBase& again = openScreen(dialogs);
    // Still the two wizards from before: the one of the empty folder and the one of the add
    // button.
    EXPECT_EQ(dialogs.shown().size(), 2u);

    // Without the data folder's configuration there is nothing to add a class to.
    QFile::remove(common::GetConfigArchivePath());
    // IDNO declines to choose another data folder. The question takes the place of the wizard, so
    // the number of dialogs stays at two.
    m_prompts.answerMessage(IDNO);
    again.notifyCommand(kAddClassButton, platform::ui::BN_CLICKED);
    EXPECT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(m_prompts.messageTexts().back(),
              u"データフォルダが見つかりません。\nデータフォルダの保存先フォルダを変更しますか？"_qs);
}

TEST_F(LoginScreenTest, TheChosenClassesFileLeavesTheStatusBarOnceAClassIsMade) {
    const QString first = makeClass();
    CLoginBase& screen = openScreen();
    choose(screen, 0, {});
    // The path comes into the status bar when the mouse moves over the screen. The event is sent
    // to the screen by hand, so no real pointer is needed, and the same event is used again
    // further down.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&screen, &move);
    controls::CExStatusBar* bar = m_frame->GetStatusBar();
    ASSERT_EQ(bar->GetPaneText(0), u"データベースファイル： "_qs + first);

    tests::ScriptedDialogs dialogs;
    dialogs.answer(wizard::kFrameTemplate, [&](platform::ui::Dialog&) {
        makeClass(classOf(2, u"3"_qs, u"佐藤 花子"_qs));
        return platform::ui::IDOK;
    });
    screen.notifyCommand(kAddClassButton, platform::ui::BN_CLICKED);
    ASSERT_EQ(rows(screen).size(), 2);
    // Adding a class leaves no row chosen. A path still in the pane would then name a class that
    // nobody has selected.
    EXPECT_EQ(screen.selectedClass(), nullptr);
    EXPECT_EQ(bar->GetPaneText(0), QString()) << "no class is chosen";

    // What others wrote there since is theirs.
    choose(screen, 0, {});
    QCoreApplication::sendEvent(&screen, &move);
    // Other text has taken the place of the path the screen wrote. ResetLogin clears the pane only
    // while it holds the screen's own text, so this message has to survive the reset.
    bar->SetPaneText(0, u"保存中です..."_qs);
    screen.ResetLogin();
    EXPECT_EQ(bar->GetPaneText(0), u"保存中です..."_qs);
}

TEST_F(LoginScreenTest, TheSupportButtonOpensTheSupportPageInTheBrowser) {
    CLoginBase& screen = openScreen();
    QList<QUrl> opened;
    // Takes the place of the browser: the address is recorded, and true tells the button that the
    // page was opened.
    platform::shell::setUrlOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    ASSERT_TRUE(enabled(screen, kSupportButton));
    screen.notifyCommand(kSupportButton, platform::ui::BN_CLICKED);
    // Taken away before the checks, because a failing ASSERT leaves the test at once. The opener
    // would then stay installed with a reference to a list that no longer exists.
    platform::shell::setUrlOpener({});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].scheme(), u"https"_qs);
    EXPECT_EQ(opened[0].path(), u"/syo/brisel/index.html"_qs);
    EXPECT_TRUE(m_prompts.messages().empty());
}

TEST_F(LoginScreenTest, TheSupportButtonWithoutABrowserGivesTheAddressToOpenByHand) {
    CLoginBase& screen = openScreen();
    // False stands for a browser that did not start. The button then gives the address in one
    // message, so the user can still reach the page.
    platform::shell::setUrlOpener([](const QUrl&) { return false; });
    m_prompts.answerMessage();
    screen.notifyCommand(kSupportButton, platform::ui::BN_CLICKED);
    platform::shell::setUrlOpener({});
    ASSERT_EQ(m_prompts.messages().size(), 1u);
    EXPECT_EQ(m_prompts.messages()[0].text,
              u"ブラウザを起動できませんでした。\n次のアドレスをブラウザで開いてください。\n\n"_qs +
                  QString::fromUtf16(kSupportPageAddress));
    EXPECT_EQ(m_prompts.messages()[0].icon, MessageIcon::Exclamation);
}

// Enter with the focus on a push button presses that button; anywhere else it logs in, and without a chosen class
// that asks for one.
TEST_F(LoginScreenTest, EnterPressesTheButtonInFocusAndAnywhereElseLogsIn) {
    makeClass();
    // The controls have to be visible for this test, and isVisible is true only when the windows
    // around them are shown as well.
    m_frame->show();
    CLoginBase& screen = openScreen();
    // dialogOpened is the id of the dialog that has to open, with 0 for none. The exit button has
    // to stay last: pressing it hides the frame, and the visibility check at the start of a
    // further case would fail.
    struct Case {
        const char* where;
        int focus;
        int dialogOpened;
        bool asksForAClass;
        bool frameShown;
    } cases[] = {
        {"the password", kPasswordEdit, 0, true, true},
        {"the class list", kClassGrid, 0, true, true},
        {"the login button", kLoginButton, 0, true, true},
        {"the administrator's registration", kAdminRegisterButton, 392, false, true},
        {"the special-subject login", kSpecialLoginButton, 402, false, true},
        {"the exit button", kExitButton, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        tests::ScriptedDialogs dialogs;
        if (c.dialogOpened != 0) {
            dialogs.answer(c.dialogOpened, platform::ui::IDCANCEL);
        }
        // Messages add up over the cases, so each case compares with the count from before its key
        // press.
        const size_t told = m_prompts.messages().size();
        if (c.asksForAClass) {
            m_prompts.answerMessage(IDOK);
        }
        QWidget* focus = screen.item(c.focus);
        ASSERT_NE(focus, nullptr);
        ASSERT_TRUE(focus->isVisible());
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // Sent straight to the control, so the result does not hang on which window the system
        // holds to be active. The dialogs answer from the script, and what was posted is run
        // before the checks.
        QApplication::sendEvent(focus, &enter);
        QCoreApplication::processEvents();
        if (c.asksForAClass) {
            ASSERT_EQ(m_prompts.messages().size(), told + 1);
            EXPECT_EQ(m_prompts.messages().back().text, u"クラスを選択してください。"_qs);
            EXPECT_EQ(m_prompts.messages().back().caption, u"Talliard2019"_qs);
            EXPECT_EQ(m_prompts.messages().back().icon, MessageIcon::Information);
        } else {
            EXPECT_EQ(m_prompts.messages().size(), told) << lastMessage().toStdString();
        }
        EXPECT_EQ(dialogs.shown(), c.dialogOpened != 0 ? std::vector<int>{c.dialogOpened} : std::vector<int>{});
        EXPECT_EQ(m_frame->isVisible(), c.frameShown);
    }
}

// The whole way of a good login: the password is checked, the class is loaded into the frame's
// context, the view changes to the main menu, and the login screen is emptied behind it.
TEST_F(LoginScreenTest, TheRightPasswordOpensTheClassAndTheMainMenu) {
    makeClass(classOf(1, u"1"_qs, u"山田 一郎"_qs));
    const QString archive = makeClass();
    CLoginBase& screen = openScreen();
    // Row 1 is the class 3-1, since 1-1 is listed before it although both are in the folder.
    choose(screen, 1, u"pass1"_qs);
    screen.OnLogin();

    EXPECT_TRUE(m_prompts.messages().empty()) << lastMessage().toStdString();
    classcontext::CClassContext& context = m_frame->ClassContext();
    EXPECT_EQ(context.archivePath(), archive);
    EXPECT_EQ(context.roster().ActivePupils().size(), 3u);
    EXPECT_TRUE(m_frame->IsClassOpen());
    EXPECT_TRUE(m_frame->mainView()->isVisible());
    EXPECT_FALSE(m_frame->loginView()->isVisible());
    // Exactly one call, with firstEntry true. A menu set up twice would show as a second entry.
    EXPECT_EQ(m_loginMenu->setups, std::vector<bool>{true});
    EXPECT_EQ(m_frame->windowTitle(), u"Talliard2019 - 3年1組 担任 太郎先生 -"_qs);
    EXPECT_EQ(screen.classGrid().GetCurrentCell().row, -1) << "the screen is reset for the next login";
    EXPECT_TRUE(screen.itemText(kPasswordEdit).isEmpty());
    EXPECT_TRUE(screen.itemText(kClassLabel).isEmpty());
    EXPECT_FALSE(readEntry(archive, u"class.xml"_qs).contains(u"<パスワード>pass1<"_qs))
        << "a password kept in the clear is replaced by its hash";

    // Back at the login view, the screen lists the classes afresh.
    makeClass(classOf(2, u"1"_qs, u"田中 次郎"_qs));
    // The change of view is enough to close the class and to read the folder again. Class 2-1 was
    // made while the main menu was up, so the list now has three rows.
    m_frame->SwitchView(app::kLoginView);
    EXPECT_EQ(rows(screen).size(), 3);
    EXPECT_FALSE(m_frame->IsClassOpen());
}

// A class made with earlier masters has 国語's term-end thresholds for 言語 alone; its teacher's login adds 言葉 and
// 漢字 with 言語's thresholds.
TEST_F(LoginScreenTest, TheTeachersLoginGivesAClassOfEarlierMastersTheJapaneseParts) {
    const QString archive = makeClass();
    {
        // The row is put into class.xml and saved inside this block, so the cursor is gone before
        // the login opens the same document.
        store::XmlTableCursor c;
        ASSERT_TRUE(classdata::OpenDocument(c, archive, u"class.xml"_qs));
        // Keys are attributes and fields, as class creation writes them.
        const tests::Pairs keys = {{u"学年"_qs, u"3"_qs},
                                   {u"期コード"_qs, u"1"_qs},
                                   {u"教科コード"_qs, u"10"_qs},
                                   {u"観点コード"_qs, u"105"_qs}};
        tests::Pairs fields = keys;
        fields.insert(fields.end(),
                      {{u"A評価"_qs, u"85"_qs}, {u"B評価"_qs, u"65"_qs}, {u"C評価"_qs, {}}, {u"D評価"_qs, {}}});
        tests::AddRow(c, u"期末観点評価"_qs, keys, fields);
        ASSERT_TRUE(c.Save());
    }
    // Looks in the archive itself, not in the document held by the store, so a true answer means
    // that the added rows were saved. It is asked before the login too, to show that creating the
    // class does not already write them.
    const auto partsStored = [&] {
        const QString xml = readEntry(archive, u"class.xml"_qs);
        return xml.contains(u"観点コード=\"151\""_qs) && xml.contains(u"観点コード=\"152\""_qs);
    };
    EXPECT_FALSE(partsStored());
    CLoginBase& screen = openScreen();
    choose(screen, 0, u"pass1"_qs);
    screen.OnLogin();
    ASSERT_TRUE(m_frame->IsClassOpen()) << lastMessage().toStdString();
    EXPECT_TRUE(partsStored());
    // One row with 85 was put in by hand for viewpoint 105. The rows for 151 and 152 take over its
    // thresholds, which makes three.
    EXPECT_EQ(readEntry(archive, u"class.xml"_qs).count(u"<A評価>85</A評価>"_qs), 3) << "言語's thresholds";
}

// A class made with earlier masters has no term-end rows for ＜形成プリント＞ of 国語 (15); its teacher's login adds
// them for the viewpoints its units carry, with 国語's thresholds of each period.
TEST_F(LoginScreenTest, TheTeachersLoginGivesTheReviewPrintsTheirTermEndRows) {
    const QString archive = makeClass();
    {
        store::XmlTableCursor c;
        ASSERT_TRUE(classdata::OpenDocument(c, archive, u"class.xml"_qs));
        // One unit of subject 15 with the single viewpoint 105, so the login has exactly one
        // viewpoint row to add for the period.
        const QString unit = u"131519900100"_qs;
        tests::AddRow(c, u"単元情報"_qs, {{u"単元コード"_qs, unit}, {u"教科コード"_qs, u"15"_qs}},
                      {{u"単元コード"_qs, unit},
                       {u"BaseDB単元コード"_qs, unit},
                       {u"単元名"_qs, u"ふりかえり"_qs},
                       {u"教科コード"_qs, u"15"_qs}});
        tests::AddRow(c, u"単元観点評価"_qs, {{u"単元コード"_qs, unit}, {u"観点コード"_qs, u"105"_qs}},
                      {{u"単元コード"_qs, unit}, {u"観点コード"_qs, u"105"_qs}, {u"満点"_qs, u"100"_qs}});
        // The thresholds 84 and 64 are stored for subject 10 alone, in period 1. The rows for
        // subject 15 have no values of their own to start from and take these.
        const tests::Pairs keys = {{u"学年"_qs, u"3"_qs}, {u"期コード"_qs, u"1"_qs}, {u"教科コード"_qs, u"10"_qs}};
        tests::Pairs fields = keys;
        fields.insert(fields.end(),
                      {{u"A評価"_qs, u"84"_qs}, {u"B評価"_qs, u"64"_qs}, {u"C評価"_qs, {}}, {u"D評価"_qs, {}}});
        tests::AddRow(c, u"期末教科評価"_qs, keys, fields);
        ASSERT_TRUE(c.Save());
    }
    const auto reviewRows = [&] {
        // Counts the subject row and the viewpoint row of subject 15 in the saved document. The
        // search is for plain text, so it also depends on the attributes standing in this order.
        const QString xml = readEntry(archive, u"class.xml"_qs);
        return std::pair{
            xml.count(u"<R_期末教科評価 学年=\"3\" 期コード=\"1\" 教科コード=\"15\">"_qs),
            xml.count(u"<R_期末観点評価 学年=\"3\" 期コード=\"1\" 教科コード=\"15\" 観点コード=\"105\">"_qs)};
    };
    EXPECT_EQ(reviewRows(), (std::pair<qsizetype, qsizetype>{0, 0}));
    CLoginBase& screen = openScreen();
    choose(screen, 0, u"pass1"_qs);
    screen.OnLogin();
    ASSERT_TRUE(m_frame->IsClassOpen()) << lastMessage().toStdString();
    EXPECT_EQ(reviewRows(), (std::pair<qsizetype, qsizetype>{1, 1}));
    // 84 stands in the row put in by hand, in the new subject row and in the new viewpoint row.
    EXPECT_EQ(readEntry(archive, u"class.xml"_qs).count(u"<A評価>84</A評価>"_qs), 3) << "国語's thresholds";
}

TEST_F(LoginScreenTest, AdministratorsAndSpecialSubjectTeachersAreNotAskedForTheClassPassword) {
    // Listed from the administrator's read folders.
    QDir().mkpath(adminRoot() + u"/school/Data_Talliard2019"_qs);
    makeClass({}, adminRoot() + u"/school/Data_Talliard2019"_qs);
    common::GetConfig().setAdminMode(true);
    // The records are collected here without a screen, because the teacher's assignment wants them
    // before the screen is opened.
    CDbClassList list;
    ASSERT_TRUE(list.CollectReadDataFolders(adminRoot()));
    ClassRecords classes;
    list.LoadClassList(classes);
    tests::RegisterAndAssign(u"音楽 花子"_qs, u"onpu"_qs, 60, classes);
    CLoginBase& screen = openScreen();
    ASSERT_EQ(rows(screen).size(), 1);
    // A password that does not fit the class. It is typed on purpose, to show that it is not
    // looked at in this mode.
    choose(screen, 0, u"wrong"_qs);
    screen.OnLogin();
    EXPECT_TRUE(m_prompts.messages().empty()) << lastMessage().toStdString();
    EXPECT_TRUE(m_frame->IsClassOpen());
    EXPECT_EQ(m_frame->windowTitle(), u"Talliard2019 - 3年1組 担任 太郎先生 - [ 管理者モード ]"_qs);

    // A special-subject teacher sees the classes they teach in, under their own name.
    m_frame->SwitchView(app::kLoginView);
    // The administrator's mode has to end before the other begins. The teacher's name is set
    // before the list is read, because the name decides which classes are listed, and ResetLogin
    // then brings the buttons into line.
    screen.OnAdminLogout();
    common::GetConfig().setSpecialTeacherMode(true);
    common::GetConfig().SetSpecialTeacherName(u"音楽 花子"_qs);
    screen.RefreshClassList();
    screen.ResetLogin();
    ASSERT_EQ(rows(screen).size(), 1);
    // Nothing typed at all, and the class opens all the same.
    choose(screen, 0, {});
    screen.OnLogin();
    EXPECT_TRUE(m_prompts.messages().empty()) << lastMessage().toStdString();
    EXPECT_TRUE(m_frame->IsClassOpen());
    // The teacher's own name stands in the title where the administrator saw the class teacher's,
    // 担任 太郎.
    EXPECT_EQ(m_frame->windowTitle(), u"Talliard2019 - 3年1組 音楽 花子先生 - [ 専科モード ]"_qs);
}

TEST_F(LoginScreenTest, AWrongPasswordIsRefusedWithTheSecretQuestionWhenOneIsSet) {
    const QString archive = makeClass();
    CLoginBase& screen = openScreen();

    // The class has a secret question and answer: the user may answer it; declined, nothing more happens.
    choose(screen, 0, u"pass2"_qs);
    // One answer is queued, so the offer of the secret question may be the only message of this
    // attempt.
    m_prompts.answerMessage(IDNO);
    screen.OnLogin();
    ASSERT_EQ(m_prompts.messages().size(), 1u);
    const platform::ui::MessageBoxRequest& offer = m_prompts.messages()[0];
    EXPECT_EQ(offer.text, QString::fromUtf16(kOfferSecretQuestionMessage));
    EXPECT_TRUE(offer.text.startsWith(u"パスワードが違います！\r\n\r\n"_qs));
    EXPECT_FALSE(offer.text.contains(u"表示"_qs)) << "the stored password is never shown";
    EXPECT_EQ(offer.caption, u"パスワードエラー"_qs);
    EXPECT_EQ(offer.buttons, MessageButtons::YesNo);
    EXPECT_FALSE(m_frame->IsClassOpen());
    EXPECT_EQ(screen.classGrid().GetCurrentCell().row, 0) << "the class stays chosen for another try";

    // Without an answer (or without a question) only the refusal.
    ASSERT_TRUE(
        store::MyXmlRWApp::Update(true, archive, u"class.xml"_qs, u"//R_クラス設定"_qs, u"秘密の答え"_qs, QString()));
    m_prompts.answerMessage(IDOK);
    // The class is still chosen from the first attempt, so the login can simply be repeated. The
    // stored answer has been emptied meanwhile, which leaves nothing that the user's answer could
    // be compared with.
    screen.OnLogin();
    ASSERT_EQ(m_prompts.messages().size(), 2u);
    EXPECT_EQ(m_prompts.messages()[1].text, u"パスワードが違います！"_qs);
    EXPECT_EQ(m_prompts.messages()[1].caption, u"パスワードエラー"_qs);
    // A plain OK box, where the first refusal had Yes and No: there is nothing to choose when the
    // question cannot be answered.
    EXPECT_EQ(m_prompts.messages()[1].buttons, MessageButtons::Ok);
    EXPECT_FALSE(m_frame->IsClassOpen());
}

TEST_F(LoginScreenTest, TheSecretQuestionLetsTheUserSetANewPassword) {
    const QString archive = makeClass();
    CLoginBase& screen = openScreen();
    choose(screen, 0, u"forgotten"_qs);

    QString listed;
    // Arranged before OnLogin, which does not return while the dialog is open. The lambda fills in
    // the dialog and calls its handler. The local it writes to is still alive, because the dialog
    // closes before the login comes back.
    whenModal<CSecretQ>([&](CSecretQ& dialog) {
        auto* questions = dialog.itemAs<QComboBox>(secretq::kQuestionList);
        listed = questions->itemText(0);
        questions->setCurrentIndex(questions->findText(u"卒業した小学校の名前は？"_qs));
        dialog.setItemText(secretq::kAnswerEdit, u"たま"_qs);
        dialog.setItemText(secretq::kNewPasswordEdit, u"neko#22"_qs);
        dialog.setItemText(secretq::kConfirmationEdit, u"neko#22"_qs);
        dialog.OnSetNewPassword();
    });
    // The answers are used in this order: yes to the offer of the secret question, then OK to the
    // message that the password was changed.
    m_prompts.answerMessage(IDYES).answerMessage(IDOK);
    screen.OnLogin();
    ASSERT_EQ(m_prompts.messages().size(), 2u);
    EXPECT_EQ(m_prompts.messages()[1].text, u"パスワードを変更しました。"_qs);
    EXPECT_EQ(m_prompts.messages()[1].caption, u"成功"_qs);
    EXPECT_FALSE(listed.isEmpty());
    EXPECT_FALSE(m_frame->IsClassOpen()) << "the user logs in with the new password";

    // The new password is checked against the archive, and the old one must fail there. Without
    // the second check a change that let both pass would go unnoticed.
    EXPECT_TRUE(classdata::CheckClassPassword(archive, u"neko#22"_qs));
    EXPECT_FALSE(classdata::CheckClassPassword(archive, u"pass1"_qs));
    // Both documents of the class are searched, since the password in readable form must turn up
    // in neither.
    EXPECT_FALSE(readEntry(archive, u"mini_class.xml"_qs).contains(u"neko#22"_qs)) << "stored as a hash";
    EXPECT_FALSE(readEntry(archive, u"class.xml"_qs).contains(u"neko#22"_qs));

    choose(screen, 0, u"neko#22"_qs);
    screen.OnLogin();
    EXPECT_TRUE(m_frame->IsClassOpen());
}

TEST_F(LoginScreenTest, TheSecretQuestionWantsTheStoredQuestionItsExactAnswerAndAConfirmedPassword) {
    const QString archive = makeClass();
    CLoginBase& screen = openScreen();
    ASSERT_EQ(screen.listedClasses().size(), 1u);
    const _stClassInfo& record = *screen.listedClasses().front();
    // Made directly and without a modal loop, so its handler can be called again and again on the
    // same dialog, each time with other entries.
    CSecretQ dialog(record);
    ASSERT_TRUE(dialog.create());
    auto* questions = dialog.itemAs<QComboBox>(secretq::kQuestionList);
    ASSERT_EQ(questions->count(), 7);
    QStringList texts;
    for (int i = 0; i < questions->count(); ++i) {
        texts << questions->itemText(i);
    }
    // Sorted as a copy and compared with the order of the list. The stored question is therefore
    // looked for by its text below, and not by a fixed index.
    QStringList sorted = texts;
    sorted.sort();
    EXPECT_EQ(texts, sorted) << "the list shows the questions sorted";
    EXPECT_EQ(questions->currentIndex(), 0);

    const QString mismatch = QString::fromUtf16(secretq::kMismatchMessage);
    // Each row is wrong in one point: another question, katakana for hiragana, a space after the
    // answer, a confirmation that differs, characters that are not allowed, and an empty password.
    // The first three get the same message, so it does not tell whether the question or the answer
    // was wrong.
    struct Try {
        const char16_t* question;
        const char16_t* answer;
        const char16_t* password;
        const char16_t* confirmation;
        QString message;
    } tries[] = {
        {u"好きな食べ物は？", u"たま", u"abc", u"abc", mismatch},
        {u"卒業した小学校の名前は？", u"タマ", u"abc", u"abc", mismatch},
        {u"卒業した小学校の名前は？", u"たま ", u"abc", u"abc", mismatch},
        {u"卒業した小学校の名前は？", u"たま", u"abc", u"abd", u"新しいパスワードに誤りがあります。"_qs},
        {u"卒業した小学校の名前は？", u"たま", u"あいう", u"あいう",
         u"パスワードの中に使用できない文字が含まれています。\nパスワードに指定できる文字は半角の英数字，および記号だけです。"_qs},
        // Nothing typed for the new password, and Enter: the class keeps its password.
        {u"卒業した小学校の名前は？", u"たま", u"", u"", u"パスワードを入力してください。"_qs},
    };
    for (const Try& t : tries) {
        questions->setCurrentIndex(questions->findText(QString::fromUtf16(t.question)));
        dialog.setItemText(secretq::kAnswerEdit, QString::fromUtf16(t.answer));
        dialog.setItemText(secretq::kNewPasswordEdit, QString::fromUtf16(t.password));
        dialog.setItemText(secretq::kConfirmationEdit, QString::fromUtf16(t.confirmation));
        m_prompts.answerMessage(IDOK);
        dialog.OnSetNewPassword();
        EXPECT_EQ(lastMessage(), t.message) << QString::fromUtf16(t.answer).toStdString();
        // Checked after each try and not once at the end, so a failure names the entry that
        // changed the password.
        EXPECT_TRUE(classdata::CheckClassPassword(archive, u"pass1"_qs)) << "nothing was written";
    }
    // The first try failed at the secret question and the last at the new password, and the two
    // kinds of refusal have captions of their own.
    EXPECT_EQ(m_prompts.messages().front().caption, u"秘密の質問認証"_qs);
    EXPECT_EQ(m_prompts.messages().back().caption, u"エラー"_qs);
}

TEST_F(LoginScreenTest, AClassThatCannotBeReadKeepsTheLoginScreen) {
    const QString archive = makeClass();
    makeClass(classOf(1, u"1"_qs, u"山田 一郎"_qs));
    CLoginBase& screen = openScreen();

    // A loader fails: the login stops before the menu, on the login view.
    classcontext::InstallClassContextLoaders(std::make_shared<UnitsUnreadable>());
    // Row 1 is the class 3-1, because 1-1 stands before it in the list.
    choose(screen, 1, u"pass1"_qs);
    screen.OnLogin();
    EXPECT_FALSE(m_frame->IsClassOpen());
    EXPECT_TRUE(m_frame->loginView()->isVisible());
    EXPECT_TRUE(m_loginMenu->setups.empty());
    EXPECT_EQ(m_frame->windowTitle(), u"Talliard2019"_qs);
    // Part of the class had been loaded when the units failed. The context has to be empty again,
    // or it would name a class that is not open.
    EXPECT_TRUE(m_frame->ClassContext().archivePath().isEmpty());
    // The loaders hold for the whole program, not for this screen. With the program's own back in
    // place, the next attempt can fail for the removed archive alone.
    classcontext::InstallClassContextLoaders(std::make_shared<ClassListLoaders>());

    // The archive went away behind the program's back.
    ASSERT_TRUE(QFile::remove(archive));
    m_prompts.answerMessage(IDOK);
    // The class is still chosen from the failed attempt, so the login goes for an archive that the
    // list shows and the folder no longer has.
    screen.OnLogin();
    ASSERT_EQ(m_prompts.messages().size(), 1u);
    EXPECT_EQ(m_prompts.messages()[0].text, QString::fromUtf16(kClassUnreadableMessage));
    EXPECT_EQ(m_prompts.messages()[0].caption, u"Talliard2019"_qs);
    // Only 1-1 is left. The list is read again after the failure, so the class that went away
    // cannot be chosen a second time.
    EXPECT_EQ(rows(screen).size(), 1) << "the list was read afresh";
    EXPECT_FALSE(m_frame->IsClassOpen());
}

// The login lets go of the documents of the class the context held before, and of a class it could not open: only
// the class opened stays in the store.
TEST_F(LoginScreenTest, ALoginKeepsOnlyTheOpenedClasssDocumentsInTheStore) {
    const QString first = makeClass(classOf(1, u"1"_qs, u"山田 一郎"_qs));
    const QString second = makeClass();
    // The names of the documents that the store's table holds for an archive. An empty list means
    // that the store has let go of it.
    const auto opened = [](const QString& archive) {
        QStringList names;
        for (const store::OpenDocumentEntry& e : store::storeState().table.entries()) {
            if (e.archivePath == archive) {
                names << e.xmlName;
            }
        }
        return names;
    };
    CLoginBase& screen = openScreen();
    choose(screen, 0, u"pass1"_qs);
    screen.OnLogin();
    ASSERT_EQ(m_frame->ClassContext().archivePath(), first);
    EXPECT_TRUE(opened(first).contains(u"class.xml"_qs));

    m_frame->SwitchView(app::kLoginView);
    choose(screen, 1, u"pass1"_qs);
    screen.OnLogin();
    ASSERT_EQ(m_frame->ClassContext().archivePath(), second);
    // The second login releases what the first class left in the store. Without that, every class
    // opened in a session would keep its place there.
    EXPECT_TRUE(opened(first).isEmpty()) << opened(first).join(u", "_qs).toStdString();
    EXPECT_TRUE(opened(second).contains(u"class.xml"_qs));

    m_frame->SwitchView(app::kLoginView);
    classcontext::InstallClassContextLoaders(std::make_shared<UnitsUnreadable>());
    // Class 1-1 fails at its units. Two archives must be gone afterwards: the one that was being
    // loaded, and the one of the class opened before it.
    choose(screen, 0, u"pass1"_qs);
    screen.OnLogin();
    // Put back before the checks, because a failing ASSERT leaves the test at once and the failing
    // loader would stay installed.
    classcontext::InstallClassContextLoaders(std::make_shared<ClassListLoaders>());
    ASSERT_TRUE(m_frame->ClassContext().archivePath().isEmpty());
    EXPECT_TRUE(opened(first).isEmpty()) << opened(first).join(u", "_qs).toStdString();
    EXPECT_TRUE(opened(second).isEmpty()) << opened(second).join(u", "_qs).toStdString();
}

// A class the login refuses leaves the store as it found it, whatever refused it: its documents and their extract
// folders are let go again (before, each refused class kept two places of the 150 until the right password was
// refused too). The right password for another class then still opens it.
TEST_F(LoginScreenTest, ARefusedLoginLeavesTheStoreAsItWas) {
    // Without a stored answer the secret question cannot be offered, so a wrong password ends in
    // the plain refusal.
    const auto clearAnswer = [](const QString& archive) {
        ASSERT_TRUE(store::MyXmlRWApp::Update(true, archive, u"class.xml"_qs, u"//R_クラス設定"_qs, u"秘密の答え"_qs,
                                              QString()));
    };
    // Takes away the row that holds the class's settings, so even the right password meets a class
    // that cannot be read.
    const auto dropSetting = [](const QString& archive) {
        ASSERT_TRUE(store::MyXmlRWApp::Delete(true, archive, u"class.xml"_qs, u"//T_クラス設定/R_クラス設定"_qs));
    };
    // One kind of refusal in each entry, with the answer its message gets. The first has no
    // prepare, because a class as makeClass writes it already has a secret question and answer.
    struct Refusal {
        const char* kind;
        std::function<void(const QString&)> prepare;
        QString password;
        int answer;
        QString message;
    } refusals[] = {
        {"wrong password, secret question declined",
         {},
         u"wrong"_qs,
         IDNO,
         QString::fromUtf16(kOfferSecretQuestionMessage)},
        {"wrong password, no secret answer", clearAnswer, u"wrong"_qs, IDOK, u"パスワードが違います！"_qs},
        {"class setting row missing", dropSetting, u"pass1"_qs, IDOK, QString::fromUtf16(kClassUnreadableMessage)},
    };
    const QString target = makeClass(classOf(1, u"1"_qs, u"山田 一郎"_qs));
    std::vector<QString> archives;
    int number = 0;
    for (const Refusal& r : refusals) {
        archives.push_back(makeClass(classOf(2, QString::number(++number), u"佐藤 花子"_qs)));
        // Calling an empty std::function would throw, hence the check.
        if (r.prepare) {
            r.prepare(archives.back());
        }
        // The preparation has opened the document through the store. It is let go here, so that
        // the attempts do not start with places already taken.
        store::MyXmlRWApp::ReleaseArchive(archives.back());
    }
    // One line for each open document, with its extract folder, and one for each folder marked as
    // held. Sorted, so that two states compare equal whatever order the store keeps them in.
    const auto storeHolds = [] {
        QStringList held;
        for (const store::OpenDocumentEntry& e : store::storeState().table.entries()) {
            held << e.archivePath + u'|' + e.xmlName + u'|' + e.extractFolder;
        }
        for (const auto& [folder, state] : store::storeState().extractFolders) {
            if (state.held) {
                held << u"folder "_qs + folder;
            }
        }
        held.sort();
        return held;
    };
    // The place of a record in listedClasses is used as its row in the grid. -1 means that the
    // archive is not listed, which the test checks before it chooses a row.
    const auto rowOf = [](CLoginBase& screen, const QString& archive) {
        const ClassRecords& listed = screen.listedClasses();
        for (std::size_t row = 0; row < listed.size(); ++row) {
            if (listed[row]->archivePath == archive) {
                return static_cast<int>(row);
            }
        }
        return -1;
    };

    CLoginBase& screen = openScreen();
    // Three refusals in two rounds make six logins. The second round shows that refusing the same
    // class again leaves nothing behind either.
    for (int round = 1; round <= 2; ++round) {
        for (std::size_t i = 0; i < std::size(refusals); ++i) {
            const Refusal& r = refusals[i];
            // Taken anew before each attempt, so a difference belongs to the refusal named in the
            // failure text.
            const QStringList before = storeHolds();
            const int row = rowOf(screen, archives[i]);
            ASSERT_GE(row, 0) << r.kind;
            choose(screen, row, r.password);
            m_prompts.answerMessage(r.answer);
            screen.OnLogin();
            EXPECT_EQ(lastMessage(), r.message) << r.kind;
            EXPECT_FALSE(m_frame->IsClassOpen()) << r.kind;
            EXPECT_EQ(storeHolds(), before) << r.kind << ", round " << round;
        }
    }

    // After six refusals the store must still have room for a class, and the right password opens
    // it as if nothing had happened before.
    choose(screen, rowOf(screen, target), u"pass1"_qs);
    screen.OnLogin();
    EXPECT_TRUE(m_frame->IsClassOpen());
    EXPECT_EQ(m_frame->ClassContext().archivePath(), target);
}

// The class's document holds an edit whose save did not complete (the store keeps it for the exit's rescue copy).
// A wrong password and then the right one: each attempt reads the class, and neither takes the edit away; the
// class opens with it.
TEST_F(LoginScreenTest, LoginAttemptsKeepAnEditWhoseSaveDidNotComplete) {
    const QString archive = makeClass();
    const QString classXml = u"class.xml"_qs;
    const QString setting = u"//T_クラス設定/R_クラス設定"_qs;
    const auto answer = [&] {
        store::Snapshot rows;
        store::MyXmlRWApp::LoadXML(archive, classXml, setting + u"/秘密の答え"_qs, true, rows);
        return rows.values.size() >= 2 ? rows.values.at(1) : u"<none>"_qs;
    };
    // 99 stands for a document that the table does not hold. It equals neither -1 nor 1, the
    // states expected below.
    const auto saveState = [&] {
        const auto index = store::storeState().table.find(archive, classXml);
        return index ? store::storeState().table.at(*index).saveState : 99;
    };
    const QString before = answer();
    ASSERT_TRUE(store::MyXmlRWApp::Update(false, archive, classXml, setting, u"秘密の答え"_qs, u"書き直した答え"_qs));
    const QString recovery = store::RecoveryCopyPath(store::TempFolder(), archive);
    // A file already standing at the place of the recovery copy makes the save fail with -1. It is
    // removed right after that, so the login's own save can go through later.
    QFile(recovery).open(QIODevice::WriteOnly);
    ASSERT_EQ(store::MyXmlRWApp::SaveXML(archive, classXml), -1);
    ASSERT_TRUE(QFile::remove(recovery));

    CLoginBase& screen = openScreen();
    choose(screen, 0, u"wrong"_qs);
    m_prompts.answerMessage(IDNO);
    screen.OnLogin();
    ASSERT_FALSE(m_frame->IsClassOpen());
    // Seen through the store the edit is still there after the refused login, and its state still
    // says that the save failed. The archive, read below, has the old answer, so the edit exists
    // nowhere else yet.
    EXPECT_EQ(answer(), u"書き直した答え"_qs);
    EXPECT_EQ(saveState(), -1);

    EXPECT_TRUE(readEntry(archive, classXml).contains(before));

    // The login's own save of the class takes the edit into the archive at last.
    choose(screen, 0, u"pass1"_qs);
    screen.OnLogin();
    ASSERT_TRUE(m_frame->IsClassOpen());
    EXPECT_EQ(answer(), u"書き直した答え"_qs);
    // The state changes from -1 to 1 together with the archive: the login has saved the document,
    // and the edit no longer depends on the store.
    EXPECT_EQ(saveState(), 1);
    EXPECT_TRUE(readEntry(archive, classXml).contains(u"<秘密の答え>書き直した答え</秘密の答え>"_qs));
}

// A class archive of a few MB whose "class.xml" inflates to a GB: refused before it is extracted whole or read,
// named in one message, and the login screen stays as it was.
TEST_F(LoginScreenTest, AClassThatInflatesPastTheBoundsIsNamedOnceAndNotOpened) {
    const QString archive = makeClass();
    makeClass(classOf(1, u"1"_qs, u"山田 一郎"_qs));
    // A copy of the class's archive in which class.xml is exchanged for an entry that inflates to
    // kBombSize. The file stays below 4 MB, so its size on disk does not show what it would grow
    // to.
    const QByteArray bomb = tests::craftedCopy(archive, common::GetConfig().archivePassword(), u"class.xml"_qs,
                                               tests::inflatingEntry({}, kBombSize));
    ASSERT_FALSE(bomb.isEmpty());
    ASSERT_LT(bomb.size(), 4 * 1024 * 1024);
    const auto bytesOf = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    {
        QFile file(archive);
        // Put in place of the class's archive before the screen is opened. The screen still lists
        // the class without a message, and the refusal comes only with the login.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bomb) == bomb.size());
    }
    CLoginBase& screen = openScreen();
    // The password is the right one, so a refusal can only come from the archive's size.
    choose(screen, 1, u"pass1"_qs);
    m_prompts.answerMessage(IDOK);
    screen.OnLogin();

    ASSERT_EQ(m_prompts.messages().size(), 1u);
    EXPECT_EQ(m_prompts.messages()[0].text, store::ArchiveTooLargeMessage(archive));
    EXPECT_TRUE(m_prompts.messages()[0].text.contains(QDir::toNativeSeparators(archive)));
    EXPECT_EQ(m_prompts.messages()[0].caption, u"Talliard2019"_qs);
    EXPECT_FALSE(m_frame->IsClassOpen());
    EXPECT_TRUE(m_frame->loginView()->isVisible());
    EXPECT_TRUE(m_loginMenu->setups.empty());
    EXPECT_TRUE(m_frame->ClassContext().archivePath().isEmpty());
    // Compared byte for byte. A login that goes through may save the class, so the refusal has to
    // come before anything is written.
    EXPECT_EQ(bytesOf(archive), bomb) << "nothing is written into the refused archive";

    // The other class opens as before.
    choose(screen, 0, u"pass1"_qs);
    screen.OnLogin();
    // Still the one message from before: the refused class leaves nothing that gets in the way of
    // the next login.
    EXPECT_EQ(m_prompts.messages().size(), 1u) << lastMessage().toStdString();
    EXPECT_TRUE(m_frame->IsClassOpen());
}

TEST_F(LoginScreenTest, LeavingBacksUpTheConfigurationWhenItWasSaved) {
    CLoginBase& screen = openScreen();
    const QString backups = common::GetConfig().dataPaths().autoBackupFolder;
    // Leaving hides the frame, while the frame and the screen go on living. That is why the same
    // screen can be left a second time below.
    screen.OnExit();
    EXPECT_FALSE(m_frame->isVisible());
    EXPECT_TRUE(QDir(backups).entryList(QDir::Files).isEmpty()) << "nothing was saved, nothing to back up";

    m_frame->show();
    // Set by hand in place of a real save of the configuration. This mark, and not a comparison of
    // the files, decides whether leaving makes a backup.
    m_frame->ClassContext().SetConfigSaved(true);
    screen.OnExit();
    const QStringList made = QDir(backups).entryList(QDir::Files);
    ASSERT_EQ(made.size(), 1);
    EXPECT_TRUE(made[0].startsWith(u"_ConfigXML_"_qs)) << made[0].toStdString();
    // The backup folder's path ends with its separator, so the file's name is put straight after
    // it.
    QFile copy(backups + made[0]);
    QFile original(common::GetConfigArchivePath());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), original.readAll());
    EXPECT_FALSE(m_frame->isVisible());
}

TEST_F(LoginScreenTest, TheVersionCheckStartsWithTheScreenButNotInATakenOutCopy) {
    int starts = 0;
    // The check knows its result at once, so the notices are up without waiting for a report.
    CLoginBase& first = openScreen(std::make_unique<FakeVersionCheck>(true, starts));
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(first.item(kUpdateNotice1)->isVisible());
    EXPECT_TRUE(first.item(kUpdateNotice2)->isVisible());

    CLoginBase& second = openScreen(std::make_unique<FakeVersionCheck>(false, starts));
    EXPECT_EQ(starts, 2);
    EXPECT_FALSE(second.item(kUpdateNotice1)->isVisible());
    // Sent by hand in place of the check's own report. Until it comes, the screen shows no notice,
    // although the check would say that a newer version exists.
    second.send(WM_VERSIONCHECKED);
    EXPECT_TRUE(second.item(kUpdateNotice1)->isVisible()) << "the check's report shows the notices";

    common::runMode().takeOut = true;
    // The mode is set before the screen is made, since the check starts with the screen. The count
    // stays at 2, so Start was not called, and a result that would be known at once brings up no
    // notice.
    CLoginBase& third = openScreen(std::make_unique<FakeVersionCheck>(true, starts));
    EXPECT_EQ(starts, 2);
    EXPECT_FALSE(third.item(kUpdateNotice1)->isVisible());
}

}  // namespace
