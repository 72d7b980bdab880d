#pragma once

#include "accounts/ClassCreateInfo.h"
#include "accounts/RowRead.h"

#include <QString>

#include <optional>

namespace accounts {

// Where a class lives in the data folder, whether it is there already, its registration in its own
// "mini_class.xml", and its return from a backup.

// "class<grade>_<class name>.zip".
QString ClassArchiveName(int grade, const QString& className);
// A grade and class name may name a class archive: grade 1 to 6, a class name of 1 to 6 characters without
// \ / : * ? " < > | % and control characters, so that the archive stays in the data folder.
bool IsValidClassIdentity(int grade, const QString& className);
// The class archive of the data folder; nullopt for a grade and name that may not name one.
std::optional<QString> ClassArchivePath(int grade, const QString& className);

// What already lies at a class archive's place before a class is made there: nothing; a leftover of a failed
// creation (its class list has no row), which may be replaced; an archive whose class list cannot be read; or one
// that lists a class.
enum class ArchiveInTheWay { None, Leftover, Unreadable, Taken };
ArchiveInTheWay CheckArchiveInTheWay(const QString& archive);

// A class archive of the data folder (the template is none) lists the grade and class name in the first row of
// its クラス情報.
bool IsClassRegistered(int grade, const QString& className);

// Writes the class teacher's クラス情報 row (ID 0, with one 担当教科コード per subject of the grade in the master's
// order) into "mini_class.xml" of the archive (by default the record's new archive), first deleting the rows there
// when asked, saves it and lets the store forget it. The row's クラスDBパス names the record's class archive.
bool RegisterClassInfo(const _stClassCreateInfo& record, bool deleteExistingRows, const QString& archive = {});

// Fills the record's ID, grade, class name, teacher name, stored password, secret question and stored answer from
// the archive's クラス設定 row (a document without one leaves the record as it was).
RowRead ReadCreateInfoFromArchive(const QString& archive, _stClassCreateInfo& record);

// The record of a class archive of the data folder that cannot be read, so that the teacher may restore the class
// over it or take it off the class list: the grade and class name its file name gives, when it gives a class's.
_stClassInfo UnreadableClassRecord(const QString& archive);

// Takes an archive of the data folder that no class can be read from off the class list without losing a byte of
// it: it is renamed beside itself to "<file name>.<yyyyMMddhhmmss>.damaged", which no class list scans. The new path;
// nullopt when it could not be renamed (it then stays where it was).
std::optional<QString> SetArchiveAside(const QString& archive);

// Puts the backup of a class in the place of its damaged archive, which gives way only to a complete copy; false
// when it could not (the damaged archive is then as it was).
bool ReplaceDamagedArchive(const QString& damaged, const QString& backup);

// Removes a class's archive from the data folder, with its working copies; false when it is still there.
bool RemoveClassArchive(const QString& archive);

// Makes a backup of a class archive the class's archive in the data folder again, with ID 0 in クラス設定, and
// gives the special-subject teachers it names their accounts back. True when the class was restored and the
// accounts saved; every refusal and failure is told.
bool RestoreClassArchive(const QString& backup);

}  // namespace accounts
