/*
 * Connects the settings page's controls to the open class's archive and its backup setting. The
 * page's start message leads to fill, which reads the class context and keeps both folders as
 * members; button commands go through onCommand to one method per task. The browse buttons only
 * put a path into an edit, and the save and restore buttons read it back from there, so picked and
 * typed paths pass the same checks. A restore hands the file work to the free function
 * RestoreClassFromBackup, then reloads the class context and fills the page again before success
 * is reported.
 */
#include "accounts/classpages/CChgCfgFileCfg.h"

#include "accounts/AccountNames.h"
#include "accounts/ClassSettingAccess.h"
#include "accounts/classpages/ClassBackupRestore.h"
#include "accounts/classpages/FileSettingsPageIds.h"
#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CShellState.h"
#include "app/CommonDialogs.h"
#include "app/ControlFonts.h"
#include "app/FrameResources.h"
#include "app/MainMenuDisabled.h"
#include "app/PathChecks.h"
#include "app/RestrictedControls.h"
#include "app/ScreenColours.h"
#include "app/ScreenGuard.h"
#include "app/ScreenProtocol.h"
#include "app/WindowTitles.h"
#include "classcontext/CClassContext.h"
#include "common/CConfig.h"
#include "common/MessageCaptions.h"
#include "common/PathNames.h"
#include "common/RunMode.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/fs/AtomicFile.h"
#include "platform/paint/BrushSlots.h"
#include "platform/ui/CharacterLimit.h"
#include "platform/ui/Prompts.h"
#include "store/ArchiveBounds.h"

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QPointer>

namespace accounts {

using namespace filepage;
using platform::ui::MessageButtons;
using platform::ui::MessageIcon;

namespace {

void tellFileSettings(QWidget* owner, const QString& text, const char16_t* caption,
                      MessageIcon icon = MessageIcon::None) {
    platform::ui::messageBox(owner, text, QString::fromUtf16(caption), icon);
}

// Takes literals and passes them on to the QString overload, which texts built at run time, such
// as the one for a too large archive, call directly.
void tellFileSettings(QWidget* owner, const char16_t* text, const char16_t* caption,
                      MessageIcon icon = MessageIcon::None) {
    tellFileSettings(owner, QString::fromUtf16(text), caption, icon);
}

// A path the edits cannot take (the user may have typed one).
bool tooLong(QWidget* owner, const QString& path) {
    // A path of exactly kPathLength still passes. QString::size counts UTF-16 units, so a
    // character outside the basic plane counts as two.
    if (path.size() <= kPathLength) {
        return false;
    }
    tellFileSettings(owner, app::kPathTooLongMessage, common::kErrorCaption, MessageIcon::Exclamation);
    return true;
}

}  // namespace

CChgCfgFileCfg::CChgCfgFileCfg(QWidget* parent)
    : Dialog(filepage::kTemplate, platform::ui::WindowKind::Screen, parent) {}

// Asked from the main frame at each use, so the page keeps no reference of its own to the class
// context.
classcontext::CClassContext& CChgCfgFileCfg::context() const {
    return app::GetMainFrame()->ClassContext();
}

// The result depends on the arguments alone, the time included. The class name goes in unchanged;
// whether the whole is a valid file name is tested when SaveManualBackup reads the path back.
QString CChgCfgFileCfg::DefaultManualBackupName(int grade, const QString& className, const QDateTime& when) {
    return QString::fromUtf16(kManualBackupPrefix) + QString::number(grade) + u"年"_qs + className + u"組"_qs +
           when.toString(QString::fromUtf16(kManualBackupTimeFormat)) + u".zip"_qs;
}

bool CChgCfgFileCfg::onInitDialog() {
    // Gathered by role and applied in one call; a control missing from these lists gets no font
    // from it.
    std::vector<app::ControlFont> fonts;
    for (const int id :
         {kDataFolderEdit, kAutoFolderEdit, kAutoRestoreEdit, kManualSaveEdit, kManualRestoreEdit, kDataFolderNote,
          kAutoNote, kAutoFolderNote, kAutoRestoreNote, kManualSaveNote, kManualRestoreNote}) {
        fonts.push_back({id, filepage::kFieldFont});
    }
    for (const int id : {kDataGroup, kAutoGroup, kManualGroup}) {
        fonts.push_back({id, kGroupFont});
    }
    for (const int id : {kAutoRestoreButton, kManualSaveButton, kManualRestoreButton}) {
        fonts.push_back({id, kActionFont});
    }
    for (const int id :
         {kDataFolderLabel, kAutoFolderGroup, kAutoFolderLabel, kAutoRestoreGroup, kAutoRestoreLabel, kManualSaveGroup,
          kManualSaveLabel, kManualRestoreGroup, kManualRestoreLabel, kAutoOn, kAutoOff, kCopyDataFolder,
          kCopyAutoFolder, kAutoRestoreBrowse, kManualSaveBrowse, kManualRestoreBrowse}) {
        fonts.push_back({id, filepage::kLabelFont});
    }
    app::ApplyControlFonts(*this, fonts);
    // At least one entry has to spell out std::pair, because the braced ones take their type from
    // it.
    for (const auto& [button, id] : {std::pair{&m_copyDataFolder, kCopyDataFolder},
                                     {&m_copyAutoFolder, kCopyAutoFolder},
                                     {&m_autoBrowse, kAutoRestoreBrowse},
                                     {&m_autoRestore, kAutoRestoreButton},
                                     {&m_manualSaveBrowse, kManualSaveBrowse},
                                     {&m_manualSave, kManualSaveButton},
                                     {&m_manualBrowse, kManualRestoreBrowse},
                                     {&m_manualRestore, kManualRestoreButton}}) {
        button->SubclassDlgItem(id, this);
    }
    app::FillWithFrameBrush(*this, platform::paint::kMainBackgroundBrush);
    return true;
}

// Runs at the page's start and again after a restore, so it must stay repeatable. It leaves the
// texts of the three file edits alone: a path entered there outlasts a restore.
void CChgCfgFileCfg::fill() {
    const classcontext::CClassContext& ctx = context();
    const classcontext::_stClassSetting& setting = ctx.screen().classSetting;
    m_dataFolder = accounts::GetFolderFromPath(ctx.archivePath());
    // Kept apart from the edit, which showAutoBackup empties while the backup is off; switching it
    // on again shows the folder from here.
    m_autoFolder = setting.autoBackupFolder;
    // The three file edits get the same bound that tooLong tests again before a path is used.
    for (const auto& [id, length] : {std::pair{kDataFolderEdit, app::kMaxFolderPathLength},
                                     {kAutoFolderEdit, app::kMaxFolderPathLength},
                                     {kAutoRestoreEdit, kPathLength},
                                     {kManualSaveEdit, kPathLength},
                                     {kManualRestoreEdit, kPathLength}}) {
        if (auto* edit = itemAs<QLineEdit>(id)) {
            platform::ui::limitCharacters(*edit, length);
        }
    }
    setItemText(kDataFolderEdit, m_dataFolder);
    setItemText(kAutoFolderEdit, m_autoFolder);
    // showAutoBackup repeats this exception for the automatic folder, since it would otherwise
    // enable those controls when the backup is switched on.
    if (common::runMode().removableMedia) {
        for (const int id : {kCopyDataFolder, kCopyAutoFolder, kDataFolderEdit, kAutoFolderEdit}) {
            enableItem(id, false);
        }
    }
    app::CMainFrame* frame = app::GetMainFrame();
    app::DisableRestrictedControls(kRestrictable, common::GetConfig(), *this,
                                   frame && !frame->ClassContext().subjectButtons().empty());
    // Has to follow the setting of the folder texts: with the backup off it replaces the automatic
    // folder by an empty text.
    showAutoBackup(setting.autoBackup);
}

long CChgCfgFileCfg::onMessage(int message, const std::any& payload) {
    switch (message) {
        // Granted without a condition, as no setting waits on the page for a later save.
        case app::WM_SCREEN_MAYCLOSE:
            return app::kScreenMayClose;
        // onInitDialog only prepares the controls; the class's values come in with this message.
        case app::WM_SCREEN_INIT:
            fill();
            return 0;
        default:
            return Dialog::onMessage(message, payload);
    }
}

void CChgCfgFileCfg::onCommand(int id, int code) {
    switch (id) {
        // SetAutoBackup does not compare with the present state, so each command from either radio
        // button writes the setting.
        case kAutoOn:
        case kAutoOff:
            SetAutoBackup(id == kAutoOn);
            break;
        case kCopyDataFolder:
            CopyFolder(kDataFolderEdit);
            break;
        case kCopyAutoFolder:
            CopyFolder(kAutoFolderEdit);
            break;
        case kAutoRestoreBrowse:
            ChooseAutoBackup();
            break;
        case kAutoRestoreButton:
            restoreFrom(kAutoRestoreEdit, kAutoRestoreQuestion);
            break;
        case kManualSaveBrowse:
            ChooseManualBackupTarget();
            break;
        case kManualSaveButton:
            SaveManualBackup();
            break;
        case kManualRestoreBrowse:
            ChooseManualBackup();
            break;
        case kManualRestoreButton:
            restoreFrom(kManualRestoreEdit, kManualRestoreQuestion);
            break;
        default:
            Dialog::onCommand(id, code);
    }
}

void CChgCfgFileCfg::showAutoBackup(bool on) {
    // Both buttons are set so that the pair ends up right in either case: in an exclusive Qt
    // group, clearing the checked button does nothing, but checking the other one then clears it.
    if (auto* radio = itemAs<QAbstractButton>(kAutoOn)) {
        radio->setChecked(on);
    }
    if (auto* radio = itemAs<QAbstractButton>(kAutoOff)) {
        radio->setChecked(!on);
    }
    const bool removable = common::runMode().removableMedia;
    for (const int id : kAutoFolderControls) {
        // On removable media the folder can be seen but neither selected nor copied.
        const bool selectable = id == kAutoFolderEdit || id == kCopyAutoFolder;
        // With the backup on and removable media, the folder edit gives true && !(true && true),
        // so it is disabled, while another control of the list gives true && !(true && false) and
        // is enabled. With the backup off the whole list is disabled.
        enableItem(id, on && !(removable && selectable));
    }
    setItemText(kAutoFolderEdit, on ? m_autoFolder : QString());
}

void CChgCfgFileCfg::SetAutoBackup(bool on) {
    classcontext::CClassContext& ctx = context();
    bool& autoBackup = ctx.screen().classSetting.autoBackup;
    // Remembered because the flag is changed in the class context itself before the write; only a
    // result of 1 lets the new value stand.
    const bool before = autoBackup;
    autoBackup = on;
    if (ctx.WriteClassSetting({}, accounts::kItemAutoBackup) != 1) {
        // The class keeps what it had; the page shows it again.
        autoBackup = before;
        // Shown before the message, so that the radio buttons and the folder already agree with
        // the class when the user reads it.
        showAutoBackup(before);
        tellFileSettings(this, kAutoBackupNotChangedMessage, common::kErrorCaption);
        return;
    }
    showAutoBackup(on);
}

void CChgCfgFileCfg::CopyFolder(int editId) {
    auto* edit = itemAs<QLineEdit>(editId);
    if (!edit) {
        return;
    }
    edit->selectAll();
    // The text comes from the edit itself, not from the selection, which is only visible feedback.
    platform::clipboard::setText(edit->text());
    // Brings the beginning of a long folder path back into view.
    edit->setCursorPosition(0);
    edit->deselect();
}

void CChgCfgFileCfg::choose(int editId, bool open, const QString& startFolder, const QString& startName) {
    // A cancelled dialog returns no value and leaves the edit as it was. Nothing is copied or
    // restored at this point.
    if (const std::optional<QString> chosen =
            app::ShowZipFileDialog(this, {}, open, itemText(editId), startFolder, startName)) {
        platform::ui::showPickedPath(itemAs<QLineEdit>(editId), *chosen);
    }
}

void CChgCfgFileCfg::ChooseAutoBackup() {
    // Starts from the remembered folder rather than the edit's text, which may be blank, and
    // proposes the file name of the open class's archive.
    choose(kAutoRestoreEdit, true, m_autoFolder, accounts::GetFileNameFromPath(context().archivePath(), true));
}

void CChgCfgFileCfg::ChooseManualBackupTarget() {
    const classcontext::ClassHeader& header = context().screen().header;
    choose(kManualSaveEdit, false, app::DocumentsFolder(),
           DefaultManualBackupName(header.grade, header.className, QDateTime::currentDateTime()));
}

void CChgCfgFileCfg::ChooseManualBackup() {
    choose(kManualRestoreEdit, true, app::DocumentsFolder(), {});
}

void CChgCfgFileCfg::SaveManualBackup() {
    const QString path = itemText(kManualSaveEdit);
    // The senses differ: CheckFileNameEntered is true for a usable entry, the other two are true
    // for a refusal. The first refusal ends the chain, so the later checks do not run.
    if (tooLong(this, path) || !app::CheckFileNameEntered(path, true) || app::RefuseDataFolderArchive(this, path)) {
        return;
    }
    // A typed path is taken only as a whole path to a file of a valid name: it never lands beside the program.
    const QString name = accounts::GetFileNameFromPath(path, true);
    // Evaluated from left to right, so the copy starts only after both tests pass. A bare
    // "backup.zip" is not absolute: nothing is copied and the failure message appears.
    const bool written = QDir::isAbsolutePath(path) && common::IsValidFileName(name) &&
                         platform::fs::copyFileReplacing(context().archivePath(), path);
    if (written) {
        tellFileSettings(this, kWrittenMessage, common::kSuccessCaption);
    } else {
        tellFileSettings(this, kBackupFailedMessage, common::kErrorCaption);
    }
}

void CChgCfgFileCfg::restoreFrom(int editId, const char16_t* question) {
    const QString path = itemText(editId);
    // The length is tested here because RestoreClassFromBackup does not test it. Its result can be
    // dropped, as it has already told the user of a failure.
    if (!tooLong(this, path)) {
        RestoreClassFromBackup(QString::fromUtf16(question), path);
    }
}

bool CChgCfgFileCfg::RestoreClassFromBackup(const QString& question, const QString& backupPath) {
    // Lives until the method returns by whichever way, and so spans the question, the reload and
    // the closing message.
    const app::MainMenuDisabled disabled;
    if (!app::CheckFileNameEntered(backupPath, true)) {
        return false;
    }
    // Tested before the question, so the user is asked to agree only when there is a file to
    // restore from.
    if (!common::FileExists(backupPath)) {
        tellFileSettings(this, kNoFileMessage, common::kErrorCaption);
        return false;
    }
    if (platform::ui::messageBox(this, question, QString::fromUtf16(kRestoreCaption), MessageIcon::Question,
                                 MessageButtons::OkCancel) != platform::ui::IDOK) {
        return false;
    }
    classcontext::CClassContext& ctx = context();
    const common::CConfig& config = common::GetConfig();
    BackupRestoreJob job{backupPath, ctx.archivePath(), ctx.screen().classSetting, std::nullopt};
    // A name in the job changes which document is copied: if the teacher's id in the backup is 4,
    // the source is kSpecialXmlPrefix followed by "4.xml". Without a name, the class document
    // replaces the class document.
    if (config.specialTeacherMode()) {
        job.specialTeacher = config.specialTeacherName();
    }
    // The qualification is needed, because the member of the same name hides the free function
    // here.
    const BackupRestore restore = accounts::RestoreClassFromBackup(job);
    // TooLarge, NotThisClass and NotSpecialClass are returned before the copy is tried; NotCopied
    // means that the copy itself failed.
    switch (restore.result) {
        case BackupRestoreResult::TooLarge:
            tellFileSettings(this, store::ArchiveTooLargeMessage(backupPath), common::kErrorCaption);
            return false;
        case BackupRestoreResult::NotThisClass:
        case BackupRestoreResult::NotCopied:
            tellFileSettings(this, kRestoreFailedMessage, common::kErrorCaption);
            return false;
        case BackupRestoreResult::NotSpecialClass:
            tellFileSettings(this, kNotSpecialClassMessage, common::kErrorCaption);
            return false;
        case BackupRestoreResult::Done:
        // The class document has already been replaced in this case, so the page must follow it
        // just as for Done; only the closing message differs.
        case BackupRestoreResult::ClassListNotUpdated:
            break;
    }
    // Comes before either closing message, so success is not reported for a class that cannot be
    // loaded.
    if (!showRestored(restore)) {
        return false;
    }
    if (restore.result == BackupRestoreResult::ClassListNotUpdated) {
        tellFileSettings(this, kClassListNotUpdatedMessage, common::kErrorCaption);
    } else {
        tellFileSettings(this, kRestoredMessage, common::kSuccessCaption);
    }
    return true;
}

bool CChgCfgFileCfg::showRestored(const BackupRestore& restore) {
    // Empty when the settings could not be read from the archive after the copy; the title then
    // stays as it is and Reload decides whether the class is usable.
    if (const std::optional<classcontext::_stClassSetting>& restored = restore.restored) {
        app::SetClassTitle(restored->grade, restored->className, restored->teacherName);
    }
    classcontext::CClassContext& ctx = context();
    ctx.ForgetRememberedUnit();
    if (!ctx.Reload(false)) {
        // The loader has told the user that the restored class cannot be read and that they are logged out.
        app::EndSession(true);
        // Once the session has ended, neither this method nor its caller uses the page's members
        // or controls again; keep it so when adding steps.
        return false;
    }
    // The reloaded settings may carry another backup switch or folder than the page shows, so both
    // are read anew.
    fill();
    return true;
}

}  // namespace accounts
