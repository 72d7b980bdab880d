/*
 * Checks names and folders the user gives and tells the user why one is refused; true means the
 * caller may go on. CheckOutputFolder does the most: it refuses roots, accepts other existing
 * folders and offers to create missing ones, while the remaining checks look at the text alone.
 */
#include "app/PathChecks.h"

#include "common/MessageCaptions.h"
#include "common/PathNames.h"
#include "platform/ui/AppMessageBox.h"
#include "platform/ui/Prompts.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace app {

namespace {

using platform::ui::MessageButtons;
using platform::ui::MessageIcon;

int showError(const QString& text) {
    return platform::ui::messageBox(platform::ui::mainWindow(), text, QString::fromUtf16(common::kErrorCaption),
                                    MessageIcon::Exclamation);
}

// A file-system root: "/" or the mount point of a file system, as a drive root is on other systems.
bool isFileSystemRoot(const QString& folder) {
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (clean == u"/") {
        return true;
    }
    // The canonical path resolves links, so a link to a mount point counts as a root too. With a
    // file system mounted at /media/disk, that folder is a root and /media/disk/data is not.
    const QStorageInfo storage(clean);
    return storage.isValid() &&
           QDir::cleanPath(storage.rootPath()) == QDir::cleanPath(QFileInfo(clean).canonicalFilePath());
}

}  // namespace

bool CheckOutputFolder(const std::optional<QString>& folder) {
    // No value at all is refused without a message, unlike an empty name.
    if (!folder) {
        return false;
    }
    if (folder->isEmpty()) {
        showError(QString::fromUtf16(kEnterFolderMessage));
        return false;
    }
    QString trimmed = *folder;
    // "/data/out//" becomes "/data/out"; the size test keeps "/" from becoming empty.
    while (trimmed.size() > 1 && trimmed.endsWith(u'/')) {
        trimmed.chop(1);
    }
    const bool root = isFileSystemRoot(trimmed);
    if (QFileInfo(trimmed).isDir()) {
        if (root) {
            showError(QString::fromUtf16(kRootFolderMessage));
            return false;
        }
        return true;
    }
    if (root) {
        showError(QString::fromUtf16(kCannotOutputMessage));
        return false;
    }
    // The question shows the path as it was given, but the trimmed one is created, with its
    // missing parents.
    const int answer = platform::ui::messageBox(
        platform::ui::mainWindow(), *folder + u'\n' + QString::fromUtf16(kCreateFolderQuestion),
        QString::fromUtf16(kCreateFolderCaption), MessageIcon::Question, MessageButtons::OkCancel);
    if (answer != platform::ui::IDOK) {
        return false;
    }
    if (!QDir().mkpath(trimmed)) {
        showError(QString::fromUtf16(kCreateFolderFailedMessage));
        return false;
    }
    return true;
}

bool CheckFileNameEntered(const QString& name, bool showMessage) {
    if (!name.isEmpty()) {
        return true;
    }
    if (showMessage) {
        showError(QString::fromUtf16(kEnterFileNameMessage));
    }
    return false;
}

bool CheckFolderPathForm(const QString& path) {
    if (common::IsAbsoluteFolderPath(path)) {
        return true;
    }
    // Does not go through showError because this message carries the stop icon.
    platform::ui::messageBox(platform::ui::mainWindow(), QString::fromUtf16(kFolderFormMessage),
                             QString::fromUtf16(common::kErrorCaption), MessageIcon::Stop);
    return false;
}

bool CheckPathLength(const QString& path) {
    // A length of 220 passes and 221 is refused, counted in UTF-16 units as QString does.
    if (path.size() <= kMaxFolderPathLength) {
        return true;
    }
    showError(QString::fromUtf16(kPathTooLongMessage));
    return false;
}

}  // namespace app
