#include "accounts/AccountLogin.h"

#include "accounts/AccountLoginIds.h"
#include "accounts/AccountNames.h"
#include "accounts/CDbClassList.h"
#include "accounts/CSecretQAdmin.h"
#include "accounts/LoginScreenIds.h"
#include "app/CMainFrame.h"
#include "app/PathChecks.h"
#include "common/CConfig.h"
#include "common/ConfigPaths.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "store/MyXmlRWApp.h"

namespace accounts {

using platform::ui::MessageButtons;
using platform::ui::MessageIcon;

bool ReloadConfiguration(QWidget* owner) {
    if (store::MyXmlRWApp::ReLoadXML(app::GetConfigArchivePath(), documents::kConfigXml)) {
        return true;
    }
    platform::ui::messageBox(owner, QString::fromUtf16(accountlogin::kConfigUnreadableMessage),
                             QString::fromUtf16(app::kErrorCaption));
    return false;
}

void CollectReadDataFoldersOnce() {
    const app::CConfig& config = app::GetConfig();
    if (!config.readDataFolders().isEmpty()) {
        return;
    }
    platform::ui::WaitCursor wait;
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        frame->ClassList().CollectReadDataFolders(config.adminReadPath());
    } else {
        CDbClassList().CollectReadDataFolders(config.adminReadPath());
    }
}

void RefuseAccountPassword(QWidget* owner, int questionCode, const QString& teacherName,
                           const ClassRecords& teacherClasses) {
    if (questionCode < 0) {
        return;
    }
    const QString caption = QString::fromUtf16(login::kPasswordErrorCaption);
    if (questionCode == 0) {
        platform::ui::messageBox(owner, QString::fromUtf16(login::kWrongPasswordMessage), caption);
        return;
    }
    if (platform::ui::messageBox(owner, QString::fromUtf16(login::kOfferSecretQuestionMessage), caption,
                                 MessageIcon::None, MessageButtons::YesNo) != platform::ui::IDYES) {
        return;
    }
    _stClassInfo account;
    account.archivePath = app::GetConfigArchivePath();
    account.secretQuestionCode = questionCode;
    CSecretQAdmin dialog(account, teacherName, teacherClasses, owner);
    dialog.doModal();
}

}  // namespace accounts
