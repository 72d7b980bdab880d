#include "accounts/DataFolderCheck.h"

#include "accounts/CChangeDataFolderDlg.h"
#include "accounts/DataFolderIds.h"
#include "app/CMainFrame.h"
#include "app/LoginScreen.h"
#include "classdata/ClassArchiveQueries.h"
#include "common/CConfig.h"
#include "common/ConfigPaths.h"
#include "common/Product.h"
#include "platform/fs/FolderAccess.h"
#include "platform/ui/Prompts.h"

#include <QDir>

namespace accounts {

namespace {

constexpr int kConfigArchiveDbCode = 1;

}  // namespace

QString DataFolderQuestion(platform::fs::FolderAccess access, const QString& folder) {
    const QString shown = QDir::toNativeSeparators(folder);
    switch (access) {
        case platform::fs::FolderAccess::Unreadable:
            return QString::fromUtf16(datafolder::kDataFolderUnreadableQuestion).arg(shown);
        case platform::fs::FolderAccess::Unwritable:
            return QString::fromUtf16(datafolder::kDataFolderUnwritableQuestion).arg(shown);
        default:
            return QString::fromUtf16(datafolder::kDataFolderMissingQuestion);
    }
}

int RunDataFolderChange(QWidget* parent, app::LoginScreen& screen) {
    const bool localCopy = app::GetConfig().localCopy();
    CChangeDataFolderDlg dialog(parent);
    const int result = dialog.doModal();
    app::CMainFrame* frame = app::GetMainFrame();
    if (frame) {
        frame->activateWindow();
        frame->raise();
    }
    // A new local-copy setting takes effect at the next start: the program ends without reading the archives again
    // the way this run no longer can (each would look damaged).
    if (frame && app::GetConfig().localCopy() != localCopy) {
        frame->close();
        return result;
    }
    screen.RefreshClassList();
    screen.ResetLogin();
    return result;
}

bool VerifyDataFolder(QWidget* parent, app::LoginScreen& screen) {
    const QString folder = QDir::cleanPath(app::GetConfig().dataPaths().dataFolder);
    const platform::fs::FolderAccess access = platform::fs::folderAccess(folder);
    if (access == platform::fs::FolderAccess::Usable &&
        store::CheckArchiveDbCode(app::GetConfigArchivePath(), kConfigArchiveDbCode)) {
        return true;
    }
    if (platform::ui::messageBox(parent, DataFolderQuestion(access, folder), app::productTitle(),
                                 platform::ui::MessageIcon::Question,
                                 platform::ui::MessageButtons::YesNo) != platform::ui::IDYES) {
        return false;
    }
    const bool localCopy = app::GetConfig().localCopy();
    const int result = RunDataFolderChange(parent, screen);
    // The user agreed that the program ends for a new local-copy setting: nothing more runs.
    return result == platform::ui::IDOK && app::GetConfig().localCopy() == localCopy;
}

}  // namespace accounts
