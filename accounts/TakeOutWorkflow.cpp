#include "accounts/TakeOutWorkflow.h"

#include "accounts/AccountNames.h"
#include "accounts/CDbTakeOut.h"
#include "accounts/ClassSettingAccess.h"
#include "accounts/TransientDocument.h"
#include "classdata/DocumentAccess.h"
#include "platform/fs/ProgramFolder.h"
#include "platform/xml/XPathText.h"
#include "store/DocumentChange.h"
#include "store/GetDocument.h"
#include "store/MyXmlRWApp.h"
#include "store/SaveXmlChecked.h"
#include "store/WholeClassDocument.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <set>

namespace accounts {

using namespace takeout;
using platform::notices::reportProgress;

namespace {

// A save asked for while another runs is not made: that is no save either.
bool saveChecked(const QString& archive, const QString& xml) {
    return !store::SaveInProgress() && store::SaveXmlChecked(archive, xml);
}

// Whether the save routine told of a failed save since the job began: the job's failure is that one outcome, and the
// screen tells nothing more.
class ToldSince {
public:
    bool operator()() const { return store::ToldSaveFailures() != m_before; }

private:
    std::uint64_t m_before = store::ToldSaveFailures();
};

// The copy's archives are written whole (made, put in place, removed): nothing read of them stays in the store.
void releaseCopy(const TakeOutPaths& paths) {
    store::ForgetArchive(paths.configArchive);
    store::ForgetArchive(paths.classArchive);
}

// The copy's class list names its own archive, and the copy takes its own password when it has one.
bool pointCopyAtItself(const TakeOutJob& job, const TakeOutPaths& copy) {
    _stClassInfo record;
    record.id = job.classId;
    record.archivePath = u"./"_qs + platform::fs::kDataFolderName + GetFileNameFromPath(copy.classArchive, false);
    if (UpdateMiniClassItem(copy.classArchive, record, kItemArchivePath) != 1) {
        return false;
    }
    reportProgress(kStepPassword);
    if (!job.copyPassword) {
        return true;
    }
    record.password = *job.copyPassword;
    classcontext::_stClassSetting setting;
    setting.id = job.classId;
    return UpdateMiniClassItem(copy.classArchive, record, kItemPassword) == 1 &&
           WriteClassSetting(copy.classArchive, setting, *job.copyPassword, kItemPassword) == 1;
}

// The copy's configuration keeps the accounts of those who may log in to the class there, the special-subject
// teachers of its class list: every other teacher's password and secret answer stays at home, and so does the
// administrator's, whose login the copy has closed.
bool keepTheCopysAccountsOnly(const TakeOutPaths& copy) {
    std::set<QString> ofTheClass;
    {
        store::XmlTableCursor classList;
        if (!classdata::OpenDocument(classList, copy.classArchive, documents::kMiniClassXml) ||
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
    if (!classdata::OpenDocument(config, copy.configArchive, documents::kConfigXml) ||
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
    return std::all_of(others.begin(), others.end(),
                       [&](const QString& name) {
                           return config.DeleteRows(tables::kSpecialTeacher, platform::xml::attributeCondition(
                                                                                 fields::kSpecialTeacherName, name));
                       }) &&
           config.DeleteRows(tables::kAdmin, {});
}

// A special-subject teacher's copy is marked in their view, which goes into their own file there. The copy's
// "class.xml" is marked whole as well: none of the class teacher's subjects is out by this take-out, so none of
// their tests is in use there, and whoever looks at the copy reads its take-out state from it.
bool markWholeCopy(const TakeOutJob& job, const TakeOutPaths& copy, const QString& identity) {
    const store::WholeClassDocument whole(copy.classArchive);
    return CDbTakeOut().MarkCopy(job.subjects, copy.classArchive, job.states, identity) == 1 &&
           saveChecked(copy.classArchive, documents::kClassXml);
}

bool saveCopy(const TakeOutJob& job, const TakeOutPaths& copy, const QString& identity) {
    return saveChecked(copy.configArchive, documents::kConfigXml) &&
           saveChecked(copy.classArchive, documents::kClassXml) &&
           (!job.specialTeacher || markWholeCopy(job, copy, identity));
}

}  // namespace

TakeOutOutcome TakeOutFirst(const TakeOutJob& job) {
    const TakeOutPaths& paths = job.paths;
    if (!MissingProgramFiles(job.programFolder).isEmpty()) {
        return {TakeOutResult::ProgramIncomplete};
    }
    // What stands under the take-out folder's name is no first take-out's to make over.
    if (QFileInfo::exists(paths.folder) || QFileInfo(paths.folder).isSymLink()) {
        return {TakeOutResult::FolderNotWritable};
    }
    // The copy is made whole beside the folder, where a take-out cut short before left its half.
    const TakeOutPaths copy = StagingPaths(paths);
    QDir(copy.folder).removeRecursively();
    const auto removeCopy = [&] {
        releaseCopy(copy);
        store::MyXmlRWApp::DeleteTempZip(copy.configArchive);
        store::MyXmlRWApp::DeleteTempZip(copy.classArchive);
        QDir(copy.folder).removeRecursively();
    };
    if (!WriteTakeOutIni(copy)) {
        QDir(copy.folder).removeRecursively();
        return {TakeOutResult::FolderNotWritable};
    }
    const ToldSince told;
    // From here on a failure takes the copy away again; once the class's document holds the take-out state, that
    // goes too.
    const auto undo = [&](TakeOutResult result, bool dropState) {
        if (dropState) {
            store::UndoDocumentChanges(job.classArchive, documents::kClassXml);
        }
        removeCopy();
        return TakeOutOutcome{result, told()};
    };
    // The copy is made of the archive: what the class has not saved yet would be missing in it.
    if (!saveChecked(job.classArchive, documents::kClassXml)) {
        return undo(TakeOutResult::ClassNotSaved, false);
    }
    reportProgress(kStepImages);
    if (!CopyTakeOutImages(copy, job.programFolder)) {
        return undo(TakeOutResult::ImagesNotCopied, false);
    }
    reportProgress(kStepArchives);
    if (!CopyTakeOutArchives(copy, job.configArchive, job.classArchive) ||
        !CopyTakeOutMasters(copy, job.masterArchive) ||
        !store::MyXmlRWApp::LoadXML(copy.configArchive, documents::kConfigXml) ||
        !store::MyXmlRWApp::LoadXML(copy.classArchive, documents::kClassXml)) {
        return undo(TakeOutResult::ArchivesNotCopied, false);
    }
    reportProgress(kStepProgram);
    if (!CopyTakeOutProgram(copy, job.programFolder)) {
        return undo(TakeOutResult::ProgramNotCopied, false);
    }
    reportProgress(kStepEditing);
    const QString identity = NewTakeOutIdentity();
    if (!CDbTakeOut().StartTakeOut(job.subjects, job.classArchive, copy.classArchive, copy.configArchive, job.states,
                                   identity) ||
        !pointCopyAtItself(job, copy) || !keepTheCopysAccountsOnly(copy)) {
        return undo(TakeOutResult::CopyNotMarked, true);
    }
    // The copy is saved and put in place before the class records that its subjects are out: a copy that could not
    // be written must not leave the class believing they are.
    if (!saveCopy(job, copy, identity)) {
        return undo(TakeOutResult::CopyNotSaved, true);
    }
    releaseCopy(copy);
    if (!PutTakeOutInPlace(copy, paths)) {
        return undo(TakeOutResult::FolderNotWritable, true);
    }
    if (!saveChecked(job.classArchive, documents::kClassXml)) {
        store::UndoDocumentChanges(job.classArchive, documents::kClassXml);
        RemoveTakeOut(paths);
        return {TakeOutResult::StateNotSaved, told()};
    }
    return {TakeOutResult::Done};
}

TakeOutOutcome TakeOutMore(const TakeOutJob& job) {
    if (!MissingProgramFiles(job.programFolder).isEmpty()) {
        return {TakeOutResult::ProgramIncomplete};
    }
    if (!CompleteTakeOutProgram(job.paths, job.programFolder)) {
        return {TakeOutResult::ProgramNotCopied};
    }
    store::MyXmlRWApp::LoadXML(job.paths.configArchive, documents::kConfigXml);
    const ToldSince told;
    // Both documents are saved by the merge.
    if (!CDbTakeOut(job.evaluationLevels)
             .MergeSubjects(job.states, job.classArchive, job.paths.classArchive, job.subjects, 1)) {
        return {TakeOutResult::NotJoined, told()};
    }
    const bool saved =
        !job.specialTeacher || store::MyXmlRWApp::SaveXMLAll(job.paths.classArchive, {documents::kClassXml});
    releaseCopy(job.paths);
    return {saved ? TakeOutResult::Done : TakeOutResult::CopyNotSaved};
}

namespace {

// Every subject to come back is out by the take-out the copy holds, as the class gave it.
bool copyHoldsTheTakeOuts(const TakeOutJob& job) {
    store::XmlTableCursor open;
    store::XmlTableCursor copy;
    if (!classdata::OpenDocument(open, job.classArchive, documents::kClassXml) ||
        !classdata::OpenDocument(copy, job.paths.classArchive, documents::kClassXml)) {
        return false;
    }
    const TakeOutRecognition recognition(job.classArchive, job.paths.classArchive);
    return std::ranges::all_of(job.subjects, [&](int subject) { return recognition.Holds(open, copy, subject); });
}

}  // namespace

TakeBackOutcome TakeSubjectsBack(const TakeOutJob& job, bool lastSubjects) {
    // A copy of another take-out would put its older work, or another class's, in the place of what the class is
    // waiting for.
    if (!copyHoldsTheTakeOuts(job)) {
        return {TakeBackResult::NotItsOwn};
    }
    const ToldSince told;
    if (!CDbTakeOut(job.evaluationLevels)
             .MergeSubjects(job.states, job.paths.classArchive, job.classArchive, job.subjects, 0)) {
        return {TakeBackResult::NotMerged, told()};
    }
    reportProgress(kStepCheckingDatabase);
    releaseCopy(job.paths);
    if (!lastSubjects) {
        return {TakeBackResult::Done};
    }
    reportProgress(kStepRemoving);
    return {RemoveTakeOut(job.paths) ? TakeBackResult::Done : TakeBackResult::FolderKept};
}

}  // namespace accounts
