#pragma once

#include "platform/fs/FileLock.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace store {

// Letters that make a temporary name of the store no other copy or run will pick.
QString RandomNameLetters();

// A whole archive built beside its final name (a new class, an imported format) lies under a name of its own until it
// is complete: ".creating_" and ten letters before the final name, which no archive pattern matches. The copy that
// builds it holds the name's lock (the FileLock of its path) from before the file exists until the file is gone or
// has its final name, so the clean-up of a later start tells a build at work from one a kill or a power cut left.
// Its end lets the name and its lock go: the builder moves or removes the file first.
struct ArchiveBuildName {
    QString path;
    std::unique_ptr<platform::fs::FileLock> inUse;

    ArchiveBuildName(QString buildPath, std::unique_ptr<platform::fs::FileLock> lock);
    ~ArchiveBuildName();
    ArchiveBuildName(ArchiveBuildName&&) noexcept;
    ArchiveBuildName& operator=(ArchiveBuildName&&) = delete;
    ArchiveBuildName(const ArchiveBuildName&) = delete;
    ArchiveBuildName& operator=(const ArchiveBuildName&) = delete;
};

// The folders archives are built in, each the folder of the archives it builds: the data folder (new classes) and its
// format folder (imported formats). A build is made nowhere else, so the start's clean-up finds every one.
QStringList ArchiveBuildFolders();

// A name for a build of the archive, not yet used, its lock held; nullopt when none could be had, or when the archive
// lies in none of the folders above.
std::optional<ArchiveBuildName> ReserveArchiveBuild(const QString& finalPath);

// Whether the file name is one a build is made under.
bool IsArchiveBuildName(const QString& fileName);

// Removes the builds in the folder that no running copy holds, with their lock files. The number removed.
int RemoveAbandonedArchiveBuilds(const QString& folder);
// The same in every folder above: at the program's start.
int RemoveAbandonedArchiveBuilds();

}  // namespace store
