#include "store/ArchiveBuilds.h"

#include "common/CConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QSet>

namespace store {

namespace {

using platform::fs::FileLock;

const QString kBuildPrefix = u".creating_"_qs;
constexpr int kNameAttempts = 5;

QString folderKey(const QString& folder) {
    return QDir::cleanPath(QDir(folder).absolutePath());
}

// The builds this process holds: to the clean-up its own locks look free.
struct OwnBuilds {
    QMutex mutex;
    QSet<QString> paths;
};

OwnBuilds& ownBuilds() {
    static OwnBuilds& builds = *new OwnBuilds;
    return builds;
}

bool isOwnBuild(const QString& path) {
    OwnBuilds& own = ownBuilds();
    const QMutexLocker lock(&own.mutex);
    return own.paths.contains(path);
}

}  // namespace

QString RandomNameLetters() {
    constexpr int kLetters = 10;
    QString letters;
    for (int i = 0; i < kLetters; ++i) {
        letters += QChar(u'a' + QRandomGenerator::system()->bounded(26));
    }
    return letters;
}

ArchiveBuildName::ArchiveBuildName(QString buildPath, std::unique_ptr<FileLock> lock)
    : path(std::move(buildPath)), inUse(std::move(lock)) {
    OwnBuilds& own = ownBuilds();
    const QMutexLocker locked(&own.mutex);
    own.paths.insert(path);
}

ArchiveBuildName::~ArchiveBuildName() {
    if (path.isEmpty()) {
        return;
    }
    {
        OwnBuilds& own = ownBuilds();
        const QMutexLocker locked(&own.mutex);
        own.paths.remove(path);
    }
    // Nobody else knows the name: its lock file goes, and then the lock. A build left standing goes at the next start.
    QFile::remove(FileLock::lockFilePath(path));
    inUse.reset();
}

ArchiveBuildName::ArchiveBuildName(ArchiveBuildName&& other) noexcept
    : path(std::exchange(other.path, QString())), inUse(std::move(other.inUse)) {}

QStringList ArchiveBuildFolders() {
    const common::DataPaths& paths = common::GetConfig().dataPaths();
    QStringList folders;
    for (const QString& folder : {paths.dataFolder, paths.formatFolder}) {
        if (!folder.isEmpty()) {
            folders << folderKey(folder);
        }
    }
    return folders;
}

std::optional<ArchiveBuildName> ReserveArchiveBuild(const QString& finalPath) {
    const QFileInfo target(finalPath);
    if (!ArchiveBuildFolders().contains(folderKey(target.absolutePath()))) {
        return std::nullopt;
    }
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QString path =
            target.dir().absoluteFilePath(kBuildPrefix + RandomNameLetters() + u'_' + target.fileName());
        // A name in use, or whose lock another copy may hold: taking that lock would wait for its build.
        if (QFileInfo::exists(path) || QFileInfo::exists(FileLock::lockFilePath(path))) {
            continue;
        }
        // The lock is taken before the file exists, so a clean-up starting meanwhile never finds the build unheld.
        auto inUse = std::make_unique<FileLock>(path);
        if (!inUse->held()) {
            return std::nullopt;
        }
        return ArchiveBuildName(path, std::move(inUse));
    }
    return std::nullopt;
}

bool IsArchiveBuildName(const QString& fileName) {
    return fileName.size() > kBuildPrefix.size() && fileName.startsWith(kBuildPrefix) &&
           fileName.endsWith(u".zip"_qs, Qt::CaseInsensitive);
}

int RemoveAbandonedArchiveBuilds(const QString& folder) {
    if (folder.isEmpty()) {
        return 0;
    }
    int removed = 0;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString path = entry.absoluteFilePath();
        // A build at work holds its lock until its file is gone or has its final name.
        if (!IsArchiveBuildName(entry.fileName()) || isOwnBuild(path) || FileLock::isHeldElsewhere(path) ||
            !QFile::remove(path)) {
            continue;
        }
        // The name is the build's alone: nobody takes its lock again.
        QFile::remove(FileLock::lockFilePath(path));
        ++removed;
    }
    return removed;
}

int RemoveAbandonedArchiveBuilds() {
    int removed = 0;
    for (const QString& folder : ArchiveBuildFolders()) {
        removed += RemoveAbandonedArchiveBuilds(folder);
    }
    return removed;
}

}  // namespace store
