#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace platform::fs {

enum class DriveKind { Unknown, NoRootDir, Removable, Fixed, Network, CdRom, RamDisk };

// The kind of the drive (mounted file system) a path lies on: the mount that holds it is found in the mount
// table; network file systems are Network; a block device whose disk reports removable media is Removable.
DriveKind driveKind(const QString& path);

// The same with the mount table text (mountinfo format) and the sysfs root given, for tests.
DriveKind driveKind(const QString& path, const QString& mountInfo, const QString& sysRoot);

// Makes driveKind(path) read the given mount table and sysfs root instead of the system's; empty texts undo it.
// Tests put a folder on removable or network media this way.
void overrideMountTable(const QString& mountInfo, const QString& sysRoot);

// The folders where removable media (USB sticks, memory cards) are mounted, in the mount table's order.
QStringList removableMediaFolders();
QStringList removableMediaFolders(const QString& mountInfo, const QString& sysRoot);

// Free space of the file system holding the path, in KiB; nullopt when it cannot be asked.
std::optional<quint64> freeSpaceKB(const QString& path);

}  // namespace platform::fs
