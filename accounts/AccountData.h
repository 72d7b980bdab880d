#pragma once

#include "accounts/ClassInfo.h"
#include "accounts/StoredSecret.h"

#include <QString>

#include <set>

namespace store {
class XmlTableCursor;
}

namespace accounts {

// The accounts of the administrator (管理者情報, one row) and of the special-subject teachers (専科情報, one row
// each, keyed by 先生氏名) in "ConfigXML.xml" of the data folder's "ConfigXML.zip". Passwords and secret answers are
// stored as hashes; a teacher's class rows carry the same stored forms.

// What an account write writes.
enum AccountItem {
    kAccountRegister = 1,  // a new row: name, password, secret question and answer
    kAccountName = 2,
    kAccountPassword = 3,
    kAccountSecret = 4,  // secret question code and answer
};

// Writes the item of the administrator's account (the record's archive is the configuration) and saves; true when
// saved.
bool WriteAdminAccountItem(const _stClassInfo& account, int item);

// Writes the item of a special-subject teacher's account: a new name, password or secret question goes first into
// the teacher's rows of every listed class (each saved), then into the account, keyed by the current name. A
// logged-in teacher who is renamed goes on under the new name. When a class or the configuration cannot be saved,
// the classes already written get their old values back and false is returned.
bool WriteSpecialTeacherItem(const _stClassInfo& account, const ClassRecords& classes, int item,
                             const QString& currentName);
// Appends the teacher's 専科情報 row to the configuration the cursor is open on (not saved); the account's secrets
// are what the teacher typed or what a document holds, as the origin says.
bool InsertSpecialTeacherRow(store::XmlTableCursor& config, const _stClassInfo& account, SecretOrigin origin);

// The names of every 専科情報 row; false when the configuration cannot be read.
bool ReadSpecialTeacherNames(std::set<QString>& out);
// The teacher's account (name, stored password and answer, question code); false when there is none.
bool ReadSpecialTeacherAccount(_stClassInfo& out, const QString& teacherName);
// Registers, with the values their class rows hold, the special-subject teachers the classes name but the
// configuration lacks (a restored class brings its teachers back); the names added go into the set. True when
// nothing was missing or the configuration was saved.
bool RestoreSpecialTeacherAccounts(const ClassRecords& classes, std::set<QString>& added);
// Deletes the teacher's account and saves; true when saved.
bool DeleteSpecialTeacherAccount(const QString& teacherName);

}  // namespace accounts
