#pragma once

#include "platform/fs/FolderAccess.h"

#include <QString>

class QWidget;

namespace app {
class LoginScreen;
}

namespace accounts {

// The data-folder dialog run from the login screen: afterwards the main frame comes to the front and the screen
// lists the classes afresh and resets; when the local-copy setting changed, the main frame is closed and the
// program ends. The dialog's result.
int RunDataFolderChange(QWidget* parent, app::LoginScreen& screen);

// The data folder is usable when it can be listed and written and its "ConfigXML.zip" exists, is a .zip and is the
// configuration archive (DB code 1). Otherwise the user is told why (a folder that is there but cannot be read or
// written, with its path) and asked whether to choose another data folder: true only when the data-folder dialog
// then changed it and the program goes on.
bool VerifyDataFolder(QWidget* parent, app::LoginScreen& screen);

// The question of that check for a folder found so.
QString DataFolderQuestion(platform::fs::FolderAccess access, const QString& folder);

}  // namespace accounts
