#pragma once

#include "platform/ini/PrivateProfile.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace renovo {

struct Installation;
class CCommonLogic;

// One file of an update, as the version file lists it.
struct _stDownloadFile {
    QString address;
    // The installed file it replaces, as an absolute path.
    QString targetPath;
    qint64 size = -1;
    // The file's own name with a "/" before it ("/talliard"): its copies lie flat under it.
    QString fileName;
    QString temporaryPath;
    QString backupPath;
    // The target's last write (nanoseconds since 1970) when the list was made; 0 when it did not exist.
    qint64 modificationTime = 0;
    // Lower-case hex SHA-256 of the file's bytes.
    QByteArray sha256;
    // The permission bits the file gets; none: those of the file it replaces, or the usual ones.
    std::optional<unsigned> mode;
    // Whether there was a file to back up (found when it is backed up).
    bool hadTarget = false;
    // The backup's size and lower-case hex SHA-256, taken when it was made: a recovery moves back only that.
    qint64 backupSize = -1;
    QByteArray backupSha256;
    // The target lies in the data folder, where the teacher's work may change it after the update.
    bool inDataFolder = false;
    // Made by the updater, not downloaded: the installed version with the new number, put in place last.
    bool staged = false;
};

// What an update works with: its two folders below the installation folder, as made, and its files in the order
// they are downloaded, backed up and replaced.
struct UpdatePlan {
    QString temporaryFolder;
    QString backupFolder;
    std::vector<_stDownloadFile> files;
};

inline constexpr char16_t kTemporaryFolderName[] = u"tmpDL";
inline constexpr char16_t kBackupFolderName[] = u"BackUp";

// Makes the folder `name` below `parent`, or the first of name_1, name_2, ... that does not exist yet; the name
// becomes the one made. False when a folder cannot be made for another reason.
bool CreateUniqueFolder(const QString& parent, QString& name);
// Whether a name is one CreateUniqueFolder makes of the stem: the stem itself or "<stem>_<n>".
bool IsUniqueFolderName(const QString& name, const QString& stem);

// The folders an update may write into: the installation folder and the main program's data folder.
struct AllowedFolders {
    QString installation;
    QString data;
};
AllowedFolders AllowedFoldersOf(const Installation& installation);

// A target an update may replace: below the installation folder, or one of the archives the program ships in the data
// folder (platform::fs::kShippedDataArchives; the nearer of the two folders counts), with no ".." and no symbolic link
// on the way from that folder to the file, and none of the updater's own names. Its absolute path and whether it lies
// in the data folder; nullopt when the update may not touch it.
struct AllowedTarget {
    QString path;
    bool inDataFolder = false;
};
std::optional<AllowedTarget> AllowedTargetOf(const QString& path, const AllowedFolders& allowed);

// What "[Data]" in a listed path stands for: with the data-folder setting "None" (missing) the version file's
// [Data] Path; otherwise the setting (empty: the installation folder) and the version file's [Data] folder with a
// "\" between them unless the setting ends with one.
QString DataRoot(const QString& dataFilePath, const QString& installationFolder, const QString& versionFile);

// The result of ReadDownloadEntry.
enum class EntryRead {
    Read = 0,
    End = 1,      // no entry i: the section ends
    Broken = 2,   // some of its keys are missing or cannot be used
    LeftOut = 3,  // the sibling program, installed otherwise
};

// Where the entries of the version file are read from.
struct ListSource {
    platform::ini::PrivateProfile versionFile;
    QString dataRoot;
    bool siblingInstalled = false;
    AllowedFolders allowed;
};

EntryRead ReadDownloadEntry(_stDownloadFile& record, int i, const UpdatePlan& plan, const ListSource& source,
                            const QString& section, CCommonLogic& logic);

bool IsNewDownloadTarget(const UpdatePlan& plan, const _stDownloadFile& record);
// The sizes' total (the largest number when it is beyond counting, which a built list never is).
qint64 SumDownloadSizes(const UpdatePlan& plan);
// Twice the total and a byte, the room the update's two folders take; nullopt when that is beyond 64 bits.
std::optional<qint64> RoomNeeded(const UpdatePlan& plan);

// The list of every file of the versions above the installed one, the newest version's copy of each target first.
// False when an entry is broken or refused (the reason reported), or the room it needs is beyond counting.
bool BuildDownloadList(UpdatePlan& plan, const Installation& installation, const QString& versionFile,
                       CCommonLogic& logic);

// Room for the update on every file system it writes to: twice the total and a byte where its two folders lie
// (the installation folder's), and the sizes of the files each other one receives. A file system whose free space
// cannot be asked fails the check.
bool CheckFreeSpace(const UpdatePlan& plan, const Installation& installation, CCommonLogic& logic);

// The record of "version.ini" with the published number: put in place after every listed file, so that it is new
// only once they all are, and put back with them when the update is undone.
_stDownloadFile VersionRecord(const UpdatePlan& plan, const Installation& installation);

// Makes both folders, builds the list with the version record last and checks the room; false when the update may
// not start (reported).
bool PrepareUpdate(UpdatePlan& plan, const Installation& installation, const QString& versionFile, CCommonLogic& logic);

}  // namespace renovo
