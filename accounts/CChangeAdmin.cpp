/*
 * Changes the name, the password or the secret question of an account, one item at a time. Each
 * button runs changeItem, which gathers the input into m_account, validates the item and commits
 * it; a success leaves the dialog open for the next change, a failed write closes it. CChangeAdmin
 * works on the administrator's account in the configuration archive. CChangeSpTeacher reuses the
 * same dialog and flow for a special-subject teacher, with its own wording, a check for names
 * already taken and a commit that also covers the teacher's classes.
 */
#include "accounts/CChangeAdmin.h"

#include "accounts/AccountData.h"
#include "accounts/AccountNames.h"
#include "accounts/CNewAdminBase.h"
#include "accounts/CNewClsWait.h"
#include "accounts/ClassInfo.h"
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

#include <set>

namespace accounts {

using namespace accountedit;
using platform::ui::MessageIcon;

namespace {

// Says which check to run. The item to write is a separate argument of changeItem, so the two must
// be paired correctly by the OnChange methods.
enum CheckKind { kCheckName = 1, kCheckPassword = 2, kCheckQuestion = 3 };

}  // namespace

// Works on a copy of the table, so changed entries do not reach other dialogs. The shared kDone
// text speaks of a registration and is replaced here.
CChangeAdmin::CChangeAdmin(QWidget* parent) : AccountDialog(kChangeDialog, parent), m_messages(kAdminMessages) {
    m_messages[kDone] = QString::fromUtf16(kAdminIdChanged);
}

bool CChangeAdmin::onInitDialog() {
    m_closeButton.SubclassDlgItem(accountedit::kCloseButton, this);
    m_changeIdButton.SubclassDlgItem(kChangeIdButton, this);
    m_changeNameButton.SubclassDlgItem(kChangeNameButton, this);
    m_changePasswordButton.SubclassDlgItem(kChangePasswordButton, this);
    m_changeQuestionButton.SubclassDlgItem(kChangeQuestionButton, this);
    std::vector<app::ControlFont> fonts;
    for (const int id : {kNameGroup, kPasswordGroup, kQuestionGroup, kNameCaption, kNewPasswordCaption,
                         kConfirmationCaption, kQuestionCaption, kAnswerCaption, kChangeIdButton, kChangeNameButton,
                         kChangePasswordButton, kChangeQuestionButton, accountedit::kCloseButton}) {
        fonts.push_back({id, app::kBoldDialogFont});
    }
    for (const int id : {kNameEdit, kNewPasswordEdit, kConfirmationEdit, kQuestionList, kAnswerEdit}) {
        fonts.push_back({id, app::kRegularDialogFont});
    }
    for (const int id : {kNameNote, kPasswordNote, kAnswerNote}) {
        fonts.push_back({id, kNoteFont});
    }
    app::ApplyControlFonts(*this, fonts);
    app::FillWithFrameBrush(*this, platform::paint::kDialogBackgroundBrush);
    for (const int note : {kNameNote, kPasswordNote, kAnswerNote}) {
        app::SetTextColour(item(note), kNoteColour);
    }

    platform::ui::limitCharacters(*itemAs<QLineEdit>(kNameEdit), kAdminIdLength);
    // Shows the stored administrator name for editing; if it cannot be read, the edit starts
    // empty.
    setItemText(kNameEdit, classdata::ReadXmlValue(tables::kAdmin, fields::kAdminName, {},
                                                   common::GetConfigArchivePath(), documents::kConfigXml)
                               .value_or(QString()));
    for (const auto& [id, limit] : {std::pair{kNewPasswordEdit, kPasswordLength},
                                    {kConfirmationEdit, kPasswordLength},
                                    {kAnswerEdit, kSecretAnswerLength}}) {
        platform::ui::limitCharacters(*itemAs<QLineEdit>(id), limit);
    }
    if (auto* questions = itemAs<QComboBox>(kQuestionList)) {
        for (const auto& [code, question] : classdata::LoadSecretQuestions()) {
            questions->addItem(question);
        }
        // Sorting by text breaks the link between list position and question code. That is why
        // GatherInput passes the question's text, not its index, to ChosenQuestionCode.
        questions->model()->sort(0);
        questions->setCurrentIndex(0);
    }
    openInputMethodWhileFocused({kNameEdit, kAnswerEdit});
    watchKeys();
    return true;
}

void CChangeAdmin::onCommand(int id, int code) {
    if (code != platform::ui::BN_CLICKED) {
        return;
    }
    switch (id) {
        case kChangeIdButton:
        case kChangeNameButton:
            OnChangeId();
            break;
        case kChangePasswordButton:
            OnChangePassword();
            break;
        case kChangeQuestionButton:
            OnChangeQuestion();
            break;
        case accountedit::kCloseButton:
            // Closing reports done whether or not anything was changed; each change was already
            // written when its button was pressed.
            endDialog(kAccountDialogDone);
            break;
        default:
            break;
    }
}

void CChangeAdmin::GatherInput() {
    // Starts from an empty record so that nothing from an earlier attempt is carried over. The
    // fields of the whole dialog are read, though one item is checked and written.
    m_account = {};
    m_account.archivePath = common::GetConfigArchivePath();
    // Trimmed, so a name of spaces alone is refused as missing. The password is taken exactly as
    // typed.
    m_account.teacherName = itemText(kNameEdit).trimmed();
    m_account.password = itemText(kNewPasswordEdit);
    m_confirmation = itemText(kConfirmationEdit);
    m_account.secretAnswer = itemText(kAnswerEdit);
    m_account.secretQuestionCode = ChosenQuestionCode(itemText(kQuestionList), m_account.secretAnswer);
}

void CChangeAdmin::showMessage(const QString& text) const {
    // The message box wants a mutable parent, while this method is const so that const code can
    // report too.
    platform::ui::messageBox(const_cast<CChangeAdmin*>(this), text, QString::fromUtf16(common::kErrorCaption),
                             MessageIcon::Exclamation);
}

// Returns true when the item may be written. The first rule broken decides the message and refusal
// stays -1 when none is: "abc" confirmed as "abd" passes the first two password checks and ends as
// kPasswordMismatch, index 3.
bool CChangeAdmin::ValidateItem(int kind) {
    int refusal = -1;
    switch (kind) {
        case kCheckName:
            if (m_account.teacherName.isEmpty()) {
                refusal = kNameMissing;
            } else if (!common::IsValidFileName(m_account.teacherName)) {
                refusal = kNameCharacters;
            }
            break;
        case kCheckPassword:
            if (m_account.password.isEmpty()) {
                refusal = kPasswordMissing;
            } else if (common::FindNonGraphicAscii(m_account.password) != 0 ||
                       common::FindNonGraphicAscii(m_confirmation) != 0) {
                refusal = kPasswordCharacters;
            } else if (m_account.password != m_confirmation) {
                refusal = kPasswordMismatch;
            }
            break;
        case kCheckQuestion:
            if (m_account.secretAnswer.isEmpty()) {
                refusal = kAnswerMissing;
            }
            break;
        default:
            // An unknown kind is refused without a message, so nothing is written for it.
            return false;
    }
    if (refusal >= 0) {
        showMessage(m_messages[static_cast<size_t>(refusal)]);
        return false;
    }
    return true;
}

bool CChangeAdmin::CommitItem(const _stClassInfo& account, int item) {
    platform::ui::WaitCursor wait;
    return WriteAdminAccountItem(account, item);
}

// The dialog is disabled during the whole step, so a second click cannot start another change.
// Each way out must enable it again.
void CChangeAdmin::changeItem(int kind, int item, const QString& done) {
    setEnabled(false);
    GatherInput();
    if (ValidateItem(kind)) {
        // After a failed write the dialog does not stay open for another try; the caller learns of
        // it through kAccountNotWritten.
        if (!CommitItem(m_account, item)) {
            setEnabled(true);
            endDialog(kAccountNotWritten);
            return;
        }
        platform::ui::messageBox(this, done, QString::fromUtf16(common::kSuccessCaption), MessageIcon::Information);
    }
    setEnabled(true);
}

void CChangeAdmin::OnChangeId() {
    // The text comes from m_messages because it differs between administrator and teacher; the
    // other two items share fixed texts.
    changeItem(kCheckName, kAccountName, m_messages[kDone]);
}

void CChangeAdmin::OnChangePassword() {
    changeItem(kCheckPassword, kAccountPassword, QString::fromUtf16(kPasswordChanged));
}

void CChangeAdmin::OnChangeQuestion() {
    changeItem(kCheckQuestion, kAccountSecret, QString::fromUtf16(kQuestionChanged));
}

// ---- the special-subject teacher

CChangeSpTeacher::CChangeSpTeacher(ClassRecords teacherClasses, const QString& teacherName, QWidget* parent)
    : CChangeAdmin(parent), m_teacherClasses(std::move(teacherClasses)), m_teacherName(teacherName) {
    // Runs after the base constructor has filled the table, so these entries replace the
    // administrator's; the texts about password and answer stay.
    m_messages[kNameMissing] = QString::fromUtf16(kTeacherNameMissing);
    m_messages[kNameCharacters] = kTeacherNameCharacters;
    m_messages[kDone] = QString::fromUtf16(kTeacherNameChanged);
}

bool CChangeSpTeacher::onInitDialog() {
    // Has to come first: the base sets the administrator's name, limit and labels, which the lines
    // below replace.
    CChangeAdmin::onInitDialog();
    platform::ui::limitCharacters(*itemAs<QLineEdit>(kNameEdit), kTeacherNameLength);
    setItemText(kNameEdit, m_teacherName);
    setItemText(kNameCaption, QString::fromUtf16(kTeacherNameLabel));
    setItemText(kNameGroup, QString::fromUtf16(kTeacherNameGroup));
    setWindowTitle(QString::fromUtf16(kTeacherChangeCaption));
    setItemText(kNameNote, QString::fromUtf16(kTeacherNameNote));
    // The two buttons share one handler; swapping them changes only what the user sees.
    showItem(kChangeIdButton, false);
    showItem(kChangeNameButton, true);
    return true;
}

bool CChangeSpTeacher::ValidateItem(int kind) {
    if (kind == kCheckName) {
        // The names are read afresh at each attempt. The teacher's present name is not taken out
        // of the set, so entering a registered name unchanged is refused as well.
        std::set<QString> registered;
        ReadSpecialTeacherNames(registered);
        if (registered.contains(m_account.teacherName)) {
            showMessage(QString::fromUtf16(kTeacherExistsFormat).arg(m_account.teacherName));
            return false;
        }
    }
    // The usual checks follow for the name too, so an empty or malformed one still gets its own
    // message.
    return CChangeAdmin::ValidateItem(kind);
}

bool CChangeSpTeacher::CommitItem(const _stClassInfo& account, int item) {
    platform::ui::WaitCursor wait;
    CNewClsWait waitWindow;
    waitWindow.message = QString::fromUtf16(kTeacherChangeWait);
    waitWindow.Create(this);
    // The last argument is the name the teacher had before this change, while account carries the
    // new input.
    const bool written = WriteSpecialTeacherItem(account, m_teacherClasses, item, m_teacherName);
    if (written && item == kAccountName) {
        // Later changes in the same open dialog must use the new name: after 音楽 becomes 図工, a
        // password change has to pass 図工. After a failed write the old name stays.
        m_teacherName = account.teacherName;
    }
    // Reached after success and failure alike, so the wait window is gone before changeItem shows
    // its message or ends the dialog.
    waitWindow.close();
    return written;
}

}  // namespace accounts
