// The ways back the login screen tells the teacher of, taken on the damage they are told for: a class archive cut
// short by a pulled stick, left empty by a full disk, or unreadable for another reason comes back from its backup
// through 「クラスの復元」 whole, or, without a backup, leaves the class list through 「クラスの削除」 kept whole
// aside, so that the class can be made again.

#include "accounts/ClassCreationTexts.h"
#include "accounts/ClassDeleteIds.h"
#include "accounts/ClassRegistration.h"
#include "accounts/LoginScreenIds.h"
#include "app/CMainFrame.h"
#include "common/CConfig.h"
#include "store/Backups.h"
#include "tests/accounts/ClassDocuments.h"
#include "tests/accounts/DamagedArchives.h"
#include "tests/accounts/LoginFrameFixture.h"
#include "tests/accounts/WizardDriving.h"
#include "tests/support/CraftedZips.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <map>

using namespace accounts;
using platform::ui::Dialog;
using platform::ui::IDYES;

namespace tests {

namespace {

// Every row of every table of every document of a class archive, as it holds them: what "the class whole" means.
using ClassTables = std::map<QString, std::map<QString, std::vector<TableRow>>>;  // entry → table → rows

void readRows(const QString& text, std::map<QString, std::vector<TableRow>>& tables) {
    QXmlStreamReader xml(text);
    QString table;
    TableRow row;
    QString field;
    int depth = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const QString name = xml.name().toString();
            if (depth == 2) {
                table = name;
                tables[table];
            } else if (depth == 3) {
                row.clear();
                for (const QXmlStreamAttribute& a : xml.attributes()) {
                    row[u'@' + a.name().toString()] = a.value().toString();
                }
            } else if (depth == 4) {
                field = name;
                row[field] += xml.readElementText(QXmlStreamReader::IncludeChildElements) + u'|';
                --depth;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth == 3) {
                tables[table].push_back(row);
            }
            --depth;
        }
    }
}

// The tables as lines, "entry/table/row: field=value, ...", for a comparison that names what differs.
QStringList lines(const ClassTables& tables) {
    QStringList out;
    for (const auto& [entry, byTable] : tables) {
        for (const auto& [table, rows] : byTable) {
            out << entry + u'/' + table + u": %1 rows"_qs.arg(rows.size());
            for (size_t i = 0; i < rows.size(); ++i) {
                QStringList fields;
                for (const auto& [field, value] : rows[i]) {
                    fields << field + u'=' + value;
                }
                out << entry + u'/' + table + u'/' + QString::number(i) + u": "_qs + fields.join(u", "_qs);
            }
        }
    }
    return out;
}

// Empty when the two are the same; else the first lines that differ.
std::string difference(const ClassTables& expected, const ClassTables& actual) {
    const QStringList a = lines(expected);
    const QStringList b = lines(actual);
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (a.value(i) != b.value(i)) {
            return (u"expected: "_qs + a.value(i) + u"\nactual:   "_qs + b.value(i)).toStdString();
        }
    }
    return {};
}

class WaysBackTest : public LoginFrameTest {
protected:
    ClassTables wholeClass(const QString& archive) {
        ClassTables tables;
        const auto entries = craftedEntries(archive, common::GetConfig().archivePassword());
        EXPECT_TRUE(entries.has_value()) << archive.toStdString();
        for (const CraftedEntry& entry : entries.value_or(std::vector<CraftedEntry>{})) {
            readRows(readEntry(archive, entry.name), tables[entry.name]);
        }
        return tables;
    }

    // Class 3-<name> with its pupils and their scores, and its automatic backup as the logout makes it; the archive
    // and the backup.
    std::pair<QString, QString> classWithBackup(const QString& className) {
        const QString archive = makeClass({.className = className});
        const QString backups = common::GetConfig().dataPaths().autoBackupFolder;
        const QString base = store::BackupBaseName(classFileName(3, className));
        EXPECT_EQ(store::RotateBackups(archive, backups, base, 3), 0);
        const QStringList made = QDir(backups).entryList({u"_"_qs + base + u"_*.zip"_qs}, QDir::Files);
        EXPECT_EQ(made.size(), 1);
        return {archive, QDir(backups).filePath(made.value(0))};
    }

    // The row of the class list that names class 3-<name>, -1 when none does.
    static int rowOf(CLoginBase& screen, const QString& className) {
        const QString head = u"　3 年 %1 組\n"_qs.arg(className);
        const QStringList listed = rows(screen);
        for (int row = 0; row < listed.size(); ++row) {
            if (listed[row].startsWith(head)) {
                return row;
            }
        }
        return -1;
    }

    // The restore dialog is given the file through its picker and restores it.
    void answerRestore(ScriptedDialogs& dialogs, const QString& backup) {
        dialogs.answer(classdelete::kRestoreDialog, [this, backup](Dialog& dialog) {
            m_prompts.answerFile(backup);
            click(dialog, classdelete::kRestoreBrowseButton);
            m_prompts.answerMessage();
            click(dialog, classdelete::kRestoreButton);
            return dialog.result();
        });
    }

    QStringList messageTexts() const { return m_prompts.messageTexts(); }

    // The class archive damaged in place, as a pulled stick, a full disk or another program leaves it.
    void damage(Damage kind, const QString& archive) {
        const QString good = m_program.file(u"good.zip"_qs);
        QFile::remove(good);
        ASSERT_TRUE(QFile::copy(archive, good));
        ASSERT_TRUE(QFile::remove(archive));
        ASSERT_TRUE(WriteDamagedArchive(kind, good, archive, m_program.file(u"scratch"_qs)));
    }
};

TEST_F(WaysBackTest, ACutOrUnreadableClassComesBackWholeFromItsBackupThroughTheLoginScreen) {
    makeClass();
    int listed = 1;
    for (const Damage kind : kDamages) {
        SCOPED_TRACE(damageName(kind).toStdString());
        const QString name = u"%1"_qs.arg(++listed);
        const auto [archive, backup] = classWithBackup(name);
        ClassTables before = wholeClass(archive);
        // A restored class has the ID 0 of a class teacher's own class, whatever its backup said.
        for (TableRow& row : before[u"class.xml"_qs][u"T_クラス設定"_qs]) {
            row[u"@ID"_qs] = u"0"_qs;
            row[u"ID"_qs] = u"0|"_qs;
        }
        damage(kind, archive);

        // The login screen tells the file and the way back, and lists the class it cannot read.
        m_prompts.answerMessage();
        ScriptedDialogs dialogs;
        CLoginBase& screen = openScreen(dialogs);
        ASSERT_FALSE(messageTexts().isEmpty());
        EXPECT_TRUE(messageTexts().back().endsWith(QString::fromUtf16(login::kUnreadableRestoreHint)));
        EXPECT_TRUE(messageTexts().back().contains(archive));
        EXPECT_EQ(rows(screen).size(), listed);
        const int damaged = rowOf(screen, name);
        EXPECT_EQ(rows(screen).value(damaged), u"　3 年 %1 組\n（データファイルを読み込めません）"_qs.arg(name))
            << rows(screen).join(u" / "_qs).toStdString();

        // Its login says it cannot be read and points to the restore (one whose class documents still read asks
        // for the password as ever).
        if (damaged >= 0 && kind != Damage::OtherPassword) {
            choose(screen, damaged);
            m_prompts.answerMessage();
            screen.OnLogin();
            EXPECT_EQ(messageTexts().back(), QString::fromUtf16(login::kClassUnreadableMessage));
            EXPECT_FALSE(m_frame->IsClassOpen());
        }

        // The restore takes the backup in its place.
        answerRestore(dialogs, backup);
        press(screen, login::kRestoreClassButton);
        EXPECT_EQ(messageTexts().back(), QString::fromUtf16(classdelete::kRestoredMessage));
        EXPECT_TRUE(dialogs.allAnswersUsed());
        EXPECT_EQ(difference(before, wholeClass(archive)), "");
        const int restored = rowOf(screen, name);
        ASSERT_GE(restored, 0);
        EXPECT_TRUE(rows(screen)[restored].endsWith(u"担任 太郎 先生"_qs)) << rows(screen)[restored].toStdString();

        // The teacher logs in to it as before.
        choose(screen, restored);
        screen.setItemText(login::kPasswordEdit, u"pass1"_qs);
        screen.OnLogin();
        EXPECT_TRUE(m_frame->IsClassOpen());
        m_frame->SwitchView(app::kLoginView);
    }
}

TEST_F(WaysBackTest, ADamagedClassWithoutABackupLeavesTheListKeptAsideAndMayBeMadeAgain) {
    makeClass();
    int listed = 1;
    for (const Damage kind : {Damage::Truncated, Damage::Empty, Damage::Garbage, Damage::Foreign}) {
        SCOPED_TRACE(damageName(kind).toStdString());
        const QString name = u"%1"_qs.arg(++listed);
        const QString archive = classWithBackup(name).first;
        damage(kind, archive);
        QFile cut(archive);
        ASSERT_TRUE(cut.open(QIODevice::ReadOnly));
        const QByteArray bytes = cut.readAll();
        cut.close();

        m_prompts.answerMessage();
        ScriptedDialogs dialogs;
        CLoginBase& screen = openScreen(dialogs);
        const int damaged = rowOf(screen, name);
        ASSERT_GE(damaged, 0);
        choose(screen, damaged);
        m_prompts.answerMessage(IDYES);
        press(screen, login::kDeleteClassButton);
        EXPECT_EQ(messageTexts().back(), QString::fromUtf16(classdelete::kClassMissingQuestion));
        EXPECT_EQ(rowOf(screen, name), -1) << "it has left the list";
        EXPECT_EQ(rows(screen).size(), 1);
        EXPECT_FALSE(QFileInfo::exists(archive));
        // Nothing of it is lost: it lies beside, under a name no class list reads.
        const QStringList aside =
            QDir(dataFolder()).entryList({classFileName(3, name) + u".*.damaged"_qs}, QDir::Files);
        ASSERT_EQ(aside.size(), 1);
        QFile kept(dataFolder() + aside[0]);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), bytes);

        // The class can be made again, and nothing more is told of the file.
        EXPECT_EQ(CheckArchiveInTheWay(archive), ArchiveInTheWay::None);
        EXPECT_FALSE(IsClassRegistered(3, name));
        const qsizetype told = messageTexts().size();
        screen.RefreshClassList();
        EXPECT_EQ(messageTexts().size(), told);
    }
}

}  // namespace

}  // namespace tests
