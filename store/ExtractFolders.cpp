#include "store/ExtractFolders.h"

#include "platform/fs/PrivateFolder.h"
#include "store/StorePaths.h"
#include "store/StoreState.h"
#include "store/TempFolders.h"

#include <QDir>
#include <QFileInfo>

namespace store {

namespace {

// Past this many folders of one name something else is wrong: the temporary folder cannot be written.
constexpr int kNumberedNames = 10000;

std::map<QString, ExtractFolder>& folders() {
    return storeState().extractFolders;
}

// The first free folder of the name: a free one is neither handed out nor on disk; a folder left behind by the
// archive is free for it. `own` is free too (the folder that is being named again).
std::optional<QString> freeFolder(const QString& name, const QString& archive, const QString& own = {}) {
    const QString temp = TempFolder();
    if (temp.isEmpty()) {
        return std::nullopt;
    }
    for (int n = -1; n < kNumberedNames; ++n) {
        const QString candidate = temp + u'/' + name + (n < 0 ? QString() : u'_' + QString::number(n));
        if (candidate == own) {
            return candidate;
        }
        if (const auto it = folders().find(candidate); it != folders().end()) {
            if (!it->second.held && it->second.archive == archive) {
                return candidate;
            }
            continue;
        }
        if (!QFileInfo::exists(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

// Inside the run's temporary folder only. One that has gone is made again where it stood, privately, but not the
// folder that held it: with local copies off that is the data folder, which may be away for a moment and must come
// back under its name, not find a folder made in its place.
bool makeFolder(const QString& folder) {
    if (QFileInfo(folder).isDir()) {
        return true;
    }
    const QString temp = QFileInfo(folder).absolutePath();
    if (!QFileInfo(temp).isDir() && (!QFileInfo(QFileInfo(temp).absolutePath()).isDir() ||
                                     platform::fs::makePrivateFolder(temp) == platform::fs::FolderMade::Failed)) {
        return false;
    }
    return QDir().mkdir(folder) || QFileInfo(folder).isDir();
}

QString nameAfterRename(const QString& archive) {
    QString name = ArchiveFileName(archive);
    while (!name.isEmpty() && QStringView(u".zip").contains(name.back())) {
        name.chop(1);
    }
    return name;
}

}  // namespace

std::optional<QString> TakeExtractFolder(const QString& archive) {
    const std::optional<QString> folder = freeFolder(ArchiveBaseName(archive), archive);
    if (!folder || !makeFolder(*folder)) {
        return std::nullopt;
    }
    folders()[*folder] = {archive, true};
    return folder;
}

std::optional<QString> MoveExtractFolder(const QString& folder, const QString& newArchive) {
    const std::optional<QString> moved = freeFolder(nameAfterRename(newArchive), newArchive, folder);
    if (!moved) {
        return std::nullopt;
    }
    if (*moved != folder) {
        // A folder left behind under the new name holds only a kept file of the archive: the moved one replaces it.
        if (folders().count(*moved) && !RemoveExtractFolder(*moved)) {
            return std::nullopt;
        }
        if (QFileInfo::exists(folder) && !QDir().rename(folder, *moved)) {
            return std::nullopt;
        }
        folders().erase(folder);
    }
    folders()[*moved] = {newArchive, true};
    return moved;
}

void GiveBackExtractFolder(const QString& folder) {
    const auto it = folders().find(folder);
    if (it == folders().end()) {
        return;
    }
    if (!QFileInfo::exists(folder) || QDir().rmdir(folder)) {
        folders().erase(it);
    } else {
        it->second.held = false;
    }
}

bool RemoveExtractFolder(const QString& folder) {
    if (folder.isEmpty()) {
        return true;
    }
    if (QFileInfo::exists(folder) && !CleanTempFolder(folder, true)) {
        return false;
    }
    folders().erase(folder);
    return true;
}

void RemoveExtractFolders(const QString& archive) {
    for (auto it = folders().begin(); it != folders().end();) {
        if (it->second.archive != archive) {
            ++it;
            continue;
        }
        if (QFileInfo::exists(it->first)) {
            CleanTempFolder(it->first, true);
        }
        it = it->second.held ? std::next(it) : folders().erase(it);
    }
}

bool MakeExtractFolder(const QString& folder) {
    return !folder.isEmpty() && makeFolder(folder);
}

}  // namespace store
