#include "accounts/TakeOutWorkflow.h"

#include "accounts/AccountNames.h"
#include "accounts/CDbTakeOut.h"
#include "accounts/ClassSettingAccess.h"
#include "accounts/TransientDocument.h"
#include "classdata/DocumentAccess.h"
#include "platform/fs/ProgramFolder.h"
#include "platform/xml/XPathText.h"
#include "store/DocumentChange.h"
#include "store/MyXmlRWApp.h"
#include "store/SaveXmlChecked.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <set>

namespace accounts {

using namespace takeout;
using platform::notices::reportProgress;

namespace {

// A save asked for while another runs is not made: that is no save either.
bool saveChecked(const QString& archive, const QString& xml) {
    return !store::SaveInProgress() && store::SaveXmlChecked(archive, xml);
}

void releaseCopy(const TakeOutPaths& paths) {
    store::MyXmlRWApp::ReleaseXML(paths.configArchive, documents::kConfigXml);
    store::MyXmlRWApp::ReleaseXML(paths.classArchive, documents::kClassXml);
    store::MyXmlRWApp::ReleaseXML(paths.classArchive, documents::kMiniClassXml);
}

// The copy's class list names its own archive, and the copy takes its own password when it has one.
bool pointCopyAtItself(const TakeOutJob& job) {
    _stClassInfo record;
    record.id = job.classId;
    record.archivePath = u"./"_qs + platform::fs::kDataFolderName + GetFileNameFromPath(job.paths.classArchive, false);
    if (UpdateMiniClassItem(job.paths.classArchive, record, kItemArchivePath) != 1) {
        return false;
    }
    reportProgress(kStepPassword);
    if (!job.copyPassword) {
        return true;
    }
    record.password = *job.copyPassword;
    classcontext::_stClassSetting setting;
    setting.id = job.classId;
    return UpdateMiniClassItem(job.paths.classArchive, record, kItemPassword) == 1 &&
           WriteClassSetting(job.paths.classArchive, setting, *job.copyPassword, kItemPassword) == 1;
}

// The copy's configuration keeps the accounts of those who may log in to the class there, the special-subject
// teachers of its class list: every other teacher's password and secret answer stays at home.
bool keepTheClassTeachersOnly(const TakeOutJob& job) {
    std::set<QString> ofTheClass;
    {
        store::XmlTableCursor classList;
        if (!classdata::OpenDocument(classList, job.paths.classArchive, documents::kMiniClassXml) ||
            !classList.Select(tables::kClassInfo,
                              u"[not("_qs + platform::xml::attributeEquals(fields::kId, kClassTeacherId) + u")]"_qs,
                              true)) {
            return false;
        }
        for (; classList.HasRow(); classList.MoveNext()) {
            ofTheClass.insert(classList.GetStringAt(kClassInfoTeacherPosition));
        }
    }
    store::XmlTableCursor config;
    if (!classdata::OpenDocument(config, job.paths.configArchive, documents::kConfigXml) ||
        !config.Select(tables::kSpecialTeacher, {}, true)) {
        return false;
    }
    QStringList others;
    for (; config.HasRow(); config.MoveNext()) {
        const std::optional<QString> name = config.GetAttribute(fields::kSpecialTeacherName);
        if (!name || !ofTheClass.contains(*name)) {
            others << name.value_or(QString());
        }
    }
    return std::all_of(others.begin(), others.end(), [&](const QString& name) {
        return config.DeleteRows(tables::kSpecialTeacher,
                                 platform::xml::attributeCondition(fields::kSpecialTeacherName, name));
    });
}

bool saveCopy(const TakeOutJob& job) {
    return saveChecked(job.paths.configArchive, documents::kConfigXml) &&
           saveChecked(job.paths.classArchive, documents::kClassXml) &&
           (!job.specialTeacher || store::MyXmlRWApp::SaveXMLAll(job.paths.classArchive, {documents::kClassXml}));
}

}  // namespace

TakeOutResult TakeOutFirst(const TakeOutJob& job) {
    const TakeOutPaths& paths = job.paths;
    const bool folderExisted = QFileInfo(paths.folder).exists();
    if (!WriteTakeOutIni(paths)) {
        if (!folderExisted) {
            QDir(paths.folder).removeRecursively();
        }
        return TakeOutResult::FolderNotWritable;
    }
    // From here on a failure takes the copy away again; once the class's document holds the take-out state, that
    // goes too.
    const auto undo = [&](TakeOutResult result, bool dropState) {
        if (dropState) {
            store::UndoDocumentChanges(job.classArchive, documents::kClassXml);
        }
        releaseCopy(paths);
        RemoveTakeOut(paths);
        return result;
    };
    // The copy is made of the archive: what the class has not saved yet would be missing in it.
    if (!saveChecked(job.classArchive, documents::kClassXml)) {
        return undo(TakeOutResult::ClassNotSaved, false);
    }
    reportProgress(kStepImages);
    if (!CopyTakeOutImages(paths, job.programFolder)) {
        return undo(TakeOutResult::ImagesNotCopied, false);
    }
    reportProgress(kStepArchives);
    if (!CopyTakeOutArchives(paths, job.configArchive, job.classArchive) ||
        !CopyTakeOutMasters(paths, job.masterArchive) ||
        !store::MyXmlRWApp::LoadXML(paths.configArchive, documents::kConfigXml) ||
        !store::MyXmlRWApp::LoadXML(paths.classArchive, documents::kClassXml)) {
        return undo(TakeOutResult::ArchivesNotCopied, false);
    }
    reportProgress(kStepProgram);
    if (!CopyTakeOutProgram(paths, job.programFolder)) {
        return undo(TakeOutResult::ProgramNotCopied, false);
    }
    reportProgress(kStepEditing);
    if (!CDbTakeOut().StartTakeOut(job.subjects, job.classArchive, paths.classArchive, paths.configArchive,
                                   job.states) ||
        !pointCopyAtItself(job) || !keepTheClassTeachersOnly(job)) {
        return undo(TakeOutResult::CopyNotMarked, true);
    }
    // The copy is saved before the class records that its subjects are out: a copy that could not be written must
    // not leave the class believing they are.
    if (!saveCopy(job)) {
        return undo(TakeOutResult::CopyNotSaved, true);
    }
    if (!saveChecked(job.classArchive, documents::kClassXml)) {
        return undo(TakeOutResult::StateNotSaved, true);
    }
    releaseCopy(paths);
    return TakeOutResult::Done;
}

TakeOutResult TakeOutMore(const TakeOutJob& job) {
    store::MyXmlRWApp::LoadXML(job.paths.configArchive, documents::kConfigXml);
    // Both documents are saved by the merge.
    if (!CDbTakeOut(job.evaluationLevels)
             .MergeSubjects(job.states, job.classArchive, job.paths.classArchive, job.subjects, 1)) {
        return TakeOutResult::NotJoined;
    }
    const bool saved =
        !job.specialTeacher || store::MyXmlRWApp::SaveXMLAll(job.paths.classArchive, {documents::kClassXml});
    releaseCopy(job.paths);
    return saved ? TakeOutResult::Done : TakeOutResult::CopyNotSaved;
}

TakeBackResult TakeSubjectsBack(const TakeOutJob& job, bool lastSubjects) {
    if (!CDbTakeOut(job.evaluationLevels)
             .MergeSubjects(job.states, job.paths.classArchive, job.classArchive, job.subjects, 0)) {
        return TakeBackResult::NotMerged;
    }
    reportProgress(kStepCheckingDatabase);
    releaseCopy(job.paths);
    if (!lastSubjects) {
        return TakeBackResult::Done;
    }
    reportProgress(kStepRemoving);
    return RemoveTakeOut(job.paths) ? TakeBackResult::Done : TakeBackResult::FolderKept;
}

}  // namespace accounts
