/*
 * Asks for the system folder at start-up and hands it back through GetSystemFolder. Initialisation
 * fills the field either with the program's folder, locked, or with a proposal the user may
 * change. Browsing only replaces the text in the field. The done button reads the field, runs the
 * checks in turn and keeps the folder only when all of them pass, so the getter is of use only
 * after the dialog ended with IDOK.
 */
#include "accounts/CSetSystemDlg.h"

#include "accounts/SystemFolderIds.h"
#include "app/CommonDialogs.h"
#include "app/FrameResources.h"
#include "app/PathChecks.h"
#include "app/ProgramPaths.h"
#include "app/ScreenColours.h"
#include "common/CConfig.h"
#include "common/MessageCaptions.h"
#include "common/PathNames.h"
#include "common/RunMode.h"
#include "platform/paint/BrushSlots.h"
#include "platform/paint/Font.h"
#include "platform/ui/CharacterLimit.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>

namespace accounts {

using namespace systemfolder;
using platform::ui::MessageIcon;

CSetSystemDlg::CSetSystemDlg() : Dialog(kSystemFolderDialog, platform::ui::WindowKind::Dialog, nullptr) {}

bool CSetSystemDlg::onInitDialog() {
    // The dialog is created without a parent, so no owner window keeps it in front; this flag
    // does.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // At start-up there is no frame yet and the window keeps the default colours.
    app::FillWithFrameBrush(*this, platform::paint::kDialogBackgroundBrush);
    m_buttonFont = platform::paint::makeQFont({.face = QString::fromUtf16(kButtonFace),
                                               .height = kButtonFontHeight,
                                               .weight = kButtonFontWeight,
                                               .quality = platform::paint::FontQuality::Draft});
    for (auto [id, button] : {std::pair{systemfolder::kBrowseButton, &m_browseButton},
                              {kDoneButton, &m_doneButton},
                              {systemfolder::kCancelButton, &m_cancelButton}}) {
        // The font is set only on a button that was really attached to its control.
        if (button->SubclassDlgItem(id, this)) {
            button->setFont(m_buttonFont);
        }
    }
    auto* edit = itemAs<QLineEdit>(kFolderEdit);
    if (edit) {
        platform::ui::limitCharacters(*edit, app::kMaxFolderPathLength);
    }
    if (!QCoreApplication::instance()) {
        return false;
    }
    // On removable media the field is read-only and browsing is disabled, so the program's folder
    // cannot be replaced. OnDone still reads the field and applies the same checks to it. The
    // early return keeps the proposal below from overwriting the path.
    if (common::runMode().removableMedia) {
        setItemText(kFolderEdit, app::GetExePath());
        if (edit) {
            edit->setReadOnly(true);
        }
        enableItem(systemfolder::kBrowseButton, false);
        setItemText(kNotice, {});
        setItemText(systemfolder::kExplanation, QString::fromUtf16(kRemovableExplanation));
        return true;
    }
    // The proposal falls back step by step: the configured base folder, then the documents folder,
    // then the root of the file system. The last one is not empty, so the field starts with some
    // path.
    QString proposed = common::GetConfig().baseFolder();
    if (proposed.isEmpty()) {
        proposed = app::DocumentsFolder();
    }
    if (proposed.isEmpty()) {
        proposed = QDir::rootPath();
    }
    setItemText(systemfolder::kExplanation, QString::fromUtf16(kExplanationText));
    setItemText(kNotice, QString::fromUtf16(kNoticeText));
    setItemText(kFolderEdit, proposed);
    return true;
}

void CSetSystemDlg::onCommand(int id, int code) {
    if (code != platform::ui::BN_CLICKED) {
        return;
    }
    switch (id) {
        case systemfolder::kBrowseButton:
            OnBrowse();
            break;
        case kDoneButton:
            OnDone();
            break;
        case systemfolder::kCancelButton:
            endDialog(platform::ui::IDCANCEL);
            break;
        default:
            break;
    }
}

void CSetSystemDlg::OnBrowse() {
    const auto chosen = app::BrowseForFolder(this, itemText(kFolderEdit).left(kMaxPickedPathLength),
                                             QString::fromUtf16(systemfolder::kBrowseTitle));
    // No value means nothing was chosen and the field stays as it is, without a message. A value
    // that is present but empty means a choice that gave no usable path, and that is told.
    if (!chosen) {
        return;
    }
    if (chosen->isEmpty()) {
        platform::ui::messageBox(this, QString::fromUtf16(kFolderUnavailableMessage),
                                 QString::fromUtf16(common::kErrorCaption));
        return;
    }
    platform::ui::showPickedPath(itemAs<QLineEdit>(kFolderEdit), *chosen);
}

void CSetSystemDlg::OnDone() {
    // The text is cut once, here, so every check below and the stored folder see the same string.
    const QString folder = itemText(kFolderEdit).left(kMaxPickedPathLength);
    if (folder.isEmpty()) {
        platform::ui::messageBox(this, QString::fromUtf16(kEmptyFolderMessage),
                                 QString::fromUtf16(common::kErrorCaption), MessageIcon::Stop);
        return;
    }
    if (common::HasControlCharacter(folder)) {
        platform::ui::messageBox(this, QString::fromUtf16(app::kControlCharacterMessage),
                                 QString::fromUtf16(common::kErrorCaption), MessageIcon::Exclamation);
        return;
    }
    // The start-up takes no relative folder either (common::IsAbsoluteFolderPath): kept, it would be made below
    // whatever folder the program was started from, and refused at every later start.
    if (!app::CheckFolderPathForm(folder)) {
        return;
    }
    if (folder.size() > app::kMaxFolderPathLength) {
        platform::ui::messageBox(this, QString::fromUtf16(app::kPathTooLongMessage),
                                 QString::fromUtf16(common::kErrorCaption), MessageIcon::Exclamation);
        return;
    }
    // Reached only after every check passed; no other line sets m_folder, so it stays empty after
    // a cancel.
    m_folder = folder;
    endDialog(platform::ui::IDOK);
}

QString CSetSystemDlg::GetSystemFolder() const {
    QString folder = m_folder;
    // "/srv/data/" becomes "/srv/data", while "/" has size 1 and is kept, as cutting it would
    // leave an empty path. Only one separator goes: "/srv//" gives "/srv/".
    if (folder.size() > 1 && folder.endsWith(u'/')) {
        folder.chop(1);
    }
    return folder;
}

}  // namespace accounts
