/*
 * Drives the class file settings page through its own controls and checks what the teacher is told
 * and what the archives hold afterwards. Most tests open the page, queue the answers to the coming
 * dialogs in m_prompts, click, then compare the messages, the open screen's settings and the
 * stored XML documents. A restore has to bring back two documents, class.xml with the settings and
 * mini_class.xml with the class list record, besides the header and window title on screen.
 * Refused or failed actions are checked by comparing the archive byte for byte with a copy taken
 * just before. The last test goes beyond this page and tries the saves of other screens against
 * the archives of the data folder.
 */
#include "accounts/CDbClassList.h"
#include "accounts/ClassSettingAccess.h"
#include "accounts/classpages/CChgCfgFileCfg.h"
#include "accounts/classpages/FileSettingsPageIds.h"
#include "app/CommonDialogs.h"
#include "app/MainMenuIds.h"
#include "app/ScreenProtocol.h"
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "classdata/SecretChecks.h"
#include "common/CConfig.h"
#include "common/ConfigPaths.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/crypto/SecretHash.h"
#include "program/ProgramScreens.h"
#include "reports/engine/ReportFileDialogs.h"
#include "settings/CChgCfgExamScreen.h"
#include "settings/CChgCfgExamScreenBottom.h"
#include "settings/CChgCfgNameList.h"
#include "store/ArchiveBounds.h"
#include "store/Backups.h"
#include "store/MyXmlRWApp.h"
#include "store/SaveXmlChecked.h"
#include "store/XmlTableCursor.h"
#include "tests/app/menu/SettingsPageFixture.h"
#include "tests/support/CraftedZips.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/TestOutput.h"

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>

#include <functional>

#include <gtest/gtest.h>

using namespace accounts::filepage;
using accounts::CChgCfgFileCfg;
using platform::ui::IDCANCEL;
using platform::ui::IDOK;

namespace tests {

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file, so two missing
// files compare equal. Use it on files the test knows to exist.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class FileSettingsPageTest : public SettingsPageTest {
protected:
    // This hides the fixture's template of the same name, so tests that open another page have to
    // call it as SettingsPageTest::openPage<...>.
    CChgCfgFileCfg& openPage() { return SettingsPageTest::openPage<CChgCfgFileCfg>(kFileSettingsButton); }
    bool checked(CChgCfgFileCfg& page, int id) const { return page.itemAs<QAbstractButton>(id)->isChecked(); }
    // The class's teacher name changed after a backup, in both documents, as the class settings page does it.
    void renameTeacher(const QString& name) {
        // A reference into the open screen, so the assignment below changes what the page and
        // later writes see, not a copy.
        classcontext::_stClassSetting& setting = context().screen().classSetting;
        setting.teacherName = name;
        accounts::_stClassInfo record;
        record.teacherName = name;
        // The list record goes to mini_class.xml and the setting to class.xml; a restore test
        // needs both changed to tell whether both came back. ASSERT leaves only this helper, so
        // the calling test runs on after a failure here.
        ASSERT_EQ(accounts::UpdateMiniClassItem(m_archive, record, accounts::kItemTeacherName), 1);
        ASSERT_EQ(context().WriteClassSetting(name, accounts::kItemTeacherName), 1);
    }
    // A manual backup of the class, after which the teacher's name changed; its path.
    QString backupThenRenameTeacher() {
        const QString backup = m_program.file(u"documents/backup.zip"_qs);
        // QFile::copy neither creates folders nor overwrites an existing file, so the folder comes
        // first and the name must still be free.
        QDir().mkpath(QFileInfo(backup).absolutePath());
        // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void.
        EXPECT_TRUE(QFile::copy(m_archive, backup));
        renameTeacher(u"別人 次郎"_qs);
        return backup;
    }
    // Restores from the manual backup edit, agreeing to the question.
    void restoreManual(CChgCfgFileCfg& page, const QString& backup, bool asked = true) {
        // The answers have to be queued before the click, which runs through the whole restore. An
        // agreed restore uses two: IDOK for the question, then one for the result message. With
        // asked false the page stops before the question, and only the message that says why needs
        // an answer.
        page.setItemText(kManualRestoreEdit, backup);
        if (asked) {
            m_prompts.answerMessage(IDOK);
        }
        m_prompts.answerMessage();
        click(page, kManualRestoreButton);
    }

    static constexpr int kFileSettingsButton = 1096;
};

TEST(ManualBackupName, IsMadeOfTheClassAndTheLocalTime) {
    // Grade 3 and class 1 give 3年1組; 1 April 2019, 9:30:15 gives 20190401_093015. Month, day and
    // hour are padded to two digits, so names for one class sort by time.
    EXPECT_EQ(CChgCfgFileCfg::DefaultManualBackupName(3, u"1"_qs, QDateTime(QDate(2019, 4, 1), QTime(9, 30, 15))),
              u"Talliard2019_3年1組20190401_093015.zip"_qs);
}

TEST_F(FileSettingsPageTest, ShowsTheFoldersAndSwitchesTheAutomaticBackup) {
    CChgCfgFileCfg& page = openPage();
    // Kept before the switch, because the edit is emptied while the automatic backup is off and
    // has to show this same folder once it is on again.
    const QString autoFolder = context().screen().classSetting.autoBackupFolder;
    EXPECT_EQ(page.itemText(kDataFolderEdit), QFileInfo(m_archive).absolutePath());
    // The starting state is read and not assumed, so the test holds for a class that begins with
    // either setting.
    const bool on = context().screen().classSetting.autoBackup;
    EXPECT_EQ(checked(page, kAutoOn), on);
    EXPECT_EQ(checked(page, kAutoOff), !on);

    click(page, kAutoOff);
    EXPECT_FALSE(storedSetting().autoBackup);
    EXPECT_TRUE(checked(page, kAutoOff));
    EXPECT_FALSE(checked(page, kAutoOn));
    // Off empties the path as well as disabling the controls; the folder itself stays in the
    // setting, or line for line it could not return below.
    EXPECT_TRUE(page.itemText(kAutoFolderEdit).isEmpty());
    for (const int id : kAutoFolderControls) {
        EXPECT_FALSE(page.item(id)->isEnabled()) << id;
    }
    click(page, kAutoOn);
    // The stored document and the open screen's copy are checked apart, since one could change
    // without the other.
    EXPECT_TRUE(storedSetting().autoBackup);
    EXPECT_TRUE(context().screen().classSetting.autoBackup);
    EXPECT_EQ(page.itemText(kAutoFolderEdit), autoFolder);
    EXPECT_TRUE(page.item(kCopyAutoFolder)->isEnabled());

    click(page, kCopyDataFolder);
    // A clipboard without text becomes an empty string, which does not match the folder shown in
    // the edit.
    EXPECT_EQ(platform::clipboard::text().value_or(QString()), page.itemText(kDataFolderEdit));

    const QImage picture = page.grab().toImage();
    picture.save(tests::testOutputFolder(u"FileSettingsPageTest"_qs) + u"/file-settings.png"_qs);
    EXPECT_FALSE(picture.isNull());
}

TEST_F(FileSettingsPageTest, AManualBackupIsACopyOfTheClassArchive) {
    CChgCfgFileCfg& page = openPage();
    const QString target = m_program.file(u"documents/copy.zip"_qs);
    QDir().mkpath(QFileInfo(target).absolutePath());

    // The chooser only supplies the path: browsing puts it in the edit, and the save button then
    // works from what the edit holds.
    m_prompts.answerFile(target);
    click(page, kManualSaveBrowse);
    ASSERT_EQ(m_prompts.fileQuestions().size(), 1u);
    EXPECT_TRUE(m_prompts.fileQuestions()[0].save);
    // Only the start of the proposed name is compared, as the rest depends on the time of the run.
    EXPECT_TRUE(m_prompts.fileQuestions()[0].fileName.startsWith(u"Talliard2019_3年1組"_qs));
    EXPECT_EQ(page.itemText(kManualSaveEdit), target);

    m_prompts.answerMessage();
    click(page, kManualSaveButton);
    EXPECT_EQ(m_prompts.messageTexts().last(), u"ファイルを出力しました"_qs);
    EXPECT_EQ(bytesOf(target), bytesOf(m_archive));

    struct Case {
        const char* name;
        QString path;
        QString message;
    };
    // Each path is typed straight into the edit, so no chooser has a say in it. The empty name has
    // a message of its own; the other three share the general failure message.
    const std::vector<Case> refused = {
        {"no name", {}, u"ファイル名を入力してください。"_qs},
        {"a relative path", u"copy.zip"_qs, u"バックアップファイルの作成に失敗しました"_qs},
        {"a name the shell refuses", m_program.file(u"documents/a:b.zip"_qs),
         u"バックアップファイルの作成に失敗しました"_qs},
        {"a missing folder", m_program.file(u"nowhere/copy.zip"_qs), u"バックアップファイルの作成に失敗しました"_qs},
    };
    for (const Case& c : refused) {
        page.setItemText(kManualSaveEdit, c.path);
        m_prompts.answerMessage();
        click(page, kManualSaveButton);
        EXPECT_EQ(m_prompts.messageTexts().last(), c.message) << c.name;
    }
    // The message alone would not show that nothing was written under the refused name.
    EXPECT_FALSE(QFile::exists(m_program.file(u"documents/a:b.zip"_qs)));

    // A path picked longer than the field can hold is shown whole and refused, never cut and written.
    const QString longPath = m_program.file(u"documents/"_qs) + QString(300, u'a') + u".zip"_qs;
    // The file name alone has 304 characters, 300 letters and ".zip".
    m_prompts.answerFile(longPath);
    click(page, kManualSaveBrowse);
    EXPECT_EQ(page.itemText(kManualSaveEdit), longPath);
    m_prompts.answerMessage();
    click(page, kManualSaveButton);
    EXPECT_EQ(m_prompts.messageTexts().last(),
              u"パス名，またはファイル名が長すぎます。\nフォルダ階層を浅くするか，ファイル名を短縮してください。"_qs);
    // A path cut at some point within the name would still begin with the letters a, so the
    // pattern finds a file of whatever length was left.
    EXPECT_TRUE(QDir(m_program.file(u"documents"_qs)).entryList({u"aaaa*"_qs}).isEmpty());
}

TEST_F(FileSettingsPageTest, AManualBackupBringsTheClassBack) {
    CChgCfgFileCfg& page = openPage();
    // A login with the class password has put its hash in place of the value kept in the clear.
    ASSERT_TRUE(classdata::CheckClassPassword(m_archive, u"pass1"_qs));
    // The order matters: the backup has to be made after the password check above, so that it
    // already carries the hash the list is expected to take over.
    const QString backup = backupThenRenameTeacher();

    // Cancelled: nothing changes.
    const QByteArray before = bytesOf(m_archive);
    // The bytes were taken after the rename, so a restore that went ahead in spite of the cancel
    // would show as a difference.
    page.setItemText(kManualRestoreEdit, backup);
    m_prompts.answerMessage(IDCANCEL);
    click(page, kManualRestoreButton);
    EXPECT_EQ(bytesOf(m_archive), before);

    restoreManual(page, backup);
    EXPECT_EQ(m_prompts.messageTexts().last(), u"クラスデータを復元しました。"_qs);
    EXPECT_EQ(storedSetting().teacherName, u"担任 太郎"_qs);
    // Finding the old name is not enough: the new one has to be gone too, or the list could hold
    // both records.
    EXPECT_TRUE(readEntry(m_archive, u"mini_class.xml"_qs).contains(u"担任 太郎"_qs));
    EXPECT_FALSE(readEntry(m_archive, u"mini_class.xml"_qs).contains(u"別人 次郎"_qs));
    // The class list takes the restored class's stored password as it is, so that the class password still opens it.
    const auto storedPassword = [&](const QString& xml) {
        return readEntry(m_archive, xml).section(u"<パスワード>"_qs, 1, 1).section(u"</パスワード>"_qs, 0, 0);
    };
    EXPECT_TRUE(platform::crypto::isSecretHash(storedPassword(u"class.xml"_qs)));
    // Equality alone would also hold if both documents lacked the element, hence the check of the
    // hash above.
    EXPECT_EQ(storedPassword(u"mini_class.xml"_qs), storedPassword(u"class.xml"_qs));
    EXPECT_EQ(context().screen().header.teacherName, u"担任 太郎"_qs);
    EXPECT_TRUE(m_frame->windowTitle().endsWith(u"3年1組 担任 太郎先生 -"_qs)) << m_frame->windowTitle().toStdString();
    // The menu has to be usable once a restore is over, whether it succeeded or not; the failure
    // cases check the same.
    EXPECT_TRUE(menu().isEnabled());
}

TEST_F(FileSettingsPageTest, ARestoreTheStoreCannotCompleteIsTold) {
    CChgCfgFileCfg& page = openPage();
    const QString backup = backupThenRenameTeacher();

    // The document cannot be written into the class archive: nothing changes.
    const QByteArray before = bytesOf(m_archive);
    {
        // The fault lasts until the end of the block, so the restores that follow it run against a
        // working store.
        const store::ScopedStoreFault fault(Failing({store::StoreWrite::CopyDocument, m_archive, u"class.xml"_qs}));
        restoreManual(page, backup);
    }
    EXPECT_EQ(m_prompts.messageTexts().last(), u"ファイルの復元に失敗しました"_qs);
    EXPECT_EQ(bytesOf(m_archive), before);

    // The class list cannot follow: the settings are back, and the user hears that the list is not.
    {
        // The fault names one column of mini_class.xml, so the copy of class.xml still goes
        // through and the restore stops halfway: settings back, list record still with the changed
        // name.
        const store::ScopedStoreFault fault(
            Failing({store::StoreWrite::Update, m_archive, u"mini_class.xml"_qs, u"担任氏名"_qs}));
        restoreManual(page, backup);
    }
    EXPECT_EQ(m_prompts.messageTexts().last(), QString::fromUtf16(kClassListNotUpdatedMessage));
    EXPECT_EQ(storedSetting().teacherName, u"担任 太郎"_qs);
    EXPECT_EQ(context().screen().header.teacherName, u"担任 太郎"_qs);
    EXPECT_TRUE(readEntry(m_archive, u"mini_class.xml"_qs).contains(u"別人 次郎"_qs));
    EXPECT_TRUE(menu().isEnabled());

    // Done again, the list follows.
    restoreManual(page, backup);
    // The same backup can be restored over an already restored class.xml, which is how the user
    // repairs a list left behind.
    EXPECT_EQ(m_prompts.messageTexts().last(), u"クラスデータを復元しました。"_qs);
    EXPECT_FALSE(readEntry(m_archive, u"mini_class.xml"_qs).contains(u"別人 次郎"_qs));
}

TEST_F(FileSettingsPageTest, AnAutomaticBackupSettingThatCannotBeSavedStaysAsItWas) {
    CChgCfgFileCfg& page = openPage();
    // Starts from a stored "on" whatever the class was made with, so that the click on "off" below
    // is a real change.
    click(page, kAutoOn);
    ASSERT_TRUE(storedSetting().autoBackup);
    {
        const store::ScopedStoreFault fault(Failing({store::StoreWrite::Update, m_archive, u"class.xml"_qs}));
        m_prompts.answerMessage();
        click(page, kAutoOff);
    }
    EXPECT_EQ(m_prompts.messageTexts().last(), u"自動バックアップの設定を変更できませんでした。"_qs);
    // After the failed write the open screen, the buttons and the document must all still say
    // "on"; a page that switched before saving would leave them apart.
    EXPECT_TRUE(context().screen().classSetting.autoBackup);
    EXPECT_TRUE(checked(page, kAutoOn));
    EXPECT_FALSE(checked(page, kAutoOff));
    EXPECT_TRUE(storedSetting().autoBackup);
}

TEST_F(FileSettingsPageTest, ArchivesOfOtherClassesAndOtherKindsAreRefusedUntouched) {
    CChgCfgFileCfg& page = openPage();
    const QString otherClass = makeClass({.className = u"2"_qs});
    // A backup of this very class, of a few MB, whose "class.xml" inflates to a GB.
    const QString inflating = m_program.write(
        u"documents/inflating.zip"_qs, craftedCopy(m_archive, common::GetConfig().archivePassword(), u"class.xml"_qs,
                                                   inflatingEntry({}, 1024U * 1024 * 1024)));
    // Keeps the file itself under 4 MiB (4,194,304 bytes) while the entry inflates to
    // 1,073,741,824, so that the refusal has to come from the inflated size and not from the size
    // on disk.
    ASSERT_LT(QFileInfo(inflating).size(), 4 * 1024 * 1024);
    // One whose "class.xml" fails its checksum.
    CraftedEntry damaged = deflatedEntry({}, "<クラス/>");
    // Flips one bit of the recorded checksum and leaves the compressed data intact, so the
    // mismatch is the only damage.
    damaged.crc ^= 1;
    const QString unreadable =
        m_program.write(u"documents/unreadable.zip"_qs,
                        craftedCopy(m_archive, common::GetConfig().archivePassword(), u"class.xml"_qs, damaged));
    struct Case {
        const char* name;
        QString path;
        bool asked;
        QString message;
    };
    // The asked column tells how far the page gets. An empty name or a missing file is turned down
    // before the question; the other archives are refused only after the user has agreed.
    const std::vector<Case> cases = {
        {"another class of the grade", otherClass, true, u"ファイルの復元に失敗しました"_qs},
        {"the configuration archive", common::GetConfigArchivePath(), true, u"ファイルの復元に失敗しました"_qs},
        {"no archive at all", m_program.write(u"documents/text.zip"_qs, "not an archive"), true,
         u"ファイルの復元に失敗しました"_qs},
        {"a backup past the bounds", inflating, true, store::ArchiveTooLargeMessage(inflating)},
        {"a backup whose class document cannot be read", unreadable, true, u"ファイルの復元に失敗しました"_qs},
        {"no file", m_program.file(u"missing.zip"_qs), false, u"ファイルがありません。"_qs},
        {"no name", {}, false, u"ファイル名を入力してください。"_qs},
    };
    const QByteArray before = bytesOf(m_archive);
    const QByteArray otherBefore = bytesOf(otherClass);
    for (const Case& c : cases) {
        // Counted from here, an asked case must add two messages, question and result, and the
        // others one. This catches a failure told twice as well as a question that should not have
        // come.
        const qsizetype told = m_prompts.messageTexts().size();
        restoreManual(page, c.path, c.asked);
        EXPECT_EQ(m_prompts.messageTexts().size(), told + (c.asked ? 2 : 1)) << c.name;
        EXPECT_EQ(m_prompts.messageTexts().last(), c.message) << c.name;
        EXPECT_EQ(bytesOf(m_archive), before) << c.name;
        EXPECT_TRUE(menu().isEnabled()) << c.name;
    }
    // The other class served as a source, and being read must not alter it either.
    EXPECT_EQ(bytesOf(otherClass), otherBefore);
    EXPECT_EQ(storedSetting().teacherName, u"担任 太郎"_qs);
}

TEST_F(FileSettingsPageTest, ASpecialSubjectTeacherCannotRestoreABackupWithoutThem) {
    // The page is opened and the backup made before the mode is switched on, and the class has no
    // special-subject teacher assigned, so the restore has to notice the mode when the button is
    // clicked.
    CChgCfgFileCfg& page = openPage();
    const QString backup = m_program.file(u"documents/backup.zip"_qs);
    QDir().mkpath(QFileInfo(backup).absolutePath());
    ASSERT_TRUE(QFile::copy(m_archive, backup));
    const QByteArray before = bytesOf(m_archive);
    common::GetConfig().setSpecialTeacherMode(true);
    common::GetConfig().SetSpecialTeacherName(u"音楽 先生"_qs);
    restoreManual(page, backup);
    common::GetConfig().setSpecialTeacherMode(false);
    common::GetConfig().SetSpecialTeacherName({});
    EXPECT_EQ(m_prompts.messageTexts().last(), u"専科設定されていないクラスデータは復元できません。"_qs);
    // The specific message must not be joined by the general failure message, whose text contains
    // 失敗.
    EXPECT_EQ(m_prompts.messageTexts().filter(u"失敗"_qs), QStringList{}) << "told once";
    EXPECT_EQ(bytesOf(m_archive), before);
}

TEST_F(FileSettingsPageTest, ASpecialSubjectTeacherRestoresOnlyTheirOwnDocument) {
    const QString teacher = u"音楽 花子"_qs;
    const QString ownXml = u"class_s_1.xml"_qs;
    m_archive = makeClass();
    accounts::CDbClassList list;
    accounts::ClassRecords classes;
    list.LoadClassList(classes);
    // Has to come before the copy below, so that the backup contains the teacher's own document,
    // class_s_1.xml.
    RegisterAndAssign(teacher, u"music1"_qs, 60, classes);
    const QString backup = m_program.file(u"documents/backup.zip"_qs);
    QDir().mkpath(QFileInfo(backup).absolutePath());
    ASSERT_TRUE(QFile::copy(m_archive, backup));

    // After the backup the class teacher and the special-subject teacher both change something.
    classcontext::_stClassSetting setting;
    // Written straight to the archive, as no page is open yet.
    ASSERT_EQ(accounts::ReadClassSetting(m_archive, setting), accounts::RowRead::Read);
    setting.teacherName = u"別人 次郎"_qs;
    ASSERT_EQ(accounts::WriteClassSetting(m_archive, setting, {}, accounts::kItemTeacherName), 1);
    {
        // The block ends the cursor before the document is saved and released.
        store::XmlTableCursor own;
        ASSERT_TRUE(classdata::OpenDocument(own, m_archive, ownXml));
        ASSERT_TRUE(own.Update(u"学習の記録タイトル"_qs, u"変更後"_qs, u"アプリケーション状態"_qs));
    }
    ASSERT_TRUE(store::SaveXmlChecked(m_archive, ownXml));
    store::MyXmlRWApp::ReleaseXML(m_archive, ownXml);
    // Without this the comparison at the end could hold although nothing had been restored.
    ASSERT_TRUE(readEntry(m_archive, ownXml).contains(u"変更後"_qs));
    // Taken after both changes, so it holds the changed class teacher's name. A restore of the
    // whole class would bring the old name back and differ from it.
    const QString classXml = readEntry(m_archive, u"class.xml"_qs);

    // Set before the page opens, because the state of its controls depends on the mode: the
    // automatic backup is barred, the manual restore is not.
    common::GetConfig().setSpecialTeacherMode(true);
    common::GetConfig().SetSpecialTeacherName(teacher);
    CChgCfgFileCfg& page = openPage();
    EXPECT_FALSE(page.item(kAutoOn)->isEnabled());
    EXPECT_TRUE(page.item(kManualRestoreButton)->isEnabled());
    restoreManual(page, backup);
    common::GetConfig().setSpecialTeacherMode(false);
    common::GetConfig().SetSpecialTeacherName({});
    EXPECT_EQ(m_prompts.messageTexts().last(), u"クラスデータを復元しました。"_qs);
    EXPECT_EQ(readEntry(m_archive, ownXml), readEntry(backup, ownXml));
    EXPECT_EQ(readEntry(m_archive, u"class.xml"_qs), classXml) << "the class teacher's document stays";
}

TEST_F(FileSettingsPageTest, OnRemovableMediaTheFoldersAreShownButCannotBeCopied) {
    common::runMode().removableMedia = true;
    CChgCfgFileCfg& page = openPage();
    // With the automatic backup off the folder edit would be empty, and the check that it is shown
    // would fail for the wrong reason.
    click(page, kAutoOn);
    EXPECT_FALSE(page.itemText(kDataFolderEdit).isEmpty());
    EXPECT_FALSE(page.itemText(kAutoFolderEdit).isEmpty());
    // Only the two path fields and their copy buttons are disabled; the group, label and note
    // around them stay enabled.
    for (const int id : {kDataFolderEdit, kAutoFolderEdit, kCopyDataFolder, kCopyAutoFolder}) {
        EXPECT_FALSE(page.item(id)->isEnabled()) << id;
    }
    for (const int id : {kAutoFolderGroup, kAutoFolderLabel, kAutoFolderNote}) {
        EXPECT_TRUE(page.item(id)->isEnabled()) << id;
    }
}

TEST_F(FileSettingsPageTest, AnAutomaticBackupBringsTheClassBack) {
    CChgCfgFileCfg& page = openPage();
    classcontext::_stClassSetting& setting = context().screen().classSetting;
    setting.autoBackup = true;
    // The slash at the end is needed, since the file name is appended directly to this folder
    // below.
    setting.autoBackupFolder = m_program.file(u"backups/"_qs);
    // As the logout makes it (a new class is too small for the logout to bother).
    ASSERT_EQ(store::RotateBackups(m_archive, setting.autoBackupFolder,
                                   store::BackupBaseName(QFileInfo(m_archive).fileName()), 3),
              0);
    const QStringList made = QDir(setting.autoBackupFolder).entryList(QDir::Files);
    ASSERT_EQ(made.size(), 1);
    // The page was opened before the folder was changed, so it is initialised again to take up the
    // new setting.
    page.send(app::WM_SCREEN_INIT);
    // Comes after the backup, so that the backup still has the old name.
    renameTeacher(u"別人 次郎"_qs);

    m_prompts.answerFile(setting.autoBackupFolder + made[0]);
    click(page, kAutoRestoreBrowse);
    EXPECT_EQ(m_prompts.fileQuestions().back().initialFolder, setting.autoBackupFolder);
    EXPECT_FALSE(m_prompts.fileQuestions().back().save);
    m_prompts.answerMessage(IDOK).answerMessage();
    click(page, kAutoRestoreButton);
    // The last message is the result, so the one before it is the question, which differs from the
    // manual restore only in what it warns of.
    EXPECT_EQ(m_prompts.messages()[m_prompts.messages().size() - 2].text,
              u"自動バックアップ以降に行った変更は消えてしまいます。\r\nクラスデータを復元しますか？"_qs);
    EXPECT_EQ(m_prompts.messageTexts().last(), u"クラスデータを復元しました。"_qs);
    EXPECT_EQ(storedSetting().teacherName, u"担任 太郎"_qs);
    EXPECT_EQ(context().screen().header.teacherName, u"担任 太郎"_qs);
}

TEST_F(FileSettingsPageTest, TheAdministratorCanSaveButNotRestore) {
    // Set before the page opens, so that the controls are built for this mode.
    common::GetConfig().setAdminMode(true);
    CChgCfgFileCfg& page = openPage();
    for (const int id : kRestrictable) {
        EXPECT_FALSE(page.item(id)->isEnabled()) << id;
    }
    EXPECT_TRUE(page.item(kManualSaveButton)->isEnabled());
    EXPECT_TRUE(page.item(kManualSaveBrowse)->isEnabled());
}

// The controls of the other screens that save (their id headers are kept out of this file: the unity build would
// make their names ambiguous for the tests beside it).
constexpr int kSettingsFileExportButton = 9943;
constexpr int kNameListCsvExportButton = 3091;

// A settings file, a backup or an export named onto an archive of the data folder, the open class's or another's,
// is refused with a message and the name is asked again: the archive stays as it was.
TEST_F(FileSettingsPageTest, NoSaveTakesThePlaceOfAnArchiveOfTheDataFolder) {
    m_archive = makeClass({.grade = 3, .className = u"1"_qs});
    const QString other = makeClass({.grade = 3, .className = u"2"_qs});
    // The link lies outside the data folder but leads to the other class's archive, so looking
    // only at the folder of the chosen path would let it through.
    const QString link = m_program.file(u"documents/link.zip"_qs);
    QDir().mkpath(QFileInfo(link).absolutePath());
    ASSERT_TRUE(QFile::link(other, link));
    const QString configArchive = QDir(dataFolder()).filePath(u"ConfigXML.zip"_qs);
    ASSERT_TRUE(QFile::exists(configArchive));
    const QString message = QString::fromUtf16(app::kDataFolderArchiveMessage);

    // Each save, to the path given, through the screen the teacher uses.
    const struct {
        const char* name;
        std::function<void(const QString&)> save;
        bool chosen;     // named in the chooser, which comes up again; else typed into the screen
        bool completed;  // a name chosen without ".zip" is saved with it
    } saves[] = {
        {"class settings file",
         [&](const QString& path) {
             auto& screen = SettingsPageTest::openPage<settings::CChgCfgExamScreenBottom>(app::kTestSettings);
             // Three answers for one click: the refused path, the message, then a cancel when the
             // chooser returns. The cancel ends the loop.
             m_prompts.answerFile(path).answerMessage().answerFile(std::nullopt);
             click(*screen.page(), kSettingsFileExportButton);
         },
         true, true},
        {"manual backup, chosen",
         [&](const QString& path) {
             auto& page = SettingsPageTest::openPage<accounts::CChgCfgFileCfg>(kFileSettingsButton);
             m_prompts.answerFile(path).answerMessage().answerFile(std::nullopt);
             click(page, kManualSaveBrowse);
             // A refused path must not reach the edit, from where the save button would take it.
             EXPECT_NE(page.itemText(kManualSaveEdit), path);
         },
         true, true},
        {"manual backup, typed",
         [&](const QString& path) {
             auto& page = SettingsPageTest::openPage<accounts::CChgCfgFileCfg>(kFileSettingsButton);
             page.setItemText(kManualSaveEdit, path);
             // A typed name brings up no chooser, so the message is the only answer needed.
             m_prompts.answerMessage();
             click(page, kManualSaveButton);
         },
         false, false},
        {"report workbook, CSV or PDF",
         [&](const QString& path) {
             m_prompts.answerFile(path).answerMessage().answerFile(std::nullopt);
             // Called directly with no parent window; cancelling the second chooser gives no path,
             // so the caller has nothing to write to.
             EXPECT_EQ(reports::AskSavePath(nullptr, u"成績一覧表"_qs, reports::kXlsxFilter, u"xlsx"), std::nullopt);
         },
         true, false},
    };
    for (const auto& save : saves) {
        QStringList targets = {m_archive, other, link, configArchive};
        if (save.completed) {
            for (const QString& archive : {m_archive, other, link, configArchive}) {
                // Drops ".zip", so "link.zip" is chosen as "link". The check has to look at the
                // name after the extension is added, or the save would land on the archive after
                // all. Such saves run against eight names, the others against four.
                targets << archive.chopped(4);
            }
        }
        for (const QString& target : targets) {
            SCOPED_TRACE(std::string(save.name) + " onto " + target.toStdString());
            // The file whose bytes must not change, also when the name was given without its
            // extension.
            const QString archive = target.endsWith(u".zip"_qs) ? target : target + u".zip"_qs;
            const QByteArray before = bytesOf(archive);
            const qsizetype told = m_prompts.messageTexts().size();
            const std::size_t asked = m_prompts.fileQuestions().size();
            save.save(target);
            // Only messages added since the save began are compared, so exactly one refusal is
            // expected.
            EXPECT_EQ(m_prompts.messageTexts().mid(told), QStringList{message});
            EXPECT_EQ(m_prompts.fileQuestions().size() - asked, save.chosen ? 2u : 0u);
            EXPECT_EQ(bytesOf(archive), before);
            // An answer left over would be taken by the next case and put its dialogs out of step.
            EXPECT_TRUE(m_prompts.allAnswersUsed());
        }
    }

    // The name-list CSV is saved with its extension: named as an archive, it lies beside it and the archive stays.
    const QByteArray before = bytesOf(m_archive);
    const qsizetype told = m_prompts.messageTexts().size();
    auto& screen = SettingsPageTest::openPage<settings::CChgCfgNameList>(app::kNameListSettings);
    m_prompts.answerFile(m_archive);
    click(screen, kNameListCsvExportButton);
    EXPECT_EQ(m_prompts.messageTexts().mid(told), QStringList{});
    // The extension is appended and not exchanged: "x.zip" becomes "x.zip.csv", a different file,
    // so there is nothing to refuse and no message.
    EXPECT_TRUE(QFile::exists(m_archive + u".csv"_qs));
    EXPECT_EQ(bytesOf(m_archive), before);

    // A new name beside the archives is taken.
    const QString beside = QDir(dataFolder()).filePath(u"名簿.csv"_qs);
    // Shows that the refusal is about the archives and not about the data folder as a whole.
    m_prompts.answerFile(beside);
    click(screen, kNameListCsvExportButton);
    EXPECT_TRUE(QFile::exists(beside));
}

}  // namespace

}  // namespace tests
