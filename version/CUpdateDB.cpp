/*
 * Replaces the installed master archive with a zip file the user names. OnUpdate checks the path,
 * makes a temporary copy, checks the copy's size, shows the copy in CUpdateDBCert and, once that
 * is confirmed, hands the same copy to ReplaceMasterArchive. A check that fails before the
 * confirmation leaves the dialog open for another path; after the confirmation screen the dialog
 * closes. m_path is taken from the edit again at each browse or update, so a typed path counts as
 * much as a picked one.
 */
#include "version/CUpdateDB.h"

#include "app/CommonDialogs.h"
#include "app/ControlFonts.h"
#include "classdata/DisplayTables.h"
#include "common/ConfigPaths.h"
#include "common/MessageCaptions.h"
#include "platform/ui/AppMessageBox.h"
#include "platform/ui/CharacterLimit.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "store/ArchiveBounds.h"
#include "version/CUpdateDBCert.h"
#include "version/MasterArchiveUpdate.h"
#include "version/VersionDialogIds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryFile>

namespace version {

using namespace update;
using platform::ui::MessageIcon;

namespace {

constexpr int kTextFont = 0;
constexpr int kLabelFont = 1;
constexpr app::ControlFont kFonts[] = {
    {kNewGroup, kLabelFont},     {kPathCaption, kLabelFont}, {kBrowseButton, kLabelFont}, {kUpdateButton, kLabelFont},
    {kCancelButton, kLabelFont}, {kExplanation, kTextFont},  {kPathEdit, kTextFont}};

// Only the all-small and all-capital forms pass: "a.zip" and "a.ZIP" do, "a.Zip" does not.
bool hasZipExtension(const QString& path) {
    return path.endsWith(u".zip"_qs) || path.endsWith(u".ZIP"_qs);
}

// A private copy of the chosen archive in the temporary folder; the checks read the copy, so the file the user
// named cannot change between the check and the replacement.
bool copyToTemporary(const QString& from, QTemporaryFile& to) {
    // Qt replaces the XXXXXX with characters that make the name unique; the file is removed when
    // the caller's QTemporaryFile is destroyed.
    to.setFileTemplate(QDir(QDir::tempPath()).filePath(u"zipXXXXXX"_qs));
    to.setAutoRemove(true);
    QFile source(from);
    if (!to.open() || !source.open(QIODevice::ReadOnly)) {
        return false;
    }
    while (!source.atEnd()) {
        // Reads at most 1,048,576 bytes at a time, so a large archive is never held whole in
        // memory here; 2.5 MiB takes three rounds.
        const QByteArray block = source.read(1 << 20);
        // An empty block alone is no failure; only the source's error state tells a failed read
        // from the end of the file.
        if (block.isEmpty() && source.error() != QFileDevice::NoError) {
            return false;
        }
        if (to.write(block) != block.size()) {
            return false;
        }
    }
    // Bytes may still be buffered after the last write, so a full disk can show up only here.
    return to.flush();
}

}  // namespace

CUpdateDB::CUpdateDB(QWidget* parent) : Dialog(kDialog, platform::ui::WindowKind::Dialog, parent) {}

bool CUpdateDB::onInitDialog() {
    app::ApplyControlFonts(*this, kFonts);
    m_browseButton.SubclassDlgItem(kBrowseButton, this);
    m_updateButton.SubclassDlgItem(kUpdateButton, this);
    m_cancelButton.SubclassDlgItem(kCancelButton, this);
    setItemText(kPathEdit, m_path);
    return true;
}

void CUpdateDB::onCommand(int id, int code) {
    if (code != platform::ui::BN_CLICKED) {
        return;
    }
    switch (id) {
        case kBrowseButton:
            OnBrowse();
            break;
        case kUpdateButton:
            OnUpdate();
            break;
        case kCancelButton:
            endDialog(kCancelled);
            break;
        default:
            break;
    }
}

void CUpdateDB::OnBrowse() {
    m_path = itemText(kPathEdit);
    // With an empty edit the chooser suggests the master archive's own name and no folder;
    // "/data/new.zip" gives "new.zip" and "/data".
    const QString fileName = m_path.isEmpty() ? QString::fromUtf16(kMasterArchiveName) : QFileInfo(m_path).fileName();
    const QString folder = m_path.isEmpty() ? QString() : QFileInfo(m_path).absolutePath();
    if (const std::optional<QString> chosen = app::ShowFileDialog(fileName, QString::fromUtf16(app::kZipFileFilter),
                                                                  folder, this, QString::fromUtf16(kOpenTitle), true)) {
        // Reached only when a file was chosen; a cancelled chooser leaves the typed path as it
        // was.
        m_path = *chosen;
        platform::ui::showPickedPath(itemAs<QLineEdit>(kPathEdit), m_path);
    }
}

void CUpdateDB::error(const char16_t* text) {
    platform::ui::messageBox(this, QString::fromUtf16(text), QString::fromUtf16(common::kErrorCaption),
                             platform::ui::MessageIcon::Stop);
}

void CUpdateDB::OnUpdate() {
    m_path = itemText(kPathEdit);
    const QString installed = common::GetBaseArchivePath();
    // The same file, whatever way the path names it; names that differ only in letter case are other files here.
    if (QFileInfo(m_path).absoluteFilePath() == QFileInfo(installed).absoluteFilePath() ||
        classdata::IsSameFile(m_path, installed)) {
        platform::ui::appMessageBox(QString::fromUtf16(kSamePathMessage));
        return;
    }
    // isFile is false for a folder as well as for a missing file, so both get this message.
    if (m_path.isEmpty() || !QFileInfo(m_path).isFile()) {
        error(kNoFileMessage);
        return;
    }
    if (!hasZipExtension(m_path)) {
        error(kNotZipMessage);
        return;
    }
    QTemporaryFile copy;
    if (!copyToTemporary(m_path, copy)) {
        error(kUnreadableMessage);
        return;
    }
    // Closing does not remove the file: it stays under its name for the checks below until this
    // function returns.
    copy.close();
    // The masters are read whole before they are shown or put in place: nothing of one too large is used.
    if (store::CheckArchive(copy.fileName()) == platform::archive::ArchiveCheck::TooLarge) {
        platform::ui::messageBox(this, store::ArchiveTooLargeMessage(m_path), QString::fromUtf16(common::kErrorCaption),
                                 platform::ui::MessageIcon::Stop);
        return;
    }
    CUpdateDBCert confirmation(copy.fileName(), this);
    if (confirmation.doModal() == kConfirmed) {
        // Compared again because the confirmation may have stood open for a while, and the path
        // may by now lead to the installed archive.
        if (classdata::IsSameFile(m_path, installed)) {
            error(kUnreadableMessage);
        } else {
            bool replaced = false;
            {
                // The inner block ends the wait cursor before either message box opens.
                platform::ui::WaitCursor wait;
                // Gets the copy that was checked and shown, not m_path, whose file may have
                // changed since.
                replaced = ReplaceMasterArchive(copy.fileName());
            }
            if (replaced) {
                platform::ui::messageBox(this, QString::fromUtf16(kUpdatedMessage),
                                         QString::fromUtf16(common::kSuccessCaption),
                                         platform::ui::MessageIcon::Information);
            } else {
                error(kReplaceFailedMessage);
            }
        }
    }
    // Reached whether the update was confirmed, declined or failed, so IDOK does not tell the
    // caller that the archive was replaced.
    endDialog(platform::ui::IDOK);
}

}  // namespace version
