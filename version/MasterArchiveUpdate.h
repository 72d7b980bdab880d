#pragma once

#include <QString>

namespace version {

// Puts the new master archive in place of the installed one: the copy replaces "BaseXML.zip" whole or not at all
// (on failure the old archive stays byte-identical), the store forgets the old masters' documents, and the new
// masters' version is stamped into the configuration. False when the archive could not be replaced.
bool ReplaceMasterArchive(const QString& newArchive);

}  // namespace version
