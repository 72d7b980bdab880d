/*
 * Asks for the password of one class and reports the outcome as the dialog's result; nothing is
 * deleted here, the caller acts on IDOK or IDCANCEL. A click on the delete button reaches OnDelete
 * through onCommand, while Enter reaches it through onOK. Only a matching password ends the dialog
 * with IDOK, and a mismatch leaves it open for another try.
 */
#include "accounts/CDeleteClass.h"

#include "accounts/CSecretQ.h"
#include "accounts/ClassDeleteIds.h"
#include "accounts/LoginScreenIds.h"
#include "app/ControlFonts.h"
#include "app/FrameResources.h"
#include "classdata/SecretChecks.h"
#include "common/MessageCaptions.h"
#include "platform/ui/CharacterLimit.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"

#include <QLineEdit>

namespace accounts {

using namespace classdelete;
using platform::ui::MessageButtons;
using platform::ui::MessageIcon;

namespace {

constexpr app::ControlFont kDeleteFonts[] = {{kDeleteGroup, app::kBoldDialogFont},
                                             {kDeletePasswordCaption, app::kRegularDialogFont},
                                             {kDeleteExplanation, app::kRegularDialogFont},
                                             {kDeletePassword, app::kRegularDialogFont}};

}  // namespace

CDeleteClass::CDeleteClass(const _stClassInfo& record, QWidget* parent)
    : Dialog(kDeleteDialog, platform::ui::WindowKind::Dialog, parent), m_record(record) {}

bool CDeleteClass::onInitDialog() {
    m_cancelButton.SubclassDlgItem(kDeleteCancelButton, this);
    m_deleteButton.SubclassDlgItem(kDeleteButton, this);
    app::ApplyControlFonts(*this, kDeleteFonts);
    if (auto* password = itemAs<QLineEdit>(kDeletePassword)) {
        platform::ui::limitCharacters(*password, accounts::kPasswordLength);
    }
    return true;
}

void CDeleteClass::onCommand(int id, int code) {
    if (code != platform::ui::BN_CLICKED) {
        return;
    }
    if (id == kDeleteButton) {
        OnDelete();
    } else if (id == kDeleteCancelButton) {
        endDialog(platform::ui::IDCANCEL);
    }
}

void CDeleteClass::OnDelete() {
    if (classdata::CheckClassPassword(m_record.archivePath, itemText(kDeletePassword))) {
        endDialog(platform::ui::IDOK);
        return;
    }
    // The question is looked up only after a mismatch. 0 gives the plain wrong-password message, a
    // positive number offers the secret question, and a negative one shows nothing from here.
    const int question = classdata::OfferedSecretQuestion(classdata::SecretOwner::OfClass(m_record.archivePath));
    const QString caption = QString::fromUtf16(common::kPasswordErrorCaption);
    if (question == 0) {
        platform::ui::messageBox(this, QString::fromUtf16(login::kWrongPasswordMessage), caption);
    } else if (question > 0 &&
               platform::ui::messageBox(this, QString::fromUtf16(login::kOfferSecretQuestionMessage), caption,
                                        MessageIcon::None, MessageButtons::YesNo) == platform::ui::IDYES) {
        // The result of the secret-question dialog is not used: whatever happens in it, this
        // dialog stays open and the password must still be typed to get IDOK.
        CSecretQ secret(m_record, this);
        secret.doModal();
    }
}

}  // namespace accounts
