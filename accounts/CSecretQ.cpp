/*
 * Lets a user set a new password by answering the stored secret question. The set button or Enter
 * runs one sequence: find the code of the chosen question, check the answer, check the new
 * password, write it, close. Each failing step returns early with the dialog open and the fields
 * untouched, so the user can correct and try again. Whose secret is checked, which passwords are
 * refused and where the new one is written go through virtual methods, so a derived dialog changes
 * those and keeps the sequence.
 */
#include "accounts/CSecretQ.h"

#include "accounts/ClassPasswordReset.h"
#include "app/ControlFonts.h"
#include "app/FrameResources.h"
#include "classdata/SecretChecks.h"
#include "common/MessageCaptions.h"
#include "platform/ui/CharacterLimit.h"
#include "platform/ui/InputMethod.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"

#include <QComboBox>
#include <QLineEdit>

namespace accounts {

namespace {

using namespace secretq;
using platform::ui::MessageIcon;

constexpr app::ControlFont kFonts[] = {{kGroup, app::kBoldDialogFont},
                                       {secretq::kQuestionCaption, app::kBoldDialogFont},
                                       {secretq::kAnswerCaption, app::kBoldDialogFont},
                                       {kSetButton, app::kBoldDialogFont},
                                       {secretq::kCancelButton, app::kBoldDialogFont},
                                       {kNewPasswordGroup, app::kBoldDialogFont},
                                       {secretq::kNewPasswordCaption, app::kBoldDialogFont},
                                       {secretq::kConfirmationCaption, app::kBoldDialogFont},
                                       {kExplanation, app::kRegularDialogFont},
                                       {secretq::kQuestionList, app::kRegularDialogFont},
                                       {secretq::kAnswerEdit, app::kRegularDialogFont},
                                       {secretq::kNewPasswordEdit, app::kRegularDialogFont},
                                       {secretq::kConfirmationEdit, app::kRegularDialogFont}};

}  // namespace

CSecretQ::CSecretQ(const _stClassInfo& account, QWidget* parent)
    : Dialog(kSecretQuestionDialog, platform::ui::WindowKind::Dialog, parent), m_account(account) {}

bool CSecretQ::onInitDialog() {
    m_setButton.SubclassDlgItem(kSetButton, this);
    m_cancelButton.SubclassDlgItem(secretq::kCancelButton, this);
    app::ApplyControlFonts(*this, kFonts);

    // Kept for the life of the dialog: the list receives only the texts, and chosenQuestionCode
    // looks the code up here again.
    m_questions = classdata::LoadSecretQuestions();
    if (auto* list = itemAs<QComboBox>(secretq::kQuestionList)) {
        for (const auto& [code, text] : m_questions) {
            list->addItem(text);
        }
        // Sorting reorders the list but not m_questions, so a list position must not be used as an
        // index into the vector. The selection is set after the sort, because the entry that was
        // current until then may have moved away from the top.
        list->model()->sort(0);
        list->setCurrentIndex(0);
    }
    if (auto* answer = itemAs<QLineEdit>(secretq::kAnswerEdit)) {
        platform::ui::limitCharacters(*answer, kSecretAnswerLength);
        platform::ui::setInputMethodOpen(answer, true);
    }
    for (const int id : {secretq::kNewPasswordEdit, secretq::kConfirmationEdit}) {
        if (auto* edit = itemAs<QLineEdit>(id)) {
            platform::ui::limitCharacters(*edit, kPasswordLength);
        }
    }
    return true;
}

void CSecretQ::onCommand(int id, int code) {
    if (code != platform::ui::BN_CLICKED) {
        return;
    }
    if (id == kSetButton) {
        OnSetNewPassword();
    } else if (id == secretq::kCancelButton) {
        endDialog(platform::ui::IDCANCEL);
    }
}

int CSecretQ::chosenQuestionCode(const QString& text) const {
    int code = -1;
    // The loop runs on after a match, so a later pair wins: with (1, "A") and (4, "A") the text
    // "A" gives 4. A text that matches nothing, such as that of an empty list, leaves -1.
    for (const auto& [questionCode, question] : m_questions) {
        if (question == text) {
            code = questionCode;
        }
    }
    return code;
}

void CSecretQ::OnSetNewPassword() {
    const QString answer = itemText(secretq::kAnswerEdit);
    const int code = chosenQuestionCode(itemText(secretq::kQuestionList));
    // The result has three states. No value ends the attempt without a message from here, false
    // reports a mismatch, and only true lets the password be looked at. The double test below
    // keeps "no value" apart from "wrong answer".
    const std::optional<bool> answered = classdata::CheckSecretQuestion(secretOwner(), code, answer);
    if (!answered) {
        return;
    }
    if (!*answered) {
        platform::ui::messageBox(this, QString::fromUtf16(kMismatchMessage), QString::fromUtf16(kCaption));
        return;
    }
    const QString password = itemText(secretq::kNewPasswordEdit);
    // The new password is checked only after the answer was right, so someone with a wrong answer
    // learns of the mismatch and nothing about the password fields.
    if (const auto refusal = CheckPassword(password, itemText(secretq::kConfirmationEdit))) {
        platform::ui::messageBox(this, refusal->message, QString::fromUtf16(common::kErrorCaption), refusal->icon);
        return;
    }
    // Success is told and the dialog ended only after this returns true; a failed write keeps the
    // dialog open with what was typed.
    if (!WriteNewPassword(password)) {
        platform::ui::messageBox(this, QString::fromUtf16(kPasswordChangeFailedMessage),
                                 QString::fromUtf16(common::kErrorCaption), MessageIcon::Information);
        return;
    }
    platform::ui::messageBox(this, QString::fromUtf16(kPasswordChangedMessage),
                             QString::fromUtf16(common::kSuccessCaption), MessageIcon::Information);
    endDialog(platform::ui::IDOK);
}

classdata::SecretOwner CSecretQ::secretOwner() const {
    return classdata::SecretOwner::OfClass(m_account.archivePath);
}

// The dialog is there to let a teacher who forgot the password in again: left empty, it would take the class's
// password away and call that a change.
std::optional<PasswordRefusal> CSecretQ::CheckPassword(const QString& password, const QString& confirmation) {
    // A refusal by the shared check goes out first, with its own message and icon. The test for an
    // empty password is reached only when that check accepts the pair.
    if (auto refusal = CheckNewPassword(password, confirmation)) {
        return refusal;
    }
    if (password.isEmpty()) {
        return PasswordRefusal{QString::fromUtf16(kNewPasswordMissingMessage), MessageIcon::Exclamation};
    }
    return std::nullopt;
}

bool CSecretQ::WriteNewPassword(const QString& password) {
    return ResetClassPassword(m_account.archivePath, password);
}

}  // namespace accounts
