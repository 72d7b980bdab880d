/*
 * Orders class records for listing and fills a record from a table row, cutting the texts to their
 * length limits on the way in.
 */
#include "accounts/ClassInfo.h"

#include "accounts/AccountNames.h"
#include "accounts/StoredSecret.h"
#include "platform/text/WholeCharacters.h"
#include "store/XmlTableCursor.h"

namespace accounts {

// Grade decides first, as a number, and the name only within a grade: (1, "B") comes before (2,
// "A"). Equal records give false both ways, as sorting requires.
bool CompareClassInfo(const _stClassInfo& a, const _stClassInfo& b) {
    if (a.grade != b.grade) {
        return a.grade < b.grade;
    }
    return a.className < b.className;
}

// Reads the row the cursor stands on and does not move it. The password and the answer go through
// CutSecret, not the cut used for names.
void ReadClassInfoRow(store::XmlTableCursor& cursor, _stClassInfo& record) {
    record.grade = cursor.GetInt(fields::kGrade);
    record.className = platform::text::cutCharacters(cursor.GetString(fields::kClassName), kClassNameLength);
    record.teacherName = platform::text::cutCharacters(cursor.GetString(fields::kTeacherName), kAccountNameLength);
    record.password = CutSecret(cursor.GetString(fields::kPassword), kPasswordLength);
    record.secretQuestionCode = cursor.GetInt(fields::kSecretQuestionCode);
    record.secretAnswer = CutSecret(cursor.GetString(fields::kSecretAnswer), kSecretAnswerLength);
}

}  // namespace accounts
