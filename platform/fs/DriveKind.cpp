/*
 * Classifies the file system under a path from the kernel's mount table and sysfs, and measures
 * free space. The table's text is parsed into mounts, the deepest mount holding the path is
 * picked, and its type and source decide the kind; sysfs is asked just for sources below /dev. The
 * one-argument entry resolves links and chooses between the live table and a process-wide
 * override, then hands over to the three-argument one, which the search for removable folders also
 * runs on each mount point.
 */
#include "platform/fs/DriveKind.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sys/statvfs.h>

#include <vector>

namespace platform::fs {

namespace {

struct Mount {
    QString point;
    QString type;
    QString source;
};

// mountinfo escapes blanks and backslashes in paths as octal sequences.
QString unescapeMountPath(const QString& field) {
    QString out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        // "\040" is read as octal 40, which is 32, a blank, and the index then skips its three
        // digits. A backslash not followed by an octal number of three characters is copied as it
        // stands.
        if (field[i] == u'\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out += QChar(code);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

std::vector<Mount> mountsOf(const QString& mountInfo) {
    std::vector<Mount> mounts;
    for (const QString& line : mountInfo.split(u'\n', Qt::SkipEmptyParts)) {
        // id parent major:minor root mountpoint options [optional...] - fstype source superoptions
        const QStringList fields = line.split(u' ');
        // The number of optional fields varies from line to line, so type and source are counted
        // from the lone dash and not from the start.
        const auto dash = fields.indexOf(QStringLiteral("-"));
        if (fields.size() < 5 || dash < 0 || dash + 2 >= fields.size()) {
            continue;
        }
        mounts.push_back({unescapeMountPath(fields[4]), fields[dash + 1], unescapeMountPath(fields[dash + 2])});
    }
    return mounts;
}

std::optional<Mount> mountOf(const QString& path, const QString& mountInfo) {
    std::optional<Mount> best;
    for (const Mount& mount : mountsOf(mountInfo)) {
        const QString& point = mount.point;
        // The character after the point must be a slash, or /media/usb2 would seem to lie on a
        // mount at /media/usb.
        const bool holds = path == point || point == u"/" ||
                           (path.startsWith(point) && path.size() > point.size() && path[point.size()] == u'/');
        // The longest point wins: for /media/usb/a, /media/usb (10 characters) beats / (1). On
        // equal length the later line wins, since a mount made over another at the same point
        // hides it.
        if (holds && (!best || point.size() >= best->point.size())) {
            best = mount;
        }
    }
    return best;
}

QString readMountInfo() {
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool isNetworkType(const QString& type) {
    static const QStringList kinds = {u"nfs"_qs,        u"nfs4"_qs, u"cifs"_qs,       u"smb3"_qs, u"smbfs"_qs,
                                      u"ncpfs"_qs,      u"afs"_qs,  u"fuse.sshfs"_qs, u"9p"_qs,   u"davfs"_qs,
                                      u"fuse.davfs"_qs, u"ceph"_qs, u"glusterfs"_qs};
    return kinds.contains(type);
}

// The "removable" attribute of the disk a block device belongs to (a partition's disk is its parent in sysfs).
bool isRemovableDevice(const QString& device, const QString& sysRoot) {
    const QString name = QFileInfo(device).fileName();
    const QString classLink = sysRoot + u"/class/block/"_qs + name;
    const QString real = QFileInfo(classLink).canonicalFilePath();
    // For /dev/sdb1 the link resolves to a folder ending in sdb/sdb1. A partition has no such
    // attribute itself, so its parent sdb answers; a whole disk answers at the first try.
    for (const QString& dir : {real, QFileInfo(real).path(), classLink}) {
        if (dir.isEmpty()) {
            continue;
        }
        QFile flag(dir + u"/removable"_qs);
        if (flag.open(QIODevice::ReadOnly)) {
            return flag.readAll().trimmed() == "1";
        }
    }
    return false;
}

struct MountTableOverride {
    QString mountInfo;
    QString sysRoot;
};

MountTableOverride& mountTableOverride() {
    static MountTableOverride table;
    return table;
}

}  // namespace

void overrideMountTable(const QString& mountInfo, const QString& sysRoot) {
    mountTableOverride() = MountTableOverride{mountInfo, sysRoot};
}

DriveKind driveKind(const QString& path, const QString& mountInfo, const QString& sysRoot) {
    if (path.isEmpty()) {
        return DriveKind::NoRootDir;
    }
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const auto mount = mountOf(absolute, mountInfo);
    if (!mount) {
        return DriveKind::Unknown;
    }
    // A source such as //server/share marks a network mount even when its type is not in the list.
    if (isNetworkType(mount->type) || mount->source.startsWith(u"//")) {
        return DriveKind::Network;
    }
    if (mount->type == u"tmpfs" || mount->type == u"ramfs") {
        return DriveKind::RamDisk;
    }
    if (mount->type == u"iso9660" || mount->type == u"udf") {
        return DriveKind::CdRom;
    }
    if (mount->source.startsWith(u"/dev/")) {
        return isRemovableDevice(mount->source, sysRoot) ? DriveKind::Removable : DriveKind::Fixed;
    }
    return DriveKind::Fixed;
}

DriveKind driveKind(const QString& path) {
    // Symlinks (a USB stick reached through a link) are judged by where they lead.
    QString target = QFileInfo(path).canonicalFilePath();
    // A path that does not exist has no canonical form; its own text then decides which mount
    // would hold it.
    if (target.isEmpty()) {
        target = path;
    }
    // The mount table text alone switches the override on; a sysfs root given without it has no
    // effect.
    if (const MountTableOverride& given = mountTableOverride(); !given.mountInfo.isEmpty()) {
        return driveKind(target, given.mountInfo, given.sysRoot);
    }
    const QString mountInfo = readMountInfo();
    return mountInfo.isEmpty() ? DriveKind::Unknown : driveKind(target, mountInfo, QStringLiteral("/sys"));
}

QStringList removableMediaFolders(const QString& mountInfo, const QString& sysRoot) {
    QStringList folders;
    for (const Mount& mount : mountsOf(mountInfo)) {
        // The point is judged against the whole table, so one covered by a later mount gets the
        // kind of the mount on top, and two lines for one point yield one folder.
        if (driveKind(mount.point, mountInfo, sysRoot) == DriveKind::Removable && !folders.contains(mount.point)) {
            folders << mount.point;
        }
    }
    return folders;
}

QStringList removableMediaFolders() {
    if (const MountTableOverride& given = mountTableOverride(); !given.mountInfo.isEmpty()) {
        return removableMediaFolders(given.mountInfo, given.sysRoot);
    }
    return removableMediaFolders(readMountInfo(), QStringLiteral("/sys"));
}

std::optional<quint64> freeSpaceKB(const QString& path) {
    struct statvfs st {};
    if (::statvfs(QFile::encodeName(path).constData(), &st) != 0) {
        return std::nullopt;
    }
    // f_bavail leaves out blocks reserved for the superuser and counts in units of f_frsize: 1000
    // blocks of 4096 bytes give 4000 KiB.
    return static_cast<quint64>(st.f_bavail) * static_cast<quint64>(st.f_frsize) / 1024u;
}

}  // namespace platform::fs
