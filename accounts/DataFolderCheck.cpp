#include "accounts/DataFolderCheck.h"

#include "app/common/ConfigPaths.h"
#include "platform/ui/AppMessageBox.h"
#include "store/access/ClassArchiveQueries.h"

namespace accounts {

namespace {

constexpr int kConfigArchiveDbCode = 1;
// The offer to choose another data folder comes with the data-folder dialog; until then the user is told only.
constexpr char16_t kDataFolderMissing[] = u"データフォルダが見つかりません。";

}  // namespace

bool CheckDataFolder() {
    const QString archive = app::GetConfigArchivePath();
    if (store::CheckArchiveDbCode(archive, kConfigArchiveDbCode)) {
        return true;
    }
    platform::ui::appMessageBox(QString::fromUtf16(kDataFolderMissing));
    return false;
}

}  // namespace accounts
