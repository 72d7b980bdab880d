#pragma once

class QWidget;

namespace app {
class LoginScreen;
}

namespace accounts {

// The data-folder dialog run from the login screen: afterwards the main frame comes to the front and the screen
// lists the classes afresh and resets; when the local-copy setting changed, the main frame is closed and the
// program ends. The dialog's result.
int RunDataFolderChange(QWidget* parent, app::LoginScreen& screen);

// Before the login screen goes on to what needs the data folder: true when it is usable (DataFolderCheck), or when
// the user chose to change it and the data-folder dialog then changed it and the program goes on.
bool VerifyDataFolder(QWidget* parent, app::LoginScreen& screen);

}  // namespace accounts
