#include "store/TempFolders.h"

#include "common/TemporaryFiles.h"
#include "platform/fs/PrivateFolder.h"
#include "store/ArchiveBuilds.h"
#include "store/Leftovers.h"
#include "store/MiniClassXml.h"
#include "store/StoreNames.h"
#include "store/StoreState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace store {

namespace {

using platform::fs::FileLock;
using platform::fs::FolderMade;

constexpr int kNameAttempts = 5;
constexpr qint64 kPurgeAgeDays = 31;

bool isKeptInKeepMode(const QString& name) {
    return name == kCommonXml || name == miniclass::kDocument || name.endsWith(u".zip");
}

bool isTempFolderName(const QString& name) {
    return name.startsWith(u"Temp_");
}

QString dataTempFolderPrefix() {
    return common::DataFolderForTemporaryFiles() + u"/Temp_"_qs;
}

// Makes the folder and every missing one above it (the user's data location itself may not exist yet on a new
// account); those it makes are the user's alone, as the system makes that location.
bool makeFoldersAbove(const QString& folder) {
    if (QFileInfo(folder).isDir()) {
        return true;
    }
    const QString above = QFileInfo(folder).absolutePath();
    if (above == folder || !makeFoldersAbove(above)) {
        return false;
    }
    return platform::fs::makePrivateFolder(folder) != platform::fs::FolderMade::Failed && QFileInfo(folder).isDir();
}

QString parentOf(const QString& prefix) {
    return QFileInfo(prefix).absolutePath();
}

// A folder made in the place the settings give, or in the user's own data location when that one turns out not
// to be private; nullopt when neither is.
std::optional<MadeTempFolder> createPrivateTempFolder() {
    const QString local = LocalTempFolderPrefix();
    QStringList prefixes = {TempFolderPrefix()};
    if (!local.isEmpty() && local != prefixes.front()) {
        prefixes << local;
    }
    for (const QString& prefix : prefixes) {
        // The data folder is not made here: away for a moment, it would come back beside one made in its place.
        // The user's own data location is made on first need.
        if (prefix != local && !QFileInfo(parentOf(prefix)).isDir()) {
            continue;
        }
        auto made = CreateTempFolder(prefix);
        if (made && platform::fs::isPrivateFolder(made->path)) {
            return made;
        }
        if (made) {
            RemoveTempFolder(made->path);
        }
    }
    return std::nullopt;
}

}  // namespace

QString LocalTempFolderPrefix() {
    const QString local = common::LocalFolderForTemporaryFiles();
    return local.isEmpty() ? QString() : local + u"/Temp_"_qs;
}

QString TempFolderPrefix() {
    return common::TemporaryFilesFolder() + u"/Temp_"_qs;
}

std::optional<MadeTempFolder> CreateTempFolder(const QString& prefix) {
    if (prefix.isEmpty()) {
        return std::nullopt;
    }
    if (!makeFoldersAbove(QFileInfo(prefix).absolutePath())) {
        return std::nullopt;
    }
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QString path = QFileInfo(prefix + RandomNameLetters()).absoluteFilePath();
        if (QFileInfo::exists(path)) {
            continue;  // its lock may be held: taking it would wait for that copy
        }
        // The lock is taken before the folder exists, so a copy starting meanwhile never finds it unheld.
        auto inUse = std::make_unique<FileLock>(path);
        if (!inUse->held()) {
            return std::nullopt;
        }
        switch (platform::fs::makePrivateFolder(path)) {
            case FolderMade::Made:
                return MadeTempFolder{path, std::move(inUse)};
            case FolderMade::Exists:
                continue;  // made just now by another copy, whose lock this is
            case FolderMade::Failed:
                QFile::remove(FileLock::lockFilePath(path));
                return std::nullopt;
        }
    }
    return std::nullopt;
}

bool CleanTempFolder(const QString& folder, bool removeAll) {
    // An empty path would name the current folder.
    QDir dir(folder);
    if (folder.isEmpty() || !dir.exists()) {
        return false;
    }
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // A link is removed as a file, never followed.
        if (entry.isDir() && !entry.isSymLink()) {
            if (!CleanTempFolder(entry.absoluteFilePath(), removeAll)) {
                return false;
            }
            continue;
        }
        if (!removeAll && isKeptInKeepMode(entry.fileName())) {
            continue;
        }
        if (!QFile::remove(entry.absoluteFilePath())) {
            return false;
        }
    }
    return !removeAll || dir.rmdir(dir.absolutePath());
}

bool RemoveTempFolder(const QString& folder) {
    if (!CleanTempFolder(folder, true)) {
        return false;
    }
    QFile::remove(FileLock::lockFilePath(folder));
    return true;
}

bool PurgeOldTempFolders(const QString& folder, const QDateTime& now) {
    QDir dir(folder);
    if (folder.isEmpty() || !dir.exists()) {
        return false;
    }
    const QDateTime threshold = now.addDays(-kPurgeAgeDays);
    const QFileInfoList entries = dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (!isTempFolderName(entry.fileName()) || entry.isSymLink() || entry.lastModified() > threshold) {
            continue;
        }
        if (!RemoveTempFolder(entry.absoluteFilePath())) {
            return false;
        }
    }
    return true;
}

void RemoveAbandonedTempFolders(const QString& folder) {
    if (folder.isEmpty()) {
        return;
    }
    const QString own = TempFolder();
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString path = entry.absoluteFilePath();
        if (!isTempFolderName(entry.fileName()) || entry.isSymLink() || path == own ||
            !platform::fs::isOwnedByUser(path) || FileLock::isHeldElsewhere(path)) {
            continue;
        }
        RemoveTempFolder(path);
    }
}

void RemoveAbandonedTempFolders() {
    // The temporary files of replacements those copies cut short, beside the archives and the backups, and the
    // archives they were building go with them.
    RemoveAbandonedTemporaries();
    RemoveAbandonedArchiveBuilds();
    const QString data = parentOf(dataTempFolderPrefix());
    RemoveAbandonedTempFolders(data);
    if (const QString local = LocalTempFolderPrefix(); !local.isEmpty() && parentOf(local) != data) {
        RemoveAbandonedTempFolders(parentOf(local));
    }
}

bool EnsureTempFolder() {
    StoreState& state = storeState();
    // A folder that could not be made is tried again: the data folder may be back.
    if (!state.tempFolder || state.tempFolder->isEmpty()) {
        auto made = createPrivateTempFolder();
        state.tempFolder = made ? made->path : QString();
        state.tempFolderInUse = made ? std::move(made->inUse) : nullptr;
    }
    return !state.tempFolder->isEmpty();
}

QString TempFolder() {
    return storeState().tempFolder.value_or(QString());
}

void DropTempFolder() {
    StoreState& state = storeState();
    if (state.tempFolder && !state.tempFolder->isEmpty()) {
        RemoveTempFolder(*state.tempFolder);
    }
    state.tempFolder.reset();
    state.tempFolderInUse.reset();
    state.extractFolders.clear();
}

}  // namespace store
