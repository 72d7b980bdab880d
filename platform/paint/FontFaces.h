#pragma once

#include <QString>

namespace platform::paint {

// The face names the screens, settings and data use stay as they are; this table maps each of them (and its
// "@" vertical form) to an installed Japanese family. Call once after the application object exists.
void installFaceSubstitutions();

// The installed family a face name is drawn with.
QString substituteFamily(const QString& face);

}  // namespace platform::paint
