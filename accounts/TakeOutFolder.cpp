/*
 * Makes, completes, puts in place and removes a portable copy of the program with one class's
 * data. The target paths are worked out once in a TakeOutPaths, and the copying functions write
 * wherever it points, so the same code fills the staging folder or the final one. A first take-out
 * is filled under the staging paths and then renamed into place, while completing an existing one
 * adds only what is absent. A failed copying step returns false and leaves behind what was already
 * copied.
 */
#include "accounts/TakeOutFolder.h"

#include "accounts/AccountNames.h"
#include "accounts/ClassArchiveScan.h"
#include "accounts/ClassSettingAccess.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/FileAccessWait.h"
#include "platform/fs/ProgramFiles.h"
#include "platform/fs/ProgramFolder.h"
#include "platform/fs/StoredPath.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/notices/Notices.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace accounts {

namespace {

const QString kClassArchivePattern = u"class*.zip"_qs;
// The installation's settings among the program's files.
const QString kSettingsFileName = u"config.ini"_qs;

// Only a forward slash counts as an ending, as in Qt's paths: "E:/" and "a" give "E:/a", "E:/b"
// and "a" give "E:/b/a".
QString joined(const QString& folder, const QString& name) {
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// Overwrites the target with the source, keeping its permissions (the program stays executable).
bool copyKeepingMode(const QString& from, const QString& to) {
    if (!platform::fs::copyFileReplacing(from, to)) {
        return false;
    }
    // The permissions come from the source. If they cannot be set the result is false, although
    // the contents have been replaced.
    return QFile::setPermissions(to, QFile::permissions(from));
}

// What of config.ini belongs to this computer: its folders and the choices made for its data folder.
struct ComputerSetting {
    const char16_t* section;
    const char16_t* key;
    // What the key is set to in the copy.
    const char16_t* value;
};
constexpr ComputerSetting kThisComputersSettings[] = {
    {u"FILE_PATH", u"DATA_FILE_PATH", u""}, {u"FILE_PATH", u"ADMIN_READ_PATH", u""},
    {u"FILE_PATH", u"NORMAL_FLG", u"0"},    {u"SYSTEM", u"AUTOBKUPPATH", u""},
    {u"SYSTEM", u"BKUPDATAPATH", u""},      {u"INIFILE", u"ALL", u""},
};

bool copyFolder(const QString& from, const QString& to) {
    // mkpath also succeeds for a folder that exists, so copying over an earlier copy merges the
    // two.
    if (!QDir().mkpath(to)) {
        return false;
    }
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    const QDir source(from);
    while (it.hasNext()) {
        const QString path = it.next();
        // The path below the source is kept: for a source /p/Image, the file /p/Image/a/b.png
        // lands in a/b.png below the target.
        const QString target = joined(to, source.relativeFilePath(path));
        const bool copied = it.fileInfo().isDir() ? QDir().mkpath(target) : copyKeepingMode(path, target);
        if (!copied) {
            return false;
        }
    }
    return true;
}

// One file of the program into the copy; its settings without this computer's.
bool copyProgramFile(const QString& programFolder, const QString& name, const QString& target) {
    const QString source = joined(programFolder, name);
    return name == kSettingsFileName ? WriteTakeOutSettings(source, target) : copyKeepingMode(source, target);
}

// The file name a stored class path ends in; empty for one that names no file of its folder.
QString storedFileName(const QString& stored) {
    const QString name = GetFileNameFromPath(platform::fs::fromStoredPath(stored), true);
    // Joined to a folder, these two would lead to the folder itself or the one above it instead of
    // a file.
    return name == u"." || name == u".." ? QString() : name;
}

void tellNotRemoved(const char16_t* message, const QString& path) {
    QString text = QString::fromUtf16(message);
    // The place is filled by plain text replacement, so percent signs in the path are not read as
    // a format.
    text.replace(u"%s"_qs, QDir::toNativeSeparators(path));
    platform::notices::tell(text, QString::fromUtf16(kFileBusyCaption), platform::notices::MessageIcon::Exclamation);
}

}  // namespace

TakeOutPaths MakeTakeOutPaths(const QString& destination, const QString& classArchive) {
    TakeOutPaths paths;
    paths.destination = destination;
    paths.folder = joined(destination, kTakeOutFolderName);
    paths.dataFolder = joined(paths.folder, platform::fs::kDataFolderName);
    paths.configArchive = joined(paths.dataFolder, kConfigArchiveName);
    // Only the file name of the class archive is kept: /data/class3_2.zip becomes class3_2.zip in
    // the take-out's data folder.
    paths.classArchive = joined(paths.dataFolder, GetFileNameFromPath(classArchive, true));
    paths.launcher = joined(destination, kLauncherName);
    return paths;
}

bool HasTakeOutSpace(quint64 freeKB, bool additional) {
    // The comparison is strict: exactly 40960 KB (40 MB) free is not enough for a first take-out,
    // nor 10240 KB (10 MB) for a later one.
    return freeKB > (additional ? kAdditionalTakeOutSpaceKB : kFirstTakeOutSpaceKB);
}

bool WriteTakeOutIni(const TakeOutPaths& paths) {
    if (!QDir().mkpath(paths.folder)) {
        return false;
    }
    QFile ini(joined(paths.folder, kTakeOutIniName));
    // An existing file is emptied first. The flush belongs to the check because a full disk may
    // show only when the buffer is written out.
    return ini.open(QIODevice::ReadWrite | QIODevice::Truncate) && ini.write(kTakeOutIniText.toUtf8()) >= 0 &&
           ini.flush();
}

bool CopyTakeOutImages(const TakeOutPaths& paths, const QString& programFolder) {
    const QString images = joined(programFolder, kImageFolderName);
    // A program folder without pictures counts as success, since there is nothing to copy.
    return !QFileInfo(images).isDir() || copyFolder(images, joined(paths.folder, kImageFolderName));
}

bool CopyTakeOutArchives(const TakeOutPaths& paths, const QString& configArchive, const QString& classArchive) {
    // The data folder is made first, as both archives go into it; a failed configuration copy
    // leaves the class archive uncopied.
    return QDir().mkpath(paths.dataFolder) && platform::fs::copyFileReplacing(configArchive, paths.configArchive) &&
           platform::fs::copyFileReplacing(classArchive, paths.classArchive);
}

bool CopyTakeOutMasters(const TakeOutPaths& paths, const QString& masterArchive) {
    const QFileInfo master(masterArchive);
    // This does not make the data folder, so CopyTakeOutArchives has to run before it.
    return !master.isFile() ||
           platform::fs::copyFileReplacing(masterArchive, joined(paths.dataFolder, master.fileName()));
}

QStringList MissingProgramFiles(const QString& programFolder) {
    QStringList missing;
    // The launcher is added here because the copying loops go through programFiles() alone and
    // treat the launcher separately, as it has a target of its own.
    const QStringList needed = platform::fs::programFiles() << platform::fs::takeOutLauncherFileName();
    for (const QString& name : needed) {
        if (!QFileInfo(joined(programFolder, name)).isFile()) {
            missing << name;
        }
    }
    return missing;
}

bool WriteTakeOutSettings(const QString& installed, const QString& copy) {
    // Written beside under another name and renamed: a copy has its settings whole, or none.
    const QString made = copy + u".part"_qs;
    // Clears what an interrupted run may have left under this name.
    QFile::remove(made);
    if (!platform::fs::copyFileReplacing(installed, made)) {
        return false;
    }
    platform::ini::PrivateProfile ini(made);
    bool written = ini.exists();
    for (const auto& [section, key, value] : kThisComputersSettings) {
        const QString s = QString::fromUtf16(section);
        const QString k = QString::fromUtf16(key);
        // Only keys the settings already have are overwritten, so none is added. After one failed
        // write the remaining ones are skipped.
        if (written && ini.contains(s, k)) {
            written = ini.writeString(s, k, QString::fromUtf16(value));
        }
    }
    // The copy's real name is touched only after every write succeeded; otherwise the partial file
    // is removed.
    if (!written || !platform::fs::moveFileReplacing(made, copy)) {
        QFile::remove(made);
        return false;
    }
    return true;
}

bool CopyTakeOutProgram(const TakeOutPaths& paths, const QString& programFolder) {
    // The sources are checked before the first copy, so a missing program file does not leave half
    // a program behind.
    if (!MissingProgramFiles(programFolder).isEmpty()) {
        return false;
    }
    for (const QString& name : platform::fs::programFiles()) {
        if (!copyProgramFile(programFolder, name, joined(paths.folder, name))) {
            return false;
        }
    }
    // With staged paths the launcher goes inside the staging folder, with final ones beside the
    // take-out folder.
    return copyKeepingMode(joined(programFolder, platform::fs::takeOutLauncherFileName()), paths.launcher);
}

bool CompleteTakeOutProgram(const TakeOutPaths& paths, const QString& programFolder) {
    if (!MissingProgramFiles(programFolder).isEmpty()) {
        return false;
    }
    // An ini that is there shows that the folder exists; otherwise WriteTakeOutIni makes both, so
    // the copies below have a place to go.
    if (!QFileInfo(joined(paths.folder, kTakeOutIniName)).isFile() && !WriteTakeOutIni(paths)) {
        return false;
    }
    for (const QString& name : platform::fs::programFiles()) {
        const QString target = joined(paths.folder, name);
        // Only presence is checked: a file already there is neither compared nor renewed, so
        // settings changed in the copy survive.
        if (!QFileInfo(target).isFile() && !copyProgramFile(programFolder, name, target)) {
            return false;
        }
    }
    return QFileInfo(paths.launcher).isFile() ||
           copyKeepingMode(joined(programFolder, platform::fs::takeOutLauncherFileName()), paths.launcher);
}

TakeOutPaths StagingPaths(const TakeOutPaths& paths) {
    TakeOutPaths staged = MakeTakeOutPaths(paths.destination, paths.classArchive);
    // The folder is changed first because the paths below are built from it. It stays in the same
    // destination, so that PutTakeOutInPlace can rename it instead of copying.
    staged.folder = paths.folder + kStagingSuffix;
    staged.dataFolder = joined(staged.folder, platform::fs::kDataFolderName);
    staged.configArchive = joined(staged.dataFolder, kConfigArchiveName);
    staged.classArchive = joined(staged.dataFolder, GetFileNameFromPath(paths.classArchive, true));
    staged.launcher = joined(staged.folder, kLauncherName);
    return staged;
}

bool PutTakeOutInPlace(const TakeOutPaths& staged, const TakeOutPaths& paths) {
    // exists() follows links and is false for one whose target is gone, so a link is asked for
    // separately.
    if (QFileInfo::exists(paths.folder) || QFileInfo(paths.folder).isSymLink()) {
        return false;
    }
    // The launcher of an earlier take-out is replaced: without its folder it started nothing.
    if (!platform::fs::moveFileReplacing(staged.launcher, paths.launcher)) {
        return false;
    }
    // The folder moves after the launcher, because the launcher's staged path lies inside it and
    // would no longer be valid once the folder has its new name.
    if (!platform::fs::moveFolderNoReplace(staged.folder, paths.folder)) {
        // The launcher goes back into the made folder, which the caller removes.
        if (!platform::fs::moveFileReplacing(paths.launcher, staged.launcher)) {
            // If it cannot go back it is deleted, so that no launcher stays without its folder.
            QFile::remove(paths.launcher);
        }
        return false;
    }
    return true;
}

bool RemoveTakeOut(const TakeOutPaths& paths) {
    // The files are all tested before any is deleted, so a busy one leaves the take-out whole. A
    // folder that does not exist gives no files and passes.
    QDirIterator it(paths.folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (!platform::fs::waitFileAccessible(file)) {
            tellNotRemoved(kFileBusyMessage, file);
            return false;
        }
    }
    // removeRecursively says true for a folder that is not there.
    if (!QDir(paths.folder).removeRecursively()) {
        tellNotRemoved(kNotRemovedMessage, paths.folder);
        return false;
    }
    // A launcher that is already gone counts as removed. A failure here comes after the folder has
    // been deleted.
    if (QFileInfo::exists(paths.launcher) && !QFile::remove(paths.launcher)) {
        tellNotRemoved(kNotRemovedMessage, paths.launcher);
        return false;
    }
    return true;
}

std::optional<TakenOutClass> ReadFirstClassInfo(const QString& dataFolder) {
    std::optional<TakenOutClass> found;
    forEachClassArchive(dataFolder, kClassArchivePattern,
                        [&](const QString&, store::XmlTableCursor& cursor, bool read) {
                            if (read && cursor.HasRow()) {
                                TakenOutClass taken;
                                ReadClassInfoRow(cursor, taken.info);
                                const QString name = storedFileName(cursor.GetString(fields::kClassDbPath));
                                // An empty archive means that the stored path named no file; the
                                // class is still returned. Whether the file exists is not checked
                                // here.
                                taken.archive = name.isEmpty() ? QString() : joined(dataFolder, name);
                                found = taken;
                            }
                            // Ends the walk after the first archive even when it could not be read
                            // or had no row; the result is then nullopt.
                            return false;
                        });
    return found;
}

}  // namespace accounts
