#include "accounts/AccountNames.h"
#include "accounts/CDataTakeOut.h"
#include "accounts/CDbTakeOut.h"
#include "accounts/CSecretQ.h"
#include "accounts/ClassPasswordReset.h"
#include "accounts/ContextLoaders.h"
#include "accounts/DataTakeOutIds.h"
#include "accounts/TakeOutFolder.h"
#include "accounts/TakeOutWorkflow.h"
#include "app/MainMenuIds.h"
#include "app/PathChecks.h"
#include "app/PrintPreviewPanel.h"
#include "classcontext/CClassContext.h"
#include "classdata/CTermViewpointResults.h"
#include "classdata/DocumentAccess.h"
#include "classdata/GradeClassScan.h"
#include "classdata/SecretChecks.h"
#include "common/CConfig.h"
#include "common/ConfigPaths.h"
#include "common/RunMode.h"
#include "controls/grid/CExGrid.h"
#include "controls/grid/GridMessages.h"
#include "gridloom/GridloomMessages.h"
#include "platform/fs/ProgramFiles.h"
#include "platform/fs/ProgramFolder.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/notices/Progress.h"
#include "platform/ui/Notifications.h"
#include "platform/xml/XPathText.h"
#include "program/COrvaneApp.h"
#include "program/ProgramScreens.h"
#include "program/ShippedArchives.h"
#include "reports/book/TemplateWorkbookReader.h"
#include "settings/WholeSettingsFileImport.h"
#include "store/ArchiveBounds.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreMessages.h"
#include "store/StoreState.h"
#include "tests/app/menu/MenuFixture.h"
#include "tests/app/menu/TakeOutProgram.h"
#include "tests/support/CraftedZips.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/InstalledProgram.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedDialogs.h"

#include "tests/support/OtherProgramCopy.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <gtest/gtest.h>

using namespace accounts::takeout;
using accounts::CDataTakeOut;
using platform::xml::attributeCondition;

namespace tests {

namespace {

// The rows of the class's subjects on the screen.
constexpr int kJapaneseRow = 0;
constexpr int kArithmeticRow = 2;
constexpr int kMusicRow = 3;

class TakeOutTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // Every page can show something, and the take-out screen is the program's own.
        registerAllScreens();
        program::RegisterProgramScreens();
        ASSERT_NO_FATAL_FAILURE(WriteTakeOutProgram(m_program, m_destination));
        QFile::setPermissions(m_program.file(u"talliard"_qs), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                                  QFile::ReadGroup | QFile::ExeGroup);
        m_program.write(u"Image/Stuff/star.png"_qs, "png");
    }
    void TearDown() override {
        common::runMode() = common::RunMode{};
        MenuTest::TearDown();
    }

    // Logs in to a class of the tests and opens the take-out screen through the other-PC page. The class keeps its
    // password in the clear, as an older version did, unless the login screen has checked it (and stored its hash).
    CDataTakeOut& openScreen(const ClassOptions& options = {}, bool passwordChecked = false) {
        m_archive = makeClass(options);
        if (passwordChecked) {
            EXPECT_TRUE(classdata::CheckClassPassword(m_archive, options.password));
        }
        login(m_archive);
        click(menu(), app::kOtherPcButton);
        auto* screen = dynamic_cast<CDataTakeOut*>(shownScreen());
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    void chooseDestination(CDataTakeOut& screen, const QString& folder) {
        m_prompts.answerFolder(folder);
        click(screen, kDestinationButton);
    }
    // Selects rows of a grid as the mouse does: the screen hears of each click.
    static void select(CDataTakeOut& screen, bool subjects, std::initializer_list<int> rows) {
        controls::CExGrid& grid = subjects ? screen.subjectGrid() : screen.destinationGrid();
        const QString& column = subjects ? kSubjectColumn : kDestinationColumn;
        grid.ClearSelection();
        std::vector<controls::GridCell*> cells;
        for (const int row : rows) {
            cells.push_back(grid.GetCell(column, row));
        }
        grid.SelectCells(cells);
        for (const int row : rows) {
            screen.send(controls::WM_EXGRID_CELLCLICK, controls::GridCellNotice{nullptr, column, row});
        }
    }
    void takeOut(CDataTakeOut& screen, std::initializer_list<int> rows) {
        select(screen, true, rows);
        m_prompts.answerMessage(platform::ui::IDOK);
        click(screen, accounts::takeout::kTakeOutButton);
    }
    // Gives up 算数, which the test class has out already, so that the class starts with every subject at home.
    void restoreArithmetic(CDataTakeOut& screen) {
        select(screen, true, {kArithmeticRow});
        m_prompts.answerMessage(platform::ui::IDOK);
        click(screen, kRestoreButton);
    }
    accounts::TakeOutPaths paths() const { return accounts::MakeTakeOutPaths(m_destination, m_archive); }

    // A field of a row as the archive holds it now.
    QString stored(const QString& archive, const QString& xml, const QString& table, const QString& condition,
                   const QString& field) {
        store::MyXmlRWApp::ReleaseXML(archive, xml);
        store::XmlTableCursor cursor;
        if (!classdata::OpenDocument(cursor, archive, xml) || !cursor.Select(table, condition) || !cursor.HasRow()) {
            return u"<none>"_qs;
        }
        return cursor.GetString(field);
    }
    QString outState(const QString& archive, int subject) {
        return stored(archive, accounts::documents::kClassXml, accounts::tables::kTakeOut,
                      attributeCondition(accounts::fields::kSubjectCode, subject), accounts::fields::kOutside);
    }
    bool outInContext(int subject) const {
        const classcontext::_stTakeOutState* state = classcontext::FindTakeOutState(context().takeOutStates(), subject);
        return state && state->outside;
    }
    std::vector<int> usedSubjects(const QString& archive) {
        store::MyXmlRWApp::ReleaseXML(archive, accounts::documents::kClassXml);
        store::XmlTableCursor cursor;
        std::vector<int> codes;
        if (classdata::OpenDocument(cursor, archive, accounts::documents::kClassXml) &&
            cursor.Select(accounts::tables::kTestSettings, attributeCondition(accounts::fields::kUsed, 1))) {
            for (; cursor.HasRow(); cursor.MoveNext()) {
                codes.push_back(cursor.GetInt(accounts::fields::kSubjectCode));
            }
        }
        std::sort(codes.begin(), codes.end());
        codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
        return codes;
    }

    // The score of the first pupil in 国語's first unit, as the class holds it.
    QString japaneseScoreAtHome() {
        return stored(m_archive, u"class.xml"_qs, u"単元別得点"_qs,
                      attributeCondition(u"単元コード"_qs, u"U10-1"_qs) + attributeCondition(u"児童管理番号"_qs, 1),
                      u"得点"_qs);
    }

    QStringList lastMessages(qsizetype count) const {
        return m_prompts.messageTexts().mid(m_prompts.messageTexts().size() - count);
    }
    // A failed take-out of 国語 left nothing behind: no copy, and the class and the screen have it at home.
    void expectNoTakeOutOfJapanese(CDataTakeOut& screen) {
        EXPECT_FALSE(QFileInfo(paths().folder).exists());
        EXPECT_FALSE(QFileInfo(paths().launcher).exists());
        EXPECT_FALSE(outInContext(10));
        EXPECT_EQ(outState(m_archive, 10), u"0"_qs);
        EXPECT_EQ(*screen.subjectGrid().GetCellText(kSubjectColumn, kJapaneseRow), u"国語： 待機中"_qs);
    }

    QString m_archive;
    QString m_destination;
};

TEST_F(TakeOutTest, TakesTwoSubjectsOutToARunnableCopy) {
    CDataTakeOut& screen = openScreen();
    restoreArithmetic(screen);
    EXPECT_FALSE(outInContext(30));
    EXPECT_EQ(outState(m_archive, 30), u"0"_qs);
    EXPECT_TRUE(isEnabled(app::kSettingButton)) << "nothing is out any more";

    chooseDestination(screen, m_destination);
    EXPECT_EQ(screen.itemText(kDestinationText), m_destination);
    takeOut(screen, {kJapaneseRow, kMusicRow});

    const accounts::TakeOutPaths p = paths();
    EXPECT_EQ(QString::fromUtf8(m_program.read(u"usb/_Talliard2019_持出し/TakeOut.ini"_qs)),
              u";Talliard　持出し設定ファイル\r\n"_qs);
    EXPECT_TRUE(QFileInfo(p.folder + u"/Image/Stuff/star.png"_qs).isFile());
    EXPECT_TRUE(QFileInfo(p.configArchive).isFile());
    EXPECT_TRUE(QFileInfo(p.classArchive).isFile());
    EXPECT_TRUE(QFileInfo(p.folder + u"/talliard"_qs).isExecutable());
    EXPECT_TRUE(QFileInfo(p.folder + u"/libtalliard-archiver.so"_qs).isFile());
    EXPECT_TRUE(QFileInfo(p.folder + u"/config.ini"_qs).isFile());
    EXPECT_EQ(m_program.read(u"usb/Talliard2019_外部実行"_qs), "launcher");
    // The masters the copy's screens read, as the class's data folder has them.
    QFile master(common::GetBaseArchivePath());
    ASSERT_TRUE(master.open(QIODevice::ReadOnly));
    EXPECT_EQ(m_program.read(u"usb/_Talliard2019_持出し/Data_Talliard2019/BaseXML.zip"_qs), master.readAll());

    // This class and the copy agree on what is out, and where to (音楽 had no row yet: it has one now).
    const QString today = QDate::currentDate().toString(u"yyyy/MM/dd"_qs);
    for (const QString& archive : {m_archive, p.classArchive}) {
        EXPECT_EQ(outState(archive, 10), u"1"_qs) << archive.toStdString();
        EXPECT_EQ(outState(archive, 60), u"1"_qs) << archive.toStdString();
        EXPECT_EQ(outState(archive, 30), u"0"_qs) << archive.toStdString();
        EXPECT_EQ(stored(archive, u"class.xml"_qs, u"持出し状態"_qs, attributeCondition(u"教科コード"_qs, 60),
                         u"持出し日時"_qs),
                  today);
    }
    EXPECT_TRUE(outInContext(10));
    EXPECT_EQ(classcontext::FindTakeOutState(context().takeOutStates(), 60)->destination, m_destination);
    EXPECT_EQ(usedSubjects(p.classArchive), (std::vector<int>{10, 60}));
    EXPECT_EQ(stored(p.configArchive, u"ConfigXML.xml"_qs, u"環境情報"_qs, {}, u"外部作業フラグ"_qs), u"1"_qs);
    EXPECT_EQ(stored(p.classArchive, u"class.xml"_qs, u"アプリケーション状態"_qs, {}, u"カレントダイアログ"_qs),
              u"106"_qs);
    EXPECT_EQ(stored(p.classArchive, u"mini_class.xml"_qs, u"クラス情報"_qs, {}, u"クラスDBパス"_qs),
              u".\\Data_Talliard2019\\class3_1.zip"_qs);

    // The screen and the menu follow: 国語 waits at the destination, and the class settings are closed.
    EXPECT_EQ(screen.subjectsAtDestination(), (std::set<int>{10, 60}));
    EXPECT_EQ(*screen.subjectGrid().GetCellText(kSubjectColumn, kJapaneseRow), u"国語： 持出中"_qs);
    EXPECT_EQ(*screen.destinationGrid().GetCellText(kDestinationColumn, kMusicRow), u"音楽： 外部作業中 "_qs + today);
    EXPECT_EQ(screen.destinationGrid().GetCell(kDestinationColumn, kMusicRow)->backColor, kOutColour);
    EXPECT_FALSE(isEnabled(app::kSettingButton));
}

TEST_F(TakeOutTest, BringsSubjectsBackWithTheWorkDoneOutside) {
    CDataTakeOut& screen = openScreen();
    restoreArithmetic(screen);
    chooseDestination(screen, m_destination);
    takeOut(screen, {kJapaneseRow, kMusicRow});
    const accounts::TakeOutPaths p = paths();

    // Work on the other computer: an evaluation item of 国語 renamed in the copy.
    {
        store::XmlTableCursor copy;
        ASSERT_TRUE(classdata::OpenDocument(copy, p.classArchive, u"class.xml"_qs));
        ASSERT_TRUE(
            copy.Update(u"評価項目"_qs, u"書く"_qs, u"評価項目"_qs, attributeCondition(u"評価項目コード"_qs, 1001)));
        ASSERT_TRUE(copy.Save());
        store::MyXmlRWApp::ReleaseXML(p.classArchive, u"class.xml"_qs);
    }

    // 国語 first: the take-out stays for 音楽.
    select(screen, false, {kJapaneseRow});
    click(screen, kTakeBackButton);
    EXPECT_FALSE(outInContext(10));
    EXPECT_TRUE(outInContext(60));
    EXPECT_EQ(outState(m_archive, 10), u"0"_qs);
    EXPECT_EQ(outState(p.classArchive, 10), u"0"_qs);
    EXPECT_EQ(stored(m_archive, u"class.xml"_qs, u"評価項目"_qs, attributeCondition(u"評価項目コード"_qs, 1001),
                     u"評価項目"_qs),
              u"書く"_qs);
    EXPECT_EQ(usedSubjects(p.classArchive), (std::vector<int>{60}));
    EXPECT_TRUE(QFileInfo(p.folder).isDir());
    EXPECT_TRUE(QFileInfo(p.launcher).isFile());

    // The last subject: the take-out folder and the launcher go.
    select(screen, false, {kMusicRow});
    click(screen, kTakeBackButton);
    EXPECT_EQ(outState(m_archive, 60), u"0"_qs);
    EXPECT_FALSE(QFileInfo(p.folder).exists());
    EXPECT_FALSE(QFileInfo(p.launcher).exists());
    EXPECT_TRUE(screen.subjectsAtDestination().empty());
    EXPECT_EQ(*screen.subjectGrid().GetCellText(kSubjectColumn, kMusicRow), u"音楽： 待機中"_qs);
    EXPECT_TRUE(isEnabled(app::kSettingButton));
}

// A subject without tests travels too (its evaluations and sentences do): the copy holds it out, so it is at the
// destination, it can come back, and the take-out folder with its work stays until it has.
TEST_F(TakeOutTest, ASubjectWithoutTestsComesBackAndKeepsTheCopyUntilItHas) {
    CDataTakeOut& screen = openScreen();
    restoreArithmetic(screen);
    // 社会 without a test of its own: its evaluations and sentences are all the class keeps of it.
    constexpr int kUntested = 20;
    constexpr int untestedRow = 1;
    {
        store::XmlTableCursor cursor;
        ASSERT_TRUE(classdata::OpenDocument(cursor, m_archive, u"class.xml"_qs));
        ASSERT_TRUE(cursor.Delete(u"テスト設定"_qs, attributeCondition(u"教科コード"_qs, kUntested)));
        ASSERT_TRUE(cursor.Save());
    }
    chooseDestination(screen, m_destination);
    takeOut(screen, {kJapaneseRow, untestedRow});
    const accounts::TakeOutPaths p = paths();
    EXPECT_EQ(outState(p.classArchive, kUntested), u"1"_qs);
    EXPECT_EQ(screen.subjectsAtDestination(), (std::set<int>{10, kUntested}));

    // Looked at again, the copy still holds both.
    chooseDestination(screen, m_destination);
    EXPECT_EQ(screen.subjectsAtDestination(), (std::set<int>{10, kUntested}));

    select(screen, false, {kJapaneseRow});
    click(screen, kTakeBackButton);
    EXPECT_TRUE(QFileInfo(p.folder).isDir()) << "the untested subject's work is still out there";
    EXPECT_EQ(screen.subjectsAtDestination(), std::set<int>{kUntested});

    select(screen, false, {untestedRow});
    EXPECT_TRUE(screen.item(kTakeBackButton)->isEnabled());
    click(screen, kTakeBackButton);
    EXPECT_FALSE(outInContext(kUntested));
    EXPECT_EQ(outState(m_archive, kUntested), u"0"_qs);
    EXPECT_FALSE(QFileInfo(p.folder).exists());
}

// A copy of a few MB whose "class.xml" inflates to a GB: named in one message, nothing of it read or written, and
// the subject stays out.
TEST_F(TakeOutTest, ACopyThatInflatesPastTheBoundsIsNamedAndItsSubjectStaysOut) {
    CDataTakeOut& screen = openScreen();
    chooseDestination(screen, m_destination);
    takeOut(screen, {kJapaneseRow});
    const accounts::TakeOutPaths p = paths();
    store::MyXmlRWApp::ReleaseXML(p.classArchive, u"class.xml"_qs);
    const QByteArray bomb = craftedCopy(p.classArchive, common::GetConfig().archivePassword(), u"class.xml"_qs,
                                        inflatingEntry({}, 1024U * 1024 * 1024));
    ASSERT_FALSE(bomb.isEmpty());
    {
        QFile copy(p.classArchive);
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly | QIODevice::Truncate) && copy.write(bomb) == bomb.size());
    }
    const qsizetype told = m_prompts.messageTexts().size();
    select(screen, false, {kJapaneseRow});
    m_prompts.answerMessage();
    click(screen, kTakeBackButton);

    ASSERT_EQ(m_prompts.messageTexts().size(), told + 1);
    EXPECT_EQ(m_prompts.messageTexts().last(), store::ArchiveTooLargeMessage(p.classArchive));
    EXPECT_TRUE(outInContext(10));
    EXPECT_EQ(outState(m_archive, 10), u"1"_qs);
    EXPECT_EQ(*screen.subjectGrid().GetCellText(kSubjectColumn, kJapaneseRow), u"国語： 持出中"_qs);
    QFile copy(p.classArchive);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), bomb) << "nothing is written into the copy";
    EXPECT_TRUE(QFileInfo(p.folder).isDir());
}

TEST_F(TakeOutTest, AnotherSubjectJoinsTheCopyBehindItsOwnPassword) {
    CDataTakeOut& screen = openScreen();
    chooseDestination(screen, m_destination);
    // The copy gets a password of its own.
    click(screen, kOwnPasswordRadio);
    screen.itemAs<QLineEdit>(kPasswordEdit)->setText(u"usb-key"_qs);
    screen.itemAs<QLineEdit>(kConfirmEdit)->setText(u"usb-key"_qs);
    takeOut(screen, {kJapaneseRow});
    const accounts::TakeOutPaths p = paths();
    const QString storedPassword = stored(p.classArchive, u"class.xml"_qs, u"クラス設定"_qs, {}, u"パスワード"_qs);
    EXPECT_NE(storedPassword, u"usb-key"_qs) << "never in the clear";
    EXPECT_TRUE(classdata::CheckClassPassword(p.classArchive, u"usb-key"_qs));

    // A wrong password keeps 音楽 at home.
    screen.itemAs<QLineEdit>(kPasswordEdit)->setText(u"guess"_qs);
    screen.itemAs<QLineEdit>(kConfirmEdit)->setText(u"guess"_qs);
    m_prompts.answerMessage();
    takeOut(screen, {kMusicRow});
    EXPECT_EQ(m_prompts.messages().back().text, u"パスワードが違います！"_qs);
    EXPECT_FALSE(outInContext(60));
    EXPECT_EQ(usedSubjects(p.classArchive), (std::vector<int>{10}));

    // The right one adds it to the copy.
    screen.itemAs<QLineEdit>(kPasswordEdit)->setText(u"usb-key"_qs);
    screen.itemAs<QLineEdit>(kConfirmEdit)->setText(u"usb-key"_qs);
    takeOut(screen, {kMusicRow});
    EXPECT_TRUE(outInContext(60));
    EXPECT_EQ(outState(m_archive, 60), u"1"_qs);
    EXPECT_EQ(outState(p.classArchive, 60), u"1"_qs);
    EXPECT_EQ(usedSubjects(p.classArchive), (std::vector<int>{10, 60}));
    EXPECT_EQ(screen.subjectsAtDestination(), (std::set<int>{10, 60}));

    // Giving up a subject that waits at the chosen destination does nothing: it can still come back.
    select(screen, true, {kJapaneseRow});
    EXPECT_FALSE(screen.item(kRestoreButton)->isEnabled());
    m_prompts.answerMessage(platform::ui::IDOK);
    screen.RestoreBeforeTakeOut();
    EXPECT_TRUE(outInContext(10));
    EXPECT_EQ(outState(m_archive, 10), u"1"_qs);
}

// With 「ログインパスワードを使用する」 the copy holds the class's password; what counts is that password, not how
// each side stored it. Every write salts anew, and each side hashes a password an older version kept in the clear at
// its own first check.
struct LoginPasswordCase {
    const char* name;
    bool checkedBeforeTakeOut;  // the login screen had hashed the class's password before the take-out
    // What became of the passwords while 国語 was out: (class archive, copy's class archive).
    std::function<void(const QString&, const QString&)> meanwhile;
    bool asked;                    // the teacher is asked for the password
    std::optional<QString> typed;  // and answers this; nullopt: cancels
    bool comesHome;
};

void PrintTo(const LoginPasswordCase& c, std::ostream* os) {
    *os << c.name;
}

const LoginPasswordCase kLoginPasswordCases[] = {
    {"nothing set again", true, [](const QString&, const QString&) {}, false, std::nullopt, true},
    {"the class's set again to its own text", true,
     [](const QString& home, const QString&) { ASSERT_TRUE(accounts::ResetClassPassword(home, u"pass1"_qs)); }, true,
     u"pass1"_qs, true},
    {"the copy's set again to the same text", true,
     [](const QString&, const QString& copy) { ASSERT_TRUE(accounts::ResetClassPassword(copy, u"pass1"_qs)); }, true,
     u"pass1"_qs, true},
    {"kept in the clear, then checked once at home and once in the copy", false,
     [](const QString& home, const QString& copy) {
         ASSERT_TRUE(classdata::CheckClassPassword(home, u"pass1"_qs));
         ASSERT_TRUE(classdata::CheckClassPassword(copy, u"pass1"_qs));
     },
     true, u"pass1"_qs, true},
    {"another password at home, it typed", true,
     [](const QString& home, const QString&) { ASSERT_TRUE(accounts::ResetClassPassword(home, u"newpw"_qs)); }, true,
     u"newpw"_qs, false},
    {"another password at home, the copy's typed", true,
     [](const QString& home, const QString&) { ASSERT_TRUE(accounts::ResetClassPassword(home, u"newpw"_qs)); }, true,
     u"pass1"_qs, false},
    {"the class's set again to its own text, the question cancelled", true,
     [](const QString& home, const QString&) { ASSERT_TRUE(accounts::ResetClassPassword(home, u"pass1"_qs)); }, true,
     std::nullopt, false},
};

class TakeOutLoginPasswordTest : public TakeOutTest, public ::testing::WithParamInterface<LoginPasswordCase> {};

TEST_P(TakeOutLoginPasswordTest, TheClassPasswordBringsTheSubjectBackHoweverEachSideStoredIt) {
    const LoginPasswordCase& c = GetParam();
    CDataTakeOut& screen = openScreen({}, c.checkedBeforeTakeOut);
    chooseDestination(screen, m_destination);
    ASSERT_TRUE(screen.itemAs<QAbstractButton>(kLoginPasswordRadio)->isChecked());
    // 音楽 goes too and stays out, so that the copy is still there to be read when 国語 has come back.
    takeOut(screen, {kJapaneseRow, kMusicRow});
    const accounts::TakeOutPaths p = paths();
    ASSERT_EQ(outState(p.classArchive, 10), u"1"_qs);

    // The work outside: a score of 国語 entered in the copy.
    {
        store::XmlTableCursor copy;
        ASSERT_TRUE(classdata::OpenDocument(copy, p.classArchive, u"class.xml"_qs));
        AddRow(copy, u"単元別得点"_qs,
               {{u"児童管理番号"_qs, u"1"_qs},
                {u"単元コード"_qs, u"U10-1"_qs},
                {u"観点コード"_qs, u"0"_qs},
                {u"教科コード"_qs, u"10"_qs}},
               {{u"児童管理番号"_qs, u"1"_qs},
                {u"単元コード"_qs, u"U10-1"_qs},
                {u"観点コード"_qs, u"0"_qs},
                {u"ランク"_qs, u"1"_qs},
                {u"得点"_qs, u"87"_qs}});
        ASSERT_TRUE(copy.Save());
        store::MyXmlRWApp::ReleaseXML(p.classArchive, u"class.xml"_qs);
    }
    c.meanwhile(m_archive, p.classArchive);
    store::MyXmlRWApp::ReleaseXML(p.classArchive, u"class.xml"_qs);
    const QString homePassword = stored(m_archive, u"class.xml"_qs, u"クラス設定"_qs, {}, u"パスワード"_qs);
    const QString copyPassword = stored(p.classArchive, u"class.xml"_qs, u"クラス設定"_qs, {}, u"パスワード"_qs);
    const QString scoreBefore = japaneseScoreAtHome();
    ASSERT_NE(scoreBefore, u"87"_qs);

    // 「<戻す」 as the screen offers it, with the login password.
    chooseDestination(screen, m_destination);
    select(screen, false, {kJapaneseRow});
    ASSERT_TRUE(screen.item(kTakeBackButton)->isEnabled());
    if (c.asked) {
        m_prompts.answerPassword(c.typed);
    }
    if (!c.comesHome && c.typed) {
        m_prompts.answerMessage();
    }
    const qsizetype messagesBefore = m_prompts.messageTexts().size();
    click(screen, kTakeBackButton);

    EXPECT_EQ(m_prompts.passwordQuestions().size(), c.asked ? 1u : 0u);
    for (const platform::ui::PasswordRequest& question : m_prompts.passwordQuestions()) {
        EXPECT_EQ(question.text, u"ログインパスワードを入力してください。"_qs);
        EXPECT_EQ(question.maxLength, 8);
    }
    const QStringList said = m_prompts.messageTexts().mid(messagesBefore);
    const QString score = japaneseScoreAtHome();
    if (c.comesHome) {
        EXPECT_TRUE(said.isEmpty()) << said.join(u" | "_qs).toStdString();
        EXPECT_FALSE(outInContext(10));
        EXPECT_EQ(outState(m_archive, 10), u"0"_qs);
        EXPECT_EQ(outState(p.classArchive, 10), u"0"_qs);
        EXPECT_EQ(score, u"87"_qs);
        EXPECT_EQ(*screen.subjectGrid().GetCellText(kSubjectColumn, kJapaneseRow), u"国語： 待機中"_qs);
    } else {
        EXPECT_EQ(said, c.typed ? QStringList{u"パスワードが違います！"_qs} : QStringList{})
            << "a cancel is no mistake";
        EXPECT_TRUE(outInContext(10));
        EXPECT_EQ(outState(m_archive, 10), u"1"_qs);
        EXPECT_EQ(outState(p.classArchive, 10), u"1"_qs);
        EXPECT_EQ(score, scoreBefore) << "nothing of the copy came home";
        EXPECT_TRUE(QFileInfo(p.folder).isDir());
    }
    // The check compares passwords; it writes no password anywhere.
    EXPECT_EQ(stored(m_archive, u"class.xml"_qs, u"クラス設定"_qs, {}, u"パスワード"_qs), homePassword);
    EXPECT_EQ(stored(p.classArchive, u"class.xml"_qs, u"クラス設定"_qs, {}, u"パスワード"_qs), copyPassword);
}

INSTANTIATE_TEST_SUITE_P(Cases, TakeOutLoginPasswordTest, ::testing::ValuesIn(kLoginPasswordCases));

// 「外部へ>」 to the copy runs the same check: after the class's password was set again to its own text, 音楽 joins
// 国語 in the copy once the teacher has typed it.
TEST_F(TakeOutTest, AnotherSubjectJoinsTheCopyAfterTheClassPasswordWasSetAgain) {
    CDataTakeOut& screen = openScreen({}, true);
    chooseDestination(screen, m_destination);
    takeOut(screen, {kJapaneseRow});
    const accounts::TakeOutPaths p = paths();
    ASSERT_TRUE(accounts::ResetClassPassword(m_archive, u"pass1"_qs));

    chooseDestination(screen, m_destination);
    m_prompts.answerPassword(u"pass1"_qs);
    takeOut(screen, {kMusicRow});
    EXPECT_EQ(m_prompts.passwordQuestions().size(), 1u);
    EXPECT_TRUE(outInContext(60));
    EXPECT_EQ(outState(m_archive, 60), u"1"_qs);
    EXPECT_EQ(outState(p.classArchive, 60), u"1"_qs);
    EXPECT_EQ(usedSubjects(p.classArchive), (std::vector<int>{10, 60}));
}

// A new class password set through the secret question while 国語 is out leaves the copy with the forgotten one.
// The way back at home: the copy's own 「パスワードを忘れた場合」 (the copy holds the class's secret question and
// answer) given the same new password, then 「<戻す」 with the login password.
TEST_F(TakeOutTest, AfterTheForgottenPasswordIsSetAgainTheCopyFollowsThroughItsOwnSecretQuestion) {
    CDataTakeOut& screen = openScreen({}, true);
    chooseDestination(screen, m_destination);
    takeOut(screen, {kJapaneseRow});
    const accounts::TakeOutPaths p = paths();
    ASSERT_TRUE(accounts::ResetClassPassword(m_archive, u"newpw"_qs));

    // The copy still holds the forgotten password: the new one does not open it.
    chooseDestination(screen, m_destination);
    select(screen, false, {kJapaneseRow});
    m_prompts.answerPassword(u"newpw"_qs).answerMessage();
    click(screen, kTakeBackButton);
    EXPECT_EQ(m_prompts.messages().back().text, u"パスワードが違います！"_qs);
    EXPECT_TRUE(outInContext(10));

    // The copy's own secret question: its class record as its login screen lists it.
    accounts::_stClassInfo copyRecord;
    copyRecord.archivePath = p.classArchive;
    copyRecord.secretQuestionCode = classdata::ReadClassSecretQuestion(p.classArchive);
    ASSERT_GT(copyRecord.secretQuestionCode, 0);
    {
        accounts::CSecretQ dialog(copyRecord);
        ASSERT_TRUE(dialog.create());
        auto* questions = dialog.itemAs<QComboBox>(accounts::secretq::kQuestionList);
        questions->setCurrentIndex(questions->findText(u"卒業した小学校の名前は？"_qs));
        dialog.setItemText(accounts::secretq::kAnswerEdit, u"たま"_qs);
        dialog.setItemText(accounts::secretq::kNewPasswordEdit, u"newpw"_qs);
        dialog.setItemText(accounts::secretq::kConfirmationEdit, u"newpw"_qs);
        m_prompts.answerMessage();
        dialog.OnSetNewPassword();
        EXPECT_EQ(m_prompts.messages().back().text, u"パスワードを変更しました。"_qs);
    }
    store::MyXmlRWApp::ReleaseXML(p.classArchive, u"class.xml"_qs);

    chooseDestination(screen, m_destination);
    select(screen, false, {kJapaneseRow});
    m_prompts.answerPassword(u"newpw"_qs);
    click(screen, kTakeBackButton);
    EXPECT_FALSE(outInContext(10));
    EXPECT_EQ(outState(m_archive, 10), u"0"_qs);
    EXPECT_FALSE(QFileInfo(p.folder).exists()) << "国語 was the copy's last subject";
}

TEST_F(TakeOutTest, AClassWithoutPupilsOffersNothing) {
    const QString archive = makeClass();
    {
        store::XmlTableCursor cursor;
        ASSERT_TRUE(classdata::OpenDocument(cursor, archive, u"class.xml"_qs));
        ASSERT_TRUE(cursor.Delete(u"名簿"_qs, {}));
        ASSERT_TRUE(cursor.Save());
    }
    login(archive);
    m_prompts.answerMessage();
    click(menu(), app::kOtherPcButton);
    auto* screen = dynamic_cast<CDataTakeOut*>(shownScreen());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(m_prompts.messages().back().caption, u"児童名簿未設定"_qs);
    for (const int id : kAllControls) {
        EXPECT_FALSE(screen->item(id)->isEnabled()) << id;
    }
}

TEST_F(TakeOutTest, TheCopyStartsInTakeOutMode) {
    CDataTakeOut& screen = openScreen();
    chooseDestination(screen, m_destination);
    takeOut(screen, {kJapaneseRow});
    const accounts::TakeOutPaths p = paths();
    ASSERT_TRUE(QFileInfo(p.classArchive).isFile());

    // The other computer: the program folder is the take-out folder, and nothing of this one is known.
    m_frame.reset();
    store::resetStoreState();
    program::overrideShippedArchiveFolder({});
    platform::fs::overrideProgramFolder(p.folder);
    common::runMode() = common::RunMode{};
    common::GetConfig().Load();
    {
        program::COrvaneApp copy;
        ASSERT_TRUE(copy.InitInstance());
        EXPECT_TRUE(common::runMode().takeOut);
        EXPECT_EQ(common::GetConfig().dataPaths().dataFolder, p.folder + u"/Data_Talliard2019/"_qs);
        EXPECT_TRUE(accounts::IsExternalWork());
        // Its screens read the masters (criteria, the items' defaults, grading thresholds, the viewpoints' wording)
        // from its own data folder.
        EXPECT_EQ(common::GetBaseArchivePath(), p.dataFolder + u"/BaseXML.zip"_qs);
        store::XmlTableCursor master;
        EXPECT_TRUE(classdata::OpenDocument(master, common::GetBaseArchivePath(), u"BaseXML.xml"_qs));
        master.Close();
        store::resetStoreState();
    }
    // The copy's start installed its services for the whole test program: they end with the copy, or every test
    // after this one meets them (a settings-file import, a print preview, the term marks) without having asked.
    settings::InstallWholeSettingsFileImport({});
    app::InstallPrintPreviewFactory({});
    classdata::InstallTermViewpointComputation({});
    classdata::InstallGradeClassScan({});
    reports::InstallTemplateReaderFactory({});
    gridloom::installMessages(nullptr);
    controls::CExGrid::setNumberSpeaker({});
}

// The copy where it goes: the program as an installation has it (its libraries found beside it, not in the build),
// taken out, and its copy started from the take-out folder as a separate program in a clean environment: no library
// path, a home of its own, nothing of this computer's installation.
TEST_F(TakeOutTest, TheCopyOfAnInstalledProgramStartsFromItsFolder) {
    ASSERT_EQ(installBuildInto(m_program.path()), QString());
    CDataTakeOut& screen = openScreen();
    chooseDestination(screen, m_destination);
    takeOut(screen, {kJapaneseRow});
    const accounts::TakeOutPaths p = paths();
    for (const QString& name : platform::fs::programFiles()) {
        const QByteArray installed = m_program.read(name);
        ASSERT_FALSE(installed.isEmpty()) << name.toStdString();
        if (name == u"config.ini"_qs) {
            // The settings go without this computer's data folder.
            const platform::ini::PrivateProfile copied(p.folder + u'/' + name);
            EXPECT_EQ(copied.string(u"FILE_PATH"_qs, u"DATA_FILE_PATH"_qs), QString());
            EXPECT_EQ(copied.string(u"ARCHIVE"_qs, u"PASSWORD"_qs),
                      platform::ini::readProfileString(m_program.file(name), u"ARCHIVE"_qs, u"PASSWORD"_qs));
            continue;
        }
        EXPECT_EQ(m_program.read(u"usb/_Talliard2019_持出し/"_qs + name), installed) << name.toStdString();
    }
    EXPECT_TRUE(QFileInfo(p.launcher).isExecutable());
    EXPECT_EQ(m_program.read(u"usb/Talliard2019_外部実行"_qs), m_program.read(platform::fs::takeOutLauncherFileName()));

    tests::TempFolder home;
    QProcessEnvironment clean;
    clean.insert(u"PATH"_qs, u"/usr/bin:/bin"_qs);
    clean.insert(u"LANG"_qs, u"C.UTF-8"_qs);
    clean.insert(u"HOME"_qs, home.path());
    // The test program's offscreen screen and private runtime folder, where the copy listens for close requests.
    for (const char* name : {"QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"}) {
        clean.insert(QString::fromLatin1(name), qEnvironmentVariable(name));
    }
    const QString program = p.folder + u'/' + platform::fs::programFileName();
    EXPECT_EQ(startUntilUpThenClose(program, clean, p.folder), QString());

    // As the teacher starts it: the launcher beside the take-out folder starts the copy there, and ends.
    QProcess launcher;
    launcher.setProcessEnvironment(clean);
    launcher.setProcessChannelMode(QProcess::MergedChannels);
    launcher.setWorkingDirectory(home.path());
    launcher.start(p.launcher, {});
    ASSERT_TRUE(launcher.waitForFinished());
    EXPECT_EQ(launcher.exitCode(), 0) << launcher.readAll().toStdString();
    EXPECT_EQ(closeOnceUp(program), QString());
    EXPECT_TRUE(QFileInfo(p.classArchive).isFile()) << "the copy keeps its class";
}

TEST_F(TakeOutTest, RefusedDestinations) {
    // A take-out folder of another class, and one without any class.
    makeClass({.grade = 4, .className = u"2"_qs}, m_program.file(u"other/_Talliard2019_持出し/Data_Talliard2019"_qs));
    QDir().mkpath(m_program.file(u"empty/_Talliard2019_持出し/Data_Talliard2019"_qs));
    const QString deep = m_program.path() + u'/' + QString(218 - m_program.path().size(), u'd');
    const struct {
        const char* name;
        QString folder;
        QString message;  // empty: accepted
    } cases[] = {
        {"another class is out there", m_program.file(u"other"_qs),
         m_program.file(u"other"_qs) + u"には既に別のクラスが持出しています。"_qs},
        {"no class there", m_program.file(u"empty"_qs), m_program.file(u"empty"_qs) + u"に持出すことはできません。"_qs},
        {"221 characters", deep + u"xx"_qs, QString::fromUtf16(app::kPathTooLongMessage)},
        {"a line break in a name", m_program.file(u"usb\n[ARCHIVE]"_qs),
         QString::fromUtf16(app::kControlCharacterMessage)},
        {"220 characters", deep + u"x"_qs, {}},
    };
    CDataTakeOut& screen = openScreen();
    for (const auto& c : cases) {
        const size_t before = m_prompts.messages().size();
        if (!c.message.isEmpty()) {
            m_prompts.answerMessage();
        }
        chooseDestination(screen, c.folder);
        EXPECT_EQ(screen.destinationChosen(), c.message.isEmpty()) << c.name;
        if (c.message.isEmpty()) {
            EXPECT_EQ(m_prompts.messages().size(), before) << c.name;
        } else {
            ASSERT_GT(m_prompts.messages().size(), before) << c.name;
            EXPECT_EQ(m_prompts.messages().back().text, c.message) << c.name;
        }
    }
}

TEST_F(TakeOutTest, TakeOutButtonNeedsAnUsableChoice) {
    CDataTakeOut& screen = openScreen();
    // 社会 is another teacher's: its row is grey and cannot be chosen.
    context().assignedSubjects().erase(20);
    chooseDestination(screen, m_destination);
    const controls::GridCell* social = screen.subjectGrid().GetCell(kSubjectColumn, 1);
    EXPECT_EQ(social->backColor, kInactiveColour);
    EXPECT_EQ(social->flags, kLockedRowFlags);
    select(screen, true, {kArithmeticRow});
    EXPECT_FALSE(screen.item(accounts::takeout::kTakeOutButton)->isEnabled()) << "算数 is out already";
    EXPECT_TRUE(screen.item(kRestoreButton)->isEnabled()) << "算数 is not at this destination";

    select(screen, true, {kJapaneseRow, kArithmeticRow});
    EXPECT_TRUE(screen.item(accounts::takeout::kTakeOutButton)->isEnabled()) << "国語 can go";
    click(screen, kOwnPasswordRadio);
    for (const auto& [password, usable] :
         std::vector<std::pair<QString, bool>>{{u"abc def"_qs, false}, {u"ａｂｃ"_qs, false}, {u"abc!~"_qs, true}}) {
        screen.itemAs<QLineEdit>(kPasswordEdit)->setText(password);
        screen.itemAs<QLineEdit>(kConfirmEdit)->setText(password);
        EXPECT_EQ(screen.item(accounts::takeout::kTakeOutButton)->isEnabled(), usable) << password.toStdString();
    }
    screen.itemAs<QLineEdit>(kConfirmEdit)->setText(u"other"_qs);
    EXPECT_FALSE(screen.item(accounts::takeout::kTakeOutButton)->isEnabled()) << "the confirmation differs";

    // Select all takes every subject the teacher handles, and a second click lets them go.
    click(screen, kSelectAllSubjects);
    EXPECT_EQ(screen.subjectGrid().selection().size(), 3u);
    click(screen, kSelectAllSubjects);
    EXPECT_TRUE(screen.subjectGrid().selection().empty());
    EXPECT_FALSE(screen.item(kRestoreButton)->isEnabled());
}

TEST_F(TakeOutTest, AFolderThatCannotBeWrittenSaysSoAndRecordsNothing) {
    CDataTakeOut& screen = openScreen();
    chooseDestination(screen, m_destination);
    // The take-out folder cannot be made: a file stands in its place.
    m_program.write(u"usb/_Talliard2019_持出し"_qs, "in the way");
    m_prompts.answerMessage();
    takeOut(screen, {kJapaneseRow});
    EXPECT_EQ(m_prompts.messages().back().text, u"このフォルダにはアクセスできません。\n持ち出しに失敗しました。"_qs);
    EXPECT_EQ(m_prompts.messages().back().icon, platform::ui::MessageIcon::Stop);
    EXPECT_FALSE(outInContext(10));
    EXPECT_EQ(outState(m_archive, 10), u"0"_qs);
    EXPECT_EQ(m_program.read(u"usb/_Talliard2019_持出し"_qs), "in the way");
    EXPECT_FALSE(QFileInfo(paths().launcher).exists());
}

TEST_F(TakeOutTest, ACopyThatFailsHalfWayIsUndone) {
    CDataTakeOut& screen = openScreen();
    chooseDestination(screen, m_destination);
    // The configuration archive has gone from the data folder: the pictures are copied, the archives are not.
    ASSERT_TRUE(QFile::remove(common::GetConfigArchivePath()));
    m_prompts.answerMessage();
    takeOut(screen, {kJapaneseRow});
    EXPECT_EQ(m_prompts.messages().back().text, u"データの持出しに失敗しました。"_qs);
    expectNoTakeOutOfJapanese(screen);
}

TEST_F(TakeOutTest, ACopyThatCannotBeSavedIsToldAndUndone) {
    CDataTakeOut& screen = openScreen();
    chooseDestination(screen, m_destination);
    const store::ScopedStoreFault fault(
        Failing({store::StoreWrite::Save, accounts::StagingPaths(paths()).configArchive, u"ConfigXML.xml"_qs}));
    m_prompts.answerMessage();
    const qsizetype before = m_prompts.messageTexts().size();
    takeOut(screen, {kJapaneseRow});
    // The save routine's message is the take-out's one outcome: nothing is told after it.
    EXPECT_EQ(m_prompts.messageTexts().mid(before),
              (QStringList{QString::fromUtf16(kConfirmMessage), QString::fromUtf16(store::kSaveFailedMessage)}));
    expectNoTakeOutOfJapanese(screen);
}

// Another copy of the program saves the class while a take-out or a return runs: the save routine says so in its own
// words, and the screen adds nothing to it. The subject stays where it was, and the screen shows so.
TEST_F(TakeOutTest, AnotherCopysSaveDuringATakeOutOrAReturnIsToldOnce) {
    const auto otherCopySavesTheClass = [&](const QString& name) {
        const int saved = inOtherProgramCopy([&] {
            store::XmlTableCursor cursor;
            if (!classdata::OpenDocument(cursor, m_archive, u"class.xml"_qs) ||
                !cursor.Update(u"評価項目"_qs, name, u"評価項目"_qs, attributeCondition(u"評価項目コード"_qs, 1001))) {
                return 1;
            }
            return cursor.Save() ? 0 : 2;
        });
        ASSERT_EQ(saved, 0);
    };
    const QString conflict = QString::fromUtf16(store::kSaveConflictMessage);
    {
        SCOPED_TRACE("a take-out");
        CDataTakeOut& screen = openScreen();
        chooseDestination(screen, m_destination);
        otherCopySavesTheClass(u"書く"_qs);
        select(screen, true, {kJapaneseRow});
        m_prompts.answerMessage(platform::ui::IDOK).answerMessage();
        const qsizetype before = m_prompts.messageTexts().size();
        click(screen, accounts::takeout::kTakeOutButton);
        EXPECT_EQ(m_prompts.messageTexts().mid(before), (QStringList{QString::fromUtf16(kConfirmMessage), conflict}));
        expectNoTakeOutOfJapanese(screen);
    }
    {
        SCOPED_TRACE("a return");
        CDataTakeOut& screen = openScreen({.className = u"2"_qs});
        chooseDestination(screen, m_destination);
        takeOut(screen, {kJapaneseRow});
        ASSERT_TRUE(outInContext(10));
        otherCopySavesTheClass(u"読む"_qs);
        select(screen, false, {kJapaneseRow});
        m_prompts.answerMessage();
        const qsizetype before = m_prompts.messageTexts().size();
        click(screen, kTakeBackButton);
        EXPECT_EQ(m_prompts.messageTexts().mid(before), QStringList{conflict});
        EXPECT_TRUE(outInContext(10));
        EXPECT_EQ(outState(m_archive, 10), u"1"_qs);
        EXPECT_EQ(outState(paths().classArchive, 10), u"1"_qs) << "the copy still offers the work back";
        EXPECT_EQ(*screen.subjectGrid().GetCellText(kSubjectColumn, kJapaneseRow), u"国語： 持出中"_qs);
    }
}

// Ends the process (as a killed program, a pulled stick or a power cut would) when the take-out reports the step.
class EndAtStep final : public platform::notices::Progress {
public:
    explicit EndAtStep(const platform::notices::ProgressStep& step) : m_step(step) {
        platform::notices::installProgress(this);
    }
    void show(const platform::notices::ProgressStep& step) override {
        if (step.percent == m_step.percent && step.text == m_step.text) {
            ::raise(SIGKILL);
        }
    }

private:
    platform::notices::ProgressStep m_step;
};

// Every file a copy needs to start on the other computer, where it goes: the program, its libraries and settings,
// its "TakeOut.ini", the launcher, and the archives of its class.
QStringList missingOnTheStick(const accounts::TakeOutPaths& p) {
    QStringList needed = platform::fs::programFiles();
    needed << u"TakeOut.ini"_qs << u"Data_Talliard2019/ConfigXML.zip"_qs
           << u"Data_Talliard2019/"_qs + QFileInfo(p.classArchive).fileName();
    QStringList missing;
    for (const QString& name : needed) {
        if (!QFileInfo(p.folder + u'/' + name).isFile()) {
            missing << name;
        }
    }
    if (!QFileInfo(p.launcher).isFile()) {
        missing << QFileInfo(p.launcher).fileName();
    }
    return missing;
}

// A take-out cut short at any step leaves nothing that looks like a copy: done again it is a first take-out, which
// makes the whole copy and says it is done only then. (A copy taken for a whole one used to get the subjects alone,
// and the teacher a stick without the program.)
TEST_F(TakeOutTest, ATakeOutKilledHalfWayIsMadeWholeWhenDoneAgain) {
    CDataTakeOut& screen = openScreen();
    const struct {
        platform::notices::ProgressStep step;
        int row;
        int subject;
    } cases[] = {{kStepProgram, kJapaneseRow, 10}, {kStepEditing, kMusicRow, 60}, {kStepPassword, 1, 20}};
    int stick = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step.text.toString().toStdString());
        const QString destination = m_program.file(u"stick%1"_qs.arg(++stick));
        QDir().mkpath(destination);
        chooseDestination(screen, destination);
        const accounts::TakeOutPaths p = accounts::MakeTakeOutPaths(destination, m_archive);
        // The take-out as the screen hands it over, in this very program ended at the step (the screen itself stays
        // with this process: a copy of a process draws no window).
        accounts::TakeOutJob job;
        job.subjects = {c.subject};
        job.states = context().takeOutStates();
        job.states.push_back({c.subject, true, QDate::currentDate().toString(u"yyyy/MM/dd"_qs), destination});
        job.classArchive = m_archive;
        job.configArchive = common::GetConfigArchivePath();
        job.masterArchive = common::GetBaseArchivePath();
        job.programFolder = platform::fs::programFolder();
        job.paths = p;
        job.classId = context().screen().classSetting.id;
        job.evaluationLevels = context().screen().classSetting.evaluationLevels;
        const pid_t child = ::fork();
        if (child == 0) {
            const EndAtStep end(c.step);
            accounts::TakeOutFirst(job);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status)) << "killed at the step";
        EXPECT_FALSE(QFileInfo::exists(p.folder)) << "no copy that looks like one";
        EXPECT_NE(outState(m_archive, c.subject), u"1"_qs) << "the class has it at home";

        const qsizetype told = m_prompts.messageTexts().size();
        takeOut(screen, {c.row});
        EXPECT_EQ(m_prompts.messageTexts().mid(told), QStringList{QString::fromUtf16(kConfirmMessage)});
        EXPECT_EQ(missingOnTheStick(p), QStringList());
        EXPECT_FALSE(QFileInfo::exists(accounts::StagingPaths(p).folder)) << "what the killed one left is gone";
        EXPECT_EQ(outState(m_archive, c.subject), u"1"_qs);
        EXPECT_EQ(outState(p.classArchive, c.subject), u"1"_qs);
    }
}

// A program folder that lacks a file the copy needs refuses the take-out, naming the file, before anything is done.
TEST_F(TakeOutTest, AProgramFolderLackingAFileOfTheCopyRefusesTheTakeOut) {
    CDataTakeOut& screen = openScreen();
    chooseDestination(screen, m_destination);
    const QStringList needed = platform::fs::programFiles() << platform::fs::takeOutLauncherFileName();
    for (const QString& name : needed) {
        SCOPED_TRACE(name.toStdString());
        const QString file = m_program.file(name);
        ASSERT_TRUE(QFile::rename(file, file + u".aside"_qs));
        m_prompts.answerMessage();
        select(screen, true, {kJapaneseRow});
        click(screen, kTakeOutButton);
        ASSERT_TRUE(QFile::rename(file + u".aside"_qs, file));
        ASSERT_FALSE(m_prompts.messages().empty());
        EXPECT_EQ(m_prompts.messages().back().text,
                  QString::fromUtf16(kProgramFilesMissingMessage).arg(QDir::toNativeSeparators(file)));
        EXPECT_EQ(m_prompts.messages().back().icon, platform::ui::MessageIcon::Stop);
        expectNoTakeOutOfJapanese(screen);
    }
}

TEST_F(TakeOutTest, AGivenUpTakeOutThatCannotBeSavedStaysOut) {
    CDataTakeOut& screen = openScreen();
    select(screen, true, {kArithmeticRow});
    const store::ScopedStoreFault fault(Failing({store::StoreWrite::Save, m_archive, u"class.xml"_qs}));
    m_prompts.answerMessage(platform::ui::IDOK).answerMessage().answerMessage();
    click(screen, kRestoreButton);
    EXPECT_EQ(lastMessages(2),
              (QStringList{QString::fromUtf16(store::kSaveFailedMessage), u"データの復元に失敗しました。"_qs}));
    EXPECT_TRUE(outInContext(30));
    EXPECT_EQ(outState(m_archive, 30), u"1"_qs);
    EXPECT_EQ(*screen.subjectGrid().GetCellText(kSubjectColumn, kArithmeticRow), u"算数： 持出中"_qs);
}

// A teacher who opens the folder dialog and cancels it keeps the destination with what it holds: 国語 can still come
// back from it, and giving it up is not offered while the copy there has it.
TEST_F(TakeOutTest, CancellingTheFolderDialogKeepsWhatTheDestinationHolds) {
    CDataTakeOut& screen = openScreen();
    chooseDestination(screen, m_destination);
    takeOut(screen, {kJapaneseRow});
    ASSERT_EQ(screen.subjectsAtDestination(), std::set<int>{10});

    m_prompts.answerFolder(std::nullopt);
    click(screen, kDestinationButton);
    EXPECT_EQ(screen.itemText(kDestinationText), m_destination);
    EXPECT_TRUE(screen.destinationChosen());
    EXPECT_EQ(screen.subjectsAtDestination(), std::set<int>{10});
    EXPECT_EQ(screen.destinationGrid().GetCell(kDestinationColumn, kJapaneseRow)->backColor, kOutColour);

    select(screen, true, {kJapaneseRow});
    EXPECT_FALSE(screen.item(kRestoreButton)->isEnabled()) << "国語 is at the chosen destination";
    select(screen, true, {kArithmeticRow});
    EXPECT_TRUE(screen.item(kRestoreButton)->isEnabled()) << "算数 is out elsewhere";
    select(screen, false, {kJapaneseRow});
    EXPECT_TRUE(screen.item(kTakeBackButton)->isEnabled());
    click(screen, kTakeBackButton);
    EXPECT_FALSE(outInContext(10));
    EXPECT_EQ(outState(m_archive, 10), u"0"_qs);
    EXPECT_FALSE(QFileInfo(paths().folder).exists());
}

// The teacher comes back to the take-out screen and chooses the destination, and the copy there is worked on while
// the screen stays open (here by a second program copy, as the copy's own program or a colleague on the network
// folder would): the first "<戻す" brings that work home, with no message.
TEST_F(TakeOutTest, WorkDoneOnTheCopyWhileTheScreenIsOpenComesBackAtTheFirstClick) {
    CDataTakeOut& screen = openScreen();
    chooseDestination(screen, m_destination);
    takeOut(screen, {kJapaneseRow, kMusicRow});
    const accounts::TakeOutPaths p = paths();
    chooseDestination(screen, m_destination);
    const int worked = inOtherProgramCopy([&] {
        store::XmlTableCursor copy;
        if (!classdata::OpenDocument(copy, p.classArchive, u"class.xml"_qs) ||
            !copy.Update(u"評価項目"_qs, u"書く"_qs, u"評価項目"_qs, attributeCondition(u"評価項目コード"_qs, 1001))) {
            return 1;
        }
        return copy.Save() ? 0 : 2;
    });
    ASSERT_EQ(worked, 0);

    const QStringList before = m_prompts.messageTexts();
    select(screen, false, {kJapaneseRow});
    click(screen, kTakeBackButton);
    EXPECT_EQ(m_prompts.messageTexts(), before);
    EXPECT_FALSE(outInContext(10));
    EXPECT_EQ(outState(m_archive, 10), u"0"_qs);
    EXPECT_EQ(outState(p.classArchive, 10), u"0"_qs);
    EXPECT_EQ(stored(m_archive, u"class.xml"_qs, u"評価項目"_qs, attributeCondition(u"評価項目コード"_qs, 1001),
                     u"評価項目"_qs),
              u"書く"_qs);
    EXPECT_EQ(screen.subjectsAtDestination(), std::set<int>{60});
}

// The copy no longer holds the subject the teacher chose to bring back (its tests were put out of use there): the
// click returns nothing, and the take-out folder with the work in it stays.
TEST_F(TakeOutTest, ACopyThatNoLongerHoldsTheChosenSubjectKeepsItsFolder) {
    CDataTakeOut& screen = openScreen();
    chooseDestination(screen, m_destination);
    takeOut(screen, {kJapaneseRow});
    const accounts::TakeOutPaths p = paths();
    select(screen, false, {kJapaneseRow});
    ASSERT_TRUE(screen.item(kTakeBackButton)->isEnabled());
    const int worked = inOtherProgramCopy([&] {
        store::XmlTableCursor copy;
        if (!classdata::OpenDocument(copy, p.classArchive, u"class.xml"_qs) ||
            !copy.Update(u"使用フラグ"_qs, u"0"_qs, u"テスト設定"_qs, attributeCondition(u"教科コード"_qs, 10)) ||
            !copy.Update(u"外部作業状態"_qs, u"0"_qs, u"持出し状態"_qs, attributeCondition(u"教科コード"_qs, 10))) {
            return 1;
        }
        return copy.Save() ? 0 : 2;
    });
    ASSERT_EQ(worked, 0);

    click(screen, kTakeBackButton);
    EXPECT_TRUE(QFileInfo(p.folder).isDir());
    EXPECT_TRUE(QFileInfo(p.launcher).isFile());
    EXPECT_TRUE(outInContext(10));
    EXPECT_EQ(outState(m_archive, 10), u"1"_qs);
    EXPECT_TRUE(screen.subjectsAtDestination().empty());
    EXPECT_FALSE(screen.item(kTakeBackButton)->isEnabled());
}

// The teacher lost the stick, gave 国語 up and took it out again to another stick; the old stick turns up. Its copy
// still uses 国語's tests, but holds an earlier take-out: 国語 is not offered to come back from it (its older work
// would take the place of the new stick's), and can still be given up there.
TEST_F(TakeOutTest, ACopyOfAnEarlierTakeOutDoesNotOfferItsSubjectBack) {
    CDataTakeOut& screen = openScreen();
    chooseDestination(screen, m_destination);
    takeOut(screen, {kJapaneseRow});
    const QString lost = m_program.file(u"lost"_qs);
    ASSERT_TRUE(QDir().rename(m_destination, lost));
    const QString second = m_program.file(u"second"_qs);
    QDir().mkpath(second);
    chooseDestination(screen, second);
    select(screen, true, {kJapaneseRow});
    m_prompts.answerMessage(platform::ui::IDOK);
    click(screen, kRestoreButton);
    ASSERT_FALSE(outInContext(10));
    takeOut(screen, {kJapaneseRow});
    ASSERT_TRUE(outInContext(10));

    ASSERT_TRUE(QDir().rename(lost, m_destination));
    chooseDestination(screen, m_destination);
    ASSERT_TRUE(screen.destinationChosen());
    EXPECT_FALSE(screen.subjectsAtDestination().contains(10));
    select(screen, false, {kJapaneseRow});
    EXPECT_FALSE(screen.item(kTakeBackButton)->isEnabled());
    select(screen, true, {kJapaneseRow});
    EXPECT_TRUE(screen.item(kRestoreButton)->isEnabled());

    // 音楽 joins the old stick's copy and comes back from it: neither makes the old 国語 look like the new one there.
    takeOut(screen, {kMusicRow});
    ASSERT_TRUE(outInContext(60));
    chooseDestination(screen, m_destination);
    EXPECT_EQ(screen.subjectsAtDestination(), std::set<int>{60});
    select(screen, false, {kMusicRow});
    click(screen, kTakeBackButton);
    ASSERT_FALSE(outInContext(60));
    // 音楽 was the last of the old stick's own: its take-out goes, the new stick's 国語 stays out.
    EXPECT_FALSE(QFileInfo::exists(paths().folder));
    EXPECT_TRUE(QFileInfo(accounts::MakeTakeOutPaths(second, m_archive).classArchive).isFile());
    EXPECT_TRUE(outInContext(10));
    EXPECT_EQ(stored(m_archive, u"class.xml"_qs, u"持出し状態"_qs, attributeCondition(u"教科コード"_qs, 10),
                     u"持出し先パス"_qs),
              second);
}

// Another class's copy of the same name, taken out the same day to the same stick (or one made up after the class's):
// it records 国語 out as the class does, but not under the identity the class gave its own copy. Looked at, it is
// refused in the words for another class's copy; nothing of it is offered back, and nothing changes.
TEST_F(TakeOutTest, AnotherClasssCopyOfTheSameNameDayAndDestinationIsRefusedWithAMessage) {
    CDataTakeOut& screen = openScreen();
    chooseDestination(screen, m_destination);
    takeOut(screen, {kJapaneseRow});
    const accounts::TakeOutPaths p = paths();
    {
        store::XmlTableCursor copy;
        ASSERT_TRUE(classdata::OpenDocument(copy, p.classArchive, u"class.xml"_qs));
        ASSERT_TRUE(copy.Update(u"持出し識別子"_qs, accounts::NewTakeOutIdentity(), u"持出し状態"_qs,
                                attributeCondition(u"教科コード"_qs, 10)));
        ASSERT_TRUE(copy.Save());
        store::MyXmlRWApp::ReleaseXML(p.classArchive, u"class.xml"_qs);
    }
    const QByteArray classBefore = m_program.read(QDir(m_program.path()).relativeFilePath(m_archive));
    const QByteArray copyBefore = m_program.read(QDir(m_program.path()).relativeFilePath(p.classArchive));

    m_prompts.answerMessage();
    chooseDestination(screen, m_destination);
    EXPECT_EQ(m_prompts.messages().back().text,
              QString::fromUtf16(accounts::takeout::kOtherClassMessage).replace(u"%s"_qs, m_destination));
    EXPECT_FALSE(screen.destinationChosen());
    EXPECT_TRUE(screen.subjectsAtDestination().empty());
    EXPECT_TRUE(outInContext(10));
    EXPECT_EQ(m_program.read(QDir(m_program.path()).relativeFilePath(m_archive)), classBefore);
    EXPECT_EQ(m_program.read(QDir(m_program.path()).relativeFilePath(p.classArchive)), copyBefore);
}

TEST(TakeOutSpace, WarnsAtTheLimitAndNotAbove) {
    const struct {
        quint64 freeKB;
        bool additional;
        bool enough;
    } cases[] = {{40960, false, false}, {40961, false, true}, {10240, true, false}, {10241, true, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(accounts::HasTakeOutSpace(c.freeKB, c.additional), c.enough) << c.freeKB;
    }
}

}  // namespace

}  // namespace tests
