// Deleting a class from the login screen and restoring one from a backup.

#include "accounts/AccountNames.h"
#include "accounts/CRestoreCls.h"
#include "accounts/CSecretQ.h"
#include "accounts/ClassCreationTexts.h"
#include "accounts/ClassDeleteIds.h"
#include "accounts/ClassRegistration.h"
#include "accounts/LoginScreenIds.h"
#include "app/PathChecks.h"
#include "classdata/DocumentAccess.h"
#include "classdata/SecretChecks.h"
#include "common/CConfig.h"
#include "platform/fs/FileLock.h"
#include "store/ArchiveBounds.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreState.h"
#include "tests/accounts/LoginFrameFixture.h"
#include "tests/accounts/WizardDriving.h"
#include "tests/support/CraftedZips.h"
#include "tests/support/FailingWrites.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

using namespace accounts;
using namespace accounts::classdelete;
using platform::ui::Dialog;
using platform::ui::IDCANCEL;
using platform::ui::IDNO;
using platform::ui::IDOK;
using platform::ui::IDYES;

namespace {

class ClassDeleteTest : public tests::LoginFrameTest {
protected:
    // The class makes automatic backups into the folder.
    void setAutoBackup(const QString& archive, const QString& folder) {
        store::XmlTableCursor cursor;
        ASSERT_TRUE(classdata::OpenDocument(cursor, archive, documents::kClassXml));
        ASSERT_TRUE(cursor.Update(fields::kAutoBackup, u"1"_qs, tables::kClassSetting));
        ASSERT_TRUE(cursor.Update(fields::kAutoBackupFolder, folder, tables::kClassSetting));
        ASSERT_TRUE(cursor.Save());
        store::MyXmlRWApp::ReleaseXML(archive, documents::kClassXml);
    }
    QString backupFolder() const { return m_program.file(u"backups"_qs); }
    QString backup(const QString& name) {
        QDir().mkpath(backupFolder());
        m_program.write(u"backups/"_qs + name, "zip");
        return QDir(backupFolder()).filePath(name);
    }
    // The delete dialog is given the password; the answer to a wrong one is queued by the caller.
    void answerPassword(tests::ScriptedDialogs& dialogs, const QString& password) {
        dialogs.answer(kDeleteDialog, [password](Dialog& dialog) {
            dialog.setItemText(kDeletePassword, password);
            tests::click(dialog, kDeleteButton);
            return dialog.result();
        });
    }
    QStringList messageTexts() const { return m_prompts.messageTexts(); }
};

TEST_F(ClassDeleteTest, ADeletedClassTakesItsBackupsButNoOtherClasssFilesWithIt) {
    const QString first = makeClass();
    const QString second = makeClass({.className = u"1_1"_qs});
    setAutoBackup(first, backupFolder());
    const QString own[] = {backup(u"_class3_1_20260101080000.zip"_qs), backup(u"_class3_1_20260301080000.zip"_qs)};
    const QString others[] = {backup(u"_class3_1_1_20260101080000.zip"_qs), backup(u"notes.txt"_qs)};

    tests::ScriptedDialogs dialogs;
    CLoginBase& screen = openScreen(dialogs);
    choose(screen, 0);
    // A wrong password first: the class has a secret question, which the user declines.
    dialogs.answer(kDeleteDialog, [&](Dialog& dialog) {
        dialog.setItemText(kDeletePassword, u"wrong"_qs);
        tests::click(dialog, kDeleteButton);
        EXPECT_EQ(dialog.result(), 0) << "the dialog stays open";
        dialog.setItemText(kDeletePassword, u"pass1"_qs);
        tests::click(dialog, kDeleteButton);
        return dialog.result();
    });
    m_prompts.answerMessage(IDNO).answerMessage(IDOK).answerMessage(IDOK);
    press(screen, login::kDeleteClassButton);

    ASSERT_EQ(messageTexts().size(), 3);
    EXPECT_TRUE(messageTexts()[0].startsWith(u"パスワードが違います！\r\n\r\n設定しておいた秘密の質問"_qs));
    EXPECT_TRUE(messageTexts()[1].startsWith(u"3年1組を削除します。\r\n"_qs));
    EXPECT_EQ(messageTexts()[2], u"3年1組を本当に削除してもいいですか？"_qs);
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_TRUE(QFileInfo::exists(second));
    for (const QString& file : own) {
        EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
    }
    for (const QString& file : others) {
        EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    }
    ASSERT_EQ(rows(screen).size(), 1);
    EXPECT_TRUE(rows(screen)[0].startsWith(u"　3 年 1_1 組"_qs));
}

TEST_F(ClassDeleteTest, NothingIsDeletedUntilEveryQuestionIsAnsweredYes) {
    const QString archive = makeClass({.password = {}});
    tests::ScriptedDialogs dialogs;
    CLoginBase& screen = openScreen(dialogs);

    m_prompts.answerMessage();
    press(screen, login::kDeleteClassButton);
    EXPECT_EQ(messageTexts().back(), QString::fromUtf16(login::kChooseClassMessage));

    choose(screen, 0);
    dialogs.answer(kDeleteDialog, IDCANCEL);
    press(screen, login::kDeleteClassButton);

    // A class without a password is deleted after an empty one; here the second question is cancelled.
    answerPassword(dialogs, {});
    m_prompts.answerMessage(IDOK).answerMessage(IDCANCEL);
    press(screen, login::kDeleteClassButton);

    EXPECT_TRUE(QFileInfo::exists(archive));
    EXPECT_EQ(rows(screen).size(), 1);
    EXPECT_TRUE(dialogs.allAnswersUsed());
    // The class kept is not entered: the store holds none of what the deletion read of it.
    for (const store::OpenDocumentEntry& e : store::storeState().table.entries()) {
        EXPECT_NE(e.archivePath, archive) << e.xmlName.toStdString();
    }
}

// A class whose question was stored without an answer (as the class page once stored it) has no question to offer:
// a wrong password is only wrong, and no empty answer sets a new password, whichever question is picked.
TEST_F(ClassDeleteTest, AWrongPasswordOffersNoQuestionThatHasNoAnswer) {
    const QString archive = makeClass({.secretAnswer = {}});
    const QString classXml = readEntry(archive, documents::kClassXml);
    tests::ScriptedDialogs dialogs;
    CLoginBase& screen = openScreen(dialogs);
    choose(screen, 0);
    dialogs.answer(kDeleteDialog, [&](Dialog& dialog) {
        dialog.setItemText(kDeletePassword, u"wrong"_qs);
        tests::click(dialog, kDeleteButton);
        return dialog.result() == 0 ? int(IDCANCEL) : dialog.result();
    });
    m_prompts.answerMessage();
    press(screen, login::kDeleteClassButton);
    EXPECT_EQ(messageTexts(), QStringList{QString::fromUtf16(login::kWrongPasswordMessage)});
    EXPECT_EQ(dialogs.shown(), std::vector<int>{kDeleteDialog}) << "no secret question";

    // Reached all the same, the dialog takes no empty answer to any question.
    const _stClassInfo record = *screen.selectedClass();
    for (const auto& [code, question] : classdata::LoadSecretQuestions()) {
        CSecretQ secret(record);
        ASSERT_TRUE(secret.create());
        tests::choose(secret, secretq::kQuestionList, question);
        tests::type(secret, secretq::kNewPasswordEdit, u"mine1"_qs);
        tests::type(secret, secretq::kConfirmationEdit, u"mine1"_qs);
        m_prompts.answerMessage();
        secret.OnSetNewPassword();
        EXPECT_EQ(messageTexts().back(), QString::fromUtf16(secretq::kMismatchMessage)) << code;
    }
    EXPECT_EQ(readEntry(archive, documents::kClassXml), classXml) << "nothing was written";
    EXPECT_FALSE(classdata::CheckClassPassword(archive, u"mine1"_qs));
    EXPECT_TRUE(classdata::CheckClassPassword(archive, u"pass1"_qs));
}

// A listed class whose archive went away is only taken off the list.
TEST_F(ClassDeleteTest, AMissingArchiveIsOnlyTakenOffTheList) {
    const QString archive = makeClass();
    tests::ScriptedDialogs dialogs;
    CLoginBase& screen = openScreen(dialogs);
    const QString moved = m_program.file(u"moved.zip"_qs);
    ASSERT_TRUE(QFile::rename(archive, moved));
    choose(screen, 0);
    m_prompts.answerMessage(IDYES);
    press(screen, login::kDeleteClassButton);

    EXPECT_EQ(messageTexts().back(), QString::fromUtf16(kClassMissingQuestion));
    EXPECT_EQ(m_prompts.messages().back().caption, QString::fromUtf16(kRemoveFromListCaption));
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_TRUE(rows(screen).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(moved));
}

// Another copy of the program at work on the class's archive holds its lock.
TEST_F(ClassDeleteTest, AnArchiveInUseIsLeftAsItWas) {
    const QString archive = makeClass({.password = {}});
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        const platform::fs::FileLock lock(archive);
        const char byte = lock.held() ? '1' : '0';
        (void)!write(ready[1], &byte, 1);
        pause();
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, '1');

    tests::ScriptedDialogs dialogs;
    CLoginBase& screen = openScreen(dialogs);
    choose(screen, 0);
    answerPassword(dialogs, {});
    m_prompts.answerMessage(IDOK).answerMessage(IDOK).answerMessage();
    press(screen, login::kDeleteClassButton);
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    close(ready[0]);
    close(ready[1]);

    EXPECT_EQ(messageTexts().back(), QString::fromUtf16(kInUseMessage));
    EXPECT_TRUE(QFileInfo::exists(archive));
    EXPECT_EQ(rows(screen).size(), 1);
}

TEST_F(ClassDeleteTest, ABackupOfAClassComesBackIntoTheDataFolder) {
    makeClass({.grade = 1, .className = u"1"_qs});
    QDir().mkpath(m_program.file(u"usb"_qs));
    const QString backup = makeClass({.grade = 2, .className = u"3"_qs}, m_program.file(u"usb"_qs));
    tests::ScriptedDialogs dialogs;
    CLoginBase& screen = openScreen(dialogs);
    dialogs.answer(kRestoreDialog, [&](Dialog& dialog) {
        m_prompts.answerFile(backup);
        tests::click(dialog, kRestoreBrowseButton);
        EXPECT_EQ(dialog.itemText(kRestorePath), backup);
        m_prompts.answerMessage();
        tests::click(dialog, kRestoreButton);
        return dialog.result();
    });
    press(screen, login::kRestoreClassButton);

    EXPECT_EQ(messageTexts().back(), QString::fromUtf16(kRestoredMessage));
    EXPECT_TRUE(QFileInfo::exists(dataFolder() + u"class2_3.zip"_qs));
    ASSERT_EQ(rows(screen).size(), 2);
    EXPECT_TRUE(rows(screen)[1].startsWith(u"　2 年 3 組"_qs));
}

// A restore that fails after the backup was copied in takes the copy away again: the failure it tells leaves no class
// behind that the list would show, and the restore can be made again.
TEST_F(ClassDeleteTest, ARestoreThatFailsHalfWayLeavesNoClassBehind) {
    makeClass({.grade = 1, .className = u"1"_qs});
    QDir().mkpath(m_program.file(u"usb"_qs));
    const QString backup = makeClass({.grade = 2, .className = u"3"_qs}, m_program.file(u"usb"_qs));
    const QString restored = dataFolder() + u"class2_3.zip"_qs;
    m_prompts.answerMessage().answerMessage();  // the store's word on the save, then the restore's
    {
        const store::ScopedStoreFault fault(tests::Failing({store::StoreWrite::Save, restored, documents::kClassXml}));
        EXPECT_FALSE(RestoreClassArchive(backup));
    }
    EXPECT_TRUE(messageTexts().contains(QString::fromUtf16(kRestoreFailedMessage)));
    EXPECT_FALSE(QFileInfo::exists(restored));
    EXPECT_FALSE(IsClassRegistered(2, u"3"_qs));

    EXPECT_TRUE(RestoreClassArchive(backup));
    EXPECT_TRUE(QFileInfo::exists(restored));
    EXPECT_TRUE(IsClassRegistered(2, u"3"_qs));
}

// What is no class archive ends the dialog after its message; a class the data folder already has, or a path too
// long, leaves it open for another file.
TEST_F(ClassDeleteTest, ARestoreRefusesForeignArchivesAndRegisteredClasses) {
    const QString registered = makeClass();
    const QString copy = m_program.file(u"copy.zip"_qs);
    ASSERT_TRUE(QFile::copy(registered, copy));
    // A backup of a class the folder does not have, of a few MB, whose "class.xml" inflates to a GB.
    QDir().mkpath(m_program.file(u"usb"_qs));
    const QString backup = makeClass({.grade = 2, .className = u"3"_qs}, m_program.file(u"usb"_qs));
    const QString password = common::GetConfig().archivePassword();
    const QString inflating = m_program.write(
        u"inflating.zip"_qs,
        tests::craftedCopy(backup, password, u"class.xml"_qs, tests::inflatingEntry({}, 1024U * 1024 * 1024)));
    // One whose class list fails its checksum: the class reads, but the archive would not come whole.
    tests::CraftedEntry damaged = tests::deflatedEntry({}, "<クラス/>");
    damaged.crc ^= 1;
    const QString unsound =
        m_program.write(u"unsound.zip"_qs, tests::craftedCopy(backup, password, u"mini_class.xml"_qs, damaged));
    struct Case {
        const char* name;
        QString path;
        QString message;
        int result;
    } cases[] = {
        {"the configuration archive", dataFolder() + u"ConfigXML.zip"_qs, QString::fromUtf16(kRestoreFailedMessage),
         IDOK},
        {"no file", m_program.file(u"none.zip"_qs), QString::fromUtf16(kRestoreFailedMessage), IDOK},
        {"a backup past the bounds", inflating, store::ArchiveTooLargeMessage(inflating), IDOK},
        {"a backup with a damaged entry", unsound, QString::fromUtf16(kRestoreFailedMessage), IDOK},
        {"a registered class", copy, QString::fromUtf16(kClassRegisteredMessage), 0},
        {"a path too long", u"/"_qs + QString(220, u'a'), QString::fromUtf16(app::kPathTooLongMessage), 0},
    };
    for (const Case& c : cases) {
        CRestoreCls dialog;
        ASSERT_TRUE(dialog.create());
        // Through the picker, which gives paths longer than typing does.
        m_prompts.answerFile(c.path).answerMessage();
        tests::click(dialog, kRestoreBrowseButton);
        const qsizetype told = messageTexts().size();
        dialog.OnRestore();
        EXPECT_EQ(messageTexts().size(), told + 1) << c.name;
        EXPECT_EQ(messageTexts().back(), c.message) << c.name;
        EXPECT_EQ(dialog.result(), c.result) << c.name;
    }
    EXPECT_EQ(QDir(dataFolder()).entryList({u"class*_*.zip"_qs}), QStringList{u"class3_1.zip"_qs});
}

}  // namespace
