/*
 * Lets the user point the program at another data folder or, in the derived dialog, choose the
 * read folder below which the administrator's data folders are searched for. Both dialogs use one
 * template and one onCommand; the change buttons lead to the virtual Apply, which the derived
 * class replaces along with the texts and the visible controls. Apply takes the path from
 * enteredPath, checks it and only then writes to the shared configuration object. Since a later
 * step can fail after a setting is written, the old value is read from config.ini beforehand and
 * written back. A refusal leaves the dialog open for another path.
 */
#include "accounts/CChangeDataFolderDlg.h"

#include "accounts/AccountNames.h"
#include "accounts/CDbClassList.h"
#include "accounts/DataFolderIds.h"
#include "accounts/FolderAdministrator.h"
#include "accounts/ReadFolderRights.h"
#include "app/CMainFrame.h"
#include "app/CommonDialogs.h"
#include "app/ControlFonts.h"
#include "app/FrameResources.h"
#include "app/PathChecks.h"
#include "classdata/ClassArchiveQueries.h"
#include "classdata/SecretChecks.h"
#include "common/CConfig.h"
#include "common/ConfigPaths.h"
#include "common/MessageCaptions.h"
#include "common/PathNames.h"
#include "platform/fs/FolderAccess.h"
#include "platform/fs/ProgramFolder.h"
#include "platform/fs/StoredPath.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/ui/CharacterLimit.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "store/ArchiveBounds.h"
#include "store/MyXmlRWApp.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

namespace accounts {

using namespace datafolder;
using platform::ui::MessageButtons;
using platform::ui::MessageIcon;

namespace {

// An archive with a different database code is refused in Apply with the same message as a missing
// one.
constexpr int kConfigArchiveDbCode = 1;

constexpr app::ControlFont kFonts[] = {{kGroup, app::kBoldDialogFont},          {kCurrentCaption, app::kBoldDialogFont},
                                       {kNewCaption, app::kBoldDialogFont},     {kBrowseButton, app::kBoldDialogFont},
                                       {kLocalCopyCheck, app::kBoldDialogFont}, {kExplanation, app::kRegularDialogFont},
                                       {kCurrentPath, app::kRegularDialogFont}, {kNewPath, app::kRegularDialogFont}};

// Takes off a single separator: "/srv/Data/" becomes "/srv/Data", but "/srv/Data//" keeps one. A
// lone "/" becomes empty, which refuseUnformed then treats as no path. CheckDataFolder and Apply
// split the path at its last separator, so one left at the end would give an empty folder name.
QString withoutOneTrailingSeparator(QString path) {
    if (path.endsWith(u'/')) {
        path.chop(1);
    }
    return path;
}

// Expects a folder without a trailing separator, since it puts in its own.
QString configArchiveIn(const QString& folder) {
    return folder + u'/' + QString::fromUtf16(kConfigArchiveName);
}

// Canonical paths resolve links and dot parts, so two spellings of one folder count as the same.
// Qt gives an empty canonical path for a folder that does not exist; without the first test two
// missing folders would compare equal.
bool sameFolder(const QString& a, const QString& b) {
    const QString first = QFileInfo(a).canonicalFilePath();
    return !first.isEmpty() && first == QFileInfo(b).canonicalFilePath();
}

// What config.ini holds now, to be written back when a change cannot be completed.
QString storedFilePath(const QString& key) {
    return platform::fs::fromStoredPath(
        platform::ini::readProfileString(common::CConfig::iniPath(), u"FILE_PATH"_qs, key));
}

}  // namespace

QString NormalisedFolderPath(const QString& path) {
    return platform::fs::collapseDoubledSeparators(path);
}

CChangeDataFolderDlg::CChangeDataFolderDlg(QWidget* parent)
    : Dialog(kDataFolderDialog, platform::ui::WindowKind::Dialog, parent) {}

// The template carries the buttons of both dialogs, so all five are bound here, for the derived
// dialog as well.
bool CChangeDataFolderDlg::onInitDialog() {
    m_browseButton.SubclassDlgItem(kBrowseButton, this);
    m_changeButton.SubclassDlgItem(kChangeButton, this);
    m_cancelButton.SubclassDlgItem(kCancelButton, this);
    m_adminChangeButton.SubclassDlgItem(kAdminChangeButton, this);
    m_adminCancelButton.SubclassDlgItem(kAdminCancelButton, this);
    app::ApplyControlFonts(*this, kFonts);
    if (auto* edit = itemAs<QLineEdit>(kNewPath)) {
        // This limits the folder alone; CheckDataFolder measures again with the archive name
        // added.
        platform::ui::limitCharacters(*edit, app::kMaxFolderPathLength);
    }
    const common::CConfig& config = common::GetConfig();
    // Doubled separators are joined before one is taken off the end: "/srv//Data//" becomes
    // "/srv/Data/" and then "/srv/Data". The other way round, a separator would remain.
    const QString current = withoutOneTrailingSeparator(NormalisedFolderPath(config.dataPaths().dataFolder));
    setItemText(kCurrentPath, current);
    setItemText(kNewPath, current);
    if (auto* check = itemAs<QCheckBox>(kLocalCopyCheck)) {
        check->setChecked(config.localCopy());
    }
    return true;
}

// Either change button runs the virtual Apply, so the derived dialog needs no handler of its own
// and only shows the other pair of buttons.
void CChangeDataFolderDlg::onCommand(int id, int code) {
    if (code != platform::ui::BN_CLICKED) {
        return;
    }
    switch (id) {
        case kBrowseButton:
            OnBrowse();
            break;
        case kChangeButton:
        case kAdminChangeButton:
            Apply();
            break;
        case kCancelButton:
        case kAdminCancelButton:
            endDialog(platform::ui::IDCANCEL);
            break;
        default:
            break;
    }
}

// Ends with a result of its own, so that the caller can tell a closed window from the cancel
// buttons' IDCANCEL.
void CChangeDataFolderDlg::closeEvent(QCloseEvent* event) {
    endDialog(kClosedResult);
    event->accept();
}

void CChangeDataFolderDlg::OnBrowse() {
    // Browsing starts from the path now in the box, and the box keeps its text when nothing is
    // picked. The picked path is not checked until Apply.
    if (const auto chosen = app::BrowseForFolder(this, itemText(kNewPath), QString::fromUtf16(kBrowseTitle))) {
        platform::ui::showPickedPath(itemAs<QLineEdit>(kNewPath), *chosen);
    }
}

QString CChangeDataFolderDlg::enteredPath() const {
    return withoutOneTrailingSeparator(itemText(kNewPath));
}

// The message box is modal, so the focus moves only after it has been dismissed. The dialog is not
// ended; the callers return and leave it open.
void CChangeDataFolderDlg::refuse(const QString& message) {
    platform::ui::messageBox(this, message, QString::fromUtf16(common::kErrorCaption), MessageIcon::Exclamation);
    if (QWidget* browse = item(kBrowseButton)) {
        browse->setFocus();
    }
}

// Returns true when the folder may be used, and false after telling the user why not. An
// unwritable folder passes when written is false, which is how the read folder is checked.
bool CChangeDataFolderDlg::refuseUnusable(const QString& folder, bool written) {
    const QString shown = QDir::toNativeSeparators(folder);
    switch (platform::fs::folderAccess(folder)) {
        case platform::fs::FolderAccess::Unreadable:
            refuse(QString::fromUtf16(kFolderUnreadableMessage).arg(shown));
            return false;
        case platform::fs::FolderAccess::Unwritable:
            if (written) {
                refuse(QString::fromUtf16(kFolderUnwritableMessage).arg(shown));
                return false;
            }
            return true;
        default:
            return true;
    }
}

// Returns true when the text can go on to the checks on disk, and false once it has been refused.
bool CChangeDataFolderDlg::refuseUnformed(const QString& folder) {
    if (folder.isEmpty()) {
        refuse(QString::fromUtf16(kEnterPathMessage));
        return false;
    }
    if (common::HasControlCharacter(folder)) {
        refuse(QString::fromUtf16(app::kControlCharacterMessage));
        return false;
    }
    // refuse is not called here, so a message about the form has to come from CheckFolderPathForm
    // itself; only the focus is moved.
    if (!app::CheckFolderPathForm(folder)) {
        if (QWidget* browse = item(kBrowseButton)) {
            browse->setFocus();
        }
        return false;
    }
    return true;
}

// The first test that fails answers, so the user gets one reason at a time. The text is judged
// before the disk is looked at, and the archive is looked for last, once the folder is known to
// exist and to be accessible.
bool CChangeDataFolderDlg::CheckDataFolder(const QString& folder) {
    if (!refuseUnformed(folder)) {
        return false;
    }
    // The archive's path has to fit, not just the folder's: a folder of 100 characters counts as
    // 101 plus the length of the archive name.
    if (configArchiveIn(folder).size() > app::kMaxFolderPathLength) {
        refuse(QString::fromUtf16(app::kPathTooLongMessage));
        return false;
    }
    if (!QFileInfo(folder).isDir()) {
        refuse(QString::fromUtf16(kFolderNotFoundMessage));
        return false;
    }
    // In "/srv/Data" the last separator is at index 4, so the text from index 5, "Data", is
    // compared, and case counts. The name is fixed because Apply stores only the folder above it.
    if (folder.mid(folder.lastIndexOf(u'/') + 1) != platform::fs::kDataFolderName) {
        refuse(QString::fromUtf16(kChooseDataFolderMessage));
        return false;
    }
    if (!refuseUnusable(folder, true)) {
        return false;
    }
    if (!QFileInfo(configArchiveIn(folder)).isFile()) {
        refuse(QString::fromUtf16(kNoConfigMessage));
        return false;
    }
    return true;
}

void CChangeDataFolderDlg::Apply() {
    common::CConfig& config = common::GetConfig();
    // Taken before WriteNormalFlag, because the comparison near the end needs the old setting.
    const bool keptLocalCopy = config.localCopy();
    const auto* check = itemAs<QCheckBox>(kLocalCopyCheck);
    const bool localCopy = check && check->isChecked();
    // Asked before the path is looked at; any answer but OK leaves both settings as they were.
    if (localCopy != keptLocalCopy &&
        platform::ui::messageBox(this, QString::fromUtf16(kLocalCopyQuestion),
                                 QString::fromUtf16(common::kChangeCaption), MessageIcon::None,
                                 MessageButtons::OkCancel) != platform::ui::IDOK) {
        return;
    }
    const QString folder = enteredPath();
    if (!CheckDataFolder(folder)) {
        return;
    }
    // The configuration archive is looked at before anything is written, so a refused folder changes nothing.
    if (store::CheckArchive(configArchiveIn(folder)) == platform::archive::ArchiveCheck::TooLarge) {
        refuse(store::ArchiveTooLargeMessage(configArchiveIn(folder)));
        return;
    }
    // Comes after the size test, so an oversized archive is refused before its code is asked for.
    if (!classdata::CheckArchiveDbCode(configArchiveIn(folder), kConfigArchiveDbCode)) {
        refuse(QString::fromUtf16(kNoConfigMessage));
        return;
    }
    // Another data folder has its own accounts, or none: the administrator of this one agrees before the program
    // leaves it. A data folder whose configuration is gone has no one to ask.
    if (!sameFolder(folder, config.dataPaths().dataFolder) &&
        !AdministratorAgrees(this, common::GetConfigArchivePath())) {
        return;
    }
    // This setting holds the base folder, not the data folder, so dataPaths().dataFolder would be
    // the wrong value to put back.
    const QString keptDataFilePath = storedFilePath(u"DATA_FILE_PATH"_qs);
    // The base folder is the one that holds the data folder; a data folder at the root has the root as its base.
    QString base = folder.left(folder.lastIndexOf(u'/'));
    // For "/srv/Data" the base is "/srv"; for "/Data" nothing stands before the separator, and "/"
    // is written.
    if (base.isEmpty()) {
        base = u"/"_qs;
    }
    if (!config.WriteDataFilePath(base)) {
        refuse(QString::fromUtf16(kSettingsNotWrittenMessage));
        return;
    }
    if (!config.WriteNormalFlag(localCopy)) {
        // The data folder is written already: it goes back, or the user hears that config.ini names the new one.
        const bool restored = config.WriteDataFilePath(keptDataFilePath);
        refuse(QString::fromUtf16(restored ? kSettingsNotWrittenMessage : kSettingsHalfWrittenMessage));
        return;
    }
    // A new local-copy setting ends the program: the next start works in the new place.
    if (localCopy == keptLocalCopy) {
        // Only a program that goes on running needs its working place moved. With a changed
        // local-copy setting this is skipped, and no success message appears.
        if (store::MyXmlRWApp::ChangeTempPath()) {
            platform::ui::messageBox(this, QString::fromUtf16(kSavedMessage),
                                     QString::fromUtf16(common::kSuccessCaption), MessageIcon::Information);
        } else {
            // The settings name the new folder, but the store has no place to work in it.
            platform::ui::messageBox(this, QString::fromUtf16(kTempFolderNotMadeMessage),
                                     QString::fromUtf16(common::kErrorCaption), MessageIcon::Exclamation);
        }
    }
    // Also reached when the working place could not be made, because the settings are written by
    // then.
    endDialog(platform::ui::IDOK);
}

CChangeDataFolderAdmin::CChangeDataFolderAdmin(QWidget* parent, CDbClassList* classList)
    : CChangeDataFolderDlg(parent), m_classList(classList) {}

bool CChangeDataFolderAdmin::onInitDialog() {
    // The base runs first: it binds the controls and fills in the data folder's values, which are
    // replaced below by those of the read folder.
    if (!CChangeDataFolderDlg::onInitDialog()) {
        return false;
    }
    const QString readPath = NormalisedFolderPath(common::GetConfig().adminReadPath());
    setItemText(kNewPath, readPath);
    setItemText(kCurrentPath, readPath);
    for (const int id : {kLocalCopyCheck, kChangeButton, kCancelButton}) {
        showItem(id, false);
    }
    for (const int id : {kAdminChangeButton, kAdminCancelButton}) {
        showItem(id, true);
    }
    setWindowTitle(QString::fromUtf16(kAdminTitle));
    setItemText(kGroup, QString::fromUtf16(kAdminTitle));
    setItemText(kExplanation, QString::fromUtf16(kAdminExplanation));
    setItemText(kCurrentCaption, QString::fromUtf16(kAdminCurrentCaption));
    setItemText(kNewCaption, QString::fromUtf16(kAdminNewCaption));
    // The pointer stays null when there is no main frame either; Apply then finds nothing, refuses
    // the path and writes the old one back.
    if (!m_classList) {
        if (app::CMainFrame* frame = app::GetMainFrame()) {
            m_classList = &frame->ClassList();
        }
    }
    return true;
}

// Unlike CheckDataFolder, asks for no particular name and no configuration archive, since the data
// folders are looked for below this one. For the same reason the folder's path is measured alone.
bool CChangeDataFolderAdmin::CheckReadFolder(const QString& folder) {
    if (!refuseUnformed(folder)) {
        return false;
    }
    if (folder.size() > app::kMaxFolderPathLength) {
        refuse(QString::fromUtf16(app::kPathTooLongMessage));
        return false;
    }
    if (!QFileInfo(folder).isDir()) {
        refuse(QString::fromUtf16(kFolderNotFoundMessage));
        return false;
    }
    // The administrator only reads the folders below it.
    return refuseUnusable(folder, false);
}

// Stores the path, searches below it, asks for the administrator's password and keeps the folders
// that belong to that account. Unless at least one remains, the earlier path is written back and
// the dialog stays open.
void CChangeDataFolderAdmin::Apply() {
    const QString folder = enteredPath();
    const QString kept = storedFilePath(u"ADMIN_READ_PATH"_qs);
    common::CConfig& config = common::GetConfig();
    if (!CheckReadFolder(folder)) {
        return;
    }
    if (!config.WriteAdminReadPath(folder)) {
        refuse(QString::fromUtf16(kSettingsNotWrittenMessage));
        return;
    }
    // A copy, since the search and KeepOwnReadFolders work on the list held by the configuration
    // object.
    const QStringList keptFolders = config.readDataFolders();
    bool found = false;
    if (m_classList) {
        // The dialog takes nothing while the folders are searched; it is enabled again before anything is said, so
        // that a refusal can put the focus on 参照.
        setEnabled(false);
        const platform::ui::WaitCursor wait;
        found = m_classList->CollectReadDataFolders(config.adminReadPath());
        setEnabled(true);
    }
    // Which of the folders found are the administrator's is decided by the password of each one's own account.
    std::optional<QString> password;
    if (found) {
        password = AskAdministratorPassword(this, common::GetConfigArchivePath());
    }
    if (password) {
        // The ID comes from the same archive the password was asked for; one that cannot be read
        // becomes empty.
        const QString id = classdata::ReadXmlValue(tables::kAdmin, fields::kAdminName, {},
                                                   common::GetConfigArchivePath(), documents::kConfigXml)
                               .value_or(QString());
        const platform::ui::WaitCursor wait;
        KeepOwnReadFolders({ModeAccount::Kind::Admin, id}, *password);
    }
    // KeepOwnReadFolders can leave no folder at all, so an accepted password alone is not success.
    if (password && !config.readDataFolders().isEmpty()) {
        platform::ui::messageBox(this, QString::fromUtf16(kSavedMessage), QString::fromUtf16(common::kSuccessCaption),
                                 MessageIcon::Information);
        endDialog(platform::ui::IDOK);
        return;
    }
    // The folders read before stay, and the read folder they were found below.
    if (found) {
        // Emptied first, or the earlier folders would be added to those just found.
        config.ClearReadDataFolders();
        for (const QString& before : keptFolders) {
            config.AddReadDataFolder(before);
        }
    }
    const bool restored = config.WriteAdminReadPath(kept);
    if (found && password) {
        refuse(QString::fromUtf16(kNoOwnDataFolderMessage));
    } else if (found) {
        // The password was refused (and said so) or not given.
    } else if (m_classList && m_classList->folderLimitReached()) {
        // The mark is cleared as it is reported, so that it does not speak for a later search.
        m_classList->ClearFolderLimit();
        refuse(QString::fromUtf16(kFolderLimitNoDataFolderMessage));
    } else {
        refuse(QString::fromUtf16(kNoDataFolderFoundMessage));
    }
    // Comes as a second message after the reason for the refusal, because config.ini may still
    // name the refused folder.
    if (!restored) {
        refuse(QString::fromUtf16(kReadFolderNotRestoredMessage));
    }
}

}  // namespace accounts
