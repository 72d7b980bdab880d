#pragma once

#include "accounts/ReadFolderRights.h"

#include <QString>

namespace accounts {

class CDbClassList;

// What the administrator's and the special-subject teachers' logins share.

// Reads the configuration afresh; false, after telling the user, when it cannot be read.
bool ReloadConfiguration();

// After a successful login with the password: the administrator's read path is searched for data folders when none
// are known yet, or when they were found for another account; of them the account keeps those that are its own.
void CollectOwnReadDataFolders(CDbClassList& classList, const ModeAccount& account, const QString& password);

// After a wrong password of an account: says so, or with a secret question set offers it to set a new password;
// true when the user takes the offer. A question that cannot be read (a negative code) says nothing.
bool OfferSecretQuestion(int questionCode);

}  // namespace accounts
