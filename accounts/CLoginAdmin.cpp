/*
 * Checks the administrator's password against the configuration archive and, when it matches,
 * collects the read-data folders before ending the dialog. OnLogin goes through its checks in a
 * fixed order: reload the configuration, compare the ID shown, compare the password. The first one
 * that fails returns with the dialog still open. Printing the contact sheet is a side path that
 * depends on the printer handed to the constructor.
 */
#include "accounts/CLoginAdmin.h"
#include "accounts/CContactSheetPrinter.h"

#include "accounts/AccountLogin.h"
#include "accounts/AccountLoginIds.h"
#include "accounts/AccountNames.h"
#include "accounts/ClassInfo.h"
#include "accounts/ContactSheetData.h"
#include "accounts/LoginSteps.h"
#include "app/ControlFonts.h"
#include "app/FrameResources.h"
#include "classdata/SecretChecks.h"
#include "common/ConfigPaths.h"
#include "platform/ui/CharacterLimit.h"
#include "platform/ui/Notifications.h"

#include <QLineEdit>

namespace accounts {

using namespace accountlogin;

CLoginAdmin::CLoginAdmin(QWidget* parent, CContactSheetPrinter* contactSheet)
    : AccountDialog(kAdminLoginDialog, parent), m_contactSheet(contactSheet) {}

bool CLoginAdmin::onInitDialog() {
    m_cancelButton.SubclassDlgItem(kAdminCancelButton, this);
    m_loginButton.SubclassDlgItem(kAdminLoginButton, this);
    m_contactSheetButton.SubclassDlgItem(kAdminContactSheetButton, this);
    enableItem(kAdminContactSheetButton, m_contactSheet != nullptr);
    app::ApplyControlFonts(*this, {{kAdminGroup, app::kBoldDialogFont},
                                   {kAdminIdCaption, app::kBoldDialogFont},
                                   {kAdminPasswordCaption, app::kBoldDialogFont},
                                   {kAdminIdDisplay, app::kRegularDialogFont},
                                   {kAdminPasswordEdit, app::kRegularDialogFont}});
    platform::ui::limitCharacters(*itemAs<QLineEdit>(kAdminPasswordEdit), accounts::kPasswordLength);
    // A value that cannot be read leaves the ID display empty instead of stopping the dialog.
    setItemText(kAdminIdDisplay, classdata::ReadXmlValue(tables::kAdmin, fields::kAdminName, {},
                                                         common::GetConfigArchivePath(), documents::kConfigXml)
                                     .value_or(QString()));
    watchKeys();
    return true;
}

void CLoginAdmin::onCommand(int id, int code) {
    if (code != platform::ui::BN_CLICKED) {
        return;
    }
    if (id == kAdminLoginButton) {
        OnLogin();
    } else if (id == kAdminContactSheetButton) {
        OnPrintContactSheet();
    } else if (id == kAdminCancelButton) {
        endDialog(kAccountDialogCancelled);
    }
}

void CLoginAdmin::OnLogin() {
    const QString archive = common::GetConfigArchivePath();
    const QString id = itemText(kAdminIdDisplay);
    const QString password = itemText(kAdminPasswordEdit);
    // The reload comes before both checks, so that they are not made when it fails.
    if (!ReloadConfiguration()) {
        return;
    }
    // The ID shown must still be the registered one.
    if (!classdata::CheckStoredValue(archive, id, documents::kConfigXml, tables::kAdmin, fields::kAdminName)) {
        RefuseAccountPassword(this, 0, {});
        return;
    }
    // Only this refusal looks up the secret question; the one for a changed ID passes 0 instead.
    if (!classdata::CheckAdminPassword(archive, password)) {
        RefuseAccountPassword(this, classdata::OfferedSecretQuestion(classdata::SecretOwner::Admin(archive)), {});
        return;
    }
    // The dialog takes no input while the folders are collected, so a second Enter or click cannot
    // start another login meanwhile.
    setEnabled(false);
    CollectReadDataFoldersAtLogin({ModeAccount::Kind::Admin, id}, password);
    setEnabled(true);
    endDialog(kAccountDialogDone);
}

void CLoginAdmin::OnPrintContactSheet() {
    if (!m_contactSheet) {
        return;
    }
    setEnabled(false);
    // The texts are gathered on each press and must be set before Print.
    m_contactSheet->SetTexts(AdminContactSheetTexts());
    m_contactSheet->Print();
    setEnabled(true);
}

}  // namespace accounts
