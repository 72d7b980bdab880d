/*
 * Moves subjects between a special-subject teacher's row and the row addressed by an empty teacher
 * name, in the class list of each class archive. Handing over takes two calls:
 * AssignSubjectToTeacher changes the lists held by the store, then PrepareSpecialSubjectFiles
 * fills the teacher's file and saves it with the class's documents. Taking back goes class by
 * class through releaseInClass, which changes and saves in one step. All of them work on the
 * store's shared documents, so a failed step undoes its changes there, or a later save could take
 * them along.
 */
#include "accounts/AccountData.h"
#include "accounts/AccountNames.h"
#include "accounts/StoredSecret.h"
#include "accounts/SubjectTeachers.h"
#include "accounts/TransientDocument.h"
#include "classdata/DocumentAccess.h"
#include "common/RunMode.h"
#include "platform/fs/ProgramFolder.h"
#include "platform/fs/StoredPath.h"
#include "store/DocumentChange.h"
#include "store/MiniClassXml.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreState.h"
#include "store/XmlTableCursor.h"

#include <algorithm>
#include <map>

namespace accounts {

namespace {

using store::MyXmlRWApp;

// The document as its archive holds it now: read again when the store has it, read for the first time otherwise.
bool refresh(const QString& archive, const QString& xml) {
    return store::storeState().table.find(archive, xml) ? MyXmlRWApp::ReLoadXML(archive, xml)
                                                        : MyXmlRWApp::LoadXML(archive, xml);
}

// After a class's documents were saved, the store need not keep them: an administrator may work on many classes.
void forgetSavedClass(const QString& archive) {
    if (archive == classdata::OpenClassArchive()) {
        return;
    }
    MyXmlRWApp::ReleaseXML(archive, documents::kClassXml);
    MyXmlRWApp::ReleaseXML(archive, documents::kMiniClassXml);
}

// The companion is added in one direction: kJapanese gives itself and kJapaneseReview, while
// kJapaneseReview gives itself alone.
std::set<int> withCompanion(int code) {
    std::set<int> codes = {code};
    if (code == kJapanese) {
        codes.insert(kJapaneseReview);
    } else if (code == kArithmetic) {
        codes.insert(kArithmeticReview);
    }
    return codes;
}

// The teacher's first row in the class: made from the account with the next free ID.
bool insertTeacherRow(const QString& teacherName, const QString& archive, int code) {
    _stClassInfo account;
    store::XmlTableCursor rows;
    if (!ReadSpecialTeacherAccount(account, teacherName) ||
        !classdata::OpenDocument(rows, archive, documents::kMiniClassXml) ||
        !rows.Select(tables::kClassInfo, {}, true) || !rows.HasRow()) {
        return false;
    }
    // Grade and class name come from the first row of the list, so they are read before the loop
    // moves the cursor on. A list without rows was refused above.
    account.grade = rows.GetIntAt(kClassInfoGradePosition);
    account.className = rows.GetStringAt(kClassInfoClassNamePosition);
    int highest = 0;
    for (; rows.HasRow(); rows.MoveNext()) {
        highest = std::max(highest, rows.GetIntAt(store::miniclass::kIdAt));
    }
    // Gaps are not filled: rows with the IDs 1, 2 and 5 give 6.
    account.id = highest + 1;
    return InsertClassInfoRow(account, rows, withCompanion(code));
}

// Adds the code to the teacher's row, or makes the row when the class has none, and takes the code
// from the empty-name row only once that has succeeded. Nothing is saved or undone here; that is
// left to the callers.
bool assignInClass(const QString& teacherName, const QString& archive, int code) {
    store::XmlTableCursor rows;
    if (!classdata::OpenDocument(rows, archive, documents::kMiniClassXml) ||
        !rows.Select(tables::kClassInfo, SpecialTeacherRows(teacherName), true)) {
        return false;
    }
    if (rows.HasRow()) {
        return AddSubjectCode(teacherName, archive, code) && RemoveSubjectCode({}, archive, code);
    }
    return insertTeacherRow(teacherName, archive, code) && RemoveSubjectCode({}, archive, code);
}

void dropClassChanges(const QString& archive, const QString& specialFile) {
    store::UndoDocumentChanges(archive, documents::kMiniClassXml);
    if (!specialFile.isEmpty()) {
        store::UndoDocumentChanges(archive, specialFile);
    }
}

// The steps build on each other: the codes leave the teacher's row, the teacher's file is pruned,
// the class adopts the remaining rows if the teacher is gone from it, and the three documents are
// saved together. The first failure skips the rest and undoes all three. With forgetFile the
// teacher's file is also released from the store after the save.
bool releaseInClass(const std::set<int>& codes, const QString& teacherName, const _stClassInfo& classRecord,
                    bool forgetFile) {
    const QString& archive = classRecord.archivePath;
    if (!refresh(archive, documents::kClassXml) || !refresh(archive, documents::kMiniClassXml)) {
        return false;
    }
    // Taken before the rows change: the teacher's row may go.
    const int teacherId = MyXmlRWApp::getSpecialID(archive, teacherName);
    // No row of this teacher in the class: nothing has been changed yet, so there is nothing to
    // undo.
    if (teacherId < 0) {
        return false;
    }
    const QString file = SpecialSubjectFileName(teacherId);
    // A teacher who leaves the class leaves their rows of no single subject to it.
    if (!UnassignSubjectsFromTeacher(teacherName, classRecord, codes) || !PruneSpecialSubjectFile(teacherId, archive) ||
        (MyXmlRWApp::getSpecialID(archive, teacherName) < 0 &&
         !MyXmlRWApp::AdoptSpecialSubjectRows(archive, teacherId)) ||
        !MyXmlRWApp::SaveXMLAll(archive, {file, documents::kClassXml, documents::kMiniClassXml})) {
        // The class document took in the teacher's rows it held as copies: that goes with the rest.
        store::UndoDocumentChanges(archive, documents::kClassXml);
        dropClassChanges(archive, file);
        return false;
    }
    if (forgetFile) {
        MyXmlRWApp::ReleaseXML(archive, file);
    }
    forgetSavedClass(archive);
    return true;
}

}  // namespace

// For grade 3 and class name "1" the shorter form ends in "class3_1.zip". It is built from grade
// and name, not from the archive's own file name.
QString StoredClassDbPath(const QString& archive, int grade, const QString& className) {
    // Variant 1 keeps whole paths; the others the path below the data folder's parent.
    return common::runMode().variant == common::Variant::SharedSystemFolder
               ? platform::fs::toStoredPath(archive)
               : u".\\%1\\class%2_%3.zip"_qs.arg(platform::fs::kDataFolderName).arg(grade).arg(className);
}

// The set hands the codes over in ascending order; the vector form writes them in the order given,
// repeated ones included.
bool InsertClassInfoRow(const _stClassInfo& record, store::XmlTableCursor& classList, const std::set<int>& codes) {
    return InsertClassInfoRow(record, classList, std::vector<int>(codes.begin(), codes.end()),
                              StoredClassDbPath(classList.GetArchivePath(), record.grade, record.className));
}

bool InsertClassInfoRow(const _stClassInfo& record, store::XmlTableCursor& classList, const std::vector<int>& codes,
                        const QString& storedPath) {
    // Copied from the account: the stored forms (a value an older version kept in the clear is hashed now).
    const std::optional<QString> password = CopiedSecretForm(record.password);
    const std::optional<QString> answer = CopiedSecretForm(record.secretAnswer);
    // Both secrets are settled before the first field is added, so a failed hash leaves no
    // half-built row in the cursor.
    if (!password || !answer) {
        return false;
    }
    classList.AddAttributeInt(fields::kGrade, record.grade);
    classList.AddAttribute(fields::kClassName, record.className);
    classList.AddAttribute(fields::kTeacherName, record.teacherName);
    classList.AddAttributeInt(fields::kId, record.id);
    classList.AddFieldInt(fields::kGrade, record.grade);
    classList.AddField(fields::kClassName, record.className);
    classList.AddField(fields::kTeacherName, record.teacherName);
    classList.AddField(fields::kPassword, *password);
    // Judged by the stored answer: an empty answer stays empty in its stored form, and the
    // question code then becomes 0.
    classList.AddFieldInt(fields::kSecretQuestionCode, StoredQuestionCode(record.secretQuestionCode, *answer));
    classList.AddField(fields::kSecretAnswer, *answer);
    classList.AddField(fields::kClassDbPath, storedPath);
    classList.AddFieldInt(fields::kId, record.id);
    // One field of the same name per code, so two codes give two fields and an empty list gives
    // none.
    for (const int code : codes) {
        classList.AddFieldInt(fields::kAssignedSubject, code);
    }
    return classList.Insert({}, {}, tables::kClassInfo);
}

// On success the changed class lists wait unsaved in the store for PrepareSpecialSubjectFiles; on
// failure no class keeps its change.
bool AssignSubjectToTeacher(const QString& teacherName, const ClassRecords& classes, int code) {
    for (size_t i = 0; i < classes.size(); ++i) {
        const QString& archive = classes[i]->archivePath;
        if (!refresh(archive, documents::kClassXml) || !refresh(archive, documents::kMiniClassXml) ||
            !assignInClass(teacherName, archive, code)) {
            // Includes class i itself, which may be half changed: a failure at i = 2 undoes
            // classes 0, 1 and 2. Later classes were not reached.
            for (size_t j = 0; j <= i; ++j) {
                store::UndoDocumentChanges(classes[j]->archivePath, documents::kMiniClassXml);
            }
            return false;
        }
    }
    return true;
}

bool PrepareSpecialSubjectFiles(const ClassRecords& classes, const QString& teacherName) {
    // The teacher's file takes the subject's rows from the class as read: saved with the file, the class is refused
    // when another copy saved it since, and the hand-over with it.
    for (size_t i = 0; i < classes.size(); ++i) {
        const QString& archive = classes[i]->archivePath;
        // The ID comes from the row that AssignSubjectToTeacher made or found, so that call must
        // come first. Without a positive ID the file name stays empty, which the condition below
        // takes as a failure.
        const int teacherId = MyXmlRWApp::getSpecialID(archive, teacherName);
        const QString file = teacherId > 0 ? SpecialSubjectFileName(teacherId) : QString();
        store::XmlTableCursor cursor;
        if (file.isEmpty() || !cursor.Open(archive, file) || !PrepareSpecialSubjectFile(teacherId, cursor) ||
            !MyXmlRWApp::SaveXMLAll(archive, {file, documents::kClassXml, documents::kMiniClassXml})) {
            dropClassChanges(archive, file);
            // Classes before i are already saved and stay handed over. With three classes and a
            // failure at i = 1, class 0 keeps the subject, while classes 1 and 2 lose their
            // pending changes.
            for (size_t j = i + 1; j < classes.size(); ++j) {
                store::UndoDocumentChanges(classes[j]->archivePath, documents::kMiniClassXml);
            }
            return false;
        }
        forgetSavedClass(archive);
    }
    return true;
}

// Changes the class list in the store without saving it, so the caller must save or undo it.
bool UnassignSubjectsFromTeacher(const QString& teacherName, const _stClassInfo& classRecord,
                                 const std::set<int>& codes) {
    const QString& archive = classRecord.archivePath;
    if (!refresh(archive, documents::kMiniClassXml)) {
        return false;
    }
    // Looked up while the teacher's row is certain not to have been touched by this call.
    const int teacherId = MyXmlRWApp::getSpecialID(archive, teacherName);
    AddSubjectCodes({}, archive, codes);
    RemoveSubjectCodes(teacherName, archive, codes);
    // A teacher with no code left loses the row in this class; releaseInClass notices this by
    // asking for the ID again.
    if (teacherId >= 0 && GetAssignedSubjectCodes(archive, teacherId, true).empty()) {
        store::XmlTableCursor rows;
        if (!classdata::OpenDocument(rows, archive, documents::kMiniClassXml)) {
            return false;
        }
        return rows.DeleteRows(tables::kClassInfo, SpecialTeacherRows(teacherName));
    }
    return true;
}

// Unlike the form for several codes, this one leaves the teacher's file in the store after the
// save.
bool ReleaseSubjectFromTeacher(int code, const QString& teacherName, const _stClassInfo& classRecord) {
    return releaseInClass({code}, teacherName, classRecord, false);
}

bool ReleaseSubjectsFromTeacher(const std::set<int>& codes, const QString& teacherName,
                                const _stClassInfo& classRecord) {
    return releaseInClass(codes, teacherName, classRecord, true);
}

bool ReleaseAllSubjectsOfTeacher(const QString& teacherName, const std::map<int, ClassRecords>& subjects) {
    // Class by class, in the order the classes first come.
    std::vector<const _stClassInfo*> order;
    // Turns subject-to-classes into class-to-subjects, so that a class is saved once with all its
    // codes: subject 1 in A and B and subject 2 in A give A both codes and B the first. Classes
    // are told apart by the record's address, so one class must come with the same record under
    // each subject.
    std::map<const _stClassInfo*, std::set<int>> codesOfClass;
    for (const auto& [code, classes] : subjects) {
        for (const _stClassInfo* record : classes) {
            if (!codesOfClass.contains(record)) {
                order.push_back(record);
            }
            codesOfClass[record].insert(code);
        }
    }
    // Stops at the first class that fails; those released before it are already saved and stay
    // released. Without any class the result is true.
    return std::all_of(order.begin(), order.end(), [&](const _stClassInfo* record) {
        return ReleaseSubjectsFromTeacher(codesOfClass[record], teacherName, *record);
    });
}

}  // namespace accounts
