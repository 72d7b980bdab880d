#pragma once

#include "settings/UnitListImport.h"

#include <QString>

#include <vector>

namespace settings {
class CDbUnitSetting;
}

namespace settings::unitlist {

// The 観点コード of the subject's viewpoint of that name in the class's 観点種類 (the last such row); -1 when there is
// none or "class.xml" cannot be read. The name is compared here, never put into a query.
int ViewpointCodeByName(const QString& archive, int subjectCode, const QString& name);

// Writes what the sheets gave into "class.xml" in one save: the subjects' units and viewpoints replace theirs, the
// sentences are added, and the replaced self-made units of the chosen terms lose their sentences, scores,
// absences, attitude evaluations and pupils' sentences; a kept unit whose viewpoints changed shape loses its scores,
// absences and pupils' sentences. A failed save has told the user why and left nothing of it
// in the loaded document.
enum class ImportWrite { Saved, NotOpened, NotSaved };
[[nodiscard]] ImportWrite WriteImportedUnitSettings(CDbUnitSetting& service, const std::vector<SubjectImport>& imports,
                                                    const std::vector<int>& chosenTerms, bool twoTerms);

}  // namespace settings::unitlist
