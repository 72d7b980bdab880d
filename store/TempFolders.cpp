#include "store/TempFolders.h"

#include "common/CConfig.h"
#include "store/StoreState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <sys/stat.h>
#include <cerrno>

namespace store {

namespace {

constexpr int kNameAttempts = 5;
constexpr int kRandomLetters = 10;
constexpr qint64 kPurgeAgeDays = 31;

QString randomLetters() {
    QString letters;
    for (int i = 0; i < kRandomLetters; ++i) {
        letters += QChar(u'a' + QRandomGenerator::system()->bounded(26));
    }
    return letters;
}

bool isKeptInKeepMode(const QString& name) {
    return name == u"CommonXML.xml" || name == u"mini_class.xml" || name.endsWith(u".zip");
}

}  // namespace

QString TempFolderPrefix() {
    const app::CConfig& config = app::GetConfig();
    if (config.localCopy()) {
        return config.appDataFolder() + u"/Velmora/Talliard/Temp_"_qs;
    }
    return config.baseFolder() + u"/Data_Talliard2019/Temp_"_qs;
}

std::optional<QString> CreateTempFolder(const QString& prefix) {
    const QFileInfo sample(prefix);
    const QString parent = sample.absolutePath();
    if (!QFileInfo(parent).isDir()) {
        const QString grandparent = QFileInfo(parent).absolutePath();
        if (!QFileInfo(grandparent).isDir() && !QDir().mkdir(grandparent)) {
            return std::nullopt;
        }
        if (!QDir().mkdir(parent)) {
            return std::nullopt;
        }
    }
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QString path = QFileInfo(prefix + randomLetters()).absoluteFilePath();
        // mkdir makes the name ours or fails: nobody can have put a folder or a link there before us.
        if (::mkdir(QFile::encodeName(path).constData(), 0700) == 0) {
            return path;
        }
        if (errno != EEXIST) {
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

bool PurgeOldTempFolders(const QString& folder, const QDateTime& now) {
    QDir dir(folder);
    if (folder.isEmpty() || !dir.exists()) {
        return false;
    }
    const QDateTime threshold = now.addDays(-kPurgeAgeDays);
    const QFileInfoList entries = dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (!entry.fileName().startsWith(u"Temp_") || entry.isSymLink() || entry.lastModified() > threshold) {
            continue;
        }
        if (!CleanTempFolder(entry.absoluteFilePath(), true)) {
            return false;
        }
    }
    return true;
}

bool EnsureTempFolder() {
    StoreState& state = storeState();
    // A folder that could not be made is tried again: the data folder may be back.
    if (!state.tempFolder || state.tempFolder->isEmpty()) {
        state.tempFolder = CreateTempFolder(TempFolderPrefix()).value_or(QString());
    }
    return !state.tempFolder->isEmpty();
}

QString TempFolder() {
    return storeState().tempFolder.value_or(QString());
}

}  // namespace store
