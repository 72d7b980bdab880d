/*
 * Runs one modal dialog in two modes: reading a unit list workbook into the class context, or
 * writing one from it into a chosen folder. A change to the path, term or subject boxes leads to
 * UpdateButtons, which decides whether the command can be run. When importing, the subject boxes
 * stay disabled until the workbook's sheets have been checked, and a new path disables them again.
 * When exporting, they are enabled at start-up for the subjects the class has. Execute then reads
 * the ticked boxes afresh, and the dialog ends with IDOK only after the import or export has
 * succeeded.
 */
#include "settings/CUnitSettingRedWrt.h"

#include "app/CMainFrame.h"
#include "app/CommonDialogs.h"
#include "app/PathChecks.h"
#include "app/ScreenColours.h"
#include "classcontext/CClassContext.h"
#include "classcontext/ClassContextLoaders.h"
#include "common/MessageCaptions.h"
#include "common/PathNames.h"
#include "gridloom/CGridloomBuilder.h"
#include "platform/paint/BrushSlots.h"
#include "platform/text/WholeCharacters.h"
#include "platform/ui/CharacterLimit.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "settings/CDbUnitSetting.h"
#include "settings/TermSlotHasMakerTest.h"
#include "settings/UnitListExportPath.h"
#include "settings/UnitListFileImport.h"
#include "settings/UnitListImport.h"
#include "settings/UnitListImportWrite.h"
#include "settings/UnitListWorkbookIds.h"
#include "settings/UnitSettingExport.h"
#include "store/StoreMessages.h"

#include <QAbstractButton>
#include <QColor>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

namespace settings {

using namespace unitlist;

namespace {

// Paired by index with m_buttons in onInitDialog, so the array needs an entry for each button
// there.
constexpr int kButtonIds[] = {kBrowseButton, kCheckButton, kExecuteButton, unitlist::kCancelButton};

// Term numbers in the order of the term boxes. A two-term class has its own pair of numbers
// starting at kTwoTermFirst, so a box's position must go through this list and can't be used as
// the term number.
std::vector<int> classTerms(bool twoTerms) {
    return twoTerms ? std::vector<int>{kTwoTermFirst, kTwoTermFirst + 1} : std::vector<int>{1, 2, 3};
}

}  // namespace

// An unknown code gives an empty string.
QString SubjectNameOf(const classcontext::CClassContext& context, int subjectCode) {
    for (const classcontext::SubjectInfo& subject : context.screen().classSubjects) {
        if (subject.subjectCode == subjectCode) {
            return subject.subjectName;
        }
    }
    return {};
}

// The comparison is exact, and the first subject of that name wins. The result 0 means "not in
// this class", and callers test for it before they enable a box.
int SubjectCodeFromName(const classcontext::CClassContext& context, const QString& name) {
    for (const classcontext::SubjectInfo& subject : context.screen().classSubjects) {
        if (subject.subjectName == name) {
            return subject.subjectCode;
        }
    }
    return 0;
}

// Walks the fixed subject boxes rather than the sheets, so a sheet whose name fits no box is
// ignored. A subject gets in when the class has it, it is among the assigned subjects, at least
// one term passes the maker test check, and the workbook has its sheet.
std::set<int> EligibleImportSubjects(const classcontext::CClassContext& context, const QStringList& sheetNames) {
    const bool twoTerms = context.screen().classSetting.termDivision == unitlist::kTwoTerms;
    std::set<int> eligible;
    for (const SubjectBox& box : kSubjectBoxes) {
        const QString name = QString::fromUtf16(box.name);
        const int code = SubjectCodeFromName(context, name);
        if (code == 0 || !context.HasSubject(code) || !context.assignedSubjects().contains(code)) {
            continue;
        }
        // One term slot with the result 0 is enough. With results 1, 0, 1 for three terms this
        // turns true at the second, and the short circuit skips the call for the third; 1, 1, 1
        // leaves the subject out.
        bool selfMade = false;
        for (const int term : classTerms(twoTerms)) {
            selfMade = selfMade || TermSlotHasMakerTest(context, code, term, 0) == 0;
        }
        // Both sides are cut to kSheetNameChars, the same limit OnCheckFile passes when reading
        // sheet names, so a subject name longer than that still matches its shortened sheet.
        const bool sheet = std::any_of(sheetNames.begin(), sheetNames.end(), [&](const QString& sheetName) {
            return platform::text::cutCharacters(sheetName, kSheetNameChars) ==
                   platform::text::cutCharacters(name, kSheetNameChars);
        });
        if (selfMade && sheet) {
            eligible.insert(code);
        }
    }
    return eligible;
}

CUnitSettingRedWrt::CUnitSettingRedWrt(classcontext::CClassContext& context, QWidget* parent)
    : Dialog(unitlist::kTemplate, platform::ui::WindowKind::Dialog, parent), m_context(context) {}

bool CUnitSettingRedWrt::twoTerms() const {
    return m_context.screen().classSetting.termDivision == unitlist::kTwoTerms;
}

// A disabled or absent box counts as unticked even if its check mark is still set. The Chosen...
// methods rely on this to leave out the hidden third term and subjects that aren't available.
bool CUnitSettingRedWrt::boxChecked(int id) const {
    const auto* box = itemAs<QAbstractButton>(id);
    return box && box->isEnabled() && box->isChecked();
}

void CUnitSettingRedWrt::setBox(int id, bool enabled, bool checked) {
    if (auto* box = itemAs<QAbstractButton>(id)) {
        box->setChecked(checked);
        box->setEnabled(enabled);
    }
}

// Sets the import state first and then changes it for export, so every subject box starts disabled
// and unticked in either mode. The buttons are updated last, once the boxes are in their final
// state.
bool CUnitSettingRedWrt::onInitDialog() {
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i].SubclassDlgItem(kButtonIds[i], this);
    }
    app::FillWithFrameBrush(*this, platform::paint::kMainBackgroundBrush);
    if (auto* note = itemAs<QLabel>(kNote)) {
        QPalette palette = note->palette();
        palette.setColor(QPalette::WindowText, unitlist::kNoteColour);
        note->setPalette(palette);
    }
    for (const SubjectBox& box : kSubjectBoxes) {
        setBox(box.id, false, false);
    }
    // There is no workbook to check when exporting, so the check button and the note are hidden
    // and the boxes are enabled straight from the class's subjects. A name the class lacks gives
    // code 0 and its box stays disabled.
    if (exportMode) {
        setWindowTitle(QString::fromUtf16(kExportCaption));
        setItemText(kPathLabel, QString::fromUtf16(kExportPathLabel));
        setItemText(kTermGroup, QString::fromUtf16(kExportTermGroup));
        setItemText(kSubjectGroup, QString::fromUtf16(kExportSubjectGroup));
        setItemText(kExecuteButton, QString::fromUtf16(kExportButtonText));
        showItem(kCheckButton, false);
        showItem(kNote, false);
        for (const SubjectBox& box : kSubjectBoxes) {
            const int code = SubjectCodeFromName(m_context, QString::fromUtf16(box.name));
            setBox(box.id, code != 0 && m_context.HasSubject(code), false);
        }
    }
    // The first two boxes are relabelled as the halves of the year. The third is disabled as well
    // as hidden, so that boxChecked gives false for it.
    if (twoTerms()) {
        setItemText(kTermBoxes[0], QString::fromUtf16(kFirstHalf));
        setItemText(kTermBoxes[1], QString::fromUtf16(kSecondHalf));
        showItem(kTermBoxes[2], false);
        enableItem(kTermBoxes[2], false);
    }
    UpdateButtons();
    return true;
}

// Box i stands for entry i of classTerms. In a two-term class, ticking only the second box gives
// kTwoTermFirst + 1, not 2 by position.
std::vector<int> CUnitSettingRedWrt::ChosenTerms() const {
    std::vector<int> terms;
    const std::vector<int> all = classTerms(twoTerms());
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (boxChecked(kTermBoxes[i])) {
            terms.push_back(all[i]);
        }
    }
    return terms;
}

// The codes are not tested for 0 here, because both modes enable a box only when its name has a
// subject code in the class.
std::vector<int> CUnitSettingRedWrt::ChosenSubjects() const {
    std::vector<int> subjects;
    for (const SubjectBox& box : kSubjectBoxes) {
        if (boxChecked(box.id)) {
            subjects.push_back(SubjectCodeFromName(m_context, QString::fromUtf16(box.name)));
        }
    }
    return subjects;
}

// Execute needs a path, at least one term and at least one subject; checking the file needs just
// the path. Call this after any change to those inputs.
void CUnitSettingRedWrt::UpdateButtons() {
    if (itemText(kPathEdit).isEmpty()) {
        enableItem(kExecuteButton, false);
        enableItem(kCheckButton, false);
        return;
    }
    enableItem(kCheckButton, true);
    enableItem(kExecuteButton, !ChosenTerms().empty() && !ChosenSubjects().empty());
}

// The enabled subjects belong to the workbook that was checked, so a different path makes them
// stale when importing. Clearing them also disables Execute until the new file is checked. Export
// subjects don't depend on the path and keep their ticks.
void CUnitSettingRedWrt::OnPathChanged() {
    if (!exportMode) {
        for (const SubjectBox& box : kSubjectBoxes) {
            setBox(box.id, false, false);
        }
    }
    UpdateButtons();
}

// Picks a folder when exporting and a workbook when importing. Backing out of either picker leaves
// the path field as it was.
void CUnitSettingRedWrt::OnBrowse() {
    const QString current = itemText(kPathEdit);
    if (exportMode) {
        const std::optional<QString> folder = app::BrowseForFolder(this, current, QString::fromUtf16(kFolderTitle));
        if (!folder) {
            return;
        }
        if (folder->size() > app::kMaxFolderPathLength) {
            platform::ui::messageBox(this, QString::fromUtf16(app::kPathTooLongMessage), QString(),
                                     platform::ui::MessageIcon::Exclamation);
            return;
        }
        platform::ui::showPickedPath(itemAs<QLineEdit>(kPathEdit), *folder);
        return;
    }
    // The picker starts from the path in the field: "D:/a/list.xls" gives the name "list.xls" and
    // the folder "D:/a". With an empty field no folder is passed.
    const QFileInfo info(current);
    const std::optional<QString> path =
        app::ShowFileDialog(info.fileName(), QString::fromUtf16(app::kXlsFileFilter),
                            current.isEmpty() ? QString() : info.absolutePath(), this, QString(), true);
    if (!path) {
        return;
    }
    // No value means nothing was picked and needs no message, while a present but empty path is
    // reported as a failure.
    if (path->isEmpty()) {
        platform::ui::messageBox(this, QString::fromUtf16(kBrowseFailed), QString::fromUtf16(common::kErrorCaption));
        return;
    }
    platform::ui::showPickedPath(itemAs<QLineEdit>(kPathEdit), *path);
}

// Reads the sheet names and enables the boxes of the subjects that can be imported. It ticks
// nothing, so Execute stays disabled until the user chooses a subject and a term.
void CUnitSettingRedWrt::OnCheckFile() {
    const QString path = itemText(kPathEdit);
    if (!common::FileExists(path)) {
        platform::ui::messageBox(this, QString::fromUtf16(kNoFile), QString::fromUtf16(common::kErrorCaption));
        return;
    }
    // The builder lives only in the inner block, so it is destroyed before the subjects are worked
    // out; the names are all that is kept.
    QStringList sheetNames;
    {
        gridloom::CGridloomBuilder builder(path);
        const unsigned count = builder.GetSheetCount();
        // Sheets are numbered from 1, so the last index is count itself. A sheet that can't be
        // selected or named is skipped and the others still count.
        for (unsigned index = 1; index <= count; ++index) {
            QString name;
            if (builder.SelectSheet(index) && builder.GetSheetName(name, kSheetNameChars)) {
                sheetNames << name;
            }
        }
    }
    const std::set<int> eligible = EligibleImportSubjects(m_context, sheetNames);
    for (const SubjectBox& box : kSubjectBoxes) {
        // A box name missing from the class gives 0, which EligibleImportSubjects leaves out of
        // the set, so its box stays disabled.
        if (eligible.contains(SubjectCodeFromName(m_context, QString::fromUtf16(box.name)))) {
            enableItem(box.id, true);
        }
    }
    UpdateButtons();
}

// The import asks for confirmation before it touches the file, and hands a second question box to
// ImportUnitListFile for whatever that needs to ask on the way. Every outcome but Imported leaves
// the dialog open with its choices intact.
void CUnitSettingRedWrt::OnExecute() {
    if (exportMode) {
        exportUnitList();
        return;
    }
    if (platform::ui::messageBox(this, QString::fromUtf16(kImportQuestion),
                                 QString::fromUtf16(unitlist::kImportCaption), platform::ui::MessageIcon::None,
                                 platform::ui::MessageButtons::OkCancel) != platform::ui::IDOK) {
        return;
    }
    const auto confirm = [this](const QString& question) {
        return platform::ui::messageBox(this, question, QString::fromUtf16(unitlist::kImportCaption),
                                        platform::ui::MessageIcon::Question,
                                        platform::ui::MessageButtons::OkCancel) == platform::ui::IDOK;
    };
    const FileImportResult result =
        ImportUnitListFile(m_context, itemText(kPathEdit), ChosenSubjects(), ChosenTerms(), confirm);
    switch (result.outcome) {
        case FileImport::Cancelled:
            return;
        case FileImport::Refused:
            platform::ui::messageBox(this, result.message, QString::fromUtf16(common::kErrorCaption));
            return;
        case FileImport::NotOpened:
            platform::ui::messageBox(this, QString::fromUtf16(store::kFileOpenFailedMessage),
                                     QString::fromUtf16(common::kErrorCaption));
            return;
        // Nothing is shown here for this outcome; the dialog just stays open.
        case FileImport::NotSaved:
            return;
        case FileImport::Imported:
            break;
    }
    platform::ui::messageBox(this, QString::fromUtf16(kImportDone), QString::fromUtf16(common::kSuccessCaption),
                             platform::ui::MessageIcon::Information);
    endDialog(platform::ui::IDOK);
}

// Builds the writer's input, with terms as flags by box position instead of the term numbers
// ChosenTerms gives. For a two-term class with only the second half ticked, flag 0 is false and
// flag 1 is true.
std::vector<UnitListSubject> CUnitSettingRedWrt::ChosenListSubjects() const {
    const std::vector<int> all = classTerms(twoTerms());
    std::vector<UnitListSubject> subjects;
    for (const SubjectBox& box : kSubjectBoxes) {
        if (!boxChecked(box.id)) {
            continue;
        }
        UnitListSubject subject;
        subject.subjectName = QString::fromUtf16(box.name);
        subject.subjectCode = SubjectCodeFromName(m_context, subject.subjectName);
        for (std::size_t i = 0; i < subject.termFlags.size(); ++i) {
            // The size test comes first, so flags beyond the class's terms are false without
            // looking at a box.
            subject.termFlags[i] = i < all.size() && boxChecked(kTermBoxes[i]);
        }
        subjects.push_back(std::move(subject));
    }
    return subjects;
}

// The file name is put together from the grade, class name, chosen terms and subject names, so
// other ticks can lead to another file in the same folder.
QString CUnitSettingRedWrt::ChosenListPath(const std::vector<UnitListSubject>& subjects) const {
    std::vector<QString> names;
    for (const UnitListSubject& subject : subjects) {
        names.push_back(subject.subjectName);
    }
    const classcontext::_stClassSetting& setting = m_context.screen().classSetting;
    return UnitListPath(itemText(kPathEdit), setting.grade, setting.className,
                        UnitListNameSuffix(ChosenTerms(), twoTerms(), names));
}

// The folder is checked before a file path is built from it, and the overwrite question comes
// before anything is written. Refusing, declining or a failed write all keep the dialog open.
void CUnitSettingRedWrt::exportUnitList() {
    const QString folder = itemText(kPathEdit);
    const auto refuse = [this](const char16_t* message) {
        platform::ui::messageBox(this, QString::fromUtf16(message), QString::fromUtf16(common::kErrorCaption),
                                 platform::ui::MessageIcon::Exclamation);
    };
    switch (CheckExportFolder(folder)) {
        case ExportFolderProblem::TooLong:
            refuse(app::kPathTooLongMessage);
            return;
        case ExportFolderProblem::ForbiddenCharacter:
            refuse(kForbiddenPathMessage);
            return;
        case ExportFolderProblem::NotAFolder:
            refuse(kNotAFolderMessage);
            return;
        case ExportFolderProblem::None:
            break;
    }
    const std::vector<UnitListSubject> subjects = ChosenListSubjects();
    const QString path = ChosenListPath(subjects);
    if (QFileInfo::exists(path) &&
        platform::ui::messageBox(this, QString::fromUtf16(kOverwriteQuestion), QString::fromUtf16(kOverwriteCaption),
                                 platform::ui::MessageIcon::Question,
                                 platform::ui::MessageButtons::OkCancel) != platform::ui::IDOK) {
        return;
    }
    bool written = false;
    {
        // The block ends the wait cursor before the result is handled, so it isn't still showing
        // behind the closing message.
        const platform::ui::WaitCursor wait;
        written = WriteUnitList(m_context, subjects, path);
    }
    // The writer told the user why it failed; the dialog stays open.
    if (!written) {
        return;
    }
    platform::ui::messageBox(this, QString::fromUtf16(kExportDone), QString::fromUtf16(common::kSuccessCaption),
                             platform::ui::MessageIcon::Information);
    endDialog(platform::ui::IDOK);
}

// The path field reacts only to EN_CHANGE; its other notifications are swallowed. Term and subject
// boxes are looked up in their tables, and an id found nowhere goes to the base class.
void CUnitSettingRedWrt::onCommand(int id, int code) {
    switch (id) {
        case kBrowseButton:
            OnBrowse();
            return;
        case kCheckButton:
            OnCheckFile();
            return;
        case kExecuteButton:
            OnExecute();
            return;
        case unitlist::kCancelButton:
            endDialog(platform::ui::IDCANCEL);
            return;
        case kPathEdit:
            if (code == platform::ui::EN_CHANGE) {
                OnPathChanged();
            }
            return;
        default:
            break;
    }
    for (const int term : kTermBoxes) {
        if (id == term) {
            UpdateButtons();
            return;
        }
    }
    for (const SubjectBox& box : kSubjectBoxes) {
        if (id == box.id) {
            UpdateButtons();
            return;
        }
    }
    Dialog::onCommand(id, code);
}

namespace {

// Gives false without a main frame as well as when the dialog is cancelled, so callers can't tell
// the two apart.
bool runUnitListDialog(QWidget* parent, bool exportMode) {
    app::CMainFrame* frame = app::GetMainFrame();
    if (!frame) {
        return false;
    }
    CUnitSettingRedWrt dialog(frame->ClassContext(), parent);
    // Must be set before doModal, since onInitDialog reads it to choose the captions and the
    // enabled boxes.
    dialog.exportMode = exportMode;
    return dialog.doModal() == platform::ui::IDOK;
}

}  // namespace

// True only when the units were read in, which tells the caller that the class context may now
// differ from what it shows.
bool RunUnitListImport(QWidget* parent) {
    return runUnitListDialog(parent, false);
}

// True only when the workbook was written.
bool RunUnitListExport(QWidget* parent) {
    return runUnitListDialog(parent, true);
}

}  // namespace settings
