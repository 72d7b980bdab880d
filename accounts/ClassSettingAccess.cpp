#include "accounts/ClassSettingAccess.h"

#include "accounts/AccountNames.h"
#include "accounts/ClassInfo.h"
#include "accounts/StoredSecret.h"
#include "classdata/DocumentAccess.h"
#include "common/CConfig.h"
#include "common/RelativePaths.h"
#include "common/RunMode.h"
#include "platform/fs/StoredPath.h"
#include "platform/notices/Notices.h"
#include "platform/text/WholeCharacters.h"
#include "platform/xml/XPathText.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassValues.h"
#include "store/DocumentChange.h"
#include "store/MyXmlRWApp.h"
#include "store/XmlTableCursor.h"

namespace accounts {

namespace {

// Where the backups go on removable media and in a taken-out copy, whatever the class says.
const QString kPortableBackupFolder = u".\\AutoBackUp"_qs;

void tellXmlMissing() {
    platform::notices::tell(QString::fromUtf16(store::kXmlMissingLogoutMessage));
}

QString flagText(bool on) {
    return on ? u"1"_qs : u"0"_qs;
}

// Writes the stored form of a password or secret answer; false when it could not be made or written.
bool updateSecret(store::XmlTableCursor& cursor, const QString& field, const QString& secret, SecretOrigin origin,
                  const QString& table, const QString& condition) {
    const std::optional<QString> stored = SecretFormOf(secret, origin);
    return stored && cursor.Update(field, *stored, table, condition);
}

// Writes the item of クラス設定 into the rows the condition selects; false when it could not be written (a secret
// that could not be hashed included).
bool writeSettingItem(store::XmlTableCursor& cursor, const QString& condition,
                      const classcontext::_stClassSetting& setting, const QString& text, int item) {
    const QString& table = tables::kClassSetting;
    switch (item) {
        case kItemTeacherName:
            return cursor.Update(fields::kTeacherName, setting.teacherName, table, condition);
        case kItemSecretQuestion:
            return cursor.UpdateInt(fields::kSecretQuestionCode, StoredQuestionCode(setting.secretQuestionCode, text),
                                    table, condition) &&
                   updateSecret(cursor, fields::kSecretAnswer, text, SecretOrigin::Typed, table, condition);
        case kItemPassword:
            return updateSecret(cursor, fields::kPassword, text, SecretOrigin::Typed, table, condition);
        case kItemAutoBackup:
            return cursor.Update(fields::kAutoBackup, flagText(setting.autoBackup), table, condition);
        case kItemAutoBackupFolder:
            return cursor.Update(fields::kAutoBackupFolder, platform::fs::toStoredPath(setting.autoBackupFolder), table,
                                 condition);
        case kItemDefaultSave:
            return cursor.Update(fields::kDefaultSave, flagText(setting.defaultSave), table, condition);
        default:
            return true;
    }
}

// Writes the record's item into the rows the condition selects; false when it could not be written.
bool writeClassInfoItem(store::XmlTableCursor& cursor, const QString& condition, const _stClassInfo& record, int item,
                        SecretOrigin origin) {
    const QString& table = tables::kClassInfo;
    switch (item) {
        case kItemTeacherName:
            return cursor.Update(fields::kTeacherName, record.teacherName, table, condition);
        case kItemArchivePath:
            return cursor.Update(fields::kClassDbPath, platform::fs::toStoredPath(record.archivePath), table,
                                 condition);
        case kItemSecretQuestion:
            return cursor.UpdateInt(fields::kSecretQuestionCode,
                                    StoredQuestionCode(record.secretQuestionCode, record.secretAnswer), table,
                                    condition) &&
                   updateSecret(cursor, fields::kSecretAnswer, record.secretAnswer, origin, table, condition);
        case kItemPassword:
            return updateSecret(cursor, fields::kPassword, record.password, origin, table, condition);
        default:
            return true;
    }
}

}  // namespace

RowRead ReadClassSetting(const QString& archive, classcontext::_stClassSetting& setting) {
    store::XmlTableCursor cursor;
    if (!classdata::OpenDocument(cursor, archive, documents::kClassXml)) {
        tellXmlMissing();
        return RowRead::Unreadable;
    }
    if (!cursor.Select(tables::kClassSetting) || !cursor.HasRow()) {
        return RowRead::NoRow;
    }
    for (; cursor.HasRow(); cursor.MoveNext()) {
        setting = {};
        setting.id = cursor.GetInt(fields::kId);
        setting.grade = cursor.GetInt(fields::kGrade);
        setting.className =
            platform::text::cutCharacters(cursor.GetString(fields::kClassName), store::classxml::kClassNameLength);
        setting.teacherName = platform::text::cutCharacters(cursor.GetString(fields::kTeacherName), kTeacherNameLength);
        setting.secretQuestionCode = cursor.GetInt(fields::kSecretQuestionCode);
        setting.termDivision = cursor.GetInt(fields::kTermDivision);
        setting.evaluationLevels = cursor.GetInt(fields::kEvaluationLevels);
        setting.defaultSave = cursor.GetBool(fields::kDefaultSave);
        setting.autoBackup = cursor.GetBool(fields::kAutoBackup);
        const QString backupFolder =
            common::runMode().removableMedia ? kPortableBackupFolder : cursor.GetString(fields::kAutoBackupFolder);
        // A folder leading out of the data folder is not taken: the class keeps the data folder's own, as a class
        // is made with, until the teacher sets another.
        const common::DataPaths& paths = common::GetConfig().dataPaths();
        setting.autoBackupFolder = common::ResolveDataRelativePath(backupFolder).value_or(paths.autoBackupFolder);
        setting.externalClassFolder = common::ResolveDataRelativePath(cursor.GetString(fields::kExternalClassFolder))
                                          .value_or(paths.outsideFolder);
    }
    return RowRead::Read;
}

RowRead ReadOpenClassSetting(classcontext::_stClassSetting& setting) {
    return ReadClassSetting(classdata::OpenClassArchive(), setting);
}

int WriteClassSetting(const QString& archive, const classcontext::_stClassSetting& setting, const QString& text,
                      int item) {
    store::XmlTableCursor cursor;
    if (!classdata::OpenDocument(cursor, archive, documents::kClassXml)) {
        tellXmlMissing();
        return 0;
    }
    const QString condition = platform::xml::attributeCondition(fields::kId, setting.id);
    store::DocumentChange change(archive, documents::kClassXml);
    // A refused write is undone without a word: the callers tell what their step failed to do.
    if (cursor.Exists(tables::kClassSetting, condition) && !writeSettingItem(cursor, condition, setting, text, item)) {
        return 0;
    }
    return change.Save() ? 1 : 0;
}

int UpdateMiniClassItems(const QString& archive, const ClassRecords& records, int item, SecretOrigin origin) {
    store::XmlTableCursor cursor;
    if (!classdata::OpenDocument(cursor, archive, documents::kMiniClassXml)) {
        return 0;
    }
    // A list without the class teacher's row has nothing to write; it is saved as it is.
    const QString condition = platform::xml::attributeCondition(fields::kId, kClassTeacherId);
    const bool hasRow = cursor.Exists(tables::kClassInfo, condition);
    bool written = true;
    for (const _stClassInfo* record : records) {
        written = written && (!hasRow || writeClassInfoItem(cursor, condition, *record, item, origin));
    }
    const bool saved = written && cursor.Save();
    // Unsaved changes go too: what the store holds is what the archive holds.
    store::MyXmlRWApp::ReleaseXML(archive, documents::kMiniClassXml);
    return saved ? 1 : 0;
}

int UpdateMiniClassItem(const QString& archive, const _stClassInfo& record, int item, SecretOrigin origin) {
    _stClassInfo copy = record;
    return UpdateMiniClassItems(archive, {&copy}, item, origin);
}

int UpdateOpenClassMiniItem(const _stClassInfo& record, int item, SecretOrigin origin) {
    return UpdateMiniClassItem(classdata::OpenClassArchive(), record, item, origin);
}

QString GetFileNameFromPath(const QString& path, bool strip) {
    const qsizetype separator = path.lastIndexOf(u'/');
    if (separator < 0) {
        return path;
    }
    QString name = path.mid(separator);
    if (strip) {
        name.remove(u'/');
    }
    return name;
}

QString GetFolderFromPath(const QString& path) {
    const qsizetype separator = path.lastIndexOf(u'/');
    return separator < 0 ? QString() : path.left(separator);
}

}  // namespace accounts
