#include "app/CommonDialogs.h"

#include "common/DataFolderArchives.h"
#include "common/MessageCaptions.h"
#include "platform/ui/Prompts.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace app {

namespace {

QString startFolder(const QString& initialFolder) {
    return initialFolder.isEmpty() ? DocumentsFolder() : initialFolder;
}

std::optional<QString> chooseFile(platform::ui::FileRequest request) {
    request.initialFolder = startFolder(request.initialFolder);
    for (;;) {
        const auto chosen = platform::ui::prompter().chooseFile(request);
        if (!chosen || chosen->isEmpty()) {
            return std::nullopt;
        }
        // Every export, settings file and backup is named here: none may take the place of a class's archive.
        if (!request.save || !RefuseDataFolderArchive(request.owner, *chosen)) {
            return chosen;
        }
        request.initialFolder = QFileInfo(*chosen).absolutePath();
        request.fileName = {};
    }
}

}  // namespace

QString DocumentsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

std::optional<QString> BrowseForFolder(QWidget* owner, const QString& initialFolder, const QString& title) {
    return platform::ui::prompter().chooseFolder({owner, title, startFolder(initialFolder)});
}

std::optional<QString> ShowFileDialog(const QString& fileName, const QString& filter, const QString& initialFolder,
                                      QWidget* parent, const QString& title, bool open) {
    return chooseFile({parent, !open, title, filter, initialFolder, fileName});
}

std::optional<QString> ShowCheckedSaveDialog(const QString& fileName, const QString& filter,
                                             const QString& initialFolder, QWidget* parent, const QString& title,
                                             std::function<bool(const QString& typedName)> nameCheck) {
    return chooseFile({parent, true, title, filter, initialFolder, fileName, std::move(nameCheck), true});
}

bool RefuseDataFolderArchive(QWidget* parent, const QString& path) {
    if (!common::IsDataFolderArchive(path)) {
        return false;
    }
    platform::ui::messageBox(parent, QString::fromUtf16(kDataFolderArchiveMessage),
                             QString::fromUtf16(common::kErrorCaption), platform::ui::MessageIcon::Exclamation);
    return true;
}

std::optional<QString> ShowZipFileDialog(QWidget* parent, const QString& title, bool open, const QString& currentPath,
                                         const QString& initialFolder, const QString& fileName) {
    QString folder = initialFolder;
    QString name = fileName;
    if (!currentPath.isEmpty()) {
        if (QFile current(currentPath); QFileInfo(currentPath).isFile() && current.open(QIODevice::ReadOnly)) {
            const QFileInfo info(currentPath);
            folder = info.absolutePath();
            name = info.fileName();
        }
    }
    return ShowFileDialog(name, QString::fromUtf16(kZipFileFilter), folder, parent, title, open);
}

}  // namespace app
