#include "accounts/DataFolderChange.h"

#include "accounts/CChangeDataFolderDlg.h"
#include "accounts/DataFolderCheck.h"
#include "app/CMainFrame.h"
#include "app/LoginScreen.h"
#include "common/CConfig.h"
#include "platform/ui/Prompts.h"

namespace accounts {

int RunDataFolderChange(QWidget* parent, app::LoginScreen& screen) {
    const bool localCopy = common::GetConfig().localCopy();
    CChangeDataFolderDlg dialog(parent);
    const int result = dialog.doModal();
    app::CMainFrame* frame = app::GetMainFrame();
    if (frame) {
        frame->activateWindow();
        frame->raise();
    }
    // A new local-copy setting takes effect at the next start: the program ends without reading the archives again
    // the way this run no longer can (each would look damaged).
    if (frame && common::GetConfig().localCopy() != localCopy) {
        frame->close();
        return result;
    }
    screen.RefreshClassList();
    screen.ResetLogin();
    return result;
}

bool VerifyDataFolder(QWidget* parent, app::LoginScreen& screen) {
    const platform::fs::FolderAccess found = CheckDataFolder();
    if (found == platform::fs::FolderAccess::Usable) {
        return true;
    }
    if (!AskForAnotherDataFolder(found)) {
        return false;
    }
    const bool localCopy = common::GetConfig().localCopy();
    const int result = RunDataFolderChange(parent, screen);
    // The user agreed that the program ends for a new local-copy setting: nothing more runs.
    return result == platform::ui::IDOK && common::GetConfig().localCopy() == localCopy;
}

}  // namespace accounts
