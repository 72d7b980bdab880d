/*
 * Builds a map from special-subject teacher to subject code to the classes that teacher has it in,
 * and reads subject names by code. The caller's ClassRecords supplies the classes; each class list
 * is read from its archive and released before the next one. The map stores the caller's own
 * record pointers, so the records must outlive it.
 */
#include "accounts/AccountData.h"
#include "accounts/AccountNames.h"
#include "accounts/SubjectTeachers.h"
#include "accounts/TransientDocument.h"
#include "classdata/DocumentAccess.h"
#include "common/ConfigPaths.h"
#include "store/XmlTableCursor.h"

namespace accounts {

void LoadTeacherAssignments(TeacherAssignments& out, const ClassRecords& classes) {
    out.clear();
    std::set<QString> names;
    ReadSpecialTeacherNames(names);
    BuildTeacherAssignments(names, classes, out);
}

// Adds to what the map holds and does not clear it, so a caller wanting a fresh result empties it
// first, as LoadTeacherAssignments does.
void BuildTeacherAssignments(const std::set<QString>& names, const ClassRecords& classes, TeacherAssignments& out) {
    for (const QString& name : names) {
        // Creates the entry even when no class names the teacher, so a teacher without classes
        // appears with an empty map.
        out[name];
    }
    // Class by class, so each class list is read once and every list of classes keeps the class-list order.
    for (_stClassInfo* record : classes) {
        const TransientDocument classList(record->archivePath, documents::kMiniClassXml);
        store::XmlTableCursor rows;
        // An unreadable class list costs that class alone; the others are still gathered.
        if (!classList.Open(rows)) {
            continue;
        }
        for (const QString& name : names) {
            if (!rows.Select(tables::kClassInfo, SpecialTeacherRows(name), true) || !rows.HasRow()) {
                continue;
            }
            for (const int code : ReadSubjectCodesOfRow(rows, false)) {
                out[name][code].push_back(record);
            }
        }
    }
}

// On failure the map is left as it was passed in. On success it gains the names put in the added
// set, not the full list of teachers.
bool SyncTeachersThenLoadAssignments(const ClassRecords& classes, TeacherAssignments& out) {
    std::set<QString> added;
    if (!RestoreSpecialTeacherAccounts(classes, added)) {
        return false;
    }
    BuildTeacherAssignments(added, classes, out);
    return true;
}

bool LoadSubjectNames(std::map<int, QString>& out) {
    out.clear();
    store::XmlTableCursor cursor;
    if (!classdata::OpenDocument(cursor, common::GetBaseArchivePath(), documents::kMasterXml) ||
        !cursor.Select(tables::kSubjectKinds)) {
        return false;
    }
    for (; cursor.HasRow(); cursor.MoveNext()) {
        const int code = cursor.GetInt(fields::kSubjectCode);
        // The two review codes are left out, so a lookup of either finds no name.
        if (code != kJapaneseReview && code != kArithmeticReview) {
            out[code] = cursor.GetString(fields::kSubjectName);
        }
    }
    return true;
}

}  // namespace accounts
