#pragma once

#include "renovo/DownloadList.h"

#include <QString>

#include <optional>

namespace renovo {

struct Installation;
class CCommonLogic;

// The record of a running update in the installation folder, written (atomically) as the update reaches each
// phase and removed after its clean-up, so that an update cut short (killed, a power cut) is put right by the
// next start of the updater before anything else.
enum class JournalPhase {
    Downloading,  // nothing installed is touched yet
    Replacing,    // every backup is made; targets may be replaced, "version.ini" last of them
    Done,         // every target is as it must stay (replaced, or restored); only the clean-up is left
};

inline constexpr char16_t kJournalFile[] = u"RenovoJournal.json";
// The most a journal holds, written or read: ten thousand files with paths of a kilobyte each stay well below it.
// A journal that would be longer is not written (the update does not start), and one found longer is damaged.
inline constexpr qint64 kMaxJournalBytes = 16 * 1024 * 1024;

// The fetched version file is named too: an update cut short leaves it behind.
[[nodiscard]] bool WriteJournal(const Installation& installation, JournalPhase phase, const UpdatePlan& plan,
                                const QString& versionFile);
bool RemoveJournal(const Installation& installation);

// Puts one target back as it was before the update: its backup moved back over it, or, when it did not exist, the
// file removed. True when it is back (also when its backup was moved back already).
bool RestoreTarget(const _stDownloadFile& file);

// The size and lower-case hex SHA-256 of a plain file (never read through a link); nullopt when it cannot be read.
struct FileDigest {
    qint64 size = -1;
    QByteArray sha256;
};
std::optional<FileDigest> DigestOf(const QString& path);

// Whether a target still holds the bytes the update put there (its size and SHA-256 those of the list).
bool HoldsUpdatedFile(const _stDownloadFile& file);

// Removes the plan's copies in one of its folders, then the folder unless a copy stayed; the results apart.
struct FolderCleanUp {
    bool copiesRemoved = true;
    bool folderRemoved = true;
};
FolderCleanUp RemoveUpdateFiles(const Installation& installation, const UpdatePlan& plan, const QString& folder);

enum class Recovery {
    Nothing,   // no update was cut short, or it had finished: at most its leftovers went
    Restored,  // the files an update had begun to replace are back as they were
    SetAside,  // the journal could not be read: it is kept for the maker under another name (reported), nothing
               // could be put back, and the installation is used as it stands
    Failed,    // they could not all be put back, or the journal stays (reported): no update may start
};

// Looks for the journal of an update cut short and puts the installation back as it was before that update, all or
// nothing: it touches only what that update put or moved, each known by its size and digest. A target that holds
// what the update put there gets its backup back when the backup holds what was backed up, or, when the update
// added it, goes ("version.ini" with them); a target that holds anything else was not replaced yet or has changed
// since, and stays. Of the data folder nothing the update added is removed. An update that had finished replacing
// stands; only its folders go. A restore is not a failure of this run: the caller tells it. A journal that cannot be
// read is moved aside as "RenovoJournal<yyyyMMddhhmmss>.json", so that no start looks for it again: so is one that
// is no plain file of at most kMaxJournalBytes, that names anything the update itself could not touch (folders
// other than its own two, targets the list would refuse, a target that is no plain file, such as the data folder
// or a folder of the program, a link on the way to a target or a backup), a target twice, one of the installation's
// own files (config.ini, the program's files, the updater) as a file the update added, or a backup to move back
// that no longer holds what was backed up: nothing is touched then.
Recovery RecoverInterruptedUpdate(const Installation& installation, CCommonLogic& logic);

}  // namespace renovo
