#pragma once

#include <zip.h>

#include <string>

namespace archiver {

// The one rule by which every operation finds an entry: the first entry whose whole name is exactly the name asked
// for, so an entry at the archive's root. A second entry of that name, the name in a folder ("sub/class.xml") or
// behind a climb ("../class.xml") is never taken. -1 when there is none.
zip_int64_t findNamedEntry(zip_t* archive, const std::string& name);

// Marks every entry of exactly that name deleted, so that a replacement leaves no older twin behind for the rule
// above to find first. False when libzip refuses a deletion.
bool deleteNamedEntries(zip_t* archive, const std::string& name);

}  // namespace archiver
