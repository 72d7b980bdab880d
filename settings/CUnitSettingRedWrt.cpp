#include "settings/CUnitSettingRedWrt.h"

#include "app/CClassContext.h"
#include "app/CMainFrame.h"
#include "app/CommonDialogs.h"
#include "app/PathChecks.h"
#include "app/ScreenColours.h"
#include "gridloom/CGridloomBuilder.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "settings/TermSlotHasMakerTest.h"
#include "settings/UnitListWorkbookIds.h"

#include <QAbstractButton>
#include <QColor>
#include <QFileInfo>
#include <QLabel>
#include <QPalette>

namespace settings {

using namespace unitlist;

namespace {

constexpr int kButtonIds[] = {kBrowseButton, kCheckButton, kExecuteButton, kCancelButton};
constexpr int kBackgroundBrush = 17;
constexpr bool kStepBuilt = false;

std::vector<int> classTerms(bool twoTerms) {
    return twoTerms ? std::vector<int>{kTwoTermFirst, kTwoTermFirst + 1} : std::vector<int>{1, 2, 3};
}

}  // namespace

int SubjectCodeFromName(const app::CClassContext& context, const QString& name) {
    for (const app::SubjectInfo& subject : context.screen().classSubjects) {
        if (subject.subjectName == name) {
            return subject.subjectCode;
        }
    }
    return 0;
}

std::set<int> EligibleImportSubjects(const app::CClassContext& context, const QStringList& sheetNames) {
    const bool twoTerms = context.screen().classSetting.termDivision == kTwoTerms;
    std::set<int> eligible;
    for (const SubjectBox& box : kSubjectBoxes) {
        const QString name = QString::fromUtf16(box.name);
        const int code = SubjectCodeFromName(context, name);
        if (code == 0 || !context.HasSubject(code) || !context.assignedSubjects().contains(code)) {
            continue;
        }
        bool selfMade = false;
        for (const int term : classTerms(twoTerms)) {
            selfMade = selfMade || TermSlotHasMakerTest(context, code, term, 0) == 0;
        }
        const bool sheet = std::any_of(sheetNames.begin(), sheetNames.end(), [&](const QString& sheetName) {
            return sheetName.left(kSheetNameChars) == name.left(kSheetNameChars);
        });
        if (selfMade && sheet) {
            eligible.insert(code);
        }
    }
    return eligible;
}

CUnitSettingRedWrt::CUnitSettingRedWrt(app::CClassContext& context, QWidget* parent)
    : Dialog(kTemplate, parent), m_context(context) {}

bool CUnitSettingRedWrt::twoTerms() const {
    return m_context.screen().classSetting.termDivision == kTwoTerms;
}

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

bool CUnitSettingRedWrt::onInitDialog() {
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i].SubclassDlgItem(kButtonIds[i], this);
    }
    app::FillWithFrameBrush(*this, kBackgroundBrush);
    if (auto* note = itemAs<QLabel>(kNote)) {
        QPalette palette = note->palette();
        palette.setColor(QPalette::WindowText, kNoteColour);
        note->setPalette(palette);
    }
    for (const SubjectBox& box : kSubjectBoxes) {
        setBox(box.id, false, false);
    }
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
        if (QWidget* execute = item(kExecuteButton)) {
            execute->setToolTip(QString::fromUtf16(kExportUnavailable));
        }
    }
    if (twoTerms()) {
        setItemText(kTermBoxes[0], QString::fromUtf16(kFirstHalf));
        setItemText(kTermBoxes[1], QString::fromUtf16(kSecondHalf));
        showItem(kTermBoxes[2], false);
        enableItem(kTermBoxes[2], false);
    }
    UpdateButtons();
    return true;
}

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

std::vector<int> CUnitSettingRedWrt::ChosenSubjects() const {
    std::vector<int> subjects;
    for (const SubjectBox& box : kSubjectBoxes) {
        if (boxChecked(box.id)) {
            subjects.push_back(SubjectCodeFromName(m_context, QString::fromUtf16(box.name)));
        }
    }
    return subjects;
}

void CUnitSettingRedWrt::UpdateButtons() {
    if (itemText(kPathEdit).isEmpty()) {
        enableItem(kExecuteButton, false);
        enableItem(kCheckButton, false);
        return;
    }
    enableItem(kCheckButton, true);
    // Neither step is in the program yet (the import's reading and writing, the export's pages and list writer):
    // the button stays off whatever is chosen.
    const bool chosen = !ChosenTerms().empty() && !ChosenSubjects().empty();
    enableItem(kExecuteButton, chosen && kStepBuilt);
}

void CUnitSettingRedWrt::OnPathChanged() {
    if (!exportMode) {
        for (const SubjectBox& box : kSubjectBoxes) {
            setBox(box.id, false, false);
        }
    }
    UpdateButtons();
}

void CUnitSettingRedWrt::OnBrowse() {
    const QString current = itemText(kPathEdit);
    if (exportMode) {
        const std::optional<QString> folder = app::BrowseForFolder(this, current, QString::fromUtf16(kFolderTitle));
        if (!folder) {
            return;
        }
        if (folder->size() > kLongestFolder) {
            platform::ui::messageBox(this, QString::fromUtf16(app::kPathTooLongMessage), QString(),
                                     platform::ui::MessageIcon::Exclamation);
            return;
        }
        setItemText(kPathEdit, *folder);
        return;
    }
    const QFileInfo info(current);
    const std::optional<QString> path =
        app::ShowFileDialog(info.fileName(), QString::fromUtf16(kWorkbookFilter),
                            current.isEmpty() ? QString() : info.absolutePath(), this, QString(), true);
    if (!path) {
        return;
    }
    if (path->isEmpty()) {
        platform::ui::messageBox(this, QString::fromUtf16(kBrowseFailed), QString::fromUtf16(kErrorCaption));
        return;
    }
    setItemText(kPathEdit, *path);
}

void CUnitSettingRedWrt::OnCheckFile() {
    const QString path = itemText(kPathEdit);
    if (!app::FileExists(path)) {
        platform::ui::messageBox(this, QString::fromUtf16(kNoFile), QString::fromUtf16(kErrorCaption));
        return;
    }
    QStringList sheetNames;
    {
        gridloom::CGridloomBuilder builder(path);
        const unsigned count = builder.GetSheetCount();
        for (unsigned index = 1; index <= count; ++index) {
            QString name;
            if (builder.SelectSheet(index) && builder.GetSheetName(name, kSheetNameChars)) {
                sheetNames << name;
            }
        }
    }
    const std::set<int> eligible = EligibleImportSubjects(m_context, sheetNames);
    for (const SubjectBox& box : kSubjectBoxes) {
        if (eligible.contains(SubjectCodeFromName(m_context, QString::fromUtf16(box.name)))) {
            enableItem(box.id, true);
        }
    }
    UpdateButtons();
}

void CUnitSettingRedWrt::OnExecute() {
    // Neither step is in the program yet: the import's reading and writing, and the export's pages and writer.
}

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
        case kCancelButton:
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

bool RunUnitListImport(QWidget* parent) {
    app::CMainFrame* frame = app::GetMainFrame();
    if (!frame) {
        return false;
    }
    CUnitSettingRedWrt dialog(frame->ClassContext(), parent);
    dialog.exportMode = false;
    return dialog.doModal() == platform::ui::IDOK;
}

}  // namespace settings
