#pragma once

#include "accounts/ClassInfo.h"

#include <QString>

class QWidget;

namespace accounts {

// What the administrator's and the special-subject teachers' logins share.

// Reads the configuration afresh; false, after telling the user, when it cannot be read.
bool ReloadConfiguration(QWidget* owner);

// After a successful login: the administrator's read data folders are searched for when none are known yet.
void CollectReadDataFoldersOnce();

// After a wrong password of the account (the administrator without a teacher name): says so, or with a secret
// question set offers it to set a new password; a question that cannot be read shows nothing. The teacher's
// classes get the new password too.
void RefuseAccountPassword(QWidget* owner, int questionCode, const QString& teacherName,
                           const ClassRecords& teacherClasses = {});

}  // namespace accounts
