#pragma once

#include "store/ClassValues.h"

#include <QString>

#include <vector>

namespace store {
class XmlTableCursor;
}

namespace accounts {

// One class as the class list knows it, read from the class's own row of クラス情報 in its "mini_class.xml"; the
// same record is the account record of the administrator and of a special-subject teacher (the name is the
// person's, the archive the one that holds the account).
//
// The password and the secret answer hold what the account dialogs took from the user, or the stored form (a hash)
// read from a document; never anything to show. Writers are told which (SecretOrigin): they store the hash of the
// first and copy a whole hash of the second.
struct _stClassInfo {
    int id = 0;                  // ID of the クラス情報 row the record is written to; a scanned record keeps 0
    int grade = 0;               // 学年
    QString className;           // 組, up to 5
    QString teacherName;         // 担任氏名, up to 15
    QString archivePath;         // the class archive (or "ConfigXML.zip" for an account)
    int secretQuestionCode = 0;  // 秘密の質問コード
    QString password;            // パスワード, up to 8 when typed
    QString secretAnswer;        // 秘密の答え, up to 16 when typed
    // A class archive of the data folder that cannot be read: grade and class name come from its file name.
    bool unreadable = false;
};
using store::classxml::kClassNameLength;
inline constexpr int kAccountNameLength = 15;
inline constexpr int kPasswordLength = 8;
inline constexpr int kSecretAnswerLength = 16;
// 担任氏名 as the class teacher types it and the class setting keeps it.
inline constexpr int kTeacherNameLength = 10;

// Records borrowed from the class list (or another owner); valid until that owner rescans.
using ClassRecords = std::vector<_stClassInfo*>;

// The order of every class list: grade, then class name in UTF-16 code-unit order.
bool CompareClassInfo(const _stClassInfo& a, const _stClassInfo& b);

// Grade, class name, teacher name, secret question code, password and answer of the current row of a normal-mode
// selection of クラス情報, cut to their lengths (a stored hash is kept whole).
void ReadClassInfoRow(store::XmlTableCursor& cursor, _stClassInfo& record);

}  // namespace accounts
