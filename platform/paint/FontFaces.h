#pragma once

#include <QString>
#include <QStringList>

namespace platform::paint {

// The face names the screens, settings and data use stay as they are; this table maps each of them (and its
// "@" vertical form) to an installed Japanese family. Call once after the application object exists.
void installFaceSubstitutions();

// The installed family a face name is drawn with.
QString substituteFamily(const QString& face);

// The family every face falls back to for a character its own family lacks: pupils' names in characters beyond
// those of the IPA fonts (𠮷). installFaceSubstitutions names it after each face and each family of the table.
QString nameFallbackFamily();

// The installed families that draw Japanese, the vertical variants ("@") left out, sorted, each once.
QStringList japaneseFamilies();

// Where japaneseFamilies comes from: the machine's font database, or a list a test installs so that what it sees
// does not depend on the fonts a machine has beyond those the program needs. Returns the source it replaces;
// nullptr brings back the machine's.
using FamilySource = QStringList (*)();
FamilySource installFamilySource(FamilySource source);

}  // namespace platform::paint
