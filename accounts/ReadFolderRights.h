#pragma once

#include <QString>

namespace accounts {

// The administrator and the special-subject teachers open the classes of the read data folders without a class
// password. A right belongs to its data folder: the folders read are only those whose own configuration holds the
// same account, with the password typed at the login. An administrator registered on one folder is no
// administrator of another that registered none or someone else.

// The account a read-folder list is made for: the administrator by ID, a special-subject teacher by name.
struct ModeAccount {
    enum class Kind { Admin, SpecialTeacher };
    Kind kind = Kind::Admin;
    QString name;

    bool operator==(const ModeAccount&) const = default;
};

// Keeps of the settings' read data folders those that hold the account with the password: the data folder logged in
// to (its configuration has just checked it), and each other folder whose "ConfigXML.zip" has the account's row (an
// administrator's of the same ID, or the teacher's of the same name) with a password the typed one opens. The list
// is then made for the account.
void KeepOwnReadFolders(const ModeAccount& account, const QString& password);

// The read-folder list was last made for the account: its login needs no new search of the read path.
bool ReadFoldersMadeFor(const ModeAccount& account);

// The class archive lies in one of the settings' read data folders.
bool InReadFolders(const QString& archive);

}  // namespace accounts
