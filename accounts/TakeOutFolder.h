#pragma once

#include "accounts/ClassInfo.h"
#include "platform/fs/ProgramFiles.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace accounts {

// The files of a take-out: in the destination D chosen by the user, the take-out folder with a runnable copy of
// the program, its "TakeOut.ini", the pictures, and the class, configuration and master archives; beside it, the
// launcher.

inline const QString& kTakeOutFolderName = platform::fs::kTakeOutFolderName;
inline const QString kTakeOutIniName = u"TakeOut.ini"_qs;
inline const QString kTakeOutIniText = u";Talliard　持出し設定ファイル\r\n"_qs;
inline const QString kImageFolderName = u"Image"_qs;
inline const QString kConfigArchiveName = u"ConfigXML.zip"_qs;
// The launcher's name in D, as the take-out screen tells it: the file the teacher starts the copy with there.
inline const QString kLauncherName = u"Talliard2019_外部実行"_qs;

struct TakeOutPaths {
    QString destination;    // D
    QString folder;         // D/_Talliard2019_持出し
    QString dataFolder;     // its Data_Talliard2019
    QString configArchive;  // its ConfigXML.zip
    QString classArchive;   // the class archive's file name in that folder
    QString launcher;       // D/Talliard2019_外部実行
};

// The paths of a take-out of the class archive to the destination.
TakeOutPaths MakeTakeOutPaths(const QString& destination, const QString& classArchive);

// Where a first take-out is made: a folder beside the take-out folder, "_Talliard2019_持出し_作成中", with the
// launcher inside it. It takes the take-out folder's name only once it holds everything, so that a take-out cut short
// (a pulled stick, a killed program, a full disk) leaves no copy that looks like one.
TakeOutPaths StagingPaths(const TakeOutPaths& paths);
inline const QString kStagingSuffix = u"_作成中"_qs;
// Puts a made take-out in place: the launcher beside the take-out folder, then the folder under its name, which
// nothing may hold yet. False (nothing of it in place, the made one where it was) when that cannot be done.
bool PutTakeOutInPlace(const TakeOutPaths& staged, const TakeOutPaths& paths);

// Whether a take-out has room at the destination: a first one copies the program, a later one only data.
bool HasTakeOutSpace(quint64 freeKB, bool additional);
inline constexpr quint64 kFirstTakeOutSpaceKB = 40960;
inline constexpr quint64 kAdditionalTakeOutSpaceKB = 10240;

// Creates the take-out folder and its "TakeOut.ini" with the comment line; false when the file cannot be written.
bool WriteTakeOutIni(const TakeOutPaths& paths);

// The files of the installation's manifest (the program, its libraries, config.ini) and the launcher that the
// program folder lacks: a copy without any of them could not start, so none is made.
QStringList MissingProgramFiles(const QString& programFolder);

// The copies of a first take-out, in this order: the program folder's pictures; the configuration archive and the
// class archive; the master archive; the program's files (those of the installation's manifest) and the launcher.
// False when a copy failed, or a program file is missing (a data folder without masters is no failure). The copy's
// config.ini is this installation's without what belongs to this computer (see WriteTakeOutSettings).
bool CopyTakeOutImages(const TakeOutPaths& paths, const QString& programFolder);
bool CopyTakeOutArchives(const TakeOutPaths& paths, const QString& configArchive, const QString& classArchive);
// The copy's screens read the masters the class was made from (the data folder's, under its name there): the
// evaluation criteria and the evaluation items' defaults, the guidance record's grading thresholds and the
// individual records' viewpoint wording.
bool CopyTakeOutMasters(const TakeOutPaths& paths, const QString& masterArchive);
bool CopyTakeOutProgram(const TakeOutPaths& paths, const QString& programFolder);
// A take-out folder made before, by a take-out cut short in an earlier version of the program, gets what it lacks of
// the program, its settings, its "TakeOut.ini" and the launcher, each file put in place whole. False when one of them
// could not be.
bool CompleteTakeOutProgram(const TakeOutPaths& paths, const QString& programFolder);

// Writes the copy's config.ini from this installation's: the settings of the program go with it, but not what
// belongs to this computer, which the copy on another one has no use for: the data folder, the administrator's read
// folders, the local copies and the backup folders of this computer, and the shared settings file of its network.
bool WriteTakeOutSettings(const QString& installed, const QString& copy);

// Removes the take-out folder and the launcher once no file below the folder is in use; a busy file is named to
// the user and the removal stops. A folder or a launcher that stays behind is named to the user too. Whether both
// are gone.
bool RemoveTakeOut(const TakeOutPaths& paths);

// The class of the first class archive ("class*.zip", the template skipped) of a take-out's data folder, with the
// archive it names; nullopt when there is none. The archive is looked for in that same folder, whatever folders
// the stored path names.
struct TakenOutClass {
    _stClassInfo info;
    QString archive;
};
std::optional<TakenOutClass> ReadFirstClassInfo(const QString& dataFolder);

inline constexpr char16_t kFileBusyMessage[] = u"%s は他のアプリケーションが使用しているため，削除できませんでした。";
inline constexpr char16_t kFileBusyCaption[] = u"ファイルの削除";
inline constexpr char16_t kNotRemovedMessage[] = u"%s を削除できませんでした。";

}  // namespace accounts
