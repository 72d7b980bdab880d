#include "app/CommonDialogs.h"

#include "common/DataFolderArchives.h"
#include "common/MessageCaptions.h"
#include "common/PathNames.h"
#include "platform/notices/Notices.h"
#include "platform/ui/Prompts.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

namespace app {

namespace {

QString startFolder(const QString& initialFolder) {
    return initialFolder.isEmpty() ? DocumentsFolder() : initialFolder;
}

// The characters listed after the message are indented by seven ideographic spaces.
constexpr int kListIndent = 7;

// A caller that completes the chosen name itself (its writer keeps more extensions than the filter offers) also asks
// about overwriting the completed file.
enum class SaveName { CompletedHere, CompletedByCaller };

// The one extension the filter offers ("ZIP圧縮書庫(*.zip)": "zip"); empty when it offers none or several, as the
// dialog does not say which filter was chosen.
QString offeredExtension(const QString& filter) {
    static const QRegularExpression pattern(QStringLiteral(R"(\*\.([^\s;()*]+))"));
    QStringList extensions;
    for (const QRegularExpressionMatch& match : pattern.globalMatch(filter)) {
        if (!extensions.contains(match.captured(1), Qt::CaseInsensitive)) {
            extensions << match.captured(1);
        }
    }
    return extensions.size() == 1 ? extensions.front() : QString();
}

// A name typed without the offered extension is saved with it: the open dialogs list only files that have it, and
// the teacher would not find "名簿" again among the *.csv files. "名簿.CSV" is kept as typed.
QString completed(const QString& name, const QString& extension) {
    if (extension.isEmpty() || QFileInfo(name).suffix().compare(extension, Qt::CaseInsensitive) == 0) {
        return name;
    }
    return name + u'.' + extension;
}

std::optional<QString> chooseFile(platform::ui::FileRequest request, SaveName saveName = SaveName::CompletedHere) {
    request.initialFolder = startFolder(request.initialFolder);
    const QString extension =
        request.save && saveName == SaveName::CompletedHere ? offeredExtension(request.filter) : QString();
    if (request.save) {
        request.nameCheck = [extension](const QString& typedName) {
            return SaveNameIsUsable(completed(typedName, extension));
        };
    }
    for (;;) {
        const auto chosen = platform::ui::prompter().chooseFile(request);
        if (!chosen || chosen->isEmpty()) {
            return std::nullopt;
        }
        if (!request.save) {
            return chosen;
        }
        const QString path = completed(*chosen, extension);
        // None may take the place of a class's archive.
        if (!RefuseDataFolderArchive(request.owner, path)) {
            if (saveName == SaveName::CompletedHere && !MayOverwrite(path)) {
                return std::nullopt;
            }
            return path;
        }
        request.initialFolder = QFileInfo(path).absolutePath();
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

std::optional<QString> ShowSaveDialogForCompletedName(const QString& fileName, const QString& filter,
                                                      const QString& initialFolder, QWidget* parent,
                                                      const QString& title) {
    return chooseFile({parent, true, title, filter, initialFolder, fileName}, SaveName::CompletedByCaller);
}

bool SaveNameIsUsable(const QString& name) {
    const QStringView forbidden(common::kForbiddenFileNameCharacters);
    if (std::none_of(name.begin(), name.end(), [&](QChar c) { return forbidden.contains(c); })) {
        return true;
    }
    QString list;
    for (const QChar c : forbidden) {
        list += c;
        list += u' ';
    }
    platform::notices::tell(
        QString::fromUtf16(kForbiddenNameMessage) + u'\n' + QString(kListIndent, QChar(0x3000)) + list,
        platform::notices::MessageButtons::Ok, platform::notices::MessageIcon::Exclamation);
    return false;
}

bool MayOverwrite(const QString& path) {
    if (!QFileInfo::exists(path)) {
        return true;
    }
    const platform::notices::Notice question{QString::fromUtf16(kOverwriteQuestion).arg(QFileInfo(path).fileName()),
                                             std::nullopt, platform::notices::MessageIcon::Exclamation,
                                             platform::notices::MessageButtons::YesNo, platform::notices::IDNO};
    return platform::notices::notices().show(question) == platform::notices::IDYES;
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
