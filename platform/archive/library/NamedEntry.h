#pragma once

#include <zip.h>

#include <cstdint>
#include <string>

namespace archiver {

// The one rule by which every operation finds an entry: the first entry whose whole name is exactly the name asked
// for, so an entry at the archive's root. A second entry of that name, the name in a folder ("sub/class.xml") or
// behind a climb ("../class.xml") is never taken. -1 when there is none.
zip_int64_t findNamedEntry(zip_t* archive, const std::string& name);

// Marks every entry of exactly that name deleted, so that a replacement leaves no older twin behind for the rule
// above to find first. False when libzip refuses a deletion.
bool deleteNamedEntries(zip_t* archive, const std::string& name);

// What an extraction or a check lets come out of an archive, counted as the inflater gives it, not as the archive
// declares it.
class InflateBudget {
public:
    InflateBudget(std::uint64_t perEntry, std::uint64_t perArchive) : m_perEntry(perEntry), m_left(perArchive) {}
    // What the next entry may inflate to.
    std::uint64_t nextEntry() const { return m_left < m_perEntry ? m_left : m_perEntry; }
    void spend(std::uint64_t bytes) { m_left -= bytes < m_left ? bytes : m_left; }

private:
    std::uint64_t m_perEntry;
    std::uint64_t m_left;
};

}  // namespace archiver
