#pragma once

#include "accounts/ClassInfo.h"

#include <QString>

#include <map>
#include <set>
#include <vector>

namespace store {
class XmlTableCursor;
}

namespace accounts {

// Which subjects of a class the special-subject teachers handle. Each class's "mini_class.xml" has one クラス情報 row
// per person: ID 0 the class teacher, 1 and up the special-subject teachers, each with the 担当教科コード children of
// the subjects they handle. A subject stands in exactly one row and moves between the class teacher's and a
// teacher's row on assignment and release; 15 and 35 follow 10 and 30 and are never shown. A teacher works in a file
// of their own in the class archive ("class_s_<ID>.xml"), holding the rows of their subjects.

// The selections of クラス情報 rows: the class teacher's, or a special-subject teacher's by name.
QString ClassTeacherRows();
QString SpecialTeacherRows(const QString& teacherName);
// The rows of a name: the class teacher's for an empty name.
QString RowsOfName(const QString& teacherName);

// The special-subject file of the teacher's ID.
QString SpecialSubjectFileName(int teacherId);

// The 担当教科コード of the current row of a fast-mode selection of クラス情報, in row order; 15 and 35 only with the
// companions.
std::vector<int> ReadSubjectCodesOfRow(store::XmlTableCursor& cursor, bool withCompanions);

// teacher name -> subject code -> the classes where the teacher has that subject (in class-list order). Every
// registered teacher has an entry, with no subject when they have none.
using TeacherAssignments = std::map<QString, std::map<int, ClassRecords>>;

// ---- subject codes of a class's rows (not saved)
// Appends a code (and its companion) to the row: nothing for a code the row has already.
bool AppendSubjectCodeChild(store::XmlTableCursor& cursor, int code);
// Removes the code (and its companion) from the row; false when the store refused a removal.
[[nodiscard]] bool RemoveSubjectCodeChild(store::XmlTableCursor& cursor, int code);
// On the first row of the name (the class teacher for an empty one) in the archive's "mini_class.xml".
bool AddSubjectCodes(const QString& teacherName, const QString& archive, const std::set<int>& codes);
bool AddSubjectCode(const QString& teacherName, const QString& archive, int code);
bool RemoveSubjectCodes(const QString& teacherName, const QString& archive, const std::set<int>& codes);
bool RemoveSubjectCode(const QString& teacherName, const QString& archive, int code);
// The subject codes of the row with that ID.
std::vector<int> GetAssignedSubjectCodes(const QString& archive, int teacherId, bool withCompanions);

// ---- assignment and release
// Gives the subject of each class to the teacher: into the teacher's row (made, with the next free ID, on the
// first subject there), out of the class teacher's; unsaved. False at the first class whose documents cannot be
// read, or for a teacher without an account; the changes made so far are then dropped.
bool AssignSubjectToTeacher(const QString& teacherName, const ClassRecords& classes, int code);
// Makes or completes the teacher's file in each class and saves it with the class list. False at the first class
// that fails: the classes before it keep the assignment, the others are left as their archives hold them.
bool PrepareSpecialSubjectFiles(const ClassRecords& classes, const QString& teacherName);
// The teacher's file: made from the class template at the first assignment, with the default application state
// and the class's own 指導要録評価段階, then completed with the rows of the teacher's new subjects from "class.xml".
bool PrepareSpecialSubjectFile(int teacherId, store::XmlTableCursor& file);
bool CopyTemplateAsSpecialFile(const QString& archive, int teacherId);
// Appends the person's クラス情報 row (subjects ascending) to the class list the cursor is open on.
bool InsertClassInfoRow(const _stClassInfo& record, store::XmlTableCursor& classList, const std::set<int>& codes);
// The same with the subjects in the order given and the class's stored archive path.
bool InsertClassInfoRow(const _stClassInfo& record, store::XmlTableCursor& classList, const std::vector<int>& codes,
                        const QString& storedPath);
// クラスDBパス of a class archive: the whole path in variant 1, else ".\Data_Talliard2019\class<grade>_<name>.zip".
QString StoredClassDbPath(const QString& archive, int grade, const QString& className);

// Gives the subjects back to the class teacher, deleting the teacher's row when it has none left; unsaved.
bool UnassignSubjectsFromTeacher(const QString& teacherName, const _stClassInfo& classRecord,
                                 const std::set<int>& codes);
// Deletes from the teacher's file the rows of the subjects they no longer have (every row when none is left).
bool PruneSpecialSubjectFile(int teacherId, const QString& archive);
// Releases the subjects in the class and saves the teacher's file, "class.xml" and "mini_class.xml" together.
bool ReleaseSubjectFromTeacher(int code, const QString& teacherName, const _stClassInfo& classRecord);
bool ReleaseSubjectsFromTeacher(const std::set<int>& codes, const QString& teacherName,
                                const _stClassInfo& classRecord);
// Every subject of the teacher in every class (the teacher's part of the assignments); false at the first class
// that fails.
bool ReleaseAllSubjectsOfTeacher(const QString& teacherName, const std::map<int, ClassRecords>& subjects);

// ---- reading the assignments back
void LoadTeacherAssignments(TeacherAssignments& out, const ClassRecords& classes);
void BuildTeacherAssignments(const std::set<QString>& names, const ClassRecords& classes, TeacherAssignments& out);
// Brings back the accounts of the teachers the classes name but the configuration lacks, then adds their
// assignments. False when the configuration could not be saved.
bool SyncTeachersThenLoadAssignments(const ClassRecords& classes, TeacherAssignments& out);
// The master data's subject names by code, 15 and 35 left out; false when the master cannot be read.
bool LoadSubjectNames(std::map<int, QString>& out);

}  // namespace accounts
