#include "accounts/ClassInfo.h"

#include "accounts/AccountNames.h"
#include "accounts/StoredSecret.h"
#include "store/XmlTableCursor.h"

namespace accounts {

bool CompareClassInfo(const _stClassInfo& a, const _stClassInfo& b) {
    if (a.grade != b.grade) {
        return a.grade < b.grade;
    }
    return a.className < b.className;
}

void ReadClassInfoRow(store::XmlTableCursor& cursor, _stClassInfo& record) {
    record.grade = cursor.GetInt(fields::kGrade);
    record.className = cursor.GetString(fields::kClassName).left(kClassNameLength);
    record.teacherName = cursor.GetString(fields::kTeacherName).left(kAccountNameLength);
    record.password = CutSecret(cursor.GetString(fields::kPassword), kPasswordLength);
    record.secretQuestionCode = cursor.GetInt(fields::kSecretQuestionCode);
    record.secretAnswer = CutSecret(cursor.GetString(fields::kSecretAnswer), kSecretAnswerLength);
}

}  // namespace accounts
