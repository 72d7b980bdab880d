// The entrances of the administrator and the special-subject teachers: their logins and account dialogs.
#include "accounts/AccountDialog.h"
#include "accounts/AccountLogin.h"
#include "accounts/CChangeAdmin.h"
#include "accounts/CChangeSpecialSubject.h"
#include "accounts/CContactSheetPrinter.h"
#include "accounts/CLoginAdmin.h"
#include "accounts/CLoginBase.h"
#include "accounts/CLoginSpecialSubject.h"
#include "accounts/CNewAdminBase.h"
#include "accounts/LoginScreenIds.h"
#include "app/PathChecks.h"
#include "common/CConfig.h"
#include "common/MessageCaptions.h"
#include "platform/ui/Prompts.h"

namespace accounts {

using namespace login;

// Only tells the user. Each caller then leaves its mode itself, by clearing administrator mode or
// through OnSpecialLogout.
void CLoginBase::tellAccountsNotWritten() {
    platform::ui::messageBox(this, QString::fromUtf16(kLeaveModeMessage), QString::fromUtf16(common::kErrorCaption),
                             platform::ui::MessageIcon::Exclamation);
}

void CLoginBase::OnAdminLogin() {
    setEnabled(false);
    CLoginAdmin dialog(this, m_contactSheet.get());
    if (dialog.doModal() == kAccountDialogDone) {
        // The mode is set before the screen is rebuilt, because the entrances shown and the
        // classes listed both follow from it.
        common::GetConfig().setAdminMode(true);
        ResetLogin();
        RefreshClassList();
    }
    setEnabled(true);
}

void CLoginBase::OnAdminRegister() {
    // A reload that fails ends the command before any button changes.
    if (!ReloadConfiguration()) {
        return;
    }
    // The button may stand from before another copy registered one: the folder's administrator decides from now on.
    if (isAdminRegistered()) {
        ShowModeButtons();
        return;
    }
    CNewAdminBase dialog(this);
    // Hidden, not disabled: a data folder without an administrator brings the registration back.
    if (dialog.doModal() == kAccountDialogDone) {
        // Registering does not log in: the mode stays as it was and only the two buttons trade
        // places, so the new administrator still goes through OnAdminLogin.
        showItem(kAdminRegisterButton, false);
        showItem(kAdminLoginButton, true);
    }
}

void CLoginBase::OnAdminSettings() {
    CChangeAdmin dialog(this);
    // Only the not-written result has consequences here; after any other the mode and the list
    // stay as they are.
    if (dialog.doModal() == kAccountNotWritten) {
        tellAccountsNotWritten();
        common::GetConfig().setAdminMode(false);
        ResetLogin();
        RefreshClassList();
    }
}

void CLoginBase::OnSpecialSubjectSettings() {
    CChangeSpecialSubject dialog(m_classes, this);
    if (dialog.doModal() == kAccountNotWritten) {
        tellAccountsNotWritten();
        // It is administrator mode that ends here too, although the dialog deals with the
        // special-subject teachers.
        common::GetConfig().setAdminMode(false);
        ResetLogin();
        RefreshClassList();
    }
}

void CLoginBase::OnSpecialLogin() {
    setEnabled(false);
    CLoginSpecialSubject dialog(m_classes, this, m_contactSheet.get());
    if (dialog.doModal() == kAccountDialogDone) {
        // The dialog has already stored the teacher's name in the configuration, so only the mode
        // is left to switch.
        common::GetConfig().setSpecialTeacherMode(true);
        ResetLogin();
        RefreshClassList();
    }
    setEnabled(true);
}

void CLoginBase::OnSpecialTeacherSettings() {
    CChangeSpTeacher dialog(m_classes, common::GetConfig().specialTeacherName(), this);
    if (dialog.doModal() == kAccountNotWritten) {
        tellAccountsNotWritten();
        OnSpecialLogout();
    }
    // Runs whatever the dialog returned, unlike after the administrator's dialogs above.
    ResetLogin();
    RefreshClassList();
}

}  // namespace accounts
