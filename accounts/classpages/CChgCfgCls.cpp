/*
 * Lets the user change the open class's teacher name, password, secret question and absence
 * setting, each with its own button. Creation prepares the controls, and WM_SCREEN_INIT fills them
 * from the class context. A change passes its checks and a confirmation, then goes to the class
 * list and after it to the class settings; the absence setting goes to the application state
 * instead. The context serves as the record of what is stored: the page compares its fields with
 * it on leaving, to offer a save of what was edited but not stored.
 */
#include "accounts/classpages/CChgCfgCls.h"

#include "accounts/ApplicationState.h"
#include "accounts/ClassInfo.h"
#include "accounts/ClassPasswordReset.h"
#include "accounts/ClassSettingAccess.h"
#include "accounts/classpages/ClassSettingsPageIds.h"
#include "app/CMainFrame.h"
#include "app/ControlFonts.h"
#include "app/FrameResources.h"
#include "app/RestrictedControls.h"
#include "app/ScreenColours.h"
#include "app/ScreenProtocol.h"
#include "app/WindowTitles.h"
#include "classcontext/CClassContext.h"
#include "classdata/DisplayTables.h"
#include "classdata/SecretChecks.h"
#include "common/CConfig.h"
#include "common/MessageCaptions.h"
#include "common/PathNames.h"
#include "platform/notices/Notices.h"
#include "platform/paint/BrushSlots.h"
#include "platform/text/WholeCharacters.h"
#include "platform/ui/CharacterLimit.h"
#include "platform/ui/InputMethod.h"
#include "platform/ui/Prompts.h"
#include "store/CExceptionAppDb.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

#include <algorithm>

namespace accounts {

using namespace classpage;
using platform::ui::MessageButtons;
using platform::ui::MessageIcon;

namespace {

// A second button pressed while a change runs does nothing.
class BusyGuard {
public:
    // m_entered takes its value before the body sets the flag: a flag of false gives a guard that
    // entered, a flag of true one that was refused. The flag is the page's own m_busy, so the four
    // buttons shut each other out.
    explicit BusyGuard(bool& busy) : m_busy(busy), m_entered(!busy) { m_busy = true; }
    ~BusyGuard() {
        // A refused guard leaves the flag set, because the change that is still running owns it.
        // Clearing it here would let a third press in.
        if (m_entered) {
            m_busy = false;
        }
    }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;
    bool entered() const { return m_entered; }

private:
    bool& m_busy;
    bool m_entered;
};

void tell(QWidget* owner, const char16_t* text, const char16_t* caption, MessageIcon icon) {
    platform::ui::messageBox(owner, QString::fromUtf16(text), QString::fromUtf16(caption), icon);
}

}  // namespace

CChgCfgCls::CChgCfgCls(QWidget* parent) : Dialog(kTemplate, platform::ui::WindowKind::Screen, parent) {}

// Fetched anew on each call and returned by reference, so what the page changes through it is
// changed in the frame's context itself, not in a copy.
classcontext::CClassContext& CChgCfgCls::context() const {
    return app::GetMainFrame()->ClassContext();
}

// Prepares fonts, colours, inputs and the question list, but shows no class data: that waits for
// fill, which relies on the controls attached here.
bool CChgCfgCls::onInitDialog() {
    std::vector<app::ControlFont> fonts;
    for (const int id :
         {kGradeLabel,           kClassNameLabel,   kTermDivisionLabel, kTeacherLabel,        kTeacherSuffix,
          kCurrentPasswordLabel, kNewPasswordLabel, kConfirmationLabel, kSecretPasswordLabel, kQuestionLabel,
          kAnswerLabel,          kTeacherGroup,     kPasswordGroup,     kSecretGroup,         kTallyGroup,
          kAbsenceCheck,         kTeacherButton,    kPasswordButton,    kSecretButton,        kTallyButton}) {
        fonts.push_back({id, kLabelFont});
    }
    for (const int id :
         {kGradeEdit, kClassNameEdit, kTermDivisionEdit, kTeacherEdit, kCurrentPasswordEdit, kNewPasswordEdit,
          kConfirmationEdit, kSecretPasswordEdit, kQuestionCombo, kAnswerEdit, kTallyNote}) {
        fonts.push_back({id, kFieldFont});
    }
    for (const int id : {kTeacherNote, kPasswordNote, kAnswerNote}) {
        fonts.push_back({id, kNoteFont});
    }
    app::ApplyControlFonts(*this, fonts);

    // Ties the member buttons to the template's controls by id.
    for (const auto& [button, id] : {std::pair{&m_teacherButton, kTeacherButton},
                                     {&m_passwordButton, kPasswordButton},
                                     {&m_secretButton, kSecretButton},
                                     {&m_tallyButton, kTallyButton}}) {
        button->SubclassDlgItem(id, this);
    }
    for (const auto& [edit, id] : {std::pair{&m_gradeEdit, kGradeEdit},
                                   {&m_classNameEdit, kClassNameEdit},
                                   {&m_termDivisionEdit, kTermDivisionEdit}}) {
        edit->SubclassDlgItem(id, this);
        // Grade, class name and term division are for reading here; the page has no button that
        // changes them.
        edit->setReadOnly(true);
    }
    if (auto* combo = itemAs<QComboBox>(kQuestionCombo)) {
        for (const auto& [code, text] : classdata::LoadSecretQuestions()) {
            // The code travels with the text as item data, which is what fill searches to find the
            // class's stored question.
            combo->addItem(text, code);
        }
        // An empty list gets -1, which is no selection in a combo box; otherwise the first
        // question is chosen until fill picks the stored one.
        combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
    }
    for (const int id : {kTeacherEdit, kAnswerEdit}) {
        if (QWidget* edit = item(id)) {
            // Sends the two edits' focus events through eventFilter, which switches the input
            // method. The password fields are left out.
            edit->installEventFilter(this);
        }
    }
    for (const int id : {kTeacherNote, kPasswordNote, kAnswerNote}) {
        app::SetTextColour(item(id), kNoteColour);
    }
    app::FillWithFrameBrush(*this, platform::paint::kMainBackgroundBrush);
    app::CMainFrame* frame = app::GetMainFrame();
    // The last argument is true when there is a frame and its class has at least one subject
    // button; without a frame it is false and the context is not touched.
    app::DisableRestrictedControls(kInputs, common::GetConfig(), *this,
                                   frame && !frame->ClassContext().subjectButtons().empty());
    return true;
}

// Runs at each WM_SCREEN_INIT and overwrites whatever was typed with the context's values, so
// edits to be kept must have been saved before.
void CChgCfgCls::fill() {
    for (const auto& [id, length] : {std::pair{kTeacherEdit, kTeacherNameLength},
                                     {kCurrentPasswordEdit, kPasswordLength},
                                     {kNewPasswordEdit, kPasswordLength},
                                     {kConfirmationEdit, kPasswordLength},
                                     {kSecretPasswordEdit, kPasswordLength},
                                     {kAnswerEdit, kSecretAnswerLength}}) {
        if (auto* edit = itemAs<QLineEdit>(id)) {
            platform::ui::limitCharacters(*edit, length);
        }
    }
    const classcontext::ClassHeader& header = context().screen().header;
    m_gradeEdit.setPlainText(header.gradeText);
    m_classNameEdit.setPlainText(header.className);
    m_termDivisionEdit.setPlainText(classdata::TermSystemName(header.termDivision));
    setItemText(kTeacherEdit, header.teacherName);
    if (auto* check = itemAs<QAbstractButton>(kAbsenceCheck)) {
        check->setChecked(context().applicationState().absentCountsAsZero);
    }
    // The class's own question; without one (or with one no longer offered) the first.
    if (auto* combo = itemAs<QComboBox>(kQuestionCombo); combo && combo->count() > 0) {
        const int stored = combo->findData(context().screen().classSetting.secretQuestionCode);
        // findData gives -1 for a code that is not in the list, and max turns that into 0, the
        // first entry; a code found at position 2 stays 2.
        combo->setCurrentIndex(std::max(stored, 0));
    }
    // Secrets are never shown: the fields start empty whenever the page opens.
    for (const int id : {kCurrentPasswordEdit, kNewPasswordEdit, kConfirmationEdit, kSecretPasswordEdit, kAnswerEdit}) {
        setItemText(id, {});
    }
}

// The reply to WM_SCREEN_MAYCLOSE decides whether the page may be left, so queryLeave's value must
// be passed back unchanged.
long CChgCfgCls::onMessage(int message, const std::any& payload) {
    switch (message) {
        case app::WM_SCREEN_MAYCLOSE:
            return queryLeave();
        case app::WM_SCREEN_INIT:
            fill();
            return 0;
        default:
            return Dialog::onMessage(message, payload);
    }
}

void CChgCfgCls::onCommand(int id, int code) {
    switch (id) {
        case kTeacherButton:
            ChangeTeacherName();
            break;
        case kPasswordButton:
            ChangePassword();
            break;
        case kSecretButton:
            ChangeSecretQuestion();
            break;
        case kTallyButton:
            ChangeTallySetting();
            break;
        default:
            Dialog::onCommand(id, code);
    }
}

// Opens the input method when an edit gains the focus and closes it when the edit loses it, so
// that it does not stay open for the next field. The event is then handed on, because the edit
// still needs it for its own focus handling.
bool CChgCfgCls::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        platform::ui::setInputMethodOpen(qobject_cast<QWidget*>(watched), event->type() == QEvent::FocusIn);
    }
    return Dialog::eventFilter(watched, event);
}

int CChgCfgCls::ask(const char16_t* question) {
    return platform::ui::messageBox(this, QString::fromUtf16(question), QString::fromUtf16(common::kChangeCaption),
                                    MessageIcon::Question, MessageButtons::OkCancel);
}

QString CChgCfgCls::enteredTeacherName() const {
    return itemText(kTeacherEdit);
}

// A missing check box counts as unticked.
bool CChgCfgCls::absenceTicked() const {
    const auto* check = itemAs<QAbstractButton>(kAbsenceCheck);
    return check && check->isChecked();
}

// Writes the name to the class list, then to the class settings, and last to the header and the
// window title. It shows no message of its own: both ChangeTeacherName and queryLeave call it, and
// each tells the result in its own way.
bool CChgCfgCls::writeTeacherName(const QString& name) {
    classcontext::CClassContext& ctx = context();
    classcontext::_stClassSetting& setting = ctx.screen().classSetting;
    accounts::_stClassInfo record;
    record.id = setting.id;
    record.teacherName = name;
    if (accounts::UpdateMiniClassItem(ctx.archivePath(), record, accounts::kItemTeacherName) != 1) {
        return false;
    }
    const QString previous = setting.teacherName;
    // Set before the write and put back if that fails, so the setting in memory does not claim a
    // name that was not stored.
    setting.teacherName = name;
    if (ctx.WriteClassSetting(name, accounts::kItemTeacherName) != 1) {
        // The class list already has the new name; the context keeps what the class settings hold.
        setting.teacherName = previous;
        return false;
    }
    classcontext::ClassHeader& header = ctx.screen().header;
    // Reached after both writes succeeded. Since edited compares the field with this header, a
    // name that failed to save still counts as an unsaved edit.
    header.teacherName = name;
    app::SetClassTitle(header.grade, header.className, name);
    return true;
}

// An empty name is refused before the question is asked. The field keeps its text whatever the
// outcome, so a failed change can be tried again.
void CChgCfgCls::ChangeTeacherName() {
    const BusyGuard busy(m_busy);
    if (!busy.entered()) {
        return;
    }
    const QString name = enteredTeacherName();
    if (name.isEmpty()) {
        tell(this, kEnterTeacherMessage, common::kErrorCaption, MessageIcon::None);
        return;
    }
    if (ask(kConfirmTeacherMessage) != platform::ui::IDOK) {
        return;
    }
    if (writeTeacherName(name)) {
        tell(this, kTeacherChangedMessage, common::kSuccessCaption, MessageIcon::Information);
    } else {
        tell(this, kTeacherFailedMessage, common::kErrorCaption, MessageIcon::Information);
    }
}

void CChgCfgCls::ChangePassword() {
    const BusyGuard busy(m_busy);
    if (!busy.entered()) {
        return;
    }
    // All three entries are cut to the same length before any check, so the text that is judged is
    // also the text that is written.
    const QString current = itemText(kCurrentPasswordEdit).left(kPasswordLength);
    const QString password = itemText(kNewPasswordEdit).left(kPasswordLength);
    const QString confirmation = itemText(kConfirmationEdit).left(kPasswordLength);
    const QString caption = QString::fromUtf16(common::kErrorCaption);
    // The characters are judged first, then the current password, then the rest of the new one.
    if (common::FindNonGraphicAscii(password) != 0 || common::FindNonGraphicAscii(confirmation) != 0) {
        tell(this, accounts::kPasswordCharactersMessage, common::kErrorCaption, MessageIcon::Information);
        return;
    }
    if (!classdata::CheckCurrentClassPassword(current)) {
        tell(this, kWrongCurrentPasswordMessage, common::kErrorCaption, MessageIcon::Stop);
        return;
    }
    // The refusal brings its own message and icon, and nothing has been written at this point.
    if (const std::optional<accounts::PasswordRefusal> refusal = accounts::CheckNewPassword(password, confirmation)) {
        platform::ui::messageBox(this, refusal->message, caption, refusal->icon);
        return;
    }
    if (ask(kConfirmPasswordMessage) != platform::ui::IDOK) {
        return;
    }
    classcontext::CClassContext& ctx = context();
    accounts::_stClassInfo record;
    record.id = ctx.screen().classSetting.id;
    record.password = password;
    // The order matters: && stops at the first failure, so the class settings are not touched when
    // the class list did not take the password. A result of 1 is the one that counts as written.
    const bool written = accounts::UpdateOpenClassMiniItem(record, accounts::kItemPassword) == 1 &&
                         ctx.WriteClassSetting(password, accounts::kItemPassword) == 1;
    if (written) {
        tell(this, accounts::kPasswordChangedMessage, common::kSuccessCaption, MessageIcon::Information);
    } else {
        tell(this, accounts::kPasswordChangeFailedMessage, common::kErrorCaption, MessageIcon::Information);
    }
    // The fields are emptied after an attempt to write, whether it worked or not. A refused entry
    // or a cancelled question returns earlier and leaves them as typed.
    for (const int id : {kCurrentPasswordEdit, kNewPasswordEdit, kConfirmationEdit}) {
        setItemText(id, {});
    }
}

// Asks for the class's current password first, so the question and answer cannot be replaced
// without it. A wrong password ends the change before anything is confirmed or written.
void CChgCfgCls::ChangeSecretQuestion() {
    const BusyGuard busy(m_busy);
    if (!busy.entered()) {
        return;
    }
    if (!classdata::CheckCurrentClassPassword(itemText(kSecretPasswordEdit).left(kPasswordLength))) {
        tell(this, kWrongPasswordMessage, common::kErrorCaption, MessageIcon::Stop);
        return;
    }
    if (ask(kConfirmSecretMessage) != platform::ui::IDOK) {
        return;
    }
    const auto* combo = itemAs<QComboBox>(kQuestionCombo);
    const QString answer = platform::text::cutCharacters(itemText(kAnswerEdit), kSecretAnswerLength);
    // Left without an answer, the class keeps no question: one would be answered by an empty answer.
    const int code = accounts::StoredQuestionCode(
        classdata::FindSecretQuestionCode(combo ? combo->currentText() : QString()), answer);

    classcontext::CClassContext& ctx = context();
    classcontext::_stClassSetting& setting = ctx.screen().classSetting;
    accounts::_stClassInfo record;
    record.id = setting.id;
    record.secretQuestionCode = code;
    record.secretAnswer = answer;
    bool written = accounts::UpdateMiniClassItem(ctx.archivePath(), record, accounts::kItemSecretQuestion) == 1;
    if (written) {
        // The answer is passed to WriteClassSetting as an argument, but the code reaches it
        // through the setting, so it has to be set before the call.
        setting.secretQuestionCode = code;
        written = accounts::WriteClassSetting(ctx.archivePath(), setting, answer, accounts::kItemSecretQuestion) == 1;
    }
    if (written) {
        tell(this, kSecretChangedMessage, common::kSuccessCaption, MessageIcon::Information);
    } else {
        tell(this, kSecretFailedMessage, common::kErrorCaption, MessageIcon::Stop);
    }
    // As with the password, this clears the secrets after either result of the write, while the
    // early returns above keep them.
    for (const int id : {kSecretPasswordEdit, kAnswerEdit}) {
        setItemText(id, {});
    }
}

// Saves the tick through the context and tells whether it was stored. ChangeTallySetting and
// queryLeave share it.
bool CChgCfgCls::writeTallySetting() {
    classcontext::CClassContext& ctx = context();
    // A reference into the context, so assigning to it changes the very state that
    // WriteApplicationState is given to save.
    bool& stored = ctx.applicationState().absentCountsAsZero;
    const bool previous = stored;
    stored = absenceTicked();
    bool written = false;
    try {
        // If this throws, written stays false, so an exception and a plain failure both end in the
        // rollback below. The exception's message is told when it has one.
        written = accounts::WriteApplicationState(ctx, true);
    } catch (const store::CExceptionAppDb& failure) {
        if (failure.message) {
            platform::notices::tell(QString::fromUtf16(failure.message));
        }
    }
    if (!written) {
        // Without this the context would agree with the tick, and edited would no longer see that
        // the setting is unsaved.
        stored = previous;
    }
    return written;
}

void CChgCfgCls::ChangeTallySetting() {
    const BusyGuard busy(m_busy);
    if (!busy.entered()) {
        return;
    }
    if (ask(kConfirmTallyMessage) != platform::ui::IDOK) {
        return;
    }
    // A failed save has said why; success is told only when the setting is stored.
    if (writeTallySetting()) {
        tell(this, kTallyChangedMessage, common::kSuccessCaption, MessageIcon::None);
    }
}

// Looks at the name and the tick alone: text left in the password or secret fields does not hold
// up leaving. An emptied name is no edit either, because an empty name could not be saved. With an
// empty name and an unchanged tick the page closes without a question.
bool CChgCfgCls::edited() const {
    const QString name = enteredTeacherName();
    const bool nameChanged = !name.isEmpty() && name != context().screen().header.teacherName;
    return nameChanged || absenceTicked() != context().applicationState().absentCountsAsZero;
}

// Answers kScreenMayClose or -1 to stay. It asks nothing when there is no edit, and a failed save
// keeps the page open so that the entry is not lost.
long CChgCfgCls::queryLeave() {
    constexpr long kStay = -1;
    if (!edited()) {
        return app::kScreenMayClose;
    }
    const int answer =
        platform::ui::messageBox(this, QString::fromUtf16(kEditedMessage), QString::fromUtf16(common::kSaveCaption),
                                 MessageIcon::Question, MessageButtons::YesNoCancel);
    if (answer == platform::ui::IDCANCEL) {
        return kStay;
    }
    // Anything but Yes leaves here without writing, so the edits are dropped.
    if (answer != platform::ui::IDYES) {
        return app::kScreenMayClose;
    }
    const QString name = enteredTeacherName();
    // Each setting is tested again, so one that did not change is not written. If the name is
    // saved and the tick then fails, the page stays open; at the next try the header already has
    // the name, and the tick alone is written.
    if (!name.isEmpty() && name != context().screen().header.teacherName && !writeTeacherName(name)) {
        tell(this, kTeacherFailedMessage, common::kErrorCaption, MessageIcon::None);
        return kStay;
    }
    if (absenceTicked() != context().applicationState().absentCountsAsZero && !writeTallySetting()) {
        return kStay;
    }
    tell(this, kUpdatedMessage, common::kSuccessCaption, MessageIcon::None);
    return app::kScreenMayClose;
}

}  // namespace accounts
