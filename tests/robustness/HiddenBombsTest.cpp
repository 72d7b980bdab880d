// Archives a teacher brings whose damaged entry stands before a document that inflates to a GiB: the archive check
// reads on past the damaged entry, so the bomb behind it is found and the archive refused before anything of it is
// used or copied. Each case names the file in the one message the program has for archives too large, and leaves
// the data folder as it was, byte for byte.

#include "accounts/CChangeDataFolderDlg.h"
#include "accounts/DataFolderIds.h"
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "common/CConfig.h"
#include "common/ConfigPaths.h"
#include "store/ArchiveBounds.h"
#include "store/ConfigXml.h"
#include "store/MyXmlRWApp.h"
#include "store/XmlTableCursor.h"
#include "tests/accounts/AccountsFixture.h"
#include "tests/support/CraftedZips.h"
#include "tests/support/FullClass.h"
#include "tests/support/NoticeRecorder.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedDialogs.h"
#include "totals/CDbGradeTotalSetting.h"
#include "totals/ExternalClassFiles.h"
#include "version/CUpdateDB.h"
#include "version/VersionDialogIds.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace hidden_bombs {

constexpr quint32 kGiB = 1024U * 1024 * 1024;

QString password() {
    return common::GetConfig().archivePassword();
}

// The archive's documents, the one named `bomb` inflating to a GiB and, just before it, an entry whose data does
// not match its checksum. Empty when the archive cannot be read.
QByteArray damagedThenBomb(const QString& archive, const QString& bomb) {
    std::optional<std::vector<tests::CraftedEntry>> entries = tests::craftedEntries(archive, password());
    if (!entries) {
        return {};
    }
    tests::CraftedEntry damaged = tests::deflatedEntry(u"控え.xml"_qs, QByteArray(20'000, 'x'));
    damaged.crc ^= 1;
    std::vector<tests::CraftedEntry> crafted;
    bool placed = false;
    for (const tests::CraftedEntry& entry : *entries) {
        if (entry.name == bomb) {
            crafted.push_back(damaged);
            crafted.push_back(tests::inflatingEntry(bomb, kGiB));
            placed = true;
        } else {
            crafted.push_back(entry);
        }
    }
    return placed ? tests::craftZip(crafted) : QByteArray();
}

// Every file below the folder by its path there, with the digest of its bytes.
std::map<QString, QString> folderContents(const QString& folder) {
    std::map<QString, QString> contents;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        contents[QDir(folder).relativeFilePath(path)] =
            file.open(QIODevice::ReadOnly)
                ? QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex())
                : u"unreadable"_qs;
    }
    return contents;
}

QString write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size())
        << path.toStdString();
    return path;
}

class HiddenBombs : public tests::AccountsTest {};

// Masters whose third grade's unit template inflates to a GiB behind a damaged entry: taken, no class of the third
// grade could be made afterwards.
TEST_F(HiddenBombs, master_update_damaged_then_bomb) {
    const QByteArray bytes = damagedThenBomb(common::GetBaseArchivePath(), u"BaseXML_tangen_3.xml"_qs);
    ASSERT_FALSE(bytes.isEmpty());
    const QString masters = write(m_program.file(u"new/BaseXML.zip"_qs), bytes);
    const std::map<QString, QString> before = folderContents(dataFolder());

    tests::ScriptedDialogs dialogs;
    // Were the masters taken, the confirmation would be answered as the teacher would, and the update told.
    dialogs.answer(version::update::kCertDialog, version::update::kConfirmed);
    m_prompts.answerMessage();
    version::CUpdateDB dialog;
    ASSERT_TRUE(dialog.create());
    dialog.setItemText(version::update::kPathEdit, masters);
    dialog.OnUpdate();

    EXPECT_EQ(m_prompts.messageTexts(), QStringList{store::ArchiveTooLargeMessage(masters)});
    EXPECT_EQ(dialogs.shown(), std::vector<int>()) << "nothing of the masters is shown";
    EXPECT_EQ(folderContents(dataFolder()), before);
}

// A configuration archive whose ConfigXML.xml inflates to a GiB behind a damaged entry, in the data folder the
// teacher changes to: taken, "保存しました。" came and then "XMLは既にクローズしています。", naming no file.
TEST_F(HiddenBombs, datafolder_config_damaged_then_bomb) {
    const QString folder = m_program.file(u"other/Data_Talliard2019"_qs);
    const QByteArray bytes = damagedThenBomb(dataFolder() + u"ConfigXML.zip"_qs, store::configxml::kDocument);
    ASSERT_FALSE(bytes.isEmpty());
    const QString config = write(folder + u"/ConfigXML.zip"_qs, bytes);
    const QByteArray settings = m_program.read(u"config.ini"_qs);
    const std::map<QString, QString> before = folderContents(m_program.path());

    accounts::CChangeDataFolderDlg dialog;
    ASSERT_TRUE(dialog.create());
    dialog.setItemText(accounts::datafolder::kNewPath, folder);
    m_prompts.answerMessage();
    dialog.Apply();

    EXPECT_EQ(m_prompts.messageTexts(), QStringList{store::ArchiveTooLargeMessage(config)});
    EXPECT_EQ(dialog.result(), 0) << "the dialog stays open";
    EXPECT_EQ(m_program.read(u"config.ini"_qs), settings);
    EXPECT_EQ(common::GetConfig().dataPaths().dataFolder, dataFolder());
    EXPECT_EQ(folderContents(m_program.path()), before);
}

// Another installation's grade-total export whose list of the class's teachers inflates to a GiB behind a damaged
// entry: taken, it was copied whole into the external folder.
TEST(HiddenBombsOfGradeTotals, gradetotal_damaged_then_bomb) {
    tests::FullClassFolder data;
    ASSERT_TRUE(data.ok()) << data.lastError().toStdString();
    for (const QString& name : {u"1"_qs, u"2"_qs}) {
        tests::FullClassOptions options;
        options.className = name;
        options.pupils = 4;
        ASSERT_TRUE(data.MakeClass(options)) << data.lastError().toStdString();
    }
    const QString own = data.dataFolder() + tests::FullClassFileName(3, u"2"_qs);
    const QString other = data.dataFolder() + tests::FullClassFileName(3, u"1"_qs);
    const QTemporaryDir outside;
    const QString external = outside.filePath(u"external"_qs);
    ASSERT_TRUE(QDir().mkpath(external));

    // Class 1 as another installation writes it out: its class becomes 組 4 there.
    const QString exported = outside.filePath(u"学年集計用データ(3年4組).zip"_qs);
    {
        classcontext::CClassContext theirs;
        ASSERT_TRUE(data.OpenClass(theirs, other));
        store::XmlTableCursor cursor;
        ASSERT_TRUE(classdata::OpenDocument(cursor, other, u"class.xml"_qs));
        ASSERT_TRUE(cursor.Update(u"組"_qs, u"4"_qs, u"クラス設定"_qs) && cursor.Save());
        cursor.Close();
        totals::CDbGradeTotalSetting setting(&theirs);
        ASSERT_TRUE(setting.ExportClassArchive(exported));
        store::MyXmlRWApp::ReleaseXML(other, u"class.xml"_qs);
        store::MyXmlRWApp::ReleaseXML(exported, u"class.xml"_qs);
    }
    const QByteArray bytes = damagedThenBomb(exported, u"mini_class.xml"_qs);
    ASSERT_FALSE(bytes.isEmpty());
    const QString crafted = write(outside.filePath(u"学年集計用データ(3年5組).zip"_qs), bytes);

    classcontext::CClassContext context;
    ASSERT_TRUE(data.OpenClass(context, own));
    totals::CDbGradeTotalSetting setting(&context);
    ASSERT_EQ(setting.Reconcile(3, false), totals::ReconcileResult::Done);
    std::vector<totals::GradeTotalClassRow*> rows;
    ASSERT_TRUE(setting.LoadClassRows(rows));
    const size_t classes = rows.size();
    const std::map<QString, QString> before = folderContents(data.dataFolder());

    const tests::NoticeRecorder notices;
    const totals::ImportOutcome outcome = totals::ImportExternalClass(setting, rows, crafted, external);
    EXPECT_EQ(outcome.result, totals::ImportResult::TooLarge) << "named by store::ArchiveTooLargeMessage";
    EXPECT_TRUE(notices.notices().empty()) << "the screen tells the refusal in its one box";
    EXPECT_EQ(QDir(external).entryList(QDir::Files), QStringList());
    EXPECT_EQ(rows.size(), classes);
    store::MyXmlRWApp::ReleaseXML(own, u"class.xml"_qs);
    EXPECT_EQ(folderContents(data.dataFolder()), before);

    // The export itself is taken.
    ASSERT_TRUE(setting.LoadClassRows(rows));
    EXPECT_EQ(totals::ImportExternalClass(setting, rows, exported, external).result, totals::ImportResult::Imported);
}

}  // namespace hidden_bombs
