#pragma once

#include <QString>

#include <functional>

namespace settings {

// Reading a whole class settings file into the open class: its tests, units, viewpoints, criteria, evaluation items
// and term division replace the class's, the pupils stay and their scores go. It needs the class-creation services
// above this subsystem: the program installs the import (InstallWholeSettingsFileImport).

enum class WholeImportOutcome {
    Imported,
    OtherGrade,  // the file belongs to another grade: the class is as it was
    // The file's term division is not the class's, and pupils have moral evaluations or opinions entered per term,
    // which would be left on terms the class no longer has: the class is as it was.
    OtherTermDivision,
    Failed,    // a document could not be read or written: the class is as it was
    NotSaved,  // the class could not be saved (the save routine has said why): the class is as it was
};

struct WholeImportResult {
    WholeImportOutcome outcome = WholeImportOutcome::Failed;
    bool externalWork = false;  // the data folder is a take-out copy's (read after an import)
};

// Imports the settings file into the class archive and saves it; nothing is shown.
using WholeSettingsFileImport = std::function<WholeImportResult(const QString& classArchive, const QString& file)>;
void InstallWholeSettingsFileImport(WholeSettingsFileImport import);
bool HasWholeSettingsFileImport();
// Failed when no import is installed.
WholeImportResult ImportWholeSettingsFile(const QString& classArchive, const QString& file);

// Whether the class archive's class list has special-subject teachers, whose own documents keep the class's tests:
// such a class takes no whole settings file.
bool ClassHasSpecialTeachers(const QString& classArchive);

}  // namespace settings
