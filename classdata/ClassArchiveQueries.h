#pragma once

#include "classcontext/ClassRecords.h"

#include <QString>

#include <optional>
#include <vector>

namespace classdata {

// Queries on the documents of a class archive, the master data and the configuration, each on a cursor of its own.

// The DB code of an archive ("CommonXML.xml" DBコード: 11 a class, 1 the configuration); 0 when the document or
// row is missing. The document is released afterwards.
int ReadDbCode(const QString& archive);
// Sets the DB code when the row exists and saves; true when the row existed and the document was saved. The
// document is released afterwards.
bool WriteDbCode(const QString& archive, int code);
// The path names an existing ".zip" (or ".ZIP") file whose DB code is the code.
bool CheckArchiveDbCode(const QString& archive, int code);
// Deletes every row of a table of the archive's "class.xml", unsaved.
bool ClearClassTable(const QString& archive, const QString& table);

struct ClassGradeAndName {
    QString className;  // 組, up to 5
    int grade = 0;      // 学年
};
// The class's grade and name from クラス設定; nullopt without a row. Throws store::CExceptionAppDb (with the
// message "XMLが存在しなかったためログアウトします。") when "class.xml" cannot be read.
std::optional<ClassGradeAndName> ReadClassGradeAndName(const QString& archive);

// The 教科コード of a unit of the archive's class; -1 when the class has no such unit.
int GetUnitSubjectCode(const QString& archive, const QString& unitCode);

// The subjects of 教科種類 used in the grade (使用区分<grade>年), in ランク order, each with whether the class uses a
// test of it and its largest test kind. An empty archive or document name means "class.xml" of the open class.
// Nullopt, after telling the user, when the document cannot be read.
std::optional<std::vector<classcontext::SubjectInfo>> ReadSubjectsForGrade(const QString& xml, int grade,
                                                                           const QString& archive);
// The same, for a caller that cannot go on without them: when the document cannot be read the reader has told the
// user, and store::CExceptionAppDb ends the work on the open class.
std::vector<classcontext::SubjectInfo> LoadSubjectsForGrade(const QString& xml, int grade, const QString& archive);
// A current subject tested with self-made tests only gives way to the first subject that is not (its place and code
// together).
void ResetCurrentSubjectIfSpecial();

// Copies the master data's version into the configuration (更新), with the distribution and update dates; the
// result of saving "ConfigXML.xml".
bool StampDataVersion();

}  // namespace classdata
