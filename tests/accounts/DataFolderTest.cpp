// Changing the data folder and the administrator's read folder, and the data-folder check of the login screen's
// entrances.

#include "accounts/CChangeDataFolderDlg.h"
#include "accounts/CDbClassList.h"
#include "accounts/DataFolderIds.h"
#include "accounts/LoginScreenIds.h"
#include "accounts/NewClassWizardIds.h"
#include "app/PathChecks.h"
#include "common/CConfig.h"
#include "common/MessageCaptions.h"
#include "platform/fs/FolderAccess.h"
#include "platform/ini/PrivateProfile.h"
#include "store/ArchiveBounds.h"
#include "store/ConfigXml.h"
#include "tests/accounts/AccountDriving.h"
#include "tests/accounts/LoginFrameFixture.h"
#include "tests/accounts/WizardDriving.h"
#include "tests/support/CraftedZips.h"
#include "tests/support/FailingWrites.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <map>
#include <memory>

using namespace accounts;
using namespace accounts::datafolder;
using platform::ui::Dialog;
using platform::ui::IDCANCEL;
using platform::ui::IDNO;
using platform::ui::IDOK;
using platform::ui::IDYES;
using tests::ClassOptions;

namespace {

// Reads config.ini itself and not the values CConfig holds in memory, so a test can tell what the
// next start would find from what the running program uses.
QString iniValue(const char16_t* key) {
    return platform::ini::readProfileString(common::CConfig::iniPath(), u"FILE_PATH"_qs, QString::fromUtf16(key));
}

// Adds to the login frame fixture two ways to make things fail, refused settings writes and forged
// folder access, and a builder for further data folders. Both failures are installed through
// static functions, so they would outlast the test if nothing cleared them.
class DataFolderTest : public tests::LoginFrameTest {
protected:
    // Both overrides are cleared before the base class tears down, so its own work and the next
    // test meet the real folders and a writable config.ini.
    void TearDown() override {
        platform::fs::overrideFolderAccess({});
        common::CConfig::SetFilePathWriteFault({});
        LoginFrameTest::TearDown();
    }
    // config.ini refuses each key's writes from the nth on.
    static void failWrites(std::map<QString, int> fromByKey) {
        // The counts live behind a shared pointer because the callback is kept after this function
        // returns and has to go on counting from one write to the next.
        auto seen = std::make_shared<std::map<QString, int>>();
        common::CConfig::SetFilePathWriteFault([fromByKey, seen](const QString& key) {
            const auto from = fromByKey.find(key);
            // Counting starts at 1 and the limit itself is refused: with 3 for a key, writes one
            // and two pass and the third and later ones fail. Keys not in the map are accepted and
            // not counted.
            return from != fromByKey.end() && ++(*seen)[key] >= from->second;
        });
    }
    // The folders found so, as another user's folder is found (permission bits do not stop the superuser the tests
    // may run as); every other folder as it is.
    static void findFolders(const std::map<QString, platform::fs::FolderAccess>& found) {
        platform::fs::overrideFolderAccess([found](const QString& folder) {
            // The folder asked about is cleaned before the lookup, so the keys of the map must be
            // clean paths too, without a trailing separator. A key in another form would not
            // match, and the real probe would answer.
            const auto it = found.find(QDir::cleanPath(folder));
            return it != found.end() ? it->second : platform::fs::probeFolderAccess(folder);
        });
    }
    // A data folder below the program folder, with the configuration archive of the test's data folder (or, for a
    // foreign one, a class archive under its name).
    QString makeDataFolder(const QString& base, bool withConfig = true, const QString& configSource = {}) {
        // The last folder name is fixed, so tests tell data folders apart by their base. The
        // settings store the base, while the running program works with the full path.
        const QString folder = m_program.file(base + u"/Data_Talliard2019"_qs);
        QDir().mkpath(folder);
        if (withConfig) {
            const QString source = configSource.isEmpty() ? dataFolder() + u"ConfigXML.zip"_qs : configSource;
            // QFile::copy fails when the file is already there, so a test can call this only once
            // for each base when a configuration is wanted.
            EXPECT_TRUE(QFile::copy(source, folder + u"/ConfigXML.zip"_qs));
        }
        return folder;
    }
    QString lastMessage() const { return m_prompts.messages().empty() ? QString() : m_prompts.messages().back().text; }
};

TEST_F(DataFolderTest, ANewDataFolderIsWrittenToTheSettingsAndTheClassListFollows) {
    makeClass();
    const QString other = makeDataFolder(u"other"_qs);
    makeClass({.grade = 5, .className = u"2"_qs, .teacher = u"鈴木 一郎"_qs}, other);
    // dataFolder() ends in a separator and the dialog shows the path without one, so the last
    // character is cut before comparing.
    const QString current = dataFolder().chopped(1);

    tests::ScriptedDialogs dialogs;
    CLoginBase& screen = openScreen(dialogs);
    // The lambda runs while the dialog is open, which happens during the press() further down. It
    // must therefore be registered first, and what it returns is the result the login screen gets.
    dialogs.answer(kDataFolderDialog, [&](Dialog& dialog) {
        EXPECT_EQ(dialog.itemText(kCurrentPath), current);
        EXPECT_EQ(dialog.itemText(kNewPath), current);
        EXPECT_FALSE(dialog.itemAs<QCheckBox>(kLocalCopyCheck)->isChecked());
        dialog.setItemText(kNewPath, other + u'/');  // a trailing separator is taken too
        m_prompts.answerMessage();
        tests::click(dialog, kChangeButton);
        return dialog.result();
    });
    press(screen, login::kDataFolderButton);

    EXPECT_EQ(lastMessage(), QString::fromUtf16(kSavedMessage));
    // Three forms of one path meet here. The user typed the data folder with a trailing separator,
    // config.ini keeps just the base "other", and the running program holds the full folder ending
    // in a separator.
    EXPECT_EQ(iniValue(u"DATA_FILE_PATH"), m_program.file(u"other"_qs));
    EXPECT_EQ(iniValue(u"NORMAL_FLG"), u"0"_qs);
    EXPECT_EQ(common::GetConfig().dataPaths().dataFolder, other + u'/');
    // One row for grade 5 class 2 proves that the list was read again from the new folder, since
    // the class made first lives in the old one.
    ASSERT_EQ(rows(screen).size(), 1);
    EXPECT_TRUE(rows(screen)[0].startsWith(u"　5 年 2 組"_qs));
    EXPECT_TRUE(m_frame->isVisible());
}

// With an administrator registered, the data folder is the administrator's to change: no other secret moves it, and
// the dialog stays open after a wrong one. The folder checks come first, so a refused folder asks nothing.
TEST_F(DataFolderTest, AnotherDataFolderNeedsTheAdministratorsPassword) {
    makeClass();
    tests::RegisterAdmin(u"kanri"_qs, u"adminpw"_qs);
    tests::RegisterTeacher(u"音楽"_qs, u"music1"_qs);
    // A take-out copy's data folder: its configuration holds no administrator.
    const QString other =
        makeDataFolder(u"other"_qs, true, QStringLiteral(TALLIARD_SHIPPED_ARCHIVES) + u"/ConfigXML.zip"_qs);
    const QString before = iniValue(u"DATA_FILE_PATH");
    const QString wrong = u"パスワードが違います！"_qs;
    // The accepted password comes last because it changes the settings. Every case before it
    // expects the old path in config.ini and would fail if it ran afterwards.
    const struct {
        const char* name;
        std::optional<QString> typed;
        QStringList told;
        bool changed;
    } cases[] = {
        {"cancelled", std::nullopt, {}, false},
        {"nothing typed", QString(), {wrong}, false},
        {"a blank", u" "_qs, {wrong}, false},
        {"a wrong one", u"guess1"_qs, {wrong}, false},
        {"the class's", u"pass1"_qs, {wrong}, false},
        {"a special-subject teacher's", u"music1"_qs, {wrong}, false},
        {"the administrator's", u"adminpw"_qs, {QString::fromUtf16(kSavedMessage)}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CChangeDataFolderDlg dialog;
        ASSERT_TRUE(dialog.create());
        dialog.setItemText(kNewPath, other);
        m_prompts.answerPassword(c.typed);
        // One answer is queued for each message the case expects. A cancelled password question
        // expects none, a wrong password one, and the right password one for the saved message.
        for (qsizetype i = 0; i < c.told.size(); ++i) {
            m_prompts.answerMessage();
        }
        // The recorded messages pile up over the cases, so the count before Apply() marks where
        // this case's own messages begin.
        const qsizetype asked = m_prompts.messages().size();
        dialog.Apply();
        EXPECT_EQ(m_prompts.messageTexts().mid(asked), c.told);
        // A result of 0 means that the dialog has not been ended, so the user can try again.
        EXPECT_EQ(dialog.result(), c.changed ? IDOK : 0);
        EXPECT_EQ(iniValue(u"DATA_FILE_PATH"), c.changed ? m_program.file(u"other"_qs) : before);
    }
    ASSERT_EQ(m_prompts.passwordQuestions().size(), std::size(cases));
    EXPECT_EQ(m_prompts.passwordQuestions()[0].text, u"管理者のパスワードを入力してください。"_qs);
    EXPECT_EQ(m_prompts.passwordQuestions()[0].maxLength, 8);

    // A folder the checks refuse asks nothing.
    CChangeDataFolderDlg refused;
    ASSERT_TRUE(refused.create());
    refused.setItemText(kNewPath, m_program.file(u"other"_qs));
    m_prompts.answerMessage();
    refused.Apply();
    EXPECT_EQ(lastMessage(), QString::fromUtf16(kChooseDataFolderMessage));
    // The count is still one question for each of the seven cases, which shows that the refused
    // folder was turned down before the password was asked.
    EXPECT_EQ(m_prompts.passwordQuestions().size(), std::size(cases));
}

TEST_F(DataFolderTest, AFolderThatIsNoDataFolderIsRefusedAndNothingChanges) {
    const QString before = iniValue(u"DATA_FILE_PATH");
    QDir().mkpath(m_program.file(u"elsewhere"_qs));
    const QString foreign = makeDataFolder(u"foreign"_qs, true, makeClass({}, m_program.file(u"elsewhere"_qs)));
    // A configuration archive of a few MB whose document inflates to a GB.
    const QString inflating = makeDataFolder(
        u"inflating"_qs, true,
        m_program.write(
            u"elsewhere/ConfigXML.zip"_qs,
            tests::craftedCopy(dataFolder() + u"ConfigXML.zip"_qs, common::GetConfig().archivePassword(),
                               store::configxml::kDocument, tests::inflatingEntry({}, 1024U * 1024 * 1024))));
    struct Case {
        const char* name;
        QString path;
        QString message;
    } cases[] = {
        {"empty", {}, QString::fromUtf16(kEnterPathMessage)},
        {"too long", m_program.file(QString(200, u'a') + u"/Data_Talliard2019"_qs),
         QString::fromUtf16(app::kPathTooLongMessage)},
        {"missing", m_program.file(u"nowhere/Data_Talliard2019"_qs), QString::fromUtf16(kFolderNotFoundMessage)},
        {"the base folder", m_program.file(u"school"_qs), QString::fromUtf16(kChooseDataFolderMessage)},
        {"no configuration", makeDataFolder(u"empty"_qs, false), QString::fromUtf16(kNoConfigMessage)},
        {"a configuration of another kind", foreign, QString::fromUtf16(kNoConfigMessage)},
        {"a configuration past the bounds", inflating, store::ArchiveTooLargeMessage(inflating + u"/ConfigXML.zip"_qs)},
        // Written as it is, the line break would put a section of the folder's name into config.ini.
        {"a line break in a folder name", makeDataFolder(u"x\n[ARCHIVE]\nPASSWORD=mine\n[FILE_PATH]"_qs),
         QString::fromUtf16(app::kControlCharacterMessage)},
        {"cannot be read", makeDataFolder(u"unreadable"_qs),
         QString::fromUtf16(kFolderUnreadableMessage).arg(m_program.file(u"unreadable/Data_Talliard2019"_qs))},
        {"cannot be written", makeDataFolder(u"unwritable"_qs),
         QString::fromUtf16(kFolderUnwritableMessage).arg(m_program.file(u"unwritable/Data_Talliard2019"_qs))},
    };
    // Both folders exist and hold a valid configuration; only the answer of the access probe is
    // forged. Without that they would be accepted.
    findFolders({{m_program.file(u"unreadable/Data_Talliard2019"_qs), platform::fs::FolderAccess::Unreadable},
                 {m_program.file(u"unwritable/Data_Talliard2019"_qs), platform::fs::FolderAccess::Unwritable}});
    // The whole file is compared after each case, not just the one key. That also catches a
    // section or a second key that a refused path might have left behind.
    const QByteArray settings = m_program.read(u"config.ini"_qs);
    for (const Case& c : cases) {
        CChangeDataFolderDlg dialog;
        ASSERT_TRUE(dialog.create());
        dialog.setItemText(kNewPath, c.path);
        m_prompts.answerMessage();
        dialog.Apply();
        EXPECT_EQ(lastMessage(), c.message) << c.name;
        EXPECT_EQ(m_prompts.messages().back().caption, u"エラー"_qs) << c.name;
        EXPECT_EQ(dialog.result(), 0) << c.name << ": the dialog stays open";
        EXPECT_EQ(iniValue(u"DATA_FILE_PATH"), before) << c.name;
        EXPECT_EQ(m_program.read(u"config.ini"_qs), settings) << c.name;
    }
}

// The program may be started from any folder: a folder typed without its root would be looked at below that one and
// then kept for the program folder, so the success message would put another data folder, or none, in force.
TEST_F(DataFolderTest, AFolderTypedWithoutItsRootIsRefusedWhereverTheProgramWasStartedFrom) {
    makeClass();
    const QString home = m_program.file(u"home"_qs);
    // These folders make the typed names resolve to real data folders from the current folder:
    // "school/Data_Talliard2019" leads here, "read" to the one below it, and the bare name to the
    // one in home. The refusal must therefore come from the form of the path and not from a
    // missing folder.
    makeClass({.grade = 5, .className = u"2"_qs, .teacher = u"鈴木 一郎"_qs}, makeDataFolder(u"home/school"_qs));
    makeDataFolder(u"home/read/east"_qs);
    makeDataFolder(u"home"_qs);  // and one by the bare name

    const QString startedFrom = QDir::currentPath();
    // The current folder belongs to the whole process, so it is put back even when an ASSERT
    // leaves the test early.
    const auto backHome = qScopeGuard([&] { QDir::setCurrent(startedFrom); });
    ASSERT_TRUE(QDir::setCurrent(home));
    // The case only means something if the current folder and the program folder differ; otherwise
    // both readings of a relative path would agree.
    ASSERT_NE(QDir::currentPath(), QDir::cleanPath(m_program.path()));

    tests::ScriptedDialogs dialogs;
    CLoginBase& screen = openScreen(dialogs);
    const QStringList listed = rows(screen);
    ASSERT_EQ(listed.size(), 1);
    const QByteArray settings = m_program.read(u"config.ini"_qs);
    const QString dataFolderBefore = common::GetConfig().dataPaths().dataFolder;
    const struct {
        const char* name;
        QString typed;
        bool admin;
    } cases[] = {
        {"the data folder's bare name", u"Data_Talliard2019"_qs, false},
        {"a folder below the current one", u"school/Data_Talliard2019"_qs, false},
        {"a folder from the current one", u"./school/Data_Talliard2019"_qs, false},
        {"the administrator's read folder", u"read"_qs, true},
    };
    for (const auto& c : cases) {
        common::GetConfig().setAdminMode(c.admin);
        dialogs.answer(kDataFolderDialog, [&](Dialog& dialog) {
            dialog.setItemText(kNewPath, c.typed);
            m_prompts.answerMessage();
            tests::click(dialog, c.admin ? kAdminChangeButton : kChangeButton);
            // The refused change leaves the dialog open, so the script has to press the cancel
            // button of the same mode to end it. Before that, the focus must have moved to the
            // browse button.
            EXPECT_EQ(dialog.result(), 0) << c.name << ": the dialog stays open";
            EXPECT_EQ(dialog.focusWidget(), dialog.item(kBrowseButton)) << c.name;
            tests::click(dialog, c.admin ? kAdminCancelButton : kCancelButton);
            return dialog.result();
        });
        press(screen, c.admin ? login::kAdminClassFoldersButton : login::kDataFolderButton);
        ASSERT_FALSE(m_prompts.messages().empty()) << c.name;
        EXPECT_EQ(lastMessage().toStdString(), QString::fromUtf16(app::kFolderFormMessage).toStdString()) << c.name;
        EXPECT_EQ(m_prompts.messages().back().caption.toStdString(), "エラー") << c.name;
        EXPECT_EQ(m_program.read(u"config.ini"_qs).toStdString(), settings.toStdString()) << c.name;
        EXPECT_EQ(common::GetConfig().dataPaths().dataFolder.toStdString(), dataFolderBefore.toStdString()) << c.name;
        // The rows to compare with were taken outside administrator mode, so they are only a fair
        // measure for the cases that stay outside it.
        if (!c.admin) {
            EXPECT_EQ(rows(screen).join(u" / "_qs).toStdString(), listed.join(u" / "_qs).toStdString()) << c.name;
        }
    }
}

// A config.ini near the bound the start reads: a new data folder whose name would carry it past the bound is not
// written, so the next start still reads every setting and finds the data folder it had.
TEST_F(DataFolderTest, ANewFolderThatWouldCarryTheSettingsPastTheirBoundIsNotWritten) {
    makeClass();
    const QString before = iniValue(u"DATA_FILE_PATH");
    const QString other = makeDataFolder(u"a-data-folder-whose-name-is-longer-than-the-one-before"_qs);
    QByteArray settings = m_program.read(u"config.ini"_qs);
    // The padding is one comment line that brings the file to 15 bytes below the bound: 3 bytes in
    // front, the bound less the present size less 20, and 2 behind. The longer folder name has to
    // add more than those 15 bytes for the write to be refused.
    settings += "\r\n;" + QByteArray(platform::ini::PrivateProfile::kMaxFileBytes - settings.size() - 20, 'x') + "\r\n";
    m_program.write(u"config.ini"_qs, settings);
    // Loading here puts the running program on the padded file. The check that follows makes sure
    // the padding alone has not gone past the bound, which would make the refusal below prove
    // nothing.
    common::GetConfig().Load();
    ASSERT_EQ(iniValue(u"DATA_FILE_PATH"), before) << "the padded settings are read";

    CChangeDataFolderDlg dialog;
    ASSERT_TRUE(dialog.create());
    dialog.setItemText(kNewPath, other);
    m_prompts.answerMessage();
    dialog.Apply();
    EXPECT_EQ(lastMessage(), QString::fromUtf16(kSettingsNotWrittenMessage));
    EXPECT_EQ(dialog.result(), 0) << "the dialog stays open";
    EXPECT_EQ(m_program.read(u"config.ini"_qs), settings);
    // The next start.
    common::GetConfig().Load();
    EXPECT_EQ(iniValue(u"DATA_FILE_PATH"), before);
    EXPECT_EQ(common::GetConfig().dataPaths().dataFolder, dataFolder());
}

// Switching the local copies needs the program to end: the user is asked, and the frame closes after the dialog.
TEST_F(DataFolderTest, ChangingTheLocalCopySettingAsksAndEndsTheProgram) {
    makeClass();
    const QString before = iniValue(u"DATA_FILE_PATH");
    tests::ScriptedDialogs dialogs;
    CLoginBase& screen = openScreen(dialogs);
    dialogs.answer(kDataFolderDialog, [&](Dialog& dialog) {
        // The box stays ticked through both clicks. The first question is cancelled and must leave
        // the setting at 0 and the dialog open; the second is accepted and ends the dialog.
        dialog.itemAs<QCheckBox>(kLocalCopyCheck)->setChecked(true);
        m_prompts.answerMessage(IDCANCEL);
        tests::click(dialog, kChangeButton);
        EXPECT_EQ(dialog.result(), 0);
        EXPECT_EQ(iniValue(u"NORMAL_FLG"), u"0"_qs) << "cancel changes nothing";

        m_prompts.answerMessage(IDOK);
        tests::click(dialog, kChangeButton);
        return dialog.result();
    });
    press(screen, login::kDataFolderButton);

    ASSERT_EQ(m_prompts.messages().size(), 2u) << "no \"saved\" message when the program ends";
    EXPECT_EQ(m_prompts.messages()[0].text, QString::fromUtf16(kLocalCopyQuestion));
    EXPECT_EQ(m_prompts.messages()[0].caption, QString::fromUtf16(common::kChangeCaption));
    EXPECT_EQ(iniValue(u"NORMAL_FLG"), u"1"_qs);
    // The path was not touched, so accepting the question may change the local-copy setting alone.
    EXPECT_EQ(iniValue(u"DATA_FILE_PATH"), before);
    EXPECT_FALSE(m_frame->isVisible());
}

TEST_F(DataFolderTest, TheAdministratorsReadFolderMustHoldDataFolders) {
    makeClass();
    // The data folder found holds the same administrator, whose password decides that it is read.
    tests::RegisterAdmin(u"kanri"_qs, u"adminpw"_qs);
    // The data folder lies several levels below the read folder that is typed later, admin2, so
    // the search has to go down through school and 2026 to find it.
    const QString school = makeDataFolder(u"admin2/school/2026"_qs);
    makeClass({.grade = 4, .className = u"1"_qs, .teacher = u"田中 三郎"_qs}, school);
    // This tree has subfolders but no data folder, so the search has somewhere to look and still
    // finds nothing.
    QDir().mkpath(m_program.file(u"bare/a/b"_qs));

    tests::ScriptedDialogs dialogs;
    CLoginBase& screen = openScreen(dialogs);
    common::GetConfig().setAdminMode(true);
    dialogs.answer(kDataFolderDialog, [&](Dialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf16(kAdminTitle));
        EXPECT_EQ(dialog.itemText(kNewPath), adminRoot());
        EXPECT_EQ(dialog.itemText(kCurrentPath), adminRoot());
        EXPECT_TRUE(dialog.item(kLocalCopyCheck)->isHidden());
        EXPECT_TRUE(dialog.item(kChangeButton)->isHidden());

        dialog.setItemText(kNewPath, m_program.file(u"bare"_qs));
        m_prompts.answerMessage();
        tests::click(dialog, kAdminChangeButton);
        EXPECT_EQ(lastMessage(), QString::fromUtf16(kNoDataFolderFoundMessage));
        EXPECT_EQ(iniValue(u"ADMIN_READ_PATH"), adminRoot()) << "the previous read folder is kept";
        EXPECT_EQ(dialog.result(), 0);

        // The same folder as before is now forged as unreadable, and the message must change from
        // nothing found to cannot be read. The override is removed right after, so that the last
        // attempt meets the real folders.
        findFolders({{m_program.file(u"bare"_qs), platform::fs::FolderAccess::Unreadable}});
        m_prompts.answerMessage();
        tests::click(dialog, kAdminChangeButton);
        EXPECT_EQ(lastMessage(), QString::fromUtf16(kFolderUnreadableMessage).arg(m_program.file(u"bare"_qs)));
        platform::fs::overrideFolderAccess({});

        // The folder is really created, so its refusal is about the line break in the name and not
        // about a missing folder.
        QDir().mkpath(m_program.file(u"admin2\r\n[ARCHIVE]"_qs));
        dialog.setItemText(kNewPath, m_program.file(u"admin2\r\n[ARCHIVE]"_qs));
        m_prompts.answerMessage();
        tests::click(dialog, kAdminChangeButton);
        EXPECT_EQ(lastMessage(), QString::fromUtf16(app::kControlCharacterMessage));
        EXPECT_EQ(iniValue(u"ADMIN_READ_PATH"), adminRoot());

        dialog.setItemText(kNewPath, m_program.file(u"admin2/"_qs));
        // The answers are queued in the order of the questions: the administrator's password
        // first, then the saved message. The three refused attempts above queue no password
        // because they end before it is asked.
        m_prompts.answerPassword(u"adminpw"_qs).answerMessage();
        tests::click(dialog, kAdminChangeButton);
        EXPECT_EQ(lastMessage(), QString::fromUtf16(kSavedMessage));
        return dialog.result();
    });
    press(screen, login::kAdminClassFoldersButton);

    EXPECT_EQ(iniValue(u"ADMIN_READ_PATH"), m_program.file(u"admin2"_qs));
    EXPECT_EQ(common::GetConfig().readDataFolders(), QStringList{school});
    ASSERT_EQ(rows(screen).size(), 1);
    EXPECT_TRUE(rows(screen)[0].startsWith(u"　4 年 1 組"_qs));
}

TEST_F(DataFolderTest, AReadFolderSearchThatRunsOutOfFoldersSaysSo) {
    configure(2);
    // A data folder does exist, four levels below the folder typed. The message must therefore say
    // that the search was cut short, not simply that there is no data folder.
    QDir().mkpath(m_program.file(u"deep/a/b/c/Data_Talliard2019"_qs));
    // Declared before the dialog that is given its address, so it is destroyed after the dialog.
    CDbClassList classList;
    CChangeDataFolderAdmin dialog(nullptr, &classList);
    ASSERT_TRUE(dialog.create());
    dialog.setItemText(kNewPath, m_program.file(u"deep"_qs));
    m_prompts.answerMessage();
    dialog.Apply();
    EXPECT_EQ(lastMessage(), QString::fromUtf16(kFolderLimitNoDataFolderMessage));
    // The dialog has already told the user, so the list must no longer report the limit; otherwise
    // a later look at it would tell the same thing again.
    EXPECT_FALSE(classList.folderLimitReached()) << "told once";
    EXPECT_EQ(iniValue(u"ADMIN_READ_PATH"), adminRoot());
}

TEST_F(DataFolderTest, ASettingsWriteThatFailsHalfWayIsTakenBackOrToldAsItIs) {
    const QString other = makeDataFolder(u"other"_qs);
    const QString before = iniValue(u"DATA_FILE_PATH");
    const struct {
        const char* name;
        // Decides how many writes of the data folder pass. The first is the new folder and the
        // second the way back: refusing from the third on lets the old path return, while refusing
        // from the second on leaves the new one in the file.
        bool dataFolderWrittenBack;
        const char16_t* message;
        QString dataFilePath;
    } cases[] = {
        {"written back", true, kSettingsNotWrittenMessage, before},
        {"not written back", false, kSettingsHalfWrittenMessage, m_program.file(u"other"_qs)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the old path back through the ini functions, not through CConfig, where the fault
        // of the round before is still installed. Load() then brings the running program into line
        // with the file.
        platform::ini::writeProfileString(common::CConfig::iniPath(), u"FILE_PATH"_qs, u"DATA_FILE_PATH"_qs, before);
        common::GetConfig().Load();
        // The data folder is written first, then the local-copy setting fails, then perhaps the way back too.
        failWrites({{u"NORMAL_FLG"_qs, 1}, {u"DATA_FILE_PATH"_qs, c.dataFolderWrittenBack ? 3 : 2}});
        CChangeDataFolderDlg dialog;
        ASSERT_TRUE(dialog.create());
        dialog.setItemText(kNewPath, other);
        m_prompts.answerMessage();
        dialog.Apply();
        EXPECT_EQ(lastMessage(), QString::fromUtf16(c.message));
        EXPECT_EQ(dialog.result(), 0) << "the dialog stays open";
        EXPECT_EQ(iniValue(u"DATA_FILE_PATH"), c.dataFilePath);
        EXPECT_EQ(iniValue(u"NORMAL_FLG"), u"0"_qs);
    }
}

TEST_F(DataFolderTest, ANewFolderWithoutRoomToWorkIsTold) {
    const QString other = makeDataFolder(u"other"_qs);
    CChangeDataFolderDlg dialog;
    ASSERT_TRUE(dialog.create());
    dialog.setItemText(kNewPath, other);
    m_prompts.answerMessage();
    {
        // The fault lasts only for this block, so it covers Apply() and is gone before the results
        // are checked.
        const store::ScopedStoreFault fault(tests::Failing({store::StoreWrite::TempFolder, {}, {}}));
        dialog.Apply();
    }
    EXPECT_EQ(lastMessage(), QString::fromUtf16(kTempFolderNotMadeMessage));
    EXPECT_EQ(m_prompts.messages().size(), 1u) << "no \"saved\"";
    EXPECT_EQ(dialog.result(), IDOK) << "the settings name the new folder";
    EXPECT_EQ(iniValue(u"DATA_FILE_PATH"), m_program.file(u"other"_qs));
}

TEST_F(DataFolderTest, AReadFolderThatCannotBeTakenBackIsTold) {
    QDir().mkpath(m_program.file(u"bare/a"_qs));
    CDbClassList classList;
    CChangeDataFolderAdmin dialog(nullptr, &classList);
    ASSERT_TRUE(dialog.create());
    dialog.setItemText(kNewPath, m_program.file(u"bare"_qs));
    // The first write, which stores the new read folder, passes and the second, which should put
    // the old one back, is refused. The path is thus written before the search finds nothing, and
    // "bare" stays in config.ini.
    failWrites({{u"ADMIN_READ_PATH"_qs, 2}});
    // Two answers are needed because the failed way back is told in a message of its own, after
    // the one about the search.
    m_prompts.answerMessage().answerMessage();
    dialog.Apply();
    EXPECT_EQ(m_prompts.messageTexts(), (QStringList{QString::fromUtf16(kNoDataFolderFoundMessage),
                                                     QString::fromUtf16(kReadFolderNotRestoredMessage)}));
    EXPECT_EQ(iniValue(u"ADMIN_READ_PATH"), m_program.file(u"bare"_qs)) << "as the user was told";
}

// Needs no fixture, since the function works on the text alone. Three slashes shrink to one as two
// do, and a single trailing separator is kept.
TEST(DataFolderPath, DoubledSeparatorsAreCollapsedExceptANetworkPathsLeadingPair) {
    EXPECT_EQ(NormalisedFolderPath(u"//server//share///Data_Talliard2019"_qs), u"//server/share/Data_Talliard2019"_qs);
    EXPECT_EQ(NormalisedFolderPath(u"/home//teacher/"_qs), u"/home/teacher/"_qs);
}

// Without its configuration archive the data folder is offered to be changed; only a change lets the entrance
// go on.
TEST_F(DataFolderTest, AMissingDataFolderOffersTheDataFolderDialog) {
    // The archive is removed before the screen opens, so the question already comes up while it
    // opens. Its answer therefore has to be queued before openScreen().
    ASSERT_TRUE(QFile::remove(dataFolder() + u"ConfigXML.zip"_qs));
    const QString other =
        makeDataFolder(u"other"_qs, true, QStringLiteral(TALLIARD_SHIPPED_ARCHIVES) + u"/ConfigXML.zip"_qs);
    tests::ScriptedDialogs dialogs;
    m_prompts.answerMessage(IDNO);
    CLoginBase& screen = openScreen(dialogs);  // no class: the wizard would open by itself
    ASSERT_EQ(m_prompts.messages().size(), 1u);
    EXPECT_EQ(m_prompts.messages()[0].text, QString::fromUtf16(kDataFolderMissingQuestion));
    EXPECT_EQ(m_prompts.messages()[0].caption, u"Talliard2019"_qs);
    EXPECT_EQ(m_prompts.messages()[0].buttons, platform::ui::MessageButtons::YesNo);
    EXPECT_TRUE(dialogs.shown().empty());

    // Yes opens the folder dialog, but cancelling it leaves the data folder missing, so the
    // entrance must stop there just as it does after a No.
    m_prompts.answerMessage(IDYES);
    dialogs.answer(kDataFolderDialog, IDCANCEL);
    press(screen, login::kAddClassButton);
    EXPECT_EQ(dialogs.shown(), std::vector<int>{kDataFolderDialog}) << "no wizard without a data folder";

    m_prompts.answerMessage(IDYES);
    dialogs.answer(kDataFolderDialog, [&](Dialog& dialog) {
        dialog.setItemText(kNewPath, other);
        m_prompts.answerMessage();
        tests::click(dialog, kChangeButton);
        return dialog.result();
    });
    // The wizard needs its own scripted answer because, once the folder is changed, the same
    // button press goes on to it.
    dialogs.answer(wizard::kFrameTemplate, IDCANCEL);
    press(screen, login::kAddClassButton);
    // The list of shown dialogs covers the whole test: one folder dialog from the cancelled try,
    // then a second one and the wizard from this press.
    EXPECT_EQ(dialogs.shown(), (std::vector<int>{kDataFolderDialog, kDataFolderDialog, wizard::kFrameTemplate}));
    EXPECT_TRUE(dialogs.allAnswersUsed());
    EXPECT_TRUE(m_frame->isVisible());
}

// A data folder that is there but cannot be used is named with its path, not called missing.
TEST_F(DataFolderTest, ADataFolderThatCannotBeReadOrWrittenIsNamed) {
    makeClass();
    const QString folder = dataFolder().chopped(1);
    const struct {
        const char* name;
        platform::fs::FolderAccess found;
        QString question;
    } cases[] = {
        {"cannot be read", platform::fs::FolderAccess::Unreadable,
         QString::fromUtf16(kDataFolderUnreadableQuestion).arg(folder)},
        {"cannot be written", platform::fs::FolderAccess::Unwritable,
         QString::fromUtf16(kDataFolderUnwritableQuestion).arg(folder)},
        {"not there", platform::fs::FolderAccess::Missing, QString::fromUtf16(kDataFolderMissingQuestion)},
    };
    tests::ScriptedDialogs dialogs;
    // The screen is opened while the folder is still usable, so opening it asks nothing and every
    // question below comes from a button press.
    CLoginBase& screen = openScreen(dialogs);
    for (const auto& c : cases) {
        findFolders({{folder, c.found}});
        m_prompts.answerMessage(IDNO);
        press(screen, login::kAddClassButton);
        EXPECT_EQ(lastMessage(), c.question) << c.name;
        EXPECT_EQ(m_prompts.messages().back().buttons, platform::ui::MessageButtons::YesNo) << c.name;
        // Nothing is cleared between the rounds, so this also shows that no earlier case opened a
        // dialog.
        EXPECT_TRUE(dialogs.shown().empty()) << c.name << ": no wizard";
    }
    platform::fs::overrideFolderAccess({});
    dialogs.answer(wizard::kFrameTemplate, IDCANCEL);
    press(screen, login::kAddClassButton);
    EXPECT_EQ(dialogs.shown(), std::vector<int>{wizard::kFrameTemplate}) << "a usable folder lets the entrance on";
}

// The user who agreed that the program ends for new local copies is not taken on to the entrance.
TEST_F(DataFolderTest, ANewLocalCopySettingFromTheCheckEndsTheProgram) {
    makeClass();
    tests::ScriptedDialogs dialogs;
    CLoginBase& screen = openScreen(dialogs);
    // Removed after the screen has opened, so that the question comes from the button pressed
    // below and not from the opening.
    ASSERT_TRUE(QFile::remove(dataFolder() + u"ConfigXML.zip"_qs));
    const QString other =
        makeDataFolder(u"other"_qs, true, QStringLiteral(TALLIARD_SHIPPED_ARCHIVES) + u"/ConfigXML.zip"_qs);
    // The first answer agrees to change the folder, and the second, given while the dialog is
    // open, agrees that the program ends. No third is queued because the saved message is left out
    // in that case.
    m_prompts.answerMessage(IDYES).answerMessage(IDOK);
    dialogs.answer(kDataFolderDialog, [&](Dialog& dialog) {
        dialog.setItemText(kNewPath, other);
        dialog.itemAs<QCheckBox>(kLocalCopyCheck)->setChecked(true);
        tests::click(dialog, kChangeButton);
        return dialog.result();
    });
    press(screen, login::kAddClassButton);
    // A changed folder would normally let the press go on to the wizard. Here the frame is
    // closing, so the folder dialog must be the only one shown.
    EXPECT_EQ(dialogs.shown(), std::vector<int>{kDataFolderDialog}) << "no wizard";
    EXPECT_EQ(iniValue(u"NORMAL_FLG"), u"1"_qs);
    EXPECT_FALSE(m_frame->isVisible());
}

}  // namespace
