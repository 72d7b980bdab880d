/*
 * Holds the steps shared by the two account logins: rereading the configuration, gathering data
 * folders once a password is accepted, and reacting to a wrong one. The functions do not call each
 * other; the login dialogs choose the moment for each.
 */
#include "accounts/AccountLogin.h"

#include "accounts/AccountLoginIds.h"
#include "accounts/AccountNames.h"
#include "accounts/CDbClassList.h"
#include "accounts/LoginScreenIds.h"
#include "app/PathChecks.h"
#include "common/CConfig.h"
#include "common/ConfigPaths.h"
#include "common/MessageCaptions.h"
#include "platform/notices/Notices.h"
#include "store/GetDocument.h"
#include "store/MyXmlRWApp.h"

namespace accounts {

using platform::notices::MessageButtons;
using platform::notices::MessageIcon;

bool ReloadConfiguration() {
    // The special-subject teacher's and the administrator's login read again what the class login reads again: an
    // account change refused after another copy's save of a class list is refused no more.
    store::ReadAgainAtLogin();
    if (store::MyXmlRWApp::ReLoadXML(common::GetConfigArchivePath(), documents::kConfigXml)) {
        return true;
    }
    platform::notices::tell(QString::fromUtf16(accountlogin::kConfigUnreadableMessage),
                            QString::fromUtf16(common::kErrorCaption));
    return false;
}

void CollectOwnReadDataFolders(CDbClassList& classList, const ModeAccount& account, const QString& password) {
    const common::CConfig& config = common::GetConfig();
    // A new search is skipped when folders are known and were found for this same account.
    // KeepOwnReadFolders runs in either case, so the folders are narrowed to the account's own
    // even without a search.
    if (config.readDataFolders().isEmpty() || !ReadFoldersMadeFor(account)) {
        classList.CollectReadDataFolders(config.adminReadPath());
    }
    KeepOwnReadFolders(account, password);
}

bool OfferSecretQuestion(int questionCode) {
    if (questionCode < 0) {
        return false;
    }
    const QString caption = QString::fromUtf16(common::kPasswordErrorCaption);
    // Zero means no question is set: the user is only told, and false keeps the caller from going
    // on to a new password.
    if (questionCode == 0) {
        platform::notices::tell(QString::fromUtf16(login::kWrongPasswordMessage), caption);
        return false;
    }
    // Only an explicit Yes counts as taking the offer.
    return platform::notices::tell(QString::fromUtf16(login::kOfferSecretQuestionMessage), caption, MessageIcon::None,
                                   MessageButtons::YesNo) == platform::notices::IDYES;
}

}  // namespace accounts
