#include "accounts/classpages/ClassBackupRestore.h"

#include "accounts/AccountNames.h"
#include "accounts/ClassSettingAccess.h"
#include "app/SubjectTeacherClassXmlName.h"
#include "classdata/ClassArchiveQueries.h"
#include "classdata/SecretChecks.h"
#include "store/ArchiveBounds.h"
#include "store/MyXmlRWApp.h"

namespace accounts {

namespace {

using accounts::documents::kClassXml;
using accounts::documents::kMiniClassXml;

constexpr int kClassArchiveCode = 11;

// The backup's documents are read for the checks only: the store forgets them again.
void releaseBackup(const QString& backup, const QString& specialXml) {
    store::MyXmlRWApp::ReleaseXML(backup, kClassXml);
    store::MyXmlRWApp::ReleaseXML(backup, kMiniClassXml);
    if (!specialXml.isEmpty()) {
        store::MyXmlRWApp::ReleaseXML(backup, specialXml);
    }
}

bool sameClass(const QString& backup, const classcontext::_stClassSetting& current) {
    classcontext::_stClassSetting saved;
    // A backup whose class document cannot be read is no backup of the class; the reading of the settings would
    // tell the open class's logout, which is not what happened.
    return classdata::ReadDbCode(backup) == kClassArchiveCode && store::MyXmlRWApp::LoadXML(backup, kClassXml) &&
           accounts::ReadClassSetting(backup, saved) == accounts::RowRead::Read && saved.id == current.id &&
           saved.grade == current.grade && saved.className == current.className;
}

// The class teacher's row of the class list takes the restored name, password and secret question. A secret that
// cannot be read is left as the list has it, never emptied.
bool updateClassList(const QString& archive, const classcontext::_stClassSetting& restored) {
    accounts::_stClassInfo record;
    record.id = restored.id;
    record.teacherName = restored.teacherName;
    record.secretQuestionCode = restored.secretQuestionCode;
    const std::optional<QString> password = classdata::ReadClassPassword(archive);
    const std::optional<QString> answer = classdata::ReadClassSecretAnswer(archive);
    // Each item is tried, whatever became of the one before.
    bool updated = true;
    if (password) {
        record.password = *password;
        updated = accounts::UpdateMiniClassItem(archive, record, accounts::kItemPassword,
                                                accounts::SecretOrigin::Document) == 1;
    }
    updated = accounts::UpdateMiniClassItem(archive, record, accounts::kItemTeacherName) == 1 && updated;
    if (answer) {
        record.secretAnswer = *answer;
        updated = accounts::UpdateMiniClassItem(archive, record, accounts::kItemSecretQuestion,
                                                accounts::SecretOrigin::Document) == 1 &&
                  updated;
    }
    return updated;
}

}  // namespace

BackupRestore RestoreClassFromBackup(const BackupRestoreJob& job) {
    const QString& backup = job.backup;
    const QString& archive = job.classArchive;
    if (store::CheckArchive(backup) == platform::archive::ArchiveCheck::TooLarge) {
        return {BackupRestoreResult::TooLarge};
    }
    if (!sameClass(backup, job.current)) {
        releaseBackup(backup, {});
        return {BackupRestoreResult::NotThisClass};
    }
    QString sourceXml = kClassXml;
    QString targetXml = kClassXml;
    if (job.specialTeacher) {
        const int specialId = store::MyXmlRWApp::getSpecialID(backup, *job.specialTeacher);
        if (specialId < 0) {
            releaseBackup(backup, {});
            return {BackupRestoreResult::NotSpecialClass};
        }
        sourceXml = accounts::documents::kSpecialXmlPrefix + QString::number(specialId) + u".xml"_qs;
        targetXml = app::GetSpecialClassXmlName(archive);
        if (targetXml.isEmpty()) {
            releaseBackup(backup, sourceXml);
            return {BackupRestoreResult::NotThisClass};
        }
    }
    const bool copied = store::MyXmlRWApp::CopyFileZipToZip(backup, sourceXml, archive, targetXml);
    releaseBackup(backup, sourceXml);
    if (!copied) {
        return {BackupRestoreResult::NotCopied};
    }
    store::MyXmlRWApp::ReleaseXML(archive, kClassXml);
    if (targetXml != kClassXml) {
        store::MyXmlRWApp::ReleaseXML(archive, targetXml);
    }

    BackupRestore done{BackupRestoreResult::Done};
    classcontext::_stClassSetting restored;
    if (accounts::ReadClassSetting(archive, restored) == accounts::RowRead::Read) {
        done.restored = restored;
        if (!updateClassList(archive, restored)) {
            done.result = BackupRestoreResult::ClassListNotUpdated;
        }
    }
    return done;
}

}  // namespace accounts
