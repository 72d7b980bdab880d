#pragma once

#include <QString>

namespace accounts {

class CDbClassList;

// What the administrator's and the special-subject teachers' logins share.

// Reads the configuration afresh; false, after telling the user, when it cannot be read.
bool ReloadConfiguration();

// After a successful login: the administrator's read data folders are searched for when none are known yet.
void CollectReadDataFoldersOnce(CDbClassList& classList);

// After a wrong password of an account: says so, or with a secret question set offers it to set a new password;
// true when the user takes the offer. A question that cannot be read (a negative code) says nothing.
bool OfferSecretQuestion(int questionCode);

}  // namespace accounts
