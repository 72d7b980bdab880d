#pragma once

#include "classcontext/ClassRecords.h"

#include <QString>

#include <optional>

namespace accounts {

// The restore of the file and backup settings page without the page: the class's "class.xml" (a special-subject
// teacher's own document) replaced by the backup's, and the class list following the restored settings. It shows
// nothing; the page asks before and tells the result after.

struct BackupRestoreJob {
    QString backup;
    QString classArchive;
    // The open class's settings: the backup must be of this class.
    classcontext::_stClassSetting current;
    // The logged-in special-subject teacher; none for the class teacher.
    std::optional<QString> specialTeacher;
};

enum class BackupRestoreResult {
    Done,
    TooLarge,             // the backup inflates past the bounds of every extraction: nothing read, nothing changed
    NotThisClass,         // no class archive, or one of another class: nothing changed
    NotSpecialClass,      // the backup holds no document of the special-subject teacher: nothing changed
    NotCopied,            // the document could not be written into the class archive: nothing changed
    ClassListNotUpdated,  // the document is restored, but the class list could not follow it
};

struct BackupRestore {
    BackupRestoreResult result = BackupRestoreResult::NotThisClass;
    // The class's settings as restored, when they could be read back.
    std::optional<classcontext::_stClassSetting> restored = std::nullopt;
};

BackupRestore RestoreClassFromBackup(const BackupRestoreJob& job);

}  // namespace accounts
