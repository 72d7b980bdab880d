#include "app/CommonDialogs.h"

#include "platform/ui/Prompts.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace app {

namespace {

QString startFolder(const QString& initialFolder) {
    return initialFolder.isEmpty() ? DocumentsFolder() : initialFolder;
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
    const auto chosen =
        platform::ui::prompter().chooseFile({parent, !open, title, filter, startFolder(initialFolder), fileName});
    if (!chosen || chosen->isEmpty()) {
        return std::nullopt;
    }
    return chosen;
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
