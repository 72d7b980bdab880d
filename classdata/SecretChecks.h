#pragma once

#include "store/ClassXml.h"
#include "store/ConfigXml.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace classdata {

// Passwords, secret questions and secret answers of classes, the administrator and the special-subject teachers.
// Passwords and answers are stored as hashes; a value an older version stored in the clear is accepted once and
// replaced by its hash at that successful check. Every other comparison is exact.

// Whose password or secret answer it is: a class (クラス設定 of its "class.xml"), the administrator (管理者情報 of
// "ConfigXML.xml") or one special-subject teacher (the 専科情報 row of that name), in the archive that keeps it.
struct SecretOwner {
    enum class Kind { Class, Admin, SpecialTeacher };
    Kind kind = Kind::Class;
    QString archive;
    QString teacher;

    static SecretOwner OfClass(const QString& classArchive) { return {Kind::Class, classArchive, {}}; }
    static SecretOwner Admin(const QString& configArchive) { return {Kind::Admin, configArchive, {}}; }
    static SecretOwner SpecialTeacher(const QString& name, const QString& configArchive) {
        return {Kind::SpecialTeacher, configArchive, name};
    }
};

enum class SecretField { Password, Answer };

// The one check of a typed password or secret answer against the stored one: every door that asks for either goes
// through it. An empty stored secret matches nothing, save a class's empty password: a class its teacher left
// without one opens to an empty entry. An owner without a row, or whose document cannot be read, matches nothing.
bool CheckSecret(const SecretOwner& owner, SecretField field, const QString& typed);

// The secret question to offer after a wrong password: the stored code when the owner has a question and an answer
// to it; 0 without (a question stored without its answer, by an older version or in a restored backup, is none);
// -1 when the owner's document cannot be read.
int OfferedSecretQuestion(const SecretOwner& owner);

// The secret question answered: the question chosen is the one the owner offers (above) and the answer matches.
// Nullopt when the owner's document cannot be read.
std::optional<bool> CheckSecretQuestion(const SecretOwner& owner, int chosenCode, const QString& answer);

// The field of the first row of the table (the teacher's row when a teacher is given); an empty text when the table
// has no row; nullopt when the document cannot be read.
std::optional<QString> ReadXmlValue(const QString& table, const QString& field, const QString& teacher,
                                    const QString& archive, const QString& xml);
// Whether the given text matches the stored field; false when the table has no such row. A password or secret
// answer is compared by the one check above.
bool CheckStoredValue(const QString& archive, const QString& given, const QString& xml, const QString& table,
                      const QString& field, const QString& teacher = {});

// The one check for each owner.
bool CheckClassPassword(const QString& classArchive, const QString& password);
bool CheckCurrentClassPassword(const QString& password);
bool CheckAdminPassword(const QString& configArchive, const QString& password);
bool CheckSpecialTeacherPassword(const QString& teacher, const QString& configArchive, const QString& password);
bool CheckClassSecretAnswer(const QString& classArchive, const QString& answer);
bool CheckAdminSecretAnswer(const QString& configArchive, const QString& answer);
bool CheckSpecialTeacherSecretAnswer(const QString& teacher, const QString& configArchive, const QString& answer);
// Whether two classes hold the same password (a take-out copy and its class): the password, not how each stored it.
// Every write salts anew, and each document hashes a password kept in the clear at its own first check, so two
// different forms may hold one password. One form holds one password; a form in the clear is checked against the
// other; an empty one (no password) matches no other. Two different hashes only the password itself can compare:
// it is asked for then, must open both, and is kept no longer than the check. A document that cannot be read and a
// cancelled question are no match.
bool SameClassPassword(const QString& classArchive, const QString& otherArchive,
                       const std::function<std::optional<QString>()>& askPassword);
// The open class has a password.
bool ClassHasPassword();
// The stored forms, for copying them from one document into another (never for showing, nor for comparing: two
// stored forms are compared through SameClassPassword).
std::optional<QString> ReadClassPassword(const QString& classArchive);
std::optional<QString> ReadSecretAnswer(const QString& table, const QString& teacher, const QString& archive,
                                        const QString& xml);
std::optional<QString> ReadClassSecretAnswer(const QString& classArchive);

// 秘密の質問コード of the first (or the teacher's) row: -2 when the table cannot be selected, -1 when the document
// cannot be read, 0 without a row.
int ReadSecretQuestionCode(const QString& archive, const QString& xml, const QString& table, const QString& teacher);
int ReadClassSecretQuestion(const QString& classArchive);
int ReadAdminSecretQuestion(const QString& configArchive);
int ReadSpecialTeacherSecretQuestion(const QString& teacher, const QString& configArchive);

// The secret questions of the configuration, in document order: (秘密の質問コード, 質問文).
std::vector<std::pair<int, QString>> LoadSecretQuestions();
// The code of the question with that text (the last such row); -1 when none.
int FindSecretQuestionCode(const QString& question);

using store::classxml::kClassSettingTable;
using store::classxml::kPasswordField;
using store::classxml::kSecretAnswerField;
using store::classxml::kSecretQuestionCodeField;
using store::configxml::kAdminTable;
using store::configxml::kSpecialTeacherTable;
inline const QString& kSpecialTeacherNameAttribute = store::configxml::kSpecialTeacherNameField;

}  // namespace classdata
