/*
 * Holds what follows a password check at login: a refused password can lead to the secret-question
 * dialog, an accepted one to the search for read data folders.
 */
#include "accounts/LoginSteps.h"

#include "accounts/AccountLogin.h"
#include "accounts/CDbClassList.h"
#include "accounts/CSecretQAdmin.h"
#include "app/CMainFrame.h"
#include "common/ConfigPaths.h"
#include "platform/ui/WaitCursor.h"

namespace accounts {

void RefuseAccountPassword(QWidget* owner, int questionCode, const QString& teacherName,
                           const ClassRecords& teacherClasses) {
    if (!OfferSecretQuestion(questionCode)) {
        return;
    }
    // The account is described by the configuration archive and its question code; the dialog gets
    // no class archive here except through teacherClasses.
    _stClassInfo account;
    account.archivePath = common::GetConfigArchivePath();
    account.secretQuestionCode = questionCode;
    CSecretQAdmin dialog(account, teacherName, teacherClasses, owner);
    dialog.doModal();
}

void CollectReadDataFoldersAtLogin(const ModeAccount& account, const QString& password) {
    const platform::ui::WaitCursor wait;
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        CollectOwnReadDataFolders(frame->ClassList(), account, password);
    } else {
        // Without a main frame the search runs on a local list that ends with this block.
        CDbClassList classList;
        CollectOwnReadDataFolders(classList, account, password);
    }
}

}  // namespace accounts
