#pragma once

#include "totals/GradeTotalRecords.h"

#include <QString>

#include <chrono>
#include <vector>

namespace totals {

class CDbGradeTotalSetting;

// How an import of another installation's class ended.
enum class ImportResult {
    NoPath,           // nothing was given
    NotAFile,         // the path names no file
    NotZip,           // its extension is not ".zip"
    TooLarge,         // it inflates past the bounds of every extraction (store::ArchiveTooLargeMessage names it)
    NotGradeTotal,    // no grade-total class archive, or one that cannot be read
    BadFolder,        // the external folder does not exist
    OtherGrade,       // a class of another grade
    AlreadyImported,  // a row of that 組 exists
    CopyFailed,       // the copy into the external folder failed
    NotRegistered,    // the row could not be written (the copy is removed again)
    Imported,
};
struct ImportOutcome {
    ImportResult result = ImportResult::NoPath;
    QString className;  // 組 of the archive, once read
    QString copy;       // where the archive was copied to
};

// Imports a grade-total class archive made on another installation: checks it, copies it into the external folder
// under a name no file there has yet, and adds its row (the service's and the caller's list then hold it). The
// table is unchanged by every outcome but Imported.
ImportOutcome ImportExternalClass(CDbGradeTotalSetting& setting, std::vector<GradeTotalClassRow*>& rows,
                                  const QString& path, const QString& externalFolder);

// The first name in the folder that no file has: the file name itself, then "name(2).zip", "name(3).zip" …
QString FreeFileName(const QString& folder, const QString& fileName);

enum class DeleteResult {
    Deleted,     // the file and the row are gone
    InUse,       // the file stays in use: file and row are kept
    NotWritten,  // the row could not be deleted: file and row are kept
    FileKept,    // the row is gone, the file stays: it lies outside the external folder or could not be removed
};

// Deletes an imported class: its row, and then its archive when that lies in the external folder (once nothing
// holds it, waiting as long as `tries` × `pause`; an archive already gone is no obstacle). A path the class
// document names outside the folder is never deleted.
DeleteResult DeleteExternalClass(CDbGradeTotalSetting& setting, const GradeTotalClassRow& row,
                                 const QString& externalFolder, int tries = 32,
                                 std::chrono::milliseconds pause = std::chrono::milliseconds(250));

// The path, made absolute and clean, when it names a file directly in the folder; empty otherwise.
QString FileInFolder(const QString& path, const QString& folder);

}  // namespace totals
