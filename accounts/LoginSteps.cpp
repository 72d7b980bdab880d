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
    _stClassInfo account;
    account.archivePath = common::GetConfigArchivePath();
    account.secretQuestionCode = questionCode;
    CSecretQAdmin dialog(account, teacherName, teacherClasses, owner);
    dialog.doModal();
}

void CollectReadDataFoldersAtLogin() {
    const platform::ui::WaitCursor wait;
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        CollectReadDataFoldersOnce(frame->ClassList());
    } else {
        CDbClassList classList;
        CollectReadDataFoldersOnce(classList);
    }
}

}  // namespace accounts
