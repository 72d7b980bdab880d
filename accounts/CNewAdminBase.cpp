/*
 * Runs the form that registers an administrator, from filling its controls to storing the account.
 * The OK button and the Enter key both lead to OnRegister, which copies the controls into
 * m_account, has that copy checked and hands it to WriteAdminAccountItem. CheckInput judges the
 * record, so GatherInput has to run before it; the confirmation alone is read straight from its
 * control. Messages are picked by index from m_messages, a protected table that a derived class
 * can replace.
 */
#include "accounts/CNewAdminBase.h"

#include "accounts/AccountData.h"
#include "accounts/ClassPasswordReset.h"
#include "app/ControlFonts.h"
#include "app/FrameResources.h"
#include "app/PathChecks.h"
#include "app/ScreenColours.h"
#include "classdata/SecretChecks.h"
#include "common/ConfigPaths.h"
#include "common/MessageCaptions.h"
#include "common/PathNames.h"
#include "platform/paint/BrushSlots.h"
#include "platform/ui/CharacterLimit.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QComboBox>
#include <QLineEdit>

namespace accounts {

using namespace accountedit;
using platform::ui::MessageIcon;

namespace {}  // namespace

// A text the lookup does not know also ends as 0: its negative result, say -1, is raised to 0.
// Callers therefore never get a negative code.
int ChosenQuestionCode(const QString& question, const QString& answer) {
    if (answer.isEmpty()) {
        return 0;
    }
    return std::max(0, classdata::FindSecretQuestionCode(question));
}

CNewAdminBase::CNewAdminBase(QWidget* parent) : AccountDialog(kRegisterDialog, parent), m_messages(kAdminMessages) {}

bool CNewAdminBase::onInitDialog() {
    m_cancelButton.SubclassDlgItem(kRegisterCancelButton, this);
    m_okButton.SubclassDlgItem(kRegisterOkButton, this);
    app::ApplyControlFonts(*this, {{kRegisterGroup, app::kBoldDialogFont},
                                   {kRegisterOkButton, app::kBoldDialogFont},
                                   {kRegisterCancelButton, app::kBoldDialogFont},
                                   {kRegisterNameCaption, app::kBoldDialogFont},
                                   {kRegisterPasswordCaption, app::kBoldDialogFont},
                                   {kRegisterConfirmationCaption, app::kBoldDialogFont},
                                   {kRegisterQuestionCaption, app::kBoldDialogFont},
                                   {kRegisterAnswerCaption, app::kBoldDialogFont},
                                   {kRegisterNameEdit, app::kRegularDialogFont},
                                   {kRegisterPasswordEdit, app::kRegularDialogFont},
                                   {kRegisterConfirmationEdit, app::kRegularDialogFont},
                                   {kRegisterQuestionList, app::kRegularDialogFont},
                                   {kRegisterAnswerEdit, app::kRegularDialogFont},
                                   {kRegisterQuestionNote, app::kRegularDialogFont},
                                   {kRegisterNameNote, kNoteFont},
                                   {kRegisterPasswordNote, kNoteFont},
                                   {kRegisterAnswerNote, kNoteFont}});
    app::FillWithFrameBrush(*this, platform::paint::kDialogBackgroundBrush);
    for (const int note : {kRegisterNameNote, kRegisterPasswordNote, kRegisterAnswerNote}) {
        app::SetTextColour(item(note), kNoteColour);
    }
    if (auto* questions = itemAs<QComboBox>(kRegisterQuestionList)) {
        for (const auto& [code, question] : classdata::LoadSecretQuestions()) {
            questions->addItem(question);
        }
        // The list is ordered by text, so a row's position says nothing about its code;
        // GatherInput finds the code again from the text. The first row is selected after the sort
        // because sorting carries the current entry along to its new row.
        questions->model()->sort(0);
        questions->setCurrentIndex(0);
    }
    for (const auto& [id, limit] : {std::pair{kRegisterNameEdit, kAdminIdLength},
                                    {kRegisterPasswordEdit, kPasswordLength},
                                    {kRegisterConfirmationEdit, kPasswordLength},
                                    {kRegisterAnswerEdit, kSecretAnswerLength}}) {
        platform::ui::limitCharacters(*itemAs<QLineEdit>(id), limit);
    }
    setItemText(kRegisterNameEdit, QString::fromUtf16(kAdminIdPrompt));
    openInputMethodWhileFocused({kRegisterNameEdit, kRegisterAnswerEdit});
    watchKeys();
    return true;
}

void CNewAdminBase::onCommand(int id, int code) {
    if (code != platform::ui::BN_CLICKED) {
        return;
    }
    if (id == kRegisterOkButton) {
        OnRegister();
    } else if (id == kRegisterCancelButton) {
        endDialog(kAccountDialogCancelled);
    }
}

// Starts from an empty record, so nothing of an earlier refused attempt stays in it. The name
// loses its outer spaces while the password keeps them: " abc " becomes "abc" as a name but stays
// five characters as a password.
void CNewAdminBase::GatherInput() {
    m_account = {};
    m_account.archivePath = common::GetConfigArchivePath();
    m_account.teacherName = itemText(kRegisterNameEdit).trimmed();
    m_account.password = itemText(kRegisterPasswordEdit);
    m_account.secretAnswer = itemText(kRegisterAnswerEdit);
    m_account.secretQuestionCode = ChosenQuestionCode(itemText(kRegisterQuestionList), m_account.secretAnswer);
}

void CNewAdminBase::showMessage(int index) const {
    // The cast is needed because this method is const while the message box takes a non-const
    // owner. The index is not checked, so it must be an entry of m_messages.
    platform::ui::messageBox(const_cast<CNewAdminBase*>(this), m_messages[static_cast<size_t>(index)],
                             QString::fromUtf16(common::kErrorCaption), MessageIcon::Exclamation);
}

// The first failing test decides the message. The character test is skipped while the confirmation
// is empty: "abc" with no confirmation goes on to the comparison and is refused as a mismatch.
bool CNewAdminBase::CheckInput() {
    const QString confirmation = itemText(kRegisterConfirmationEdit);
    int refusal = -1;
    if (m_account.teacherName.isEmpty()) {
        refusal = kNameMissing;
    } else if (!common::IsValidFileName(m_account.teacherName)) {
        refusal = kNameCharacters;
    } else if (m_account.password.isEmpty()) {
        refusal = kPasswordMissing;
    } else if (!confirmation.isEmpty() && (common::FindNonGraphicAscii(m_account.password) != 0 ||
                                           common::FindNonGraphicAscii(confirmation) != 0)) {
        refusal = kPasswordCharacters;
    } else if (m_account.password != confirmation) {
        refusal = kPasswordMismatch;
    }
    if (refusal >= 0) {
        showMessage(refusal);
        return false;
    }
    return true;
}

void CNewAdminBase::OnRegister() {
    // The dialog is disabled while it works, so each way out has to enable it again, the early
    // return included.
    setEnabled(false);
    GatherInput();
    if (CheckInput()) {
        // The inner block takes the wait cursor away before a message box can open.
        bool written = false;
        {
            platform::ui::WaitCursor wait;
            written = WriteAdminAccountItem(m_account, kAccountRegister);
        }
        // A failed write shows no message here; the result code tells the caller.
        if (!written) {
            setEnabled(true);
            endDialog(kAccountNotWritten);
            return;
        }
        platform::ui::messageBox(this, m_messages[kDone], QString::fromUtf16(common::kSuccessCaption),
                                 MessageIcon::Information);
        endDialog(kAccountDialogDone);
    }
    setEnabled(true);
}

}  // namespace accounts
