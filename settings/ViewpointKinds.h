#pragma once

#include "settings/UnitSettingModel.h"

#include <QString>

#include <optional>
#include <vector>

namespace settings {

// The viewpoint kinds (観点種類) the class's grade uses, in document order; nullopt when "class.xml" cannot be read.
std::optional<std::vector<_stViewpointKind>> ReadViewpointKinds(const QString& archive, int grade);

// Removes the pupils' attitude rows (単元別関意態, 単元別関意態総評価) of units the class no longer has from the
// loaded "class.xml", unsaved: a step of the units' save. False when the store refused the removal. Throws
// store::CExceptionAppDb when the class cannot be read.
[[nodiscard]] bool DeleteVanishedUnitAttitudeRows(const QString& archive);

}  // namespace settings
