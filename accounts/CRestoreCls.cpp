/*
 * Runs the dialog that brings a class back from a backup archive. Browsing only fills the path
 * field. The restore reads that field afresh, so a typed path and a picked one pass the same
 * tests: length, archive bounds, DB code, and only then the restore itself. A path that is too
 * long and a restore that fails leave the dialog open, while an archive refused by the checks ends
 * it.
 */
#include "accounts/CRestoreCls.h"

#include "accounts/ClassCreationTexts.h"
#include "accounts/ClassDeleteIds.h"
#include "accounts/ClassRegistration.h"
#include "app/CommonDialogs.h"
#include "app/ControlFonts.h"
#include "app/FrameResources.h"
#include "app/PathChecks.h"
#include "classdata/ClassArchiveQueries.h"
#include "common/MessageCaptions.h"
#include "common/Product.h"
#include "platform/ui/CharacterLimit.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "store/ArchiveBounds.h"

#include <QLineEdit>

namespace accounts {

using namespace classdelete;
using platform::ui::MessageIcon;

namespace {

constexpr app::ControlFont kRestoreFonts[] = {{kRestoreGroup, app::kBoldDialogFont},
                                              {kRestorePathCaption, app::kBoldDialogFont},
                                              {kRestoreBrowseButton, app::kBoldDialogFont},
                                              {kRestoreExplanation, app::kRegularDialogFont},
                                              {kRestorePath, app::kRegularDialogFont}};

}  // namespace

CRestoreCls::CRestoreCls(QWidget* parent) : Dialog(kRestoreDialog, platform::ui::WindowKind::Dialog, parent) {}

bool CRestoreCls::onInitDialog() {
    m_browseButton.SubclassDlgItem(kRestoreBrowseButton, this);
    m_restoreButton.SubclassDlgItem(kRestoreButton, this);
    m_cancelButton.SubclassDlgItem(kRestoreCancelButton, this);
    app::ApplyControlFonts(*this, kRestoreFonts);
    if (auto* path = itemAs<QLineEdit>(kRestorePath)) {
        platform::ui::limitCharacters(*path, app::kMaxFolderPathLength);
    }
    return true;
}

void CRestoreCls::onCommand(int id, int code) {
    if (code != platform::ui::BN_CLICKED) {
        return;
    }
    switch (id) {
        case kRestoreBrowseButton:
            OnBrowse();
            break;
        case kRestoreButton:
            OnRestore();
            break;
        case kRestoreCancelButton:
            endDialog(platform::ui::IDCANCEL);
            break;
        default:
            break;
    }
}

void CRestoreCls::OnBrowse() {
    // The text now in the field goes in with the request; when no file is chosen there is no value
    // and the field keeps what it had.
    if (const auto chosen =
            app::ShowZipFileDialog(this, QString::fromUtf16(kOpenFileTitle), true, itemText(kRestorePath), {}, {})) {
        platform::ui::showPickedPath(itemAs<QLineEdit>(kRestorePath), *chosen);
    }
}

void CRestoreCls::OnRestore() {
    const QString path = itemText(kRestorePath);
    // Tested here as well as limited in the field, so the rule holds however the text got there. A
    // path of exactly kMaxFolderPathLength characters passes, and one more is refused with the
    // dialog left open.
    if (path.size() > app::kMaxFolderPathLength) {
        platform::ui::messageBox(this, QString::fromUtf16(app::kPathTooLongMessage), common::productTitle(),
                                 MessageIcon::Exclamation);
        return;
    }
    // A backup is read whole before anything of it is used: one that inflates past the bounds is named.
    const platform::archive::ArchiveCheck check = store::CheckArchive(path);
    // This comes before ReadDbCode, so an archive beyond the bounds is never asked for its code.
    if (check == platform::archive::ArchiveCheck::TooLarge) {
        platform::ui::messageBox(this, store::ArchiveTooLargeMessage(path), QString::fromUtf16(common::kErrorCaption));
        endDialog(platform::ui::IDOK);
        return;
    }
    // The order matters: for an unreadable archive the left side already decides and ReadDbCode is
    // not called. A readable archive whose code is not 11 gets the same message.
    if (check == platform::archive::ArchiveCheck::Unreadable || classdata::ReadDbCode(path) != kClassArchiveDbCode) {
        platform::ui::messageBox(this, QString::fromUtf16(kRestoreFailedMessage),
                                 QString::fromUtf16(common::kErrorCaption));
        endDialog(platform::ui::IDOK);
        return;
    }
    // While the dialog is disabled, a second click or Enter cannot start another restore. It is
    // enabled again before the result is looked at, so a failed restore leaves a dialog that can
    // still be used.
    setEnabled(false);
    const bool restored = RestoreClassArchive(path);
    setEnabled(true);
    if (restored) {
        platform::ui::messageBox(this, QString::fromUtf16(kRestoredMessage), common::productTitle(),
                                 MessageIcon::Information);
        endDialog(platform::ui::IDOK);
    }
}

}  // namespace accounts
