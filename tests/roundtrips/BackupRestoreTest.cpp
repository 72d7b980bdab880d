// The backups of generated classes, the logout's and the manual one, taken back by every way the program offers:
// the file settings page's restore over the open class after the teacher went on working, and the login screen's
// クラスの復元 of a class that is gone or whose archive was cut short. Each leaves every table of the class's
// documents as the backup holds it, field for field.
#include "accounts/ClassRegistration.h"
#include "accounts/ClassSettingAccess.h"
#include "accounts/classpages/ClassBackupRestore.h"
#include "app/ClassBackup.h"
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "store/MyXmlRWApp.h"
#include "store/SaveXmlChecked.h"
#include "store/StoreState.h"
#include "store/XmlTableCursor.h"
#include "tests/support/ClassTables.h"
#include "tests/support/FullClass.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace tests {
namespace backup_trip {
namespace {

const QString kClassXml = u"class.xml"_qs;
const QString kMiniClassXml = u"mini_class.xml"_qs;

// The backup the logout makes: the newest file of the backup folder.
QString newestBackup(const QString& folder) {
    const QStringList files = QDir(folder).entryList({u"*.zip"_qs}, QDir::Files, QDir::Time);
    return files.isEmpty() ? QString() : QDir(folder).filePath(files.first());
}

enum class Backup { Logout, Manual };

struct Case {
    quint64 seed;
    Backup backup;
};

class ClassBackups : public testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.ok()) << m_folder.lastError().toStdString();
        const auto made = m_folder.MakeClass(GeneratedClass(GetParam().seed));
        ASSERT_TRUE(made) << m_folder.lastError().toStdString();
        m_archive = made->archive;
        m_before = ReadClassTables(m_archive);
        m_beforeList = ReadClassTables(m_archive, kMiniClassXml);
        if (GetParam().backup == Backup::Logout) {
            // The logout's backup, as the class's setting asks for it.
            classcontext::CClassContext context;
            ASSERT_TRUE(m_folder.OpenClass(context, m_archive));
            context.screen().classSetting.autoBackup = true;
            context.screen().classSetting.autoBackupFolder = m_backups.path() + u'/';
            ASSERT_TRUE(app::BackUpClassAtLogout(context));
            m_backup = newestBackup(m_backups.path());
            store::resetStoreState();
        } else {
            // The file settings page's backup is a copy of the archive under the name the teacher gives.
            m_backup = m_backups.file(u"Talliard2019_学級の控え.zip"_qs);
            ASSERT_TRUE(QFile::copy(m_archive, m_backup));
        }
        ASSERT_FALSE(m_backup.isEmpty());
    }

    QString name() const {
        return u"seed %1, %2"_qs.arg(GetParam().seed)
            .arg(GetParam().backup == Backup::Logout ? u"logout"_qs : u"manual"_qs);
    }

    // The teacher goes on working: a pupil's score and a unit's name change and are saved.
    void workOn() {
        store::XmlTableCursor cursor;
        ASSERT_TRUE(classdata::OpenDocument(cursor, m_archive, kClassXml));
        ASSERT_TRUE(cursor.Select(u"単元別得点"_qs) && cursor.HasRow());
        const QString unit = cursor.GetString(u"単元コード"_qs);
        ASSERT_TRUE(cursor.Update(u"得点"_qs, u"1"_qs, u"単元別得点"_qs));
        ASSERT_TRUE(
            cursor.Update(u"単元名"_qs, u"書き換えた単元"_qs, u"単元情報"_qs, u"[@単元コード=\"%1\"]"_qs.arg(unit)));
        ASSERT_TRUE(store::SaveXmlChecked(m_archive, kClassXml));
        cursor.Close();
        ASSERT_FALSE(CompareTables(m_before, ReadClassTables(m_archive)).differences.isEmpty());
    }

    void expectAsBackedUp(const QString& way) {
        const TableComparison classXml = CompareTables(m_before, ReadClassTables(m_archive));
        RecordRoundTrip(way + u" class.xml"_qs, name(), classXml);
        EXPECT_TRUE(classXml.differences.isEmpty()) << classXml.differences.mid(0, 12).join(u'\n').toStdString();
        EXPECT_GT(classXml.fields, 0);
        const TableComparison list = CompareTables(m_beforeList, ReadClassTables(m_archive, kMiniClassXml));
        RecordRoundTrip(way + u" mini_class.xml"_qs, name(), list);
        EXPECT_TRUE(list.differences.isEmpty()) << list.differences.mid(0, 12).join(u'\n').toStdString();
    }

    void releaseClass() {
        for (const QString& xml : {kClassXml, kMiniClassXml, u"CommonXML.xml"_qs}) {
            store::MyXmlRWApp::ReleaseXML(m_archive, xml);
        }
    }

    FullClassFolder m_folder;
    TempFolder m_backups;
    QString m_archive;
    QString m_backup;
    ClassTables m_before;
    ClassTables m_beforeList;
};

TEST_P(ClassBackups, ThePagesRestoreGivesTheClassAsItWasBackedUp) {
    workOn();
    classcontext::_stClassSetting current;
    ASSERT_EQ(accounts::ReadClassSetting(m_archive, current), accounts::RowRead::Read);
    const accounts::BackupRestore restored =
        accounts::RestoreClassFromBackup({m_backup, m_archive, current, std::nullopt});
    ASSERT_EQ(restored.result, accounts::BackupRestoreResult::Done);
    expectAsBackedUp(u"バックアップ → ファイル設定の復元"_qs);
}

// The login screen's restore, of a class deleted and of one whose archive a pulled stick cut short.
TEST_P(ClassBackups, TheLoginScreensRestoreGivesTheClassBackAsItWas) {
    const struct {
        const char* damage;
        qint64 keptBytes;  // -1: the file is gone
    } damages[] = {{"gone", -1}, {"cut short", 1000}, {"empty", 0}};
    for (const auto& d : damages) {
        SCOPED_TRACE(d.damage);
        releaseClass();
        if (d.keptBytes < 0) {
            ASSERT_TRUE(QFile::remove(m_archive));
        } else {
            ASSERT_TRUE(QFile::resize(m_archive, d.keptBytes));
        }
        ASSERT_TRUE(accounts::RestoreClassArchive(m_backup));
        expectAsBackedUp(u"バックアップ → クラスの復元 ("_qs + QString::fromUtf8(d.damage) + u')');
    }
}

INSTANTIATE_TEST_SUITE_P(GeneratedClasses, ClassBackups,
                         testing::Values(Case{5, Backup::Logout}, Case{26, Backup::Manual}, Case{44, Backup::Logout}),
                         [](const testing::TestParamInfo<Case>& info) {
                             return "seed" + std::to_string(info.param.seed) +
                                    (info.param.backup == Backup::Logout ? "Logout" : "Manual");
                         });

}  // namespace
}  // namespace backup_trip
}  // namespace tests
