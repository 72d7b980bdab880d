/*
 * Collects and checks the basic settings of a new class and then asks the surrounding wizard frame
 * to go on. Both ways forward run ReadInput, which copies the controls into m_input, and then
 * CheckInput, which judges that copy. With new data the frame is asked for the test page; with
 * copied data the chosen settings file is examined first and the frame is asked to create the
 * class from it. The page does not create anything itself: the frame fetches the values through
 * input() when a request reaches it.
 */
#include "accounts/CNewClsAdd.h"

#include "accounts/AccountNames.h"
#include "accounts/ClassCreationTexts.h"
#include "accounts/ClassInfo.h"
#include "accounts/ClassRegistration.h"
#include "accounts/NewClassWizardIds.h"
#include "accounts/TransientDocument.h"
#include "app/CommonDialogs.h"
#include "app/ControlFonts.h"
#include "app/FrameResources.h"
#include "app/PathChecks.h"
#include "app/ScreenColours.h"
#include "classdata/ClassArchiveQueries.h"
#include "classdata/SecretChecks.h"
#include "common/MessageCaptions.h"
#include "common/PathNames.h"
#include "common/RunMode.h"
#include "platform/paint/BrushSlots.h"
#include "platform/ui/AppMessageBox.h"
#include "platform/ui/CharacterLimit.h"
#include "platform/ui/InputMethod.h"
#include "settings/ClassSettingsFile.h"
#include "store/ArchiveBounds.h"
#include "store/XmlTableCursor.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QLineEdit>
#include <QRadioButton>

namespace accounts {

using namespace wizard;
using platform::ui::MessageButtons;
using platform::ui::MessageIcon;

namespace {

constexpr int kTextFont = 0;
constexpr int kLabelFont = 1;
constexpr int kNewClsAddNoteFont = 7;
constexpr platform::paint::ColorRef kNewClsAddNoteColour = platform::paint::rgb(255, 0, 0);

// The controls that belong to copied data.
constexpr int kCopiedDataControls[] = {kSettingsFileGroup, kSettingsFileLabel, kSettingsFileEdit, kBrowseButton,
                                       kRegisterFileButton};

}  // namespace

CNewClsAdd::CNewClsAdd(QWidget* parent) : Dialog(kClassPageTemplate, platform::ui::WindowKind::Panel, parent) {}

bool CNewClsAdd::onInitDialog() {
    app::ApplyControlFonts(*this, {{kGradeCombo, kTextFont},
                                   {kQuestionCombo, kTextFont},
                                   {kClassNameEdit, kTextFont},
                                   {kTeacherEdit, kTextFont},
                                   {wizard::kPasswordEdit, kTextFont},
                                   {wizard::kConfirmationEdit, kTextFont},
                                   {wizard::kAnswerEdit, kTextFont},
                                   {3020, kTextFont},
                                   {3023, kTextFont},
                                   {kSettingsFileEdit, kTextFont},
                                   {3011, kLabelFont},
                                   {3009, kLabelFont},
                                   {3010, kLabelFont},
                                   {3013, kLabelFont},
                                   {1152, kLabelFont},
                                   {3015, kLabelFont},
                                   {3016, kLabelFont},
                                   {3018, kLabelFont},
                                   {3019, kLabelFont},
                                   {3022, kLabelFont},
                                   {kNewDataRadio, kLabelFont},
                                   {kCopiedDataRadio, kLabelFont},
                                   {kSettingsFileGroup, kLabelFont},
                                   {kSettingsFileLabel, kLabelFont},
                                   {kNextButton, kLabelFont},
                                   {kBrowseButton, kLabelFont},
                                   {kRegisterFileButton, kLabelFont},
                                   {kCancelButton, kLabelFont},
                                   {kClassNameNote, kNewClsAddNoteFont},
                                   {kTeacherNote, kNewClsAddNoteFont},
                                   {wizard::kPasswordNote, kNewClsAddNoteFont},
                                   {wizard::kAnswerNote, kNewClsAddNoteFont}});
    m_nextButton.SubclassDlgItem(kNextButton, this);
    m_browseButton.SubclassDlgItem(kBrowseButton, this);
    m_registerButton.SubclassDlgItem(kRegisterFileButton, this);
    m_cancelButton.SubclassDlgItem(kCancelButton, this);
    app::FillWithFrameBrush(*this, platform::paint::kDialogBackgroundBrush);
    for (const int note : {kClassNameNote, kTeacherNote, wizard::kPasswordNote, wizard::kAnswerNote}) {
        app::SetTextColour(item(note), kNewClsAddNoteColour);
    }

    auto* grades = itemAs<QComboBox>(kGradeCombo);
    for (int grade = 1; grade <= kGrades; ++grade) {
        // Each entry is a single full-width digit made by adding the grade to kFullWidthZero, so
        // grade 3 gives the third digit after zero. ReadInput subtracts the same constant, which
        // works as long as kGrades stays below 10.
        grades->addItem(QString(QChar(kFullWidthZero + grade)));
    }
    grades->setCurrentIndex(0);
    auto* questions = itemAs<QComboBox>(kQuestionCombo);
    // The codes are not kept in the list; ReadInput looks the code up again from the chosen text.
    for (const auto& [code, question] : classdata::LoadSecretQuestions()) {
        questions->addItem(question);
    }
    questions->setCurrentIndex(0);
    itemAs<QRadioButton>(kNewDataRadio)->setChecked(true);
    // Besides the radio buttons this sets the enabled state of the file controls and of the next
    // button, on which copiedData relies.
    chooseData(false);

    for (const auto& [id, limit] : {std::pair{kClassNameEdit, kClassNameLength},
                                    {kTeacherEdit, kTeacherNameLength},
                                    {wizard::kPasswordEdit, kPasswordLength},
                                    {wizard::kConfirmationEdit, kPasswordLength},
                                    {wizard::kAnswerEdit, kSecretAnswerLength}}) {
        platform::ui::limitCharacters(*itemAs<QLineEdit>(id), limit);
    }
    // Names and answers are typed in Japanese; the input method follows the focus.
    for (const int id : {kTeacherEdit, wizard::kAnswerEdit}) {
        item(id)->installEventFilter(this);
    }
    return true;
}

// Opens the input method when a watched control gains the focus and closes it when the control
// loses it. The event still goes on to the base class, so the control's own focus handling is
// kept.
bool CNewClsAdd::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        platform::ui::setInputMethodOpen(static_cast<QWidget*>(watched), event->type() == QEvent::FocusIn);
    }
    return Dialog::eventFilter(watched, event);
}

// Keeps the two ways forward apart: the register button is among the copied-data controls, so it
// is enabled exactly when the next button is disabled.
void CNewClsAdd::chooseData(bool copied) {
    itemAs<QRadioButton>(kNewDataRadio)->setChecked(!copied);
    itemAs<QRadioButton>(kCopiedDataRadio)->setChecked(copied);
    for (const int id : kCopiedDataControls) {
        enableItem(id, copied);
    }
    enableItem(kNextButton, !copied);
}

// Takes the choice from the enabled state set by chooseData, so there is no separate flag to keep
// in step. A plain isEnabled() would be false while onNext or onRegisterFile has the page
// disabled, and the settings file would then be left out.
bool CNewClsAdd::copiedData() const {
    // The page is disabled while it works: what counts is the edit's own state.
    return item(kSettingsFileEdit)->isEnabledTo(this);
}

void CNewClsAdd::onCommand(int id, int code) {
    switch (id) {
        case kNewDataRadio:
            chooseData(false);
            return;
        case kCopiedDataRadio:
            chooseData(true);
            return;
        case kNextButton:
            onNext();
            return;
        case kRegisterFileButton:
            onRegisterFile();
            return;
        case kBrowseButton:
            onBrowse();
            return;
        case kCancelButton:
            endWizard();
            return;
        default:
            Dialog::onCommand(id, code);
    }
}

void CNewClsAdd::requestFrame(int request) {
    // The page's template number goes along so that the frame can tell which page is asking.
    platform::ui::sendMessage(parentWidget(), kPageRequestMessage, PageRequest{kClassPageTemplate, request});
}

// Cancelling gives the frame the same result as a finished creation, so that result does not show
// whether a class was made. With a parent that is not a dialog nothing happens.
void CNewClsAdd::endWizard() {
    if (auto* frame = dynamic_cast<platform::ui::Dialog*>(parentWidget())) {
        frame->endDialog(kWizardDone);
    }
}

void CNewClsAdd::onNext() {
    setEnabled(false);
    // The order matters: CheckInput judges what ReadInput has stored, and it is not run when
    // ReadInput has already ended the wizard.
    if (ReadInput() && CheckInput()) {
        requestFrame(kToTestPage);
    }
    setEnabled(true);
}

// Examines the settings file step by step, and the first failure is told and stops the request:
// the archive's size, its database code, its class settings and last their grade. CheckInput has
// already made sure that a path is given and the file exists.
void CNewClsAdd::onRegisterFile() {
    setEnabled(false);
    if (ReadInput() && CheckInput()) {
        const QString file = m_input.settingsFilePath;
        // The size comes first, so that an archive over the limit is refused before its contents
        // are read.
        if (store::CheckArchive(file) == platform::archive::ArchiveCheck::TooLarge) {
            platform::ui::messageBox(this, store::ArchiveTooLargeMessage(file),
                                     QString::fromUtf16(common::kErrorCaption));
        } else if (classdata::ReadDbCode(file) != settings::kSettingsFileDbCode) {
            platform::ui::messageBox(this, QString::fromUtf16(kSettingsFileUnreadableMessage),
                                     QString::fromUtf16(common::kErrorCaption));
        } else {
            const TransientDocument classXml(file, documents::kClassXml);
            store::XmlTableCursor cursor;
            // The tests stop at the first failure, so the grade below is read only when the cursor
            // stands on a row.
            if (!classXml.Open(cursor) || !cursor.Select(tables::kClassSetting) || !cursor.HasRow()) {
                platform::ui::appMessageBox(QString::fromUtf16(kSettingsXmlUnreadableMessage));
            } else if (const int grade = cursor.GetInt(fields::kGrade); grade != m_input.grade) {
                // Settings can be copied only within a grade: a file of grade 4 is refused for a
                // new class of grade 3, and the message names the 4.
                platform::ui::messageBox(this, QString::fromUtf16(kOtherGradeFileMessage).arg(grade),
                                         QString::fromUtf16(common::kErrorCaption));
            } else {
                requestFrame(kFromSettingsFile);
            }
        }
    }
    setEnabled(true);
}

void CNewClsAdd::onBrowse() {
    const std::optional<QString> chosen =
        app::ShowZipFileDialog(this, QString::fromUtf16(kBrowseTitle), true, itemText(kSettingsFileEdit), {}, {});
    // Without a choice the edit keeps its earlier path.
    if (chosen) {
        platform::ui::showPickedPath(itemAs<QLineEdit>(kSettingsFileEdit), *chosen);
    }
}

bool CNewClsAdd::ReadInput() {
    const QString gradeText = itemText(kGradeCombo);
    // Reverses the numbering of the grade list from the first character; an empty text gives grade
    // 0, which the list does not offer.
    m_input.grade = gradeText.isEmpty() ? 0 : gradeText.at(0).unicode() - kFullWidthZero;
    if (copiedData()) {
        m_input.settingsFilePath = itemText(kSettingsFileEdit);
    }
    m_input.className = itemText(kClassNameEdit);
    m_input.teacherName = itemText(kTeacherEdit);
    m_input.password = itemText(wizard::kPasswordEdit);
    m_input.passwordConfirmation = itemText(wizard::kConfirmationEdit);
    m_input.secretAnswer = itemText(wizard::kAnswerEdit);
    // Set before the answer is looked at, so that removing the answer also removes a question code
    // stored by an earlier attempt.
    m_input.secretQuestionCode = 0;
    if (m_input.secretAnswer.isEmpty()) {
        return true;
    }
    const int code = classdata::FindSecretQuestionCode(itemText(kQuestionCombo));
    // An unknown question ends the whole wizard; the false result keeps the caller from sending a
    // request to the frame.
    if (code < 0) {
        platform::ui::messageBox(this, QString::fromUtf16(kQuestionLookupMessage),
                                 QString::fromUtf16(common::kErrorCaption));
        endWizard();
        return false;
    }
    m_input.secretQuestionCode = code;
    return true;
}

// Unlike a check that stops at the first fault, this one can show several messages in a row:
// passed remembers a failure while some later tests still run. The tests that look at files come
// after the return for a failed input.
bool CNewClsAdd::CheckInput() {
    const QString caption = QString::fromUtf16(common::kErrorCaption);
    const auto tell = [&](const QString& text, MessageIcon icon = MessageIcon::None) {
        platform::ui::messageBox(this, text, caption, icon);
    };
    bool passed = true;
    if (m_input.className.isEmpty()) {
        tell(QString::fromUtf16(kEnterClassNameMessage));
        passed = false;
    } else if (m_input.teacherName.isEmpty()) {
        tell(QString::fromUtf16(kEnterTeacherMessage));
        passed = false;
    }
    // This does not depend on the test before it, so a missing teacher name and a forbidden class
    // name are both told.
    if (!common::IsValidFileName(m_input.className)) {
        tell(QString::fromUtf16(kForbiddenClassNameMessage));
        passed = false;
    } else if (passed && !m_input.password.isEmpty() && !m_input.passwordConfirmation.isEmpty() &&
               (common::FindNonGraphicAscii(m_input.password) > 0 ||
                common::FindNonGraphicAscii(m_input.passwordConfirmation) > 0)) {
        tell(QString::fromUtf16(kPasswordCharacterMessage), MessageIcon::Exclamation);
        passed = false;
    }
    if (passed) {
        // On removable media a password is compulsory. Elsewhere two empty fields are equal and
        // give a class without a password, while "abc" against an empty confirmation is a
        // mismatch.
        if (common::runMode().removableMedia &&
            (m_input.password.isEmpty() || m_input.passwordConfirmation.isEmpty())) {
            tell(QString::fromUtf16(kRemovablePasswordMessage), MessageIcon::Exclamation);
            passed = false;
        } else if (m_input.password != m_input.passwordConfirmation) {
            tell(QString::fromUtf16(wizard::kPasswordMismatchMessage));
            passed = false;
        }
    }
    // Runs even after a failed test above, so a class that exists already is told together with
    // the other faults; it waits only for a teacher name.
    if (!m_input.teacherName.isEmpty() && IsClassRegistered(m_input.grade, m_input.className)) {
        tell(QString::fromUtf16(kClassExistsMessage).arg(m_input.className));
        return false;
    }
    if (!passed) {
        return false;
    }
    // A file already at the class's place stops the creation: say so before the next page is filled in.
    if (const std::optional<QString> archive = ClassArchivePath(m_input.grade, m_input.className)) {
        // Reached only when the class has an archive path; without one there is no place to
        // examine.
        const ArchiveInTheWay found = CheckArchiveInTheWay(*archive);
        if (found == ArchiveInTheWay::Unreadable) {
            // The class name and the path are filled in by one call, so a percent sign with a
            // digit in the class name is not taken for a placeholder of the path.
            tell(QString::fromUtf16(kUnreadableArchiveMessage)
                     .arg(m_input.grade)
                     .arg(m_input.className, QDir::toNativeSeparators(*archive)),
                 MessageIcon::Exclamation);
            return false;
        }
        if (found == ArchiveInTheWay::Taken) {
            tell(QString::fromUtf16(kClassArchiveExistsMessage));
            return false;
        }
    }
    // The file is required only for copied data; a path left in the disabled edit does not matter
    // for new data.
    if (copiedData()) {
        m_input.settingsFilePath = itemText(kSettingsFileEdit);
        if (m_input.settingsFilePath.isEmpty()) {
            tell(QString::fromUtf16(kChooseSettingsFileMessage));
            return false;
        }
        if (!common::FileExists(m_input.settingsFilePath)) {
            tell(QString::fromUtf16(kSettingsFileMissingMessage));
            return false;
        }
    }
    return true;
}

}  // namespace accounts
