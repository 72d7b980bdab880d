// The login to the chosen class and leaving the program.
#include "accounts/AccountNames.h"
#include "accounts/CContactSheetPrinter.h"
#include "accounts/CLoginBase.h"
#include "accounts/CSecretQ.h"
#include "accounts/ClassArchiveCheck.h"
#include "accounts/ClassReadInPassing.h"
#include "accounts/ContextLoaders.h"
#include "accounts/LoginScreenIds.h"
#include "accounts/ReadFolderRights.h"
#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CShellState.h"
#include "app/PathChecks.h"
#include "app/WindowTitles.h"
#include "classcontext/CClassContext.h"
#include "classdata/SecretChecks.h"
#include "common/CConfig.h"
#include "common/ConfigPaths.h"
#include "common/MessageCaptions.h"
#include "common/PathNames.h"
#include "common/Product.h"
#include "platform/ui/AppMessageBox.h"
#include "platform/ui/Prompts.h"
#include "settings/LanguagePartThresholds.h"
#include "settings/ReviewPrintThresholds.h"
#include "store/Backups.h"
#include "store/MyXmlRWApp.h"

namespace accounts {

using namespace login;
using platform::ui::MessageButtons;
using platform::ui::MessageIcon;

void CLoginBase::OnLogin() {
    const QString password = itemText(kPasswordEdit);
    const _stClassInfo* selected = selectedClass();
    if (!selected) {
        platform::ui::messageBox(this, QString::fromUtf16(kChooseClassMessage), common::productTitle(),
                                 MessageIcon::Information);
        return;
    }
    // A copy: the list is rebuilt on the way.
    const _stClassInfo record = *selected;
    const ClassReadInPassing read(record.archivePath);
    if (const ClassArchiveCheck check = CheckClassArchive(record.archivePath); check != ClassArchiveCheck::Readable) {
        platform::ui::messageBox(this, ClassArchiveRefusalMessage(check, record.archivePath), common::productTitle());
        RefreshClassList();
        return;
    }
    const common::CConfig& config = common::GetConfig();
    const bool mode = config.adminMode() || config.specialTeacherMode();
    // The administrator and the special-subject teachers open without a class password only the classes of the data
    // folders that hold their account.
    if (mode && !InReadFolders(record.archivePath)) {
        platform::ui::messageBox(this, QString::fromUtf16(kWrongPasswordMessage),
                                 QString::fromUtf16(common::kPasswordErrorCaption));
        return;
    }
    if (!mode && !classdata::CheckClassPassword(record.archivePath, password)) {
        refuseWrongPassword(record);
        return;
    }
    // The class is read before the menu comes up, so a class that cannot be read leaves the login screen as it was.
    if (!OpenSelectedClass(record)) {
        return;
    }
    app::CMainFrame* frame = app::GetMainFrame();
    if (frame) {
        frame->SwitchView(app::kMainView);
    }
    if (app::CShellState* shell = app::GetShellState()) {
        if (app::CMainBase* menu = shell->mainMenu()) {
            menu->SetupAfterLogin(true);
        }
    }
    app::SetClassTitle(record.grade, record.className, record.teacherName);
    ResetLogin();
}

void CLoginBase::refuseWrongPassword(const _stClassInfo& record) {
    const int question = classdata::OfferedSecretQuestion(classdata::SecretOwner::OfClass(record.archivePath));
    if (question < 0) {
        platform::ui::messageBox(this, QString::fromUtf16(kClassUnreadableMessage), common::productTitle());
        RefreshClassList();
        return;
    }
    const QString caption = QString::fromUtf16(common::kPasswordErrorCaption);
    if (question == 0) {
        platform::ui::messageBox(this, QString::fromUtf16(kWrongPasswordMessage), caption);
        return;
    }
    if (platform::ui::messageBox(this, QString::fromUtf16(kOfferSecretQuestionMessage), caption, MessageIcon::None,
                                 MessageButtons::YesNo) == platform::ui::IDYES) {
        CSecretQ dialog(record, this);
        dialog.doModal();
    }
}

bool CLoginBase::OpenSelectedClass(const _stClassInfo& record) {
    app::CMainFrame* frame = app::GetMainFrame();
    if (!frame) {
        return false;
    }
    classcontext::CClassContext& context = frame->ClassContext();
    const common::CConfig& config = common::GetConfig();
    // A class made with earlier masters gets 国語's 言葉 and 漢字 thresholds and the review prints' term-end rows at
    // its teacher's login; the reports need them.
    const bool ownClass = !config.adminMode() && !config.specialTeacherMode() && !IsExternalWork();
    if (ownClass && !settings::RepairLanguagePartThresholds(record.archivePath)) {
        // The save has told the user and left the class as it is stored: it opens all the same, and the next login
        // tries again.
    }
    if (ownClass && !settings::RepairReviewPrintThresholds(record.archivePath)) {
        // As above.
    }
    // A class left without its logout lets go of its documents here.
    if (context.archivePath() != record.archivePath) {
        context.ReleaseDocuments();
    }
    context.SetArchivePath(record.archivePath);
    context.SetExternalWork(IsExternalWork());
    context.ForgetRememberedUnit();
    if (!context.Reload(false)) {
        context.ReleaseDocuments();
        context.SetArchivePath({});
        return false;
    }
    return true;
}

void CLoginBase::OnExit() {
    app::CMainFrame* frame = app::GetMainFrame();
    if (frame && frame->ClassContext().configSaved() && !IsExternalWork()) {
        const common::CConfig& config = common::GetConfig();
        if (store::RotateBackups(common::GetConfigArchivePath(), config.dataPaths().autoBackupFolder,
                                 QString::fromUtf16(kConfigBackupBaseName), config.autoBackupGenerations()) != 0) {
            platform::ui::appMessageBox(QString::fromUtf16(kAutoBackupFailedMessage), MessageButtons::Ok,
                                        MessageIcon::Exclamation);
        }
    }
    if (frame) {
        frame->close();
    }
}

void CLoginBase::OnPrintContactSheet() {
    const _stClassInfo* selected = selectedClass();
    if (!selected) {
        platform::ui::messageBox(this, QString::fromUtf16(kChooseClassMessage),
                                 QString::fromUtf16(common::kErrorCaption), MessageIcon::Information);
        return;
    }
    const ClassReadInPassing read(selected->archivePath);
    // A class whose settings cannot be read prints nothing.
    if (m_contactSheet && m_contactSheet->LoadClass(selected->archivePath)) {
        m_contactSheet->Print();
    }
}

}  // namespace accounts
