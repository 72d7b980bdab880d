#pragma once

#include <QString>

namespace tests {

// What a class archive of the data folder can be that no class list can read.
enum class Damage { Garbage, Truncated, Empty, Foreign, OtherPassword };

inline constexpr Damage kDamages[] = {Damage::Garbage, Damage::Truncated, Damage::Empty, Damage::Foreign,
                                      Damage::OtherPassword};

QString damageName(Damage damage);

// Writes the damaged archive at the target: bytes that are no archive, the first half of the good class archive,
// nothing at all, a zip of another program holding a text file, or the good archive whose class list was written
// with another password. The scratch folder takes what is made on the way. False when it could not be written.
bool WriteDamagedArchive(Damage damage, const QString& goodArchive, const QString& target, const QString& scratch);

}  // namespace tests
