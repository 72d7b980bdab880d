#pragma once

#include <QString>

#include <functional>

namespace store {

// An archive removed, renamed or replaced whole by this program (a class deleted, set aside, restored over a damaged
// one or built anew under its name; the master data replaced; a format removed). It happens under the archive's lock:
// a save of another program copy is never half-way through it, where its add would bring a deleted class back or
// write the class as it read it over the new one, and a save that waited finds no archive or entries it did not read.
// What this program read of the archive is forgotten first. False when the lock could not be taken or the change
// failed.
bool ChangeArchiveWhole(const QString& archive, const std::function<bool()>& change);

}  // namespace store
