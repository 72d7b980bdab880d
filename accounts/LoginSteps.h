#pragma once

#include "accounts/ClassInfo.h"
#include "accounts/ReadFolderRights.h"

#include <QString>

class QWidget;

namespace accounts {

// The steps the administrator's and the special-subject teachers' login dialogs share.

// After a wrong password of the account (the administrator without a teacher name): says so, or with a secret
// question set offers it and shows the secret-question dialog that sets a new password. The teacher's classes get
// the new password too.
void RefuseAccountPassword(QWidget* owner, int questionCode, const QString& teacherName,
                           const ClassRecords& teacherClasses = {});

// After a successful login with the password, with the wait cursor: the main frame's class list searches for the
// administrator's read data folders (CollectOwnReadDataFolders), and the account keeps its own.
void CollectReadDataFoldersAtLogin(const ModeAccount& account, const QString& password);

}  // namespace accounts
