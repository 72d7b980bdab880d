#pragma once

#include <QString>

#include <set>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace app {}

namespace accounts {

// The loaders that fill the current-class context from the open class's "class.xml" and "mini_class.xml" (the
// archive the context holds). Each empties the member it fills first; one that cannot read its document leaves
// the member empty and returns false. Those whose failure ends the work on the class tell the user why first;
// the caller then leaves the class (logs out), which no loader does itself.

// The subjects of 教科種類 in ランク order that have a used test setting, into the context's class subjects.
// Silent.
bool LoadClassSubjects(classcontext::CClassContext& context);
// The roster, through the name list; without the keep flag the entry fields are shown enlarged again. Tells
// "データベースが存在しなかったためログアウトします。".
bool LoadRosterIntoContext(classcontext::CClassContext& context, bool keep);
// The terms of the class's term division (a three-term class: codes 0-3; a two-term class: 0 and above 3) into
// the context's full term list. Silent.
bool LoadClassTerms(classcontext::CClassContext& context);
// The units, sorted by subject and order; the units of a subject the user does not handle (every unit, for the
// administrator) are locked. Throws store::CExceptionAppDb when "class.xml" cannot be read.
void LoadClassUnits(classcontext::CClassContext& context);
// The class's evaluation items, or with the defaults flag the master data's items with the thresholds of the
// class's evaluation levels. Silent.
bool LoadEvaluationItems(classcontext::CClassContext& context, bool defaults);
// The unit viewpoint criteria, sorted by subject and rank. Tells "XMLが存在しなかったためログアウトします。".
bool LoadUnitViewpointCriteria(classcontext::CClassContext& context);
// The tests, one record per used and registered slot naming them (期コード -1 for a test none names), and those
// slots. Tells as the criteria do.
bool LoadClassTestInfo(classcontext::CClassContext& context);
// The take-out state of every subject. Tells as the criteria do.
bool LoadTakeOutState(classcontext::CClassContext& context);

// The subjects the logged-in person may edit in the class: the class teacher's or the logged-in special-subject
// teacher's 担当教科コード (companions included); none for the administrator or when the class list cannot be read.
std::set<int> LoadAssignedSubjects(const QString& classArchive);

// The program runs on data taken out to another computer: 外部作業フラグ of the data folder's configuration.
bool IsExternalWork();

// Makes the archive the open class's (the login screen's class deletion works through the context).
void SetOpenClassArchivePath(const QString& path);

}  // namespace accounts
