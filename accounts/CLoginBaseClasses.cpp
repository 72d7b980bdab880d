// The login screen's entrances to deleting and restoring a class and to the data folders.
#include "accounts/AccountNames.h"
#include "accounts/CChangeDataFolderDlg.h"
#include "accounts/CDeleteClass.h"
#include "accounts/CLoginBase.h"
#include "accounts/CNewClsWait.h"
#include "accounts/CRestoreCls.h"
#include "accounts/ClassCreationTexts.h"
#include "accounts/ClassDeleteIds.h"
#include "accounts/ClassReadInPassing.h"
#include "accounts/ClassRegistration.h"
#include "accounts/ClassSettingAccess.h"
#include "accounts/DataFolderChange.h"
#include "accounts/LoginScreenIds.h"
#include "app/CMainFrame.h"
#include "classcontext/ClassRecords.h"
#include "classdata/CRecordsetHolder.h"
#include "classdata/ClassArchiveQueries.h"
#include "common/MessageCaptions.h"
#include "common/PathNames.h"
#include "common/Product.h"
#include "platform/fs/FileAccessWait.h"
#include "platform/ui/AppMessageBox.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "store/Backups.h"

namespace accounts {

using namespace classdelete;
using platform::ui::MessageButtons;
using platform::ui::MessageIcon;

namespace {

void bringFrameToFront() {
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        frame->activateWindow();
        frame->raise();
    }
}

// The format's lowest-numbered placeholder takes the grade and the next one the class name.
// Anything but OK counts as a refusal.
bool confirmed(QWidget* parent, const char16_t* format, const _stClassInfo& record) {
    return platform::ui::messageBox(parent, QString::fromUtf16(format).arg(record.grade).arg(record.className),
                                    QString::fromUtf16(common::kDeleteCaption), MessageIcon::None,
                                    MessageButtons::OkCancel) == platform::ui::IDOK;
}

}  // namespace

// Works in three stages: the archive is checked to hold a class, then the password and two
// confirmations are asked for, and only then are connections closed and files removed. Leaving at
// the password or at either confirmation changes nothing on disk.
void CLoginBase::OnDeleteClass() {
    const _stClassInfo* selected = selectedClass();
    if (!selected) {
        platform::ui::messageBox(this, QString::fromUtf16(login::kChooseClassMessage), common::productTitle(),
                                 MessageIcon::Information);
        return;
    }
    // A copy: the list is rebuilt on the way. The archive is the file the class list found, never a path read
    // from inside an archive.
    const _stClassInfo record = *selected;
    const QString& archive = record.archivePath;
    const ClassReadInPassing read(archive);
    // The order matters: the database code is read only from a file that exists and has the zip
    // extension. A file failing any of the three tests is not deleted as a class; the user may
    // only take it off the list.
    if (!common::FileExists(archive) || !common::HasZipExtension(archive) ||
        classdata::ReadDbCode(archive) != kClassArchiveDbCode) {
        if (platform::ui::messageBox(this, QString::fromUtf16(kClassMissingQuestion),
                                     QString::fromUtf16(kRemoveFromListCaption), MessageIcon::Question,
                                     MessageButtons::YesNo) == platform::ui::IDYES) {
            // The list is made of the files of the data folder: a file that is there but holds no class leaves it
            // only when it is set aside, kept whole for whoever may still rescue something from it.
            if (common::FileExists(archive) && !SetArchiveAside(archive)) {
                // The list is rebuilt below even after this failure, so it shows what the data
                // folder really holds.
                platform::ui::appMessageBox(QString::fromUtf16(kArchiveNotDeletedMessage), MessageButtons::Ok,
                                            MessageIcon::Stop);
            }
            ResetLogin();
            RefreshClassList();
        }
        return;
    }
    // The tests stop at the first refusal: without the right password neither confirmation
    // appears, and without the first confirmation the second does not.
    CDeleteClass passwordDialog(record, this);
    if (passwordDialog.doModal() != platform::ui::IDOK || !confirmed(this, kFirstConfirmation, record) ||
        !confirmed(this, kSecondConfirmation, record)) {
        return;
    }
    CNewClsWait wait;
    wait.message = QString::fromUtf16(kDeletingMessage);
    wait.Create(this);
    const platform::ui::WaitCursor busy;
    // The program's own open connections could keep the archive in use, so they are closed before
    // deleteClassFiles waits for access to it.
    classdata::CloseAllDbConnections();
    if (!deleteClassFiles(record)) {
        // No refresh here: deleteClassFiles rebuilds the list itself where a removal was tried and
        // failed, and its earlier exits have removed nothing.
        wait.hide();
        return;
    }
    ResetLogin();
    RefreshClassList();
    wait.hide();
}

bool CLoginBase::deleteClassFiles(const _stClassInfo& record) {
    const QString& archive = record.archivePath;
    // Access is asked for twice, here before the setting is read and again right before the
    // removal, because the file can be taken by someone else in between.
    if (!platform::fs::waitFileAccessible(archive, 1)) {
        platform::ui::appMessageBox(QString::fromUtf16(kInUseMessage));
        return false;
    }
    // Read before anything is removed: the backups to delete are the class's own setting.
    classcontext::_stClassSetting setting;
    // Only an unreadable setting stops the deletion, since it would then be unknown whether there
    // are backups and where. With any other result the work goes on with what the setting object
    // holds.
    if (ReadClassSetting(archive, setting) == RowRead::Unreadable) {
        return false;
    }
    if (!platform::fs::waitFileAccessible(archive)) {
        platform::ui::appMessageBox(QString::fromUtf16(kDatabaseLockedMessage), MessageButtons::Ok, MessageIcon::Stop);
        return false;
    }
    if (!RemoveClassArchive(archive)) {
        platform::ui::appMessageBox(QString::fromUtf16(kArchiveNotDeletedMessage), MessageButtons::Ok,
                                    MessageIcon::Stop);
        // The list is rebuilt so that it matches the folder after the failed attempt.
        RefreshClassList();
        return false;
    }
    // The backups go last and are found by the archive's file name in the class's own backup
    // folder. A failure here is told but still counts as success: the archive is already gone, so
    // OnDeleteClass has to rebuild the list.
    if (setting.autoBackup && !store::DeleteBackups(setting.autoBackupFolder, GetFileNameFromPath(archive, true))) {
        platform::ui::appMessageBox(QString::fromUtf16(kBackupsNotDeletedMessage), MessageButtons::Ok,
                                    MessageIcon::Exclamation);
    }
    return true;
}

void CLoginBase::OnRestoreClass() {
    if (!VerifyDataFolder(this, *this)) {
        return;
    }
    CRestoreCls dialog(this);
    // The result is not looked at: the screen is rebuilt even after a cancelled restore.
    dialog.doModal();
    ResetLogin();
    RefreshClassList();
}

void CLoginBase::OnChangeDataFolder() {
    RunDataFolderChange(this, *this);
}

void CLoginBase::OnReadClassFolders() {
    CChangeDataFolderAdmin dialog(this, m_classList);
    dialog.doModal();
    // The main window is brought forward again once the modal dialog has closed, and the list is
    // then rebuilt whatever the dialog returned.
    bringFrameToFront();
    RefreshClassList();
    ResetLogin();
}

}  // namespace accounts
