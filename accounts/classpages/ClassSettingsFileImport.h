#pragma once

#include "settings/WholeSettingsFileImport.h"

#include <QString>

namespace accounts {

// The whole-file import of the test settings page without the page: the file's curriculum (tests, test settings,
// kinds, subjects, publishers, term-end thresholds, record levels, units, viewpoints, evaluation viewpoints and
// items) replaces the class's, with the term division and evaluation levels of the file; the pupils' scores,
// evaluations and sentences of the old curriculum go, the roster stays. The take-out state and the standard
// sentences are made anew as for a new class. The class archive is saved at the end; when any step fails, the
// class's document is read back from the archive, so nothing half imported can be saved later.
settings::WholeImportResult ImportClassSettingsFile(const QString& classArchive, const QString& file);

}  // namespace accounts
